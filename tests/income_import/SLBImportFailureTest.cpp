// An import that fails, or finds its workbooks changed since the title check, leaves the month's records as they
// were; a retry that succeeds changes them once.

#include "tests/income_import/SLBImportTesting.h"

#include "frame/f_Items.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace importtest {
namespace {

namespace fs = std::filesystem;
using rtl::IPtr;

// The start expected of the engine's message when an exception ends the import. The merge test
// puts the level 1000001 before it, while a workbook refused for its titles reports level 1 and a
// plain text instead.
const char* const ImportFailure = "[TSLBImportManager.ImportFromExcel]";

// A progress view that fails at one point of the import's row loop (the sub-range from 40), as a host whose view
// raised would.
class TFailingProgress : public zov::TDefaultProgressView {
public:
    // Never leaves the view harmless, so that a failure must then come from somewhere else.
    enum TWhen { Never, SecondRecord, AfterTheLoop };
    explicit TFailingProgress(TWhen when) : FWhen(when) {}
    // Arms the throw for the row loop alone: a sub-range starting anywhere but at 40 disarms it
    // again, so the steps of other phases pass.
    void SetSubRange(int32_t from, int32_t) override { FInLoop = from == 40; }
    // Step 1 rather than 0, so that the loop has already taken a step when it is broken off.
    void SetStep(int32_t step) override {
        if (FInLoop && FWhen == SecondRecord && step == 1)
            throw rtl::Exception("进度窗口已关闭");
    }
    // The throw comes as the loop's range is closed, when its steps are done but the import has
    // not yet returned.
    void EndSubRange() override {
        if (FInLoop && FWhen == AfterTheLoop)
            throw rtl::Exception("进度窗口已关闭");
    }

private:
    TWhen FWhen;
    // False at first, so nothing throws before the import opens its first sub-range.
    bool FInLoop = false;
};

class FailingImport : public ImportEngineTest {
protected:
    // Everything of the engine an import may change: the records in their order (the very objects) with every
    // field, their error marks and messages, the faulty records, and Modified.
    std::vector<std::string> State() {
        std::vector<std::string> state;
        // The address as text, so a record swapped for an equal copy elsewhere in memory still
        // counts as a change.
        auto identity = [](host::ITaxItem* item) { return std::to_string(reinterpret_cast<std::uintptr_t>(item)); };
        IPtr<host::ITaxItems> items, faulty;
        Engine->GetItems(items);
        Engine->GetExceptionItems(faulty);
        for (int32_t i = 0; i < items->GetCount(); ++i) {
            IPtr<host::ITaxItem> item;
            items->GetTaxItem(i, item);
            std::string line = identity(item.get());
            // The fields are walked by index instead of being named here, so whatever the record
            // lists is compared.
            for (int32_t f = 0; f < item->FieldCount(); ++f)
                line += " " + item->FieldName(f) + "=" + item->GetValue(f);
            IPtr<host::IErrorInfo> errors;
            item->GetErrorInfo(errors);
            state.push_back(line + " ERRORPROP=" + item->GetExtraProp("ERRORPROP") + " errors=" + errors->GetAllText());
        }
        // For the faulty list it matters which records it holds and in what order, so the address
        // is enough.
        for (int32_t i = 0; i < faulty->GetCount(); ++i) {
            IPtr<host::ITaxItem> item;
            faulty->GetTaxItem(i, item);
            state.push_back("faulty " + identity(item.get()));
        }
        // This entry is added even for an empty month, so the flag is compared there too.
        state.push_back(Engine->GetModified() ? "modified" : "saved");
        return state;
    }
    // The numbers come in the order of the engine's list, and the tests compare whole vectors, so
    // a wrong order or a duplicate fails as well.
    std::vector<std::string> FaultyNumbers() {
        IPtr<host::ITaxItems> faulty;
        Engine->GetExceptionItems(faulty);
        std::vector<std::string> numbers;
        for (int32_t i = 0; i < faulty->GetCount(); ++i) {
            IPtr<host::ITaxItem> item;
            faulty->GetTaxItem(i, item);
            numbers.push_back(item->GetZZHM());
        }
        return numbers;
    }
    // Saves the workbook again, as the user does after the title check. A save within the file clock's tick
    // keeps the time of the one before; a person's later save never does.
    void Resave(const std::string& path, const Rows& rows) {
        // Read before the write, since the old time is gone afterwards. The workbook must exist
        // already, or this call throws.
        fs::file_time_type before = fs::last_write_time(path);
        WriteBook(path, rows);
        // If both saves carry time T, the file is moved to T plus one second, so that the change
        // can be told from the time.
        if (fs::last_write_time(path) <= before)
            fs::last_write_time(path, before + std::chrono::seconds(1));
    }
    // Level, blank and text in one string, such as "1 文件不存在：..." for a missing workbook, so one
    // comparison covers both.
    std::string Message() {
        IPtr<host::IErrorInfo> errors;
        Engine->GetErrorInfo(errors);
        return std::to_string(errors->GetLevel()) + " " + errors->GetAllText();
    }
};

// The relief follows the pension, so that the host's check refuses some rows: JMSE = pension - 100.
TRulesDef CheckedRules(int mode) {
    // The extra rule goes behind the wage rules. A pension of 100 gives relief 0, which the host
    // accepts; 50 gives -50, which it refuses.
    TRulesDef rules = WageRules(mode);
    rules.Settings.push_back({"JMSE", "f1.【养老保险】-100", 1});
    return rules;
}

// ID3's relief is -50: the host refuses it.
const Rows FirstSheet = WageSheet({{"1", "甲", ID1, "1000.10", "100", "旧"},
                                   {"2", "乙", ID2, "2000", "200", ""},
                                   {"3", "丙", ID3, "3000", "50", ""}});
// Replaced, ID2's relief is -98 and ID3's 150; added up, ID2's is 100 - 98 = 2 and ID3's -50 + 150 = 100. ID4 is
// new with -96.
const Rows SecondSheet = WageSheet({{"1", "甲二", ID1, "500.05", "150", "新"},
                                    {"2", "乙", ID2, "20", "2", ""},
                                    {"3", "丙", ID3, "300", "250", ""},
                                    {"4", "丁", ID4, "40", "4", ""}});

// One way of merging the second sheet, with what the month must hold once the retry has succeeded.
struct MergeCase {
    const char* Name;
    // 0 replaces a record that has the same number, 1 adds the amounts up, and 2 asks which of the
    // two to do.
    int Mode;
    bool Earlier;       // the month holds the first sheet's records already
    const char* Answer; // queued for the question, empty for none
    const char* Income; // ID1's after the second sheet
    const char* Pension;
    // Tells the two ways apart besides the amounts: adding up keeps the earlier name 甲, replacing
    // takes 甲二.
    const char* XM;
    std::vector<std::string> Faulty;
    const char* Counts; // the report's last lines
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.Name;
}

struct FailureCase {
    const char* Name;
    TFailingProgress::TWhen When; // Never: the report's folder is a file
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

// For a month that holds ID1 to ID3 already: ID4 is the one added, the other three are updated.
const char* const Updated = "\r\n本次导入增加1条收入信息。\r\n本次导入更新3条收入信息。";

// ID1 shows the result: replaced, it has 500.05 and 150; added up, 1000.10 + 500.05 = 1500.15 and
// 100 + 150 = 250. In mode 2 the answer 是 adds up and 否 replaces, so those rows repeat the results
// of modes 1 and 0.
const MergeCase MergeCases[] = {
    {"Add", 0, false, "", "500.05", "150", "甲二", {ID2, ID4}, "\r\n本次导入增加4条收入信息。"},
    {"Replace", 0, true, "", "500.05", "150", "甲二", {ID2, ID4}, Updated},
    {"Accumulate", 1, true, "", "1500.15", "250", "甲", {ID4}, Updated},
    {"AskedYes", 2, true, "是", "1500.15", "250", "甲", {ID4}, Updated},
    {"AskedNo", 2, true, "否", "500.05", "150", "甲二", {ID2, ID4}, Updated},
};

const FailureCase FailureCases[] = {
    {"ReportFolderIsAFile", TFailingProgress::Never},
    {"FailsAtTheSecondRecord", TFailingProgress::SecondRecord},
    {"FailsAfterTheLastRecord", TFailingProgress::AfterTheLoop},
};

// Crosses the five merges with the three failures, fifteen tests in all.
class FailedMerge : public FailingImport, public ::testing::WithParamInterface<std::tuple<MergeCase, FailureCase>> {};

// Takes a picture of the month, makes the import fail, compares, removes the cause and imports
// again. The amounts show that the second sheet counted once: had the failed try left its sums
// behind, Accumulate would end at 2000.20 instead of 1500.15.
TEST_P(FailedMerge, LeavesTheMonthAsItWasAndARetryMergesOnce) {
    const auto& [m, f] = GetParam();
    if (m.Earlier) {
        ASSERT_EQ(ImportOne(CheckedRules(m.Mode), FirstSheet), 0) << Messages();
        ASSERT_EQ(FaultyNumbers(), std::vector<std::string>{ID3});
        // With the flag cleared, a failed import that set it would show in State.
        Engine->SetModified(false); // as a save of the month leaves it
    } else {
        // Only the rules are written here, so the month is still empty when the import fails.
        WriteRules(CheckedRules(m.Mode));
    }
    WriteBook(Path("second.xlsx"), SecondSheet);
    const std::vector<std::string> before = State();

    // Without its trailing delimiter the path can name a plain file, which the failure below
    // needs.
    const std::string temp = rtl::ExcludeTrailingPathDelimiter(host::CurrentInstallation()->Folder("temp"));
    if (f.When == TFailingProgress::Never) {
        // The folder has to go first, as a file cannot be created under the name of an existing
        // directory.
        fs::remove_all(temp);
        std::ofstream(temp) << "not a folder";
    }
    if (*m.Answer)
        host::UIScript().PushAnswer(m.Answer);
    Choose({Path("second.xlsx")});
    // The title check must pass, so that the -1 below comes from the import itself.
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << Messages();
    auto progress = rtl::MakeIntf<TFailingProgress>(f.When);
    EXPECT_EQ(Engine->ImportFromExcel(progress.get()), -1);
    // Searching backwards from position 0 finds the text at the very start or not at all, so this
    // is a test for the prefix. What follows it depends on the failure and is left open.
    EXPECT_EQ(Message().rfind("1000001 " + std::string(ImportFailure), 0), 0u) << Message();
    EXPECT_EQ(State(), before);

    // The file must be removed before the folder can be made again under the same name.
    if (f.When == TFailingProgress::Never) {
        fs::remove(temp);
        fs::create_directories(temp);
    }
    // Starts the retry with a fresh script, so that an answer the failed try did not use cannot
    // serve it.
    host::UIScript().Clear();
    if (*m.Answer)
        host::UIScript().PushAnswer(m.Answer);
    ASSERT_EQ(ImportChosen({Path("second.xlsx")}), 0) << Messages();
    std::string report = LastReport();
    // Skipping two characters drops the first of the two line breaks and keeps the second, so the
    // tail starts with "\r\n" just as Counts does.
    EXPECT_EQ(report.substr(report.rfind("\r\n\r\n") + 2), m.Counts) << report;
    // ID1 to ID4 once each, whether the month began empty or with three of them.
    ASSERT_EQ(ItemCount(), 4);
    IPtr<host::ITaxItemZCGZXJ> first = ItemOf(ID1);
    EXPECT_EQ(Money(first, "SRE_CJ"), rtl::StrToCurr(m.Income));
    EXPECT_EQ(first->GetYLBX(), rtl::StrToCurr(m.Pension));
    EXPECT_EQ(first->GetXM(), m.XM);
    // ID3 was faulty after the first sheet and has left the list in both ways of merging, so marks
    // of an earlier import must be lifted when the new values pass.
    EXPECT_EQ(FaultyNumbers(), m.Faulty);
    EXPECT_TRUE(Engine->GetModified());
    // One question for the whole sheet, although three of its records are in the month already.
    EXPECT_EQ(Questions(), *m.Answer ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, FailedMerge,
                         ::testing::Combine(::testing::ValuesIn(MergeCases), ::testing::ValuesIn(FailureCases)),
                         [](const auto& info) {
                             // Gives names like Accumulate_FailsAtTheSecondRecord; the test
                             // framework accepts no blanks or hyphens in them.
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
                         });

// The same titles in another order still match, so the import goes through but must look the
// columns up again. With the positions of the title check, 工号 would be read from column 0, which
// now holds 二月.
TEST_F(FailingImport, MovedColumnsAreReadWhereTheyAreNow) {
    WriteRules(WageRules());
    WriteBook(Path("w.xlsx"), WageSheet({{"1", "甲", ID1, "8000", "640", "一月"}}));
    Choose({Path("w.xlsx")});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << Messages();
    // Pension and income change places, and the remark moves to the front.
    Resave(Path("w.xlsx"),
           {{"备注", "工号", "姓名", "身份证号", "养老保险", "应发工资"}, {"二月", "1", "甲", ID1, "700", "9000"}});
    ASSERT_EQ(Engine->ImportFromExcel(nullptr), 0) << Messages();
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Money(Item(0), "SRE_CJ"), rtl::StrToCurr("9000"));
    EXPECT_EQ(Item(0)->GetYLBX(), rtl::StrToCurr("700"));
    EXPECT_EQ(Item(0)->GetBZ(), "二月");
    EXPECT_EQ(Item(0)->GetGH(), "1");
}

// Each workbook passes the title check and is then saved with other titles. The import has to
// notice this itself and refuse before it touches a record.
TEST_F(FailingImport, WorkbooksThatNoLongerMatchChangeNothing) {
    // Two workbooks joined by 工号 = 编号: the person comes from the first and the income from the
    // second, so A1 gives 甲 with 1000.
    TRulesDef two{{{2, {{0, "工号"}, {1, "姓名"}, {2, "身份证号"}}}, {2, {{0, "编号"}, {1, "应发工资"}}}},
                  {{"GH", "f1.【工号】", 0},
                   {"XM", "f1.【姓名】", 0},
                   {"ZZHM", "f1.【身份证号】", 0},
                   {"SRE_CJ", "f2.【应发工资】", 1}},
                  {"f1.【工号】=f2.【编号】"}};
    const Rows people{{"工号", "姓名", "身份证号"}, {"A1", "甲", ID1}, {"A2", "乙", ID2}};
    const Rows pay{{"编号", "应发工资"}, {"A1", "1000"}, {"A2", "2000"}};
    // Resaved names the workbook that changes after the check. An additional title is a mismatch
    // just as a lost one is.
    struct Case {
        const char* Name;
        bool TwoFiles;
        const char* Resaved;
        Rows Sheet;
        const char* Message;
    } cases[] = {
        {"TheOneFileLostATitle",
         false,
         "w.xlsx",
         {{"工号", "姓名", "身份证号", "实发工资", "养老保险", "备注"}, {"1", "甲", ID1, "1", "1", ""}},
         "待导入的Excel文件与导入规则中文件格式不一致。"},
        {"TheOneFileGainedATitle",
         false,
         "w.xlsx",
         {{"工号", "姓名", "身份证号", "应发工资", "养老保险", "备注", "奖金"}, {"1", "甲", ID1, "1", "1", "", "5"}},
         "待导入的Excel文件与导入规则中文件格式不一致。"},
        {"TheFirstOfTwo",
         true,
         "people.xlsx",
         {{"工号", "名字", "身份证号"}, {"A1", "甲", ID1}},
         "选择的第一个文件格式与规则设置中的文件不一致。"},
        {"TheSecondOfTwo",
         true,
         "pay.xlsx",
         {{"编号", "应发"}, {"A1", "1"}},
         "选择的第二个文件格式与规则设置中的文件不一致。"},
    };
    // One engine serves all the rounds, so the state to compare with is taken anew in each.
    for (const Case& c : cases) {
        std::vector<std::string> files;
        if (c.TwoFiles) {
            WriteRules(two);
            WriteBook(Path("people.xlsx"), people);
            WriteBook(Path("pay.xlsx"), pay);
            files = {Path("people.xlsx"), Path("pay.xlsx")};
        } else {
            // Mode 1 adds up, so a row merged by mistake would show in the sums: the sheet with
            // the additional title would turn ID1's 1000 into 1001.
            WriteRules(WageRules(1));
            WriteBook(Path("w.xlsx"),
                      WageSheet({{"1", "甲", ID1, "1000", "100", ""}, {"2", "乙", ID2, "2000", "", ""}}));
            files = {Path("w.xlsx")};
        }
        // A first import that succeeds fills the month, so there are records that a wrong merge
        // could change.
        ASSERT_EQ(ImportChosen(files), 0) << c.Name << Messages();
        const std::vector<std::string> before = State();
        Choose(files);
        ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << c.Name << Messages();
        // Must follow the title check; saved earlier, the workbook would already be refused there.
        Resave(Path(c.Resaved), c.Sheet);
        EXPECT_EQ(Engine->ImportFromExcel(nullptr), -1) << c.Name;
        // Level 1 and the bare text: a mismatch is reported as an ordinary error, without the
        // prefix of an exception.
        EXPECT_EQ(Message(), std::string("1 ") + c.Message) << c.Name;
        EXPECT_EQ(State(), before) << c.Name;
        ASSERT_EQ(Engine->Final(nullptr), 0);
    }
}

// The workbook is removed between the title check and the import. The message names the missing
// path at level 1, and the record of the first import stays as it was.
TEST_F(FailingImport, AWorkbookThatVanishedAfterMatchingChangesNothing) {
    ASSERT_EQ(ImportOne(WageRules(1), WageSheet({{"1", "甲", ID1, "1000", "100", ""}})), 0) << Messages();
    const std::vector<std::string> before = State();
    Choose({Path("w.xlsx")});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << Messages();
    fs::remove(Path("w.xlsx"));
    EXPECT_EQ(Engine->ImportFromExcel(nullptr), -1);
    EXPECT_EQ(Message(), "1 文件不存在：" + Path("w.xlsx"));
    EXPECT_EQ(State(), before);
}

} // namespace
} // namespace importtest
