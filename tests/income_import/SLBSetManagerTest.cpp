/*
 * Tests the manager behind the rule set-up: it creates or loads the rule document, adds template
 * workbooks, reads their titles, matches them to the wage targets and saves the result. The
 * fixture adds a manager to the import test installation and keeps a handle to its rule document,
 * so tests edit the rules directly and then call the manager. Templates are real workbooks, and
 * matching and row search are steered by values written to the installation's configuration. Most
 * operations answer 0 or -1, with the reason in the manager's error info.
 */
#include "income_import/f_SLBSetManagerImpl.h"
#include "platform/rtl/Files.h"
#include "tests/income_import/SLBImportTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace importtest {
namespace {

using rtl::IPtr;

class RuleManagerTest : public ImportEngineTest {
protected:
    // The installation has to be open before the manager is made, because the manager looks for
    // its rule file there.
    void SetUp() override {
        ImportEngineTest::SetUp();
        Manager = rtl::MakeIntf<zov::TZCGZXJSLBSetManager>();
        Manager->GetImportRules(Rules);
    }
    // Both handles are released before the base class closes the installation.
    void TearDown() override {
        Rules = nullptr;
        Manager = nullptr;
        ImportEngineTest::TearDown();
    }
    std::string Errors() {
        IPtr<host::IErrorInfo> errors;
        Manager->GetErrorInfo(errors);
        return errors->GetAllText();
    }
    // Returns an empty handle for an unknown property. The tests use the result without checking
    // it, so they must name a target that exists.
    IPtr<zov::ISLBImportSetting> Target(const std::string& prop) {
        IPtr<zov::ISLBImportSettings> settings = Rules->GetImportSettings();
        for (int i = 0; i < settings->GetCount(); ++i)
            if (settings->GetImportSetting(i)->GetPropName() == prop)
                return settings->GetImportSetting(i);
        return {};
    }
    // Adds the template and reads its titles, as the wizard does after a file was chosen.
    IPtr<zov::ISLBFile> AddTemplate(const std::string& name, const Rows& rows) {
        // ADDFile puts the new file at the end of the list, so it is fetched at count - 1. Its
        // titles are read by the separate ReInit call.
        WriteBook(Path(name), rows);
        EXPECT_EQ(Manager->ADDFile(Path(name)), 0) << Errors();
        IPtr<zov::ISLBFiles> files = Rules->GetFiles();
        IPtr<zov::ISLBFile> file = files->GetFile(files->GetCount() - 1);
        EXPECT_EQ(Manager->ReInit(file.get(), nullptr), 0) << Errors();
        return file;
    }
    // Tests call this after the manager exists and expect the next operation to use the new value,
    // so the manager must not rely on values read at creation.
    static void SetConfig(const std::string& section, const std::string& key, const std::string& value) {
        host::CurrentInstallation()->WriteConfig(host::TConfigScope::System, section, key, value);
    }

