/*
 * Checks the import engine's steps singly, from formula tokens, grid columns and file locations to
 * title matching, formula conversion and the marking of faulty records. Tests that need rules
 * write the rule file first and have an engine load it with Init, mostly the fixture's own.
 * Workbooks are then written and chosen, and VerifyFileMatchRues finds their columns, which the
 * conversion of expressions relies on. Results are read back from the engine's lists and its error
 * info, so a step out of order shows up as a wrong message or an unconverted formula.
 */
#include "tests/income_import/SLBImportTesting.h"
#include "tests/support/CaseNames.h"

#include "frame/f_BusinessObject.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace importtest {
namespace {

using rtl::IPtr;

// A token is "$f", the file 1 or 2, a dot and the column's digits. Reading starts at the given
// position, so "x+$f2.13*2" read from 2 gives file 2, column 13 and length 6, stopping before the
// "*". File 3, missing digits and the written form with a title are refused.
TEST(EquationTokenTest, ReadsFileColumnAndWidth) {
    struct Case {
        const char* Text;
        std::size_t Pos;
        bool Ok;
        int File, Column;
        std::size_t Length;
    } cases[] = {
        {"$f1.07", 0, true, 1, 7, 6},    {"x+$f2.13*2", 2, true, 2, 13, 6}, {"$f1.123", 0, true, 1, 123, 7},
        {"$f3.01", 0, false, 0, 0, 0},   {"$f1.", 0, false, 0, 0, 0},       {"$f1.x1", 0, false, 0, 0, 0},
        {"f1.【A】", 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        zov::TEquationToken token;
        ASSERT_EQ(zov::ReadEquationToken(c.Text, c.Pos, token), c.Ok) << c.Text;
        // What the token holds after a refusal is left open; the zeros in those rows are not
        // compared.
        if (c.Ok) {
            EXPECT_EQ(token.File, c.File) << c.Text;
            EXPECT_EQ(token.Column, c.Column) << c.Text;
            EXPECT_EQ(token.Length, c.Length) << c.Text;
        }
    }
    // Writing pads the column to two digits and lets longer ones stand, so 7 becomes "07" and 105
    // stays as it is.
    EXPECT_EQ(zov::EquationToken(1, 7), "$f1.07");
    EXPECT_EQ(zov::EquationToken(2, 105), "$f2.105");
}

TEST_F(ImportEngineTest, GridColumnsOfTheWageEngine) {
    IPtr<host::IColumnInfos> columns;
    Engine->GetColumnInfos(columns);
    ASSERT_EQ(columns->GetCount(), 15);
    // A sample of the fifteen columns: the unnamed one in front, fixed text columns, amounts and
    // the remark. The amounts have DataKind 3, no length limit and an attribute of their own.
    struct Case {
        int Index;
        const char* Code;
        const char* Caption;
        int Width, MaxLength, DataKind;
        bool Fixed;
        const char* Attributes;
    } cases[] = {
        {0, "", "", 25, 4, 0, true, "-1"},
        {1, "GH", "工号", 80, 20, 0, true, ""},
        {3, "ZZHM", "身份证号", 129, 32, 0, true, ""},
        {4, "SRE_CJ", "应发工资", 100, 0, 3, false, "PLXG=1"},
        {10, "QTNJ", "年金", 110, 0, 3, false, "PLXG=1"},
        {12, "ZYKCJZE", "准予扣除的捐赠额", 140, 0, 3, false, "PLXG=1"},
        {14, "BZ", "备注", 160, 80, 0, false, ""},
    };
    for (const Case& c : cases) {
        host::TColumnSettings s = columns->GetItem(c.Index)->GetSettings();
        EXPECT_EQ(s.FieldCode, c.Code) << c.Index;
        EXPECT_EQ(s.Caption, c.Caption) << c.Index;
        EXPECT_EQ(s.Width, c.Width) << c.Index;
        EXPECT_EQ(s.MaxLength, c.MaxLength) << c.Index;
        EXPECT_EQ(s.DataKind, c.DataKind) << c.Index;
        // The setting is a number, so the flag is turned into 1 or 0 for the comparison.
        EXPECT_EQ(s.Fixed, c.Fixed ? 1 : 0) << c.Index;
        EXPECT_EQ(s.Attributes, c.Attributes) << c.Index;
        EXPECT_EQ(s.Visible, 1) << c.Index;
    }
    host::TColumnSettings id = columns->GetItem(3)->GetSettings();
    // With flags of 0 or 1, the sum 3 means that all three are set for the number column.
    EXPECT_EQ(id.Flag1 + id.Flag2 + id.Flag3, 3);
    EXPECT_EQ(columns->GetItem(4)->GetSettings().StorageFieldCode, "SRE_CJ");
    EXPECT_EQ(columns->GetItem(0)->GetSettings().FlagAfterWidth, 1);
}

// The rules are kept by agent and the data by agent and period, so the rule file is the same for
// all months while the data file lies under 201806. The folders must exist as well, since later
// saves write into them.
TEST_F(ImportEngineTest, InitPlacesRuleAndDataFilesUnderTheAgentAndPeriod) {
    std::string base = FDir + "inst/";
    std::string agent = host::CurrentInstallation()->AgentFolder();
    EXPECT_EQ(Engine->RuleFileName(), base + "Rules/SLB/" + agent + "/ZcgzxjImportRules.xml");
    EXPECT_EQ(Engine->DataFileName(), base + "Data/SLB/" + agent + "/201806/ZCGZXJ.dat");
    EXPECT_TRUE(rtl::DirectoryExists(base + "Rules/SLB/" + agent));
    EXPECT_TRUE(rtl::DirectoryExists(base + "Data/SLB/" + agent + "/201806"));
    // Setting up the engine is no change by the user, so nothing is left to save.
    EXPECT_FALSE(Engine->GetModified());
    std::string caption;
    Engine->GetCaption(caption);
    EXPECT_EQ(caption, "个税数据速录宝");
}

TEST_F(ImportEngineTest, InitLoadsAnExistingRuleFile) {
    WriteRules(WageRules(2));
    // A second engine, as the fixture's own was set up before the rule file was there.
    auto again = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
    ASSERT_EQ(again->Init(0, nullptr), 0);
    IPtr<zov::ISLBImportRules> rules;
    again->GetRules(rules);
    EXPECT_EQ(rules->GetFiles()->GetCount(), 1);
    EXPECT_EQ(rules->GetImportMode(), 2);
}

// The 4 is the first data row, counted from 1, so the titles are sought in rows 1 to 3. In each
// column the filled cell nearest to the data wins: 工号 in row 3 hides 工资表 in row 1, while 姓名 is
// taken from row 2 because row 3 is empty there. Blanks around a title are cut, and the sample
// comes from row 4.
TEST_F(ImportEngineTest, TitlesAreReadAboveTheFirstDataRow) {
    WriteBook(Path("t.xlsx"), {{"工资表", "", ""}, {"", "姓名", ""}, {"工号", "", "  身份证号 "}, {"7", "张三", "X1"}});
    IPtr<zov::ISLBTitles> titles = Engine->GetExcelFileTitle(4, Path("t.xlsx"));
    ASSERT_EQ(titles->GetCount(), 3);
    EXPECT_EQ(titles->GetTitle(0)->GetCaption(), "工号");
    EXPECT_EQ(titles->GetTitle(0)->GetSampleData(), "7");
    EXPECT_EQ(titles->GetTitle(1)->GetCaption(), "姓名");
    EXPECT_EQ(titles->GetTitle(2)->GetCaption(), "身份证号");
    // Column indexes count from 0, unlike the row number passed in.
    EXPECT_EQ(titles->GetTitle(2)->GetColIndex(), 2);

    // A missing workbook gives an empty list and a message, not an exception or a null list.
    EXPECT_EQ(Engine->GetExcelFileTitle(2, Path("missing.xlsx"))->GetCount(), 0);
    EXPECT_FALSE(Messages().empty());
}

// One choice of workbooks against one or two rule files, with the result and the exact message,
// which is empty on success.
struct VerifyCase {
    const char* Name;
    int RuleFiles;           // 1 or 2
    std::vector<int> Chosen; // 0: a book matching rule file 1, 1: matching rule file 2, 9: another layout
    int Result;
    const char* Message;
};

void PrintTo(const VerifyCase& c, std::ostream* os) {
    *os << c.Name;
}

class VerifyFileMatch : public ImportEngineTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyFileMatch, Messages) {
    const VerifyCase& c = GetParam();
    WriteBook(Path("a.xlsx"), {{"工号", "姓名", "身份证号"}, {"1", "张三", ID1}});
    WriteBook(Path("b.xlsx"), {{"工号", "奖金"}, {"1", "100"}});
    WriteBook(Path("c.xlsx"), {{"编号", "名字"}, {"1", "张三"}});
    TRulesDef def{{{2, {{0, "工号"}, {1, "姓名"}, {2, "身份证号"}}}}, {{"ZZHM", "f1.【身份证号】", 0}}};
    // The second rule file shares the title 工号 with the first, so a match has to rest on the whole
    // set of titles.
    if (c.RuleFiles == 2)
        def.Files.push_back({2, {{0, "工号"}, {1, "奖金"}}});
    WriteRules(def);
    // The rule file was written after the fixture's set-up, so the engine must load it again.
    ASSERT_EQ(Engine->Init(0, nullptr), 0);
    std::vector<std::string> files;
    for (int k : c.Chosen)
        files.push_back(Path(k == 0 ? "a.xlsx" : k == 1 ? "b.xlsx" : "c.xlsx"));
    Choose(files);
    EXPECT_EQ(Engine->VerifyFileMatchRues(), c.Result);
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetText(), c.Message);
    // After a match the engine's own list is in the order of the rule files. TwoSwapped chooses b
    // before a and must still find a first, with its three titles in FileTitles1 and b's two in
    // FileTitles2.
    if (c.Result == 0 && c.RuleFiles == 2) {
        IPtr<host::IStringList> chosen;
        Engine->GetExcelFiles(chosen);
        EXPECT_EQ(chosen->Get(0), Path("a.xlsx"));
        EXPECT_EQ(chosen->Get(1), Path("b.xlsx"));
        EXPECT_EQ(Engine->FileTitles1()->GetCount(), 3);
        EXPECT_EQ(Engine->FileTitles2()->GetCount(), 2);
    }
}

