/*
 * Runs the spreadsheet import from workbook to report with rules and sheets built in the tests. A
 * rule set names the columns of one or two files and gives target fields a formula over them or a
 * fixed value. The rules and books are written, the files chosen and checked against the rules,
 * and then ImportFromExcel fills the engine's records and writes a report. Tests that must act
 * between these steps call them one by one. Records stay in the engine between imports, so a
 * second import merges by ID number unless Final is called first.
 */
#include "tests/income_import/SLBImportTesting.h"
#include "tests/support/CaseNames.h"

#include "frame/f_BusinessObject.h"
#include "frame/f_Items.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace importtest {
namespace {

using rtl::Currency;
using rtl::IPtr;

// Expected amounts are given as text and compared as Currency, so no binary fraction enters the
// comparison and 640.5 equals 640.50.
Currency Yuan(const char* text) {
    return rtl::StrToCurr(text);
}

// The report opens with this block. Lines for failed rows follow, then a blank line and the
// counts; a report with nothing added or updated has no blank line and no counts.
const std::string Header = std::string(51, '=') + "\r\n导入结果\r\n" + std::string(51, '=') + "\r\n";

// Counts what the engine tells its progress view.
class TCountingProgress : public zov::TDefaultProgressView {
public:
    // The three arguments are joined into one string so that a single comparison covers them.
    void Start(const std::string& text, int32_t steps, const std::string& caption) override {
        ++Starts;
        Text = text + "|" + std::to_string(steps) + "|" + caption;
    }
    void Finish() override { ++Finishes; }
    // Open rises with each sub-range and falls with each end, so zero after the import means that
    // they balance, also when the import failed.
    void SetSubRange(int32_t, int32_t) override { ++Open; }
    void EndSubRange() override { --Open; }
    void SetStep(int32_t) override { ++Steps; }
    int Starts = 0, Finishes = 0, Open = 0, Steps = 0;
    std::string Text;
};

// Adds nothing to the shared fixture; it gives these tests their own suite name and is the base of
// MergeModes.
class ExcelImport : public ImportEngineTest {};

TEST_F(ExcelImport, OneFileGivesOneRecordPerRow) {
    ASSERT_EQ(ImportOne(WageRules(), WageSheet({{"001", "张三", ID1, "8000", "640.5", "一月"},
                                                {"002", "李四", ID2, "12000.25", "", ""},
                                                {"003", "王五", ID3, "5000", "400", "新"}})),
              0)
        << Messages();
    EXPECT_EQ(LastReport(), Header + "\r\n本次导入增加3条收入信息。");
    ASSERT_EQ(ItemCount(), 3);
    IPtr<host::ITaxItemZCGZXJ> first = Item(0);
    EXPECT_EQ(first->GetGH(), "001");
    EXPECT_EQ(first->GetXM(), "张三");
    EXPECT_EQ(first->GetZZHM(), ID1);
    EXPECT_EQ(first->GetBZ(), "一月");
    EXPECT_EQ(Money(first, "SRE_CJ"), Yuan("8000"));
    EXPECT_EQ(first->GetYLBX(), Yuan("640.5"));
    EXPECT_EQ(Money(Item(1), "SRE_CJ"), Yuan("12000.25"));
    // An empty amount cell counts as zero and does not fail the row.
    EXPECT_EQ(Item(1)->GetYLBX(), Currency());
    EXPECT_TRUE(Engine->GetModified());
    // The report file is made in the host's temporary folder.
    EXPECT_EQ(LastReportPath.rfind(host::CurrentInstallation()->Folder("temp"), 0), 0u);
}

// Of six rows, four become records. The later row with a repeated number fails with a message,
// while the row without a number is passed over without one. Row numbers in the report count the
// heading as row 1.
TEST_F(ExcelImport, RepeatedAndEmptyIdNumbers) {
    // Spreadsheet rows 3 and 7 hold the same number; row 5 has none.
    ASSERT_EQ(ImportOne(WageRules(), WageSheet({{"1", "甲", ID1, "100", "", ""},
                                                {"2", "乙", ID2, "200", "", ""},
                                                {"3", "丙", ID3, "300", "", ""},
                                                {"4", "丁", "", "400", "", ""},
                                                {"5", "戊", ID4, "500", "", ""},
                                                {"6", "己", ID2, "600", "", ""}})),
              0);
    EXPECT_EQ(LastReport(), Header + "读取第7条数据失败，原因:证照号码重复\r\n" + "\r\n本次导入增加4条收入信息。");
    ASSERT_EQ(ItemCount(), 4);
    // The first row with the number wins: 200 stays and 600 is dropped.
    EXPECT_EQ(ItemOf(ID2)->GetXM(), "乙");
    EXPECT_EQ(Money(ItemOf(ID2), "SRE_CJ"), Yuan("200"));
}

// One way of treating a record that is already there. The amounts are those of ID1 after both
// imports, and the name shows which row's text was kept.
struct MergeCase {
    const char* Name;
    // 0 replaces the old record's values, 1 adds the amounts, and 2 asks the user which of the two
    // to do.
    int Mode;
    const char* Answer; // queued for the question, empty for none
    const char* Income; // of ID1 after the second import
    const char* Pension;
    const char* XM;
    int Questions;
};

// GoogleTest finds this through the type's namespace and prints the case by name; without it a
// failure would show the raw bytes of the structure.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.Name;
}