    IPtr<zov::TZCGZXJSLBSetManager> Manager;
    // Fetched once in SetUp. A test that replaces Manager still holds the rules of the earlier one
    // here.
    IPtr<zov::ISLBImportRules> Rules;
};

TEST_F(RuleManagerTest, ANewDocumentHoldsTheWageTargets) {
    EXPECT_EQ(Manager->RulePath(),
              FDir + "inst/Rules/SLB/" + host::CurrentInstallation()->AgentFolder() + "/ZcgzxjImportRules.xml");
    EXPECT_EQ(Rules->GetImportMode(), 0);
    IPtr<zov::ISLBImportSettings> settings = Rules->GetImportSettings();
    ASSERT_EQ(settings->GetCount(), 14);
    // A selection of the 14 targets, including the first and the last, so that a shifted list is
    // noticed.
    struct Case {
        int Index;
        const char* Prop;
        const char* Caption;
        int CanCalc, CanConst, MustSet;
    } cases[] = {
        {0, "GH", "工号", 0, 0, 0},         {1, "XM", "姓名", 0, 0, 1},   {2, "ZZHM", "身份证号", 0, 0, 1},
        {3, "SRE_CJ", "应发工资", 1, 1, 1}, {4, "QTNJ", "年金", 1, 1, 0}, {11, "ZYKCJZE", "准予扣除的捐赠额", 1, 1, 0},
        {12, "JMSE", "减免税额", 1, 1, 0},  {13, "BZ", "备注", 0, 1, 0},
    };
    for (const Case& c : cases) {
        IPtr<zov::ISLBImportSetting> s = settings->GetImportSetting(c.Index);
        EXPECT_EQ(s->GetPropName(), c.Prop);
        EXPECT_EQ(s->GetCaption(), c.Caption);
        EXPECT_EQ(s->GetCanCalc(), c.CanCalc) << c.Prop;
        EXPECT_EQ(s->GetCanConst(), c.CanConst) << c.Prop;
        EXPECT_EQ(s->GetMustSet(), c.MustSet) << c.Prop;
        EXPECT_EQ(s->GetSetting(), "") << c.Prop;
        EXPECT_EQ(s->GetSampleData(), "") << c.Prop;
    }
}

// The check stops at the first target that fails, in the order name, ID number, wage. With all
// three empty, only the name is reported.
TEST_F(RuleManagerTest, MandatoryTargetsAreCheckedInOrder) {
    struct Case {
        const char* XM;
        const char* ZZHM;
        const char* Wage;
        const char* WageSample;
        int Result;
        const char* Message;
    } cases[] = {
        {"", "", "", "", -1, "姓名为必须设置项，请先设置。"},
        {"f1.【姓名】", "", "", "", -1, "身份证号为必须设置项，请先设置。"},
        {"f1.【姓名】", "f1.【身份证号】", "固定值", "", -1, "请为应发工资设置一个固定值。"},
        {"f1.【姓名】", "f1.【身份证号】", "固定值", "5000", 0, ""},
        {"f1.【姓名】", "f1.【身份证号】", "f1.【工资】", "", 0, ""},
    };
    for (const Case& c : cases) {
        IPtr<host::IErrorInfo> errors;
        Manager->GetErrorInfo(errors);
        // The error object is shared with the manager, so clearing it lets each case be compared
        // with its own message alone.
        errors->Clear();
        Target("XM")->SetSetting(c.XM);
        Target("ZZHM")->SetSetting(c.ZZHM);
        Target("SRE_CJ")->SetSetting(c.Wage);
        Target("SRE_CJ")->SetSampleData(c.WageSample);
        EXPECT_EQ(Manager->verifySet(), c.Result) << c.XM << c.ZZHM << c.Wage;
        EXPECT_EQ(Errors(), c.Message) << c.XM << c.ZZHM << c.Wage;
    }
}

TEST_F(RuleManagerTest, ASecondSetUpStartsFromTheSavedFile) {
    Target("XM")->SetSetting("f1.【姓名】");
    Rules->SetImportMode(1);
    ASSERT_EQ(Manager->SaveRules(), 0) << Errors();
    IPtr<zov::TZCGZXJSLBSetManager> again = rtl::MakeIntf<zov::TZCGZXJSLBSetManager>();
    IPtr<zov::ISLBImportRules> rules;
    again->GetImportRules(rules);
    EXPECT_EQ(rules->GetImportMode(), 1);
    // Still 14 targets: those in the saved file stand in place of the default ones and are not
    // added to them.
    ASSERT_EQ(rules->GetImportSettings()->GetCount(), 14);
    EXPECT_EQ(rules->GetImportSettings()->GetImportSetting(1)->GetSetting(), "f1.【姓名】");
}

// Rows count from 1. A number in row 4 gives 4, and if none is found the guess is the row after
// those searched. With MaxDataRow 2, rows 1 and 2 hold only text, so the result is 3 and the 100
// in row 4 is not seen. A number in row 1 and an empty sheet both give 2.
TEST_F(RuleManagerTest, StartRowGuess) {
    struct Case {
        const char* Name;
        Rows Sheet;
        const char* MaxDataRow;
        int Expected;
    } cases[] = {
        {"three title rows then a number",
         {{"工资表"}, {"部门", "", "金额"}, {"姓名", "工号", "应发"}, {"王伟", "", "8000"}},
         "9",
         4},
        {"a number in the first row", {{"2018"}, {"姓名"}}, "9", 2},
        {"text only in rows 1 to 3", {{"甲"}, {"乙", "丙"}, {"", "丁"}}, "9", 4},
        {"empty sheet", {}, "9", 2},
        {"a number below the rows searched", {{"甲"}, {"乙"}, {"丙"}, {"100"}}, "2", 3},
        {"a setting that is no number", {{"甲"}, {"乙"}, {"丙"}, {"100"}}, "many", 4},
    };
    for (const Case& c : cases) {
        SetConfig("SysConfig", "MaxDataRow", c.MaxDataRow);
        // Each case overwrites the same file, so the guess has to come from a fresh read and not
        // from an earlier one.
        WriteBook(Path("guess.xlsx"), c.Sheet);
        EXPECT_EQ(Manager->GetStartRowDefault(Path("guess.xlsx")), c.Expected) << c.Name;
    }
    // Checked before the broken file is tried, so the error found afterwards can only come from
    // that file.
    EXPECT_EQ(Errors(), "");
    rtl::AtomicWriteFile(Path("broken.xlsx"), "not a workbook");
    // A file that can't be opened still gets a usable guess, 2, but leaves an error behind.
    EXPECT_EQ(Manager->GetStartRowDefault(Path("broken.xlsx")), 2);
    EXPECT_NE(Errors(), "");
}

TEST_F(RuleManagerTest, AMissingFileIsNotAdded) {
    EXPECT_EQ(Manager->ADDFile(Path("none.xlsx")), -1);
    EXPECT_EQ(Errors(), "增加文件失败。");
    EXPECT_EQ(Rules->GetFiles()->GetCount(), 0);
}

TEST_F(RuleManagerTest, TitlesTakeTheNearestTextAboveTheData) {
    // The first number is in row 3, so data starts there and titles are looked for upwards. Column
    // 2 takes 养老 from row 2, not 扣款 above it, while column 0 finds row 2 empty and takes 姓名 from
    // row 1. Column 1 has no text above the data and gets no title.
    IPtr<zov::ISLBFile> file = AddTemplate(
        "two-rows.xlsx",
        {{"姓名", "", "扣款", "", "备注"}, {"", "", "养老", "医疗", ""}, {"王伟", "", "800", "200.5", "一月"}});
    EXPECT_EQ(file->GetStartRow(), 3);
    EXPECT_EQ(file->GetFileBm(), "f1");
    IPtr<zov::ISLBTitles> titles = file->GetTitles();
    struct Case {
        int Col;
        const char* Caption;
        const char* Sample;
    } expected[] = {{0, "姓名", "王伟"}, {2, "养老", "800"}, {3, "医疗", "200.5"}, {4, "备注", "一月"}};
    ASSERT_EQ(titles->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        IPtr<zov::ISLBTitle> t = titles->GetTitle(i);
        EXPECT_EQ(t->GetColIndex(), expected[i].Col) << i;
        EXPECT_EQ(t->GetCaption(), expected[i].Caption) << i;
        EXPECT_EQ(t->GetSampleData(), expected[i].Sample) << i;
        EXPECT_EQ(t->GetRelationTitle(), 0) << i;
    }
    // The second argument is the position in the title list and not the column: position 1 is 养老,
    // which sits in column 2.
    EXPECT_EQ(Manager->GetTitleDisplayName(file.get(), 1), "f1.【养老】");
    EXPECT_FALSE(Manager->HasNumericTitle(file.get()));

    // Adding another template discards the existing relations, so the one added here must be gone
    // afterwards.
    Rules->GetFileRelations()->Add("f1.【姓名】=f2.【姓名】");
    IPtr<zov::ISLBFile> second = AddTemplate("numbers.xlsx", {{"2018", "姓名"}, {"1", "王伟"}});
    EXPECT_EQ(Rules->GetFileRelations()->GetCount(), 0);
    EXPECT_EQ(second->GetFileBm(), "f2");
    // The heading 2018 is itself a number, which is what this check reports.
    EXPECT_TRUE(Manager->HasNumericTitle(second.get()));

    // The file part is matched without regard to case, so F2 finds f2. An unknown file or title
    // gives an empty handle, as the last three checks show.
    IPtr<zov::ISLBTitle> found = Manager->FindTitleByDisplayName("F2.【姓名】");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetColIndex(), 1);
    EXPECT_EQ(found->GetSampleData(), "王伟");
    found = Manager->FindTitleByDisplayName("f1.【医疗】");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetColIndex(), 3);
    EXPECT_FALSE(Manager->FindTitleByDisplayName("f3.【姓名】"));
    EXPECT_FALSE(Manager->FindTitleByDisplayName("f1.【工资】"));
    EXPECT_FALSE(Manager->FindFileByBm("f9"));
}