// The messages follow the rule files, not just the choice. In SwappedSecondDiffers b is accepted
// as the second rule file, and the other book is then blamed as the second chosen. In
// FirstMatchesNeither the first book fits no rule file, so it is reported although the second
// would fit.
INSTANTIATE_TEST_SUITE_P(
    All, VerifyFileMatch,
    ::testing::Values(
        VerifyCase{"NoFile", 1, {}, -1, "待导入的Excel文件没有指定。"},
        VerifyCase{"CountDiffers", 1, {0, 1}, -1, "待导入的Excel文件个数与导入规则中个数不一致。"},
        VerifyCase{"OneMatches", 1, {0}, 0, ""},
        VerifyCase{"OneDiffers", 1, {9}, -1, "待导入的Excel文件与导入规则中文件格式不一致。"},
        VerifyCase{"TwoInOrder", 2, {0, 1}, 0, ""}, VerifyCase{"TwoSwapped", 2, {1, 0}, 0, ""},
        VerifyCase{"SecondDiffers", 2, {0, 9}, -1, "选择的第二个文件格式与规则设置中的文件不一致。"},
        VerifyCase{"SwappedSecondDiffers", 2, {1, 9}, -1, "选择的第二个文件格式与规则设置中的文件不一致。"},
        VerifyCase{"FirstMatchesNeither", 2, {9, 0}, -1, "选择的第一个文件格式与规则设置中的文件不一致。"}),
    zovtest::CaseName());