class MergeModes : public ExcelImport, public ::testing::WithParamInterface<MergeCase> {};

// The first import creates three records. The second brings the same three ID numbers and one new
// one, so the report counts one added and three updated in each mode.
TEST_P(MergeModes, SecondImportOfTheMonth) {
    const MergeCase& c = GetParam();
    ASSERT_EQ(ImportOne(WageRules(c.Mode), WageSheet({{"1", "甲", ID1, "1000.10", "100", "旧"},
                                                      {"2", "乙", ID2, "2000", "200", ""},
                                                      {"3", "丙", ID3, "3000", "300", ""}})),
              0);
    // The answer is queued before the second import because the question comes up while that
    // import runs. The first one has no earlier records to ask about.
    if (*c.Answer)
        host::UIScript().PushAnswer(c.Answer);
    ASSERT_EQ(ImportOne(WageRules(c.Mode), WageSheet({{"1", "甲二", ID1, "500.05", "50", "新"},
                                                      {"2", "乙", ID2, "20", "2", ""},
                                                      {"3", "丙", ID3, "30", "3", ""},
                                                      {"4", "丁", ID4, "40", "4", ""}})),
              0);
    EXPECT_EQ(LastReport(), Header + "\r\n本次导入增加1条收入信息。\r\n本次导入更新3条收入信息。");
    ASSERT_EQ(ItemCount(), 4);
    IPtr<host::ITaxItemZCGZXJ> item = ItemOf(ID1);
    EXPECT_EQ(Money(item, "SRE_CJ"), Yuan(c.Income));
    EXPECT_EQ(item->GetYLBX(), Yuan(c.Pension));
    EXPECT_EQ(item->GetXM(), c.XM);
    // Three records are updated but the question is put once, so the answer holds for the whole
    // import.
    EXPECT_EQ(Questions(), c.Questions);
}

// The answer yes gives the figures of Accumulate: 1000.10 + 500.05 = 1500.15 and 100 + 50 = 150,
// with the old name kept. The answer no gives those of Replace, where amounts and name come from
// the new row.
INSTANTIATE_TEST_SUITE_P(All, MergeModes,
                         ::testing::Values(MergeCase{"Replace", 0, "", "500.05", "50", "甲二", 0},
                                           MergeCase{"Accumulate", 1, "", "1500.15", "150", "甲", 0},
                                           MergeCase{"AskedYes", 2, "是", "1500.15", "150", "甲", 1},
                                           MergeCase{"AskedNo", 2, "否", "500.05", "50", "甲二", 1}),
                         zovtest::CaseName());