// File order decides, not the order of names in the configuration. 应付工资 is listed second but
// stands in the first file, so it wins over 应发工资 in the second. A configured key also replaces the
// target's caption: 姓名 in the first file is passed over because only 员工姓名 is listed.
TEST_F(RuleManagerTest, TargetsAreMatchedByWholeTitlesInFileOrder) {
    SetConfig("FuzzyMatching", "SRE_CJ", "|应发工资|应付工资|");
    SetConfig("FuzzyMatching", "XM", "|员工姓名|");
    AddTemplate("a.xlsx", {{"姓名", "应付工资", "工资"}, {"王伟", "8000", "1"}});
    AddTemplate("b.xlsx", {{"员工姓名", "应发工资", "备注"}, {"李芳", "9000", "补发"}});
    Target("JMSE")->SetSetting("固定值");
    Target("JMSE")->SetSampleData("10");
    Manager->FuzzyMatch();
    struct Case {
        const char* Prop;
        const char* Setting;
        const char* Sample;
    } cases[] = {
        {"SRE_CJ", "f1.【应付工资】", "8000"},
        {"XM", "f2.【员工姓名】", "李芳"},
        // Without a key of its own a target is matched by its caption.
        {"BZ", "f2.【备注】", "补发"},
        {"GH", "", ""},
        // Earlier settings, fixed values too, are replaced.
        {"JMSE", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Target(c.Prop)->GetSetting(), c.Setting) << c.Prop;
        EXPECT_EQ(Target(c.Prop)->GetSampleData(), c.Sample) << c.Prop;
    }
    // 工资 is only a part of 应发工资: whole titles between bars match.
    SetConfig("FuzzyMatching", "SRE_CJ", "|应发工资|");
    // Index 1 is b.xlsx, the only file with 应发工资. The first file still has 应付工资 and 工资, but
    // neither equals the one name now configured, so the earlier match is cleared as well.
    Rules->GetFiles()->Delete(1);
    Manager->FuzzyMatch();
    EXPECT_EQ(Target("SRE_CJ")->GetSetting(), "");
}