// A title is replaced by the column where the check found it, not by the one stored in the rules:
// 应发工资 is stored as column 3 but now stands in column 2, giving "$f1.02". An unknown title stays
// as written, and so does a reference to a second file when there is none.
TEST_F(ImportEngineTest, ExpressToEquationUsesTheColumnsFoundNow) {
    WriteRules(WageRules());
    ASSERT_EQ(Engine->Init(0, nullptr), 0);
    // The same titles, moved.
    WriteBook(Path("w.xlsx"),
              {{"备注", "养老保险", "应发工资", "身份证号", "姓名", "工号"}, {"", "1", "2", ID1, "甲", "1"}});
    Choose({Path("w.xlsx")});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0);
    EXPECT_EQ(Engine->ExpressToEquation("f1.【应发工资】-f1.【养老保险】+f1.【不存在】"),
              "$f1.02-$f1.01+f1.【不存在】");
    EXPECT_EQ(Engine->ExpressToEquation("f2.【工号】"), "f2.【工号】");
}

// The two added settings get the indexes 7 and 8, behind the seven wage rules.
TEST_F(ImportEngineTest, ConversionMarksFormulasAndReloadsTheStoredRules) {
    TRulesDef def = WageRules();
    def.Settings.push_back({"MSSD", "f1.【应发工资】*0.1", 0});
    def.Settings.push_back({"JMSE", "固定值", 0, "12.5"});
    WriteRules(def);
    ASSERT_EQ(Engine->Init(0, nullptr), 0);
    WriteBook(Path("w.xlsx"), WageSheet({{"1", "甲", ID1, "100", "10", ""}}));
    Choose({Path("w.xlsx")});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0);
    // The second round shows that a conversion starts from the stored rules again and gives the
    // same result, instead of working on the tokens left by the first.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Engine->ExpressConvertToEquation(), 0);
        IPtr<zov::ISLBImportRules> rules;
        Engine->GetRules(rules);
        IPtr<zov::ISLBImportSettings> settings = rules->GetImportSettings();
        EXPECT_EQ(settings->GetImportSetting(3)->GetSetting(), "$f1.03");
        EXPECT_EQ(settings->GetImportSetting(7)->GetSetting(), "$f1.03*0.1");
        // An expression with an operator is marked for calculation, while a setting that is just
        // one column keeps 0.
        EXPECT_EQ(settings->GetImportSetting(7)->GetCanCalc(), 1);
        EXPECT_EQ(settings->GetImportSetting(0)->GetCanCalc(), 0);
        // A setting without a column reference passes through unchanged.
        EXPECT_EQ(settings->GetImportSetting(8)->GetSetting(), "固定值");
    }
    // The file still holds the titles as the user wrote them, so the tokens live in memory alone.
    // Saved tokens would tie the rules to the layout of one workbook.
    EXPECT_NE(zov::LoadStringFromFile(Engine->RuleFileName()).find("f1.【应发工资】*0.1"), std::string::npos);
}