// Cells used inside a sum are cleaned first: blanks and the thousands separator go, and an empty
// cell counts as zero, so the first row gives 1200.5. The second gives 1200.5 - 300 = 900.5. Text
// that is no number fails its row, and the message names the column and the content.
TEST_F(ExcelImport, FormulaCellsWithBlanksSeparatorsAndNegatives) {
    TRulesDef rules = WageRules();
    // Settings are addressed by their position in WageRules, so a change of order there would
    // silently alter what this test replaces.
    rules.Settings[3].Setting = "f1.【应发工资】+f1.【养老保险】";
    rules.Settings[4].Setting = rules.Settings[3].Setting;
    rules.Settings[5] = {"YLBX", "固定值", 0, "0"}; // the negative amount is no pension payment
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, " 1,200.50 ", "", ""},
                                          {"2", "乙", ID2, "1200.5", "-300", ""},
                                          {"3", "丙", ID3, "100", "abc", ""}})),
              0);
    EXPECT_EQ(LastReport(),
              Header + "读取第4条数据失败，原因:[养老保险]列的内容[abc]不是数字\r\n" + "\r\n本次导入增加2条收入信息。");
    ASSERT_EQ(ItemCount(), 2);
    EXPECT_EQ(Money(ItemOf(ID1), "SRE_CJ"), Yuan("1200.5"));
    EXPECT_EQ(Money(ItemOf(ID2), "SRE_CJ"), Yuan("900.5"));
    EXPECT_FALSE(ItemOf(ID3));
}

// A target that is one column takes the cell's number straight to the field; the figures must stay those of the
// evaluator, which keeps a plain number's text and formats a negative one: decimals past the fen, halves at the
// fen, negatives, large amounts, text with blanks and separators.
TEST_F(ExcelImport, ALoneColumnKeepsTheEvaluatorsFigures) {
    struct Case {
        // Amounts are rounded twice, to four decimals and then to the fen. So 1.0049999999999999
        // becomes 1.0050 and then 1.01, and 2.675 gives 2.68 although the nearest binary number
        // lies just below the half. Halves move away from zero, as -0.005 shows with -0.01.
        const char* Cell;
        const char* Figure;
    } cases[] = {
        {"1234.56785", "1234.57"},
        {"1234.56449999", "1234.56"},
        {"0.005", "0.01"},
        {"0.0049999", "0.01"}, // the field takes four decimals, then the fen
        {"2.675", "2.68"},
        {"-0.005", "-0.01"},
        {"-0.00005", "0"},
        {"-1234.56785", "-1234.57"},
        {"-300", "-300"},
        {"-0", "0"},
        // 17 digits: the evaluator rounds a negative to 15 first.
        {"1.0049999999999999", "1.01"},
        {"-1.0049999999999999", "-1.01"},
        {"123456789012.34567", "123456789012.35"},
        {"-123456789012.34567", "-123456789012.35"},
        {"99999999999999.9999", "100000000000000"},
        {" 1,200.50 ", "1200.5"},
        {".5", "0.5"},
        {"5.", "5"},
        {"", "0"},
    };
    TRulesDef rules = WageRules();
    rules.Settings[5] = {"YLBX", "固定值", 0, "0"};
    for (const Case& c : cases) {
        ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, c.Cell, "", ""}})), 0) << c.Cell;
        ASSERT_EQ(ItemCount(), 1) << c.Cell << LastReport();
        EXPECT_EQ(Money(ItemOf(ID1), "SRE_CJ"), Yuan(c.Figure)) << c.Cell;
        // The cases share one ID number. Emptying the records makes the next import add a new one
        // instead of merging with the last figure.
        ASSERT_EQ(Engine->Final(nullptr), 0);
    }
}

// Commas are accepted only as thousands separators before the decimal point. Dropping them without
// a check would turn 1,2,3 into a wage of 123, so such a row fails and the next rows are still
// read.
TEST_F(ExcelImport, MisplacedCommasFailTheRowNamingTheColumn) {
    TRulesDef rules = WageRules();
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, "1,234,567.89", "", ""},
                                          {"2", "乙", ID2, "1.000,50", "", ""},
                                          {"3", "丙", ID3, "1,2,3", "", ""},
                                          {"4", "丁", ID4, "1,,000", "", ""}})),
              0);
    EXPECT_EQ(LastReport(), Header + "读取第3条数据失败，原因:[应发工资]列的内容[1.000,50]不是数字\r\n" +
                                "读取第4条数据失败，原因:[应发工资]列的内容[1,2,3]不是数字\r\n" +
                                "读取第5条数据失败，原因:[应发工资]列的内容[1,,000]不是数字\r\n" +
                                "\r\n本次导入增加1条收入信息。");
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Money(ItemOf(ID1), "SRE_CJ"), Yuan("1234567.89"));
}