TEST_F(RuleManagerTest, AnUnreadableRuleFileIsNeverSavedOver) {
    const std::string broken = "<ImportRules><Files>";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next manager is made.
    std::ofstream(Manager->RulePath()) << broken;
    // The rule file is read while the manager is being created, so a new one is needed to meet the
    // broken text.
    Manager = rtl::MakeIntf<zov::TZCGZXJSLBSetManager>();
    ASSERT_TRUE(Manager->RuleFileUnreadable());
    EXPECT_NE(Errors().find("[TZCGZXJSLBSetManager.Init]"), std::string::npos) << Errors();
    EXPECT_EQ(Manager->SaveRules(), -1);
    // The whole error text is compared, so the load error seen above must have been cleared by
    // SaveRules.
    EXPECT_EQ(Errors(), "导入规则文件无法读取，为保留原文件，新的导入规则未保存。");
    std::ostringstream kept;
    kept << std::ifstream(Manager->RulePath()).rdbuf();
    EXPECT_EQ(kept.str(), broken);

    // The name ending in .bad is taken first, so the rule file has to move to .bad2.
    std::ofstream(Manager->RulePath() + ".bad") << "older";
    EXPECT_EQ(Manager->SetAsideRuleFile(), Manager->RulePath() + ".bad2") << "an older copy stays";
    // Once the unreadable file is out of the way the same manager may save, and a newly made one
    // can read the result.
    EXPECT_EQ(Manager->SaveRules(), 0) << Errors();
    EXPECT_FALSE(rtl::MakeIntf<zov::TZCGZXJSLBSetManager>()->RuleFileUnreadable());
}

TEST_F(RuleManagerTest, ATemplateThatDoesNotOpenIsReportedAndNotAdded) {
    std::ofstream(Path("notes.xlsx")) << "not a workbook";
    // Here the file exists but is no workbook. As with a missing file the answer is -1, and no
    // half-added entry may stay in the rules.
    EXPECT_EQ(Manager->ADDFile(Path("notes.xlsx")), -1);
    EXPECT_FALSE(Errors().empty());
    EXPECT_EQ(Rules->GetFiles()->GetCount(), 0);
    // The next operation starts with no errors of the last.
    EXPECT_EQ(Manager->verifySet(), -1);
    EXPECT_EQ(Errors(), "姓名为必须设置项，请先设置。");
}

} // namespace
} // namespace importtest