// No rule file has been written here, so loading it fails. The failure is caught and reported with
// the exception level and the method's name in front, and the caller just gets -1.
TEST_F(ImportEngineTest, ConversionOfAMissingRuleFileFails) {
    EXPECT_EQ(Engine->ExpressConvertToEquation(), -1);
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_EQ(errors->GetText().rfind("[TSLBImportManager.ExpressConvertToEquation]", 0), 0u);
}

TEST_F(ImportEngineTest, SetErrorAndClearErrorKeepTheExceptionList) {
    IPtr<host::ITaxItem> record;
    Engine->NewItem(record);
    IPtr<host::ITaxItems> exceptions;
    Engine->GetExceptionItems(exceptions);
    Engine->SetError(record.get(), "SRE");
    // Marking the same record again replaces its list of fields and adds no second entry to the
    // exceptions.
    Engine->SetError(record.get(), "SRE,YLBX");
    EXPECT_EQ(exceptions->GetCount(), 1);
    EXPECT_TRUE(Engine->HasError(record.get()));
    EXPECT_EQ(record->GetExtraProp("ERRORPROP"), "SRE,YLBX");
    Engine->ClearError(record.get());
    EXPECT_EQ(exceptions->GetCount(), 0);
    EXPECT_FALSE(Engine->HasError(record.get()));
    // Clearing a record that has no mark any more must do no harm.
    Engine->ClearError(record.get());
    EXPECT_EQ(exceptions->GetCount(), 0);
}

// The first check that fails gives the reason: name, number, form of the number, then type. The
// first row lacks both name and number and is told about the name. Blanks count as empty.
TEST_F(ImportEngineTest, CheckImportToDKDJReasonsInOrder) {
    struct Case {
        const char* Name;
        const char* Number;
        const char* Type; // empty: the resident card
        const char* Reason;
    } cases[] = {
        {"", "", "", "姓名不能为空！"},
        {"  ", ID1.c_str(), "", "姓名不能为空！"},
        {"张三", "  ", "", "证照号码不能为空！"},
        {"张三", "A1234567", "", "身份证号码不正确，请检查！"},
        {"张三", ID1.c_str(), "ZZ", "证照类型不正确！"},
        {"张三", ID1.c_str(), "", ""},
    };
    for (const Case& c : cases) {
        IPtr<host::ITaxItem> record;
        Engine->NewItem(record);
        record->SetXM(c.Name);
        record->SetZZHM(c.Number);
        // Otherwise the type that NewItem gave the record stays.
        if (*c.Type)
            record->SetZZLX(c.Type);
        // A value no check returns, so the test sees that the reason is written in either case and
        // emptied when the record is accepted.
        std::string reason = "unchanged";
        EXPECT_EQ(Engine->CheckImportToDKDJ(record.get(), reason), *c.Reason == 0) << c.Number;
        EXPECT_EQ(reason, c.Reason) << c.Number;
    }
}

} // namespace
} // namespace importtest