// A cell whose text looks like a reference to a column has to be copied as it stands. Taking it
// for a reference would put another cell's value into the record.
TEST_F(ExcelImport, CellTextIsNeverReadAsAReference) {
    ASSERT_EQ(ImportOne(WageRules(), WageSheet({{"$f1.01", "甲", ID1, "1", "", "$f1.05"}})), 0);
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Item(0)->GetGH(), "$f1.01");
    EXPECT_EQ(Item(0)->GetBZ(), "$f1.05");
}

TEST_F(ExcelImport, FixedValueAndAFormulaOverTheLengthLimit) {
    TRulesDef rules = WageRules();
    rules.Settings.push_back({"ZYKCJZE", "固定值", 0, "12.5"});
    std::string longFormula = "f1.【应发工资】";
    // Adding +0 does not change the value, so a shortened formula could still give a believable
    // amount. In UTF-8 the start has 21 bytes and 9 characters; 140 additions bring it to 301
    // bytes and 289 characters, over the limit by either count.
    while (longFormula.size() < 300)
        longFormula += "+0";
    rules.Settings.push_back({"MSSD", longFormula, 1});
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, "1000", "", ""}})), 0);
    // The whole formula goes to the evaluator, which refuses it; no shortened formula is evaluated.
    EXPECT_EQ(LastReport(), Header + "读取第2条数据失败，原因:[MSSD]表达式长度超过255个字符\r\n");
    // An evaluation error keeps the whole row out, even though its other settings are valid.
    EXPECT_EQ(ItemCount(), 0);

    // Takes away only the long formula. The fixed value stays and must reach both rows, although
    // no column supplies it.
    rules.Settings.pop_back();
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, "1000", "", ""}, {"2", "乙", ID2, "2000", "", ""}})), 0);
    ASSERT_EQ(ItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Item(i)->GetZYKCJZE(), Yuan("12.5"));
        // The donation actually made follows the deductible donation.
        EXPECT_EQ(Item(i)->GetSJJZE(), Yuan("12.5"));
    }
}

// Column numbers start at 0, so 105 is the 106th column and needs three digits. The multiplication
// makes this a real formula and not a lone column, so the value 4321.5 * 2 = 8643 has to pass
// through the evaluator.
TEST_F(ExcelImport, ColumnsBeyondNinetyNine) {
    Rows rows(2, std::vector<std::string>(106));
    rows[0][0] = "姓名";
    rows[0][1] = "身份证号";
    rows[0][105] = "应发工资";
    rows[1][0] = "甲";
    rows[1][1] = ID1;
    rows[1][105] = "4321.5";
    TRulesDef rules{{{2, {{0, "姓名"}, {1, "身份证号"}, {105, "应发工资"}}}},
                    {{"XM", "f1.【姓名】", 0}, {"ZZHM", "f1.【身份证号】", 0}, {"SRE_CJ", "f1.【应发工资】*2", 0}}};
    ASSERT_EQ(ImportOne(rules, rows), 0) << Messages();
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Money(Item(0), "SRE_CJ"), Yuan("8643"));
}

TEST_F(ExcelImport, RefusedValueMarksTheRowAndKeepsWhatWasWritten) {
    TRulesDef rules = WageRules();
    // Placed after the name and ID settings and before the wage, so the test can tell what was
    // written before the refusal from what was skipped after it.
    rules.Settings.insert(rules.Settings.begin() + 3, {"NOSUCHFIELD", "f1.【备注】", 0});
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, "100", "", "x"}})), 0);
    // Unlike a row that fails in evaluation, this one is reported as failed and still counted as
    // added.
    EXPECT_EQ(LastReport(), Header + "读取第2条数据失败，原因：数据异常\r\n" + "\r\n本次导入增加1条收入信息。");
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Item(0)->GetXM(), "甲");
    EXPECT_EQ(Money(Item(0), "SRE_CJ"), Currency()); // the settings after the refused one are skipped
    IPtr<host::IFileCells> cells = TRecordingExcel::Made.at(0)->GetActiveSheet()->GetCells();
    // The arguments are column and row, both from 0. Column 6 is the first one after the six data
    // columns, and row 1 is the first row under the heading.
    EXPECT_EQ(cells->GetCellText(6, 1), "数据异常");
    EXPECT_EQ(cells->GetCellText(5, 1), "x"); // the last data column keeps its value
}

// JMSE is the pension minus 100, so the rows give 50, -50 and 50. The nameless row is left out,
// the negative one is kept but marked, and the third has no error. The same content is then
// imported under both file extensions.
TEST_F(ExcelImport, FailingRowsAreMarkedAndWrittenBackOutsideXlsx) {
    TRulesDef rules = WageRules();
    rules.Settings.push_back({"JMSE", "f1.【养老保险】-100", 1});
    Rows sheet = WageSheet({{"1", "", ID1, "100", "150", ""},        // no name
                            {"2", "乙", ID2, "200", "50", "负减免"}, // JMSE -50 fails the host's check
                            {"3", "丙", ID3, "300", "150", ""}});
    WriteBook(Path("w.xlsx"), sheet);
    // A plain copy, so the two files differ in their extension and not in content.
    std::filesystem::copy_file(Path("w.xlsx"), Path("w.xls"));
    WriteRules(rules);
    // The bytes are kept to show that importing an xlsx file leaves it as it was, with the reasons
    // given in the report alone.
    std::string before = zov::LoadStringFromFile(Path("w.xlsx"));

    ASSERT_EQ(ImportChosen({Path("w.xlsx")}), 0);
    EXPECT_TRUE(TRecordingExcel::Saved.empty());
    EXPECT_EQ(zov::LoadStringFromFile(Path("w.xlsx")), before);
    std::string report = LastReport();
    EXPECT_NE(report.find("读取第2条数据失败，原因:姓名不能为空！\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("第3条数据存在问题，原因:"), std::string::npos) << report;

    IPtr<host::ITaxItems> exceptions;
    Engine->GetExceptionItems(exceptions);
    // The nameless row never became a record, so only the one that failed the host's check is
    // listed.
    ASSERT_EQ(exceptions->GetCount(), 1);
    IPtr<host::ITaxItem> bad;
    exceptions->GetTaxItem(0, bad);
    EXPECT_EQ(bad->GetZZHM(), ID2);
    // The record carries the names of its failing fields in this property.
    EXPECT_NE(bad->GetExtraProp("ERRORPROP").find("JMSE"), std::string::npos);

    ASSERT_EQ(ImportChosen({Path("w.xls")}), 0);
    ASSERT_EQ(TRecordingExcel::Saved.size(), 1u);
    EXPECT_EQ(TRecordingExcel::Saved[0], Path("w.xls"));
    IPtr<host::IExcelService> saved = host::SharedExcelService();
    // The saved copy is opened to read the reasons from the file, not from the workbook still in
    // memory.
    ASSERT_TRUE(saved->OpenFile(Path("w.xls") + ".saved.xlsx"));
    IPtr<host::IFileCells> cells = saved->GetActiveSheet()->GetCells();
    EXPECT_EQ(cells->GetCellText(6, 1), "姓名不能为空！");
    EXPECT_NE(cells->GetCellText(6, 2), "");
    EXPECT_EQ(cells->GetCellText(5, 2), "负减免");
    // A row without an error gets no text in the reason column.
    EXPECT_EQ(cells->GetCellText(6, 3), "");
    saved->Reset();
}

// A failed save does not fail the import: the answer stays 0 and the report gains a line with the
// file and the cause. The only row was refused, so no counts follow.
TEST_F(ExcelImport, AWriteBackFailureIsReported) {
    WriteBook(Path("w.xlsx"), WageSheet({{"1", "", ID1, "100", "", ""}}));
    std::filesystem::copy_file(Path("w.xlsx"), Path("w.xls"));
    WriteRules(WageRules());
    TRecordingExcel::FailSaves = true;
    ASSERT_EQ(ImportChosen({Path("w.xls")}), 0);
    EXPECT_EQ(LastReport(), Header + "读取第2条数据失败，原因:姓名不能为空！\r\n" + "错误原因未能写回文件[" +
                                Path("w.xls") + "]，原因:磁盘已满\r\n");
}

// The files are chosen in the opposite order to the rules, so they must be matched by their
// headings. The report's second file is the second one in the rules, here pay.xlsx, although it
// was chosen first.
TEST_F(ExcelImport, TwoFilesJoinedByWorkNumberInEitherOrder) {
    TRulesDef rules{{{2, {{0, "工号"}, {1, "姓名"}, {2, "身份证号"}}}, {2, {{0, "编号"}, {1, "应发工资"}}}},
                    {{"GH", "f1.【工号】", 0},
                     {"XM", "f1.【姓名】", 0},
                     {"ZZHM", "f1.【身份证号】", 0},
                     {"SRE_CJ", "f2.【应发工资】", 1}},
                    {"f1.【工号】=f2.【编号】"}};
    WriteRules(rules);
    WriteBook(Path("people.xlsx"),
              {{"工号", "姓名", "身份证号"}, {"A1", "甲", ID1}, {"A2", "乙", ID2}, {"A3", "丙", ID3}});
    WriteBook(Path("pay.xlsx"), {{"编号", "应发工资"}, {"A2", "2000"}, {"A1", "1000"}, {"A2", "9999"}});
    ASSERT_EQ(ImportChosen({Path("pay.xlsx"), Path("people.xlsx")}), 0) << Messages();
    // The two messages name row 4 of different files. In pay.xlsx it repeats A2, so 2000 is kept
    // and 9999 ignored; in people.xlsx it is A3, which has no pay row.
    EXPECT_EQ(LastReport(), Header + "第二个文件第4行的关联关系重复，该行未导入\r\n" +
                                "读取第4条数据失败，原因:第二个文件中没有对应的数据\r\n" +
                                "\r\n本次导入增加2条收入信息。");
    ASSERT_EQ(ItemCount(), 2);
    EXPECT_EQ(Money(ItemOf(ID1), "SRE_CJ"), Yuan("1000"));
    EXPECT_EQ(Money(ItemOf(ID2), "SRE_CJ"), Yuan("2000"));
    EXPECT_EQ(ItemOf(ID1)->GetGH(), "A1");
}

// Errors that concern the import as a whole answer -1 and go to the error information. They come
// before a record is added or the modified flag set, so the same engine can serve both cases.
TEST_F(ExcelImport, FailuresBeforeTheRowLoopChangeNothing) {
    struct Case {
        const char* Name;
        bool WithId;
        Rows Sheet;
        const char* Message;
    } cases[] = {
        {"NoDataRows", true, WageSheet({}), "没有找到有效的数据，请检查！"},
        {"NoIdColumn", false, WageSheet({{"1", "甲", ID1, "1", "", ""}}), "规则文件错误，找不到身份证号列"},
    };
    for (const Case& c : cases) {
        TRulesDef rules = WageRules();
        if (!c.WithId)
            rules.Settings.erase(rules.Settings.begin() + 2);
        ASSERT_EQ(ImportOne(rules, c.Sheet), -1) << c.Name;
        IPtr<host::IErrorInfo> errors;
        Engine->GetErrorInfo(errors);
        EXPECT_EQ(errors->GetText(), c.Message) << c.Name;
        EXPECT_EQ(ItemCount(), 0) << c.Name;
        EXPECT_FALSE(Engine->GetModified()) << c.Name;
    }
}

TEST_F(ExcelImport, TargetsWithoutAFormulaStayEmpty) {
    TRulesDef rules = WageRules();
    rules.Settings.push_back({"YLOBX", "", 1});
    // The rules already fill GH from the sheet, where the cell holds 1. This later entry without a
    // formula must leave the field empty all the same, without an error for the row.
    rules.Settings.push_back({"GH", "", 0});
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, "1000", "50", ""}})), 0);
    EXPECT_EQ(LastReport(), Header + "\r\n本次导入增加1条收入信息。");
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Item(0)->GetYLOBX(), Currency());
    EXPECT_EQ(Item(0)->GetGH(), "");
}

TEST_F(ExcelImport, TheProgressViewIsStartedOnceAndFinishedOnEveryPath) {
    WriteRules(WageRules());
    WriteBook(Path("w.xlsx"), WageSheet({{"1", "甲", ID1, "1", "", ""}, {"2", "乙", ID2, "2", "", ""}}));
    Choose({Path("w.xlsx")});
    // The check must come before the import, as the steps are called by hand here to pass in a
    // view that counts.
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0);
    auto progress = rtl::MakeIntf<TCountingProgress>();
    ASSERT_EQ(Engine->ImportFromExcel(progress.get()), 0);
    EXPECT_EQ(progress->Text, "正在导入数据...|100|进度");
    EXPECT_EQ(progress->Starts, 1);
    EXPECT_EQ(progress->Finishes, 1);
    EXPECT_EQ(progress->Open, 0);
    EXPECT_EQ(progress->Steps, 2 + 2); // the key rows, then the keys

    // Replaces the chosen file after it was checked, so the import itself meets a sheet without
    // data rows. The view must still be finished once and its sub-ranges closed, or the window
    // would stay open after an error.
    WriteBook(Path("w.xlsx"), WageSheet({}));
    auto failed = rtl::MakeIntf<TCountingProgress>();
    ASSERT_EQ(Engine->ImportFromExcel(failed.get()), -1);
    EXPECT_EQ(failed->Finishes, 1);
    EXPECT_EQ(failed->Open, 0);
}

// The pensions 50 and 200 give JMSE values of -50 and 100, so one of the two records is marked. It
// stands in both lists, and clearing the records leaves its entry in the list of exceptions.
TEST_F(ExcelImport, FinalEmptiesTheRecordsButNotTheOtherLists) {
    TRulesDef rules = WageRules();
    rules.Settings.push_back({"JMSE", "f1.【养老保险】-100", 1});
    ASSERT_EQ(ImportOne(rules, WageSheet({{"1", "甲", ID1, "1000", "50", ""}, {"2", "乙", ID2, "1000", "200", ""}})),
              0);
    ASSERT_EQ(ItemCount(), 2);
    EXPECT_EQ(Engine->Final(nullptr), 0);
    EXPECT_EQ(ItemCount(), 0);
    IPtr<host::ITaxItems> exceptions;
    Engine->GetExceptionItems(exceptions);
    EXPECT_EQ(exceptions->GetCount(), 1);
}

TEST_F(ExcelImport, AFileThatNoLongerOpensStopsTheImport) {
    WriteRules(WageRules());
    WriteBook(Path("w.xlsx"), WageSheet({{"1", "甲", ID1, "1", "", ""}}));
    Choose({Path("w.xlsx")});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0);
    // Removed between the check and the import, so the failure comes from opening the file and not
    // from choosing it.
    std::filesystem::remove(Path("w.xlsx"));
    EXPECT_EQ(Engine->ImportFromExcel(nullptr), -1);
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    // Reported as a message for the user, a different level from the exception that a failed save
    // of the data file gives.
    EXPECT_EQ(errors->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_FALSE(errors->GetText().empty());
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_FALSE(Engine->GetModified());
}

// Both files match their headings, but the right side of the relation names a column that the
// second one does not have. Without it no rows can be joined, so the import stops with an error
// about the rules instead of failing row by row.
TEST_F(ExcelImport, TwoFileRelationThatNamesNoColumn) {
    TRulesDef rules{{{2, {{0, "工号"}, {1, "身份证号"}}}, {2, {{0, "编号"}}}},
                    {{"ZZHM", "f1.【身份证号】", 0}},
                    {"f1.【工号】=f2.【不存在】"}};
    WriteRules(rules);
    WriteBook(Path("a.xlsx"), {{"工号", "身份证号"}, {"1", ID1}});
    WriteBook(Path("b.xlsx"), {{"编号"}, {"1"}});
    ASSERT_EQ(ImportChosen({Path("a.xlsx"), Path("b.xlsx")}), -1);
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetText(), "规则文件错误，找不到文件关联关系对应的列");
}

} // namespace
} // namespace importtest
