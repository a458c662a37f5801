#include "tax_tools/f_BhsfsqManager.h"

#include "tests/tax_tools/TaxToolsTesting.h"

#include "frame/f_ServiceAccess.h"
#include "host/excel/ExcelService.h"
#include "host/excel/FileAccess.h"
#include "host/excel/OfficeConverter.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

namespace zov {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

const std::string Rule(51, '=');
const std::string Title = Rule + "\r\n导入信息\r\n" + Rule + "\r\n";

const std::vector<std::string> WageHeader = {
    "员工姓名",       "身份证号码", "不含税收入", "实发工资", "应纳税额", "年金", "基本养老保险金",
    "基本医疗保险金", "失业保险金", "住房公积金", "其他扣除", "免税所得", "备注"};
const std::vector<std::string> BonusHeader = {"员工姓名", "身份证号码", "不含税全年一次性奖金"};
const std::vector<std::string> LabourHeader = {"员工姓名", "身份证号码", "不含税劳务报酬", "允许扣除的税费"};

// Valid resident numbers of the sample installation.
const char* const IdA = "11010519680918807X";
const char* const IdA15 = "110105680918807";
const char* const IdB = "110108199802047103";
const char* const IdC = "120101197203183750";
const char* const IdD = "130102197309275125";

// A wages row: name, number, after tax, net pay, tax, then the deductions in file order.
std::vector<std::string> WageRow(const std::string& name, const std::string& id, const std::string& afterTax,
                                 const std::string& netPay = "", const std::string& tax = "",
                                 const std::string& pension = "", const std::string& fund = "",
                                 const std::string& remark = "") {
    return {name, id, afterTax, netPay, tax, "", pension, "", "", fund, "", "", remark};
}

class TBhsfsqExcelTest : public zovtest::TaxToolsHost {
protected:
    void SetUp() override {
        TaxToolsHost::SetUp();
        rtl::IPtr<host::ISysInfo> sys;
        GetSysInfo(sys);
        FTemplates = sys->GetTemplateFolder();
        fs::create_directories(FTemplates);
        for (const auto& entry : fs::directory_iterator(fs::path(ZOV_SOURCE_DIR) / "samples" / "templates"))
            if (entry.path().extension() != ".py")
                fs::copy_file(entry.path(), fs::path(FTemplates) / entry.path().filename());
    }
    std::string Path(const std::string& name) const { return (FWork / name).string(); }

    // A workbook of the given rows, row 0 first; an empty vector is an empty row.
    std::string Book(const Rows& rows, const std::string& name = "in.xlsx") const {
        auto book = rtl::MakeIntf<host::TExcelService>();
        rtl::IPtr<host::IFileCells> cells = book->GetActiveSheet()->GetCells();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    cells->SetCellText(int32_t(c), int32_t(r), rows[r][c]);
        const std::string path = Path(name);
        EXPECT_TRUE(book->SaveToFile(path)) << book->GetLastError();
        return path;
    }

    // The report the import left for the host's viewer, as the viewer decodes it.
    static std::string Report(TBhsfsqMgr& mgr) {
        rtl::IPtr<host::IErrorInfo> errors = mgr.GetErrorInfo();
        EXPECT_EQ(errors->GetLevel(), host::ERROR_LEVEL_REPORT_FILE) << errors->GetAllText();
        if (errors->GetLevel() != host::ERROR_LEVEL_REPORT_FILE)
            return "";
        EXPECT_THAT(errors->GetText(), testing::EndsWith(".~tmp"));
        const std::string bytes = rtl::ReadFileBytes(errors->GetText());
        EXPECT_TRUE(bytes.starts_with(rtl::Utf8Bom) && rtl::IsValidUtf8(bytes) &&
                    bytes.find("导入信息") != std::string::npos)
            << "the report is written in UTF-8 and says so";
        return rtl::DecodeTextFile(bytes);
    }

    static std::string Text(TBhsfsqMgr& mgr, int32_t row, const char* code) {
        rtl::IPtr<host::ITaxItem> item;
        mgr.GetItems()->GetTaxItem(row, item);
        return item ? mgr.GetItemManager()->GetFieldText(item.get(), code) : std::string("(no row)");
    }

    rtltest::TTempDir FTemp{"bhsfsq"};
    fs::path FWork = FTemp.Folder();
    std::string FTemplates;
};

Rows WithHeader(const std::vector<std::string>& header, const Rows& data) {
    Rows rows{header};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

TEST_F(TBhsfsqExcelTest, WagesImportAddsGoodRowsAndReportsTheOthers) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    const std::string file = Book(WithHeader(WageHeader, {
                                                             WageRow("张三", IdA, "9710", "", "", "", "", "备注一"),
                                                             {},
                                                             WageRow("李四", "1101051968091880", "9710"),
                                                             WageRow("王五", IdC, "abc", "", "", "x"),
                                                             WageRow("张三", IdA15, "9710"),
                                                             WageRow("", IdD, "9710"),
                                                             WageRow("赵六", IdD, "-1"),
                                                             WageRow("钱七", IdB, "11690", "", "", "800", "1000"),
                                                         }));
    ASSERT_EQ(mgr->ImportFromExcel(file, nullptr), 0);
    EXPECT_EQ(Report(*mgr), Title + "第4行数据校验未通过，原因：身份证号码不正确，请检查！\r\n"
                                    "第5行3列数据校验未通过，原因：字段[SRE_BHS]的值[abc]不是正确的金额。\r\n"
                                    "第5行7列数据校验未通过，原因：字段[YLBX]的值[x]不是正确的金额。\r\n"
                                    "第6行数据校验未通过，原因：存在重复数据。\r\n"
                                    "第7行数据校验未通过，原因：姓名不能为空！\r\n"
                                    "第8行数据反算失败。\r\n"
                                    "\r\n本次成功导入2条收入信息。\r\n");
    ASSERT_EQ(mgr->GetItems()->GetCount(), 2);
    // 10000 - 5000 = 5000 taxable, 10 % less 210: 290; 10000 - 290 = 9710.
    EXPECT_EQ(Text(*mgr, 0, "XM"), "张三");
    EXPECT_EQ(Text(*mgr, 0, "ZZLX"), "201");
    EXPECT_EQ(Text(*mgr, 0, "SRE"), "10000.00");
    EXPECT_EQ(Text(*mgr, 0, "YNSSDE"), "5000.00");
    EXPECT_EQ(Text(*mgr, 0, "YNSE"), "290.00");
    EXPECT_EQ(Text(*mgr, 0, "SL"), "10%");
    EXPECT_EQ(Text(*mgr, 0, "SRE_BHS"), "9710.00");
    EXPECT_EQ(Text(*mgr, 0, "SRE_CJ"), "9710.00");
    EXPECT_EQ(Text(*mgr, 0, "BZ"), "备注一");
    // Pension 800, housing fund 1000: 12000 - 1800 - 5000 = 5200; 520 - 210 = 310; net 12000 - 1800 - 310.
    EXPECT_EQ(Text(*mgr, 1, "SRE"), "12000.00");
    EXPECT_EQ(Text(*mgr, 1, "YNSE"), "310.00");
    EXPECT_EQ(Text(*mgr, 1, "SRE_SF"), "9890.00");
    EXPECT_EQ(Text(*mgr, 1, "YLBX"), "800.00");
    EXPECT_EQ(Text(*mgr, 1, "ZFGJJ"), "1000.00");
    EXPECT_EQ(host::UIScript().TranscriptText(), "");
}

TEST_F(TBhsfsqExcelTest, ProgressViewOfTheCallerRunsOverTheRows) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    rtl::IPtr<host::IUIService> ui;
    GetUIService(ui);
    const std::string file = Book(WithHeader(WageHeader, {WageRow("张三", IdA, "9710")}));
    ASSERT_EQ(mgr->ImportFromExcel(file, ui->GetProgressView()), 0);
    EXPECT_EQ(host::UIScript().TranscriptText(), "Progress [进度] 批量导入...\nProgressEnd [进度]\n");
}

TEST_F(TBhsfsqExcelTest, NumbersAlreadyInTheListAreDuplicatesInEitherLengthAndCase) {
    const struct {
        const char* Listed;
        const char* InFile;
        bool Duplicate;
    } cases[] = {
        {IdA, IdA, true}, {IdA, IdA15, true}, {IdA15, IdA, true}, {"11010519680918807x", IdA, true}, {IdB, IdA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Listed) + " " + c.InFile);
        auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
        rtl::IPtr<host::ITaxItem> listed;
        mgr->NewItem(listed);
        listed->SetXM("张三");
        listed->SetZZHM(c.Listed);
        mgr->GetItems()->AddTaxItem(listed.get());
        ASSERT_EQ(mgr->ImportFromExcel(Book(WithHeader(WageHeader, {WageRow("张三", c.InFile, "9710")})), nullptr), 0);
        const std::string line = c.Duplicate ? "第2行数据校验未通过，原因：存在重复数据。\r\n" : "";
        EXPECT_EQ(Report(*mgr), Title + line + "\r\n" +
                                    (c.Duplicate ? "本次成功导入0条收入信息。" : "本次成功导入1条收入信息。") + "\r\n");
        EXPECT_EQ(mgr->GetItems()->GetCount(), c.Duplicate ? 1 : 2);
    }
}

// The hidden starting figure follows the mode: the net pay, or the tax payable.
TEST_F(TBhsfsqExcelTest, WagesStartingFigureFollowsTheMode) {
    const struct {
        int32_t Mode;
        std::vector<std::string> Row;
        const char* SRE_CJ;
        const char* SRE;
        const char* YNSE;
    } cases[] = {
        // 12000 gross: 5200 taxable, 310 tax, net 12000 - 1800 - 310 = 9890.
        {host::TAX_CALC_FROM_NET_PAY, WageRow("张三", IdA, "", "9890", "", "800", "1000"), "9890.00", "12000.00",
         "310.00"},
        // The smallest gross whose tax rounds to 290.00: 4999.95 x 10 % - 210 = 289.995.
        {host::TAX_CALC_FROM_TAX_DUE, WageRow("张三", IdA, "", "", "290"), "290.00", "9999.95", "290.00"},
        {host::TAX_CALC_FROM_AFTER_TAX, WageRow("张三", IdA, "6940.5"), "6940.50", "7000.52", "60.02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
        mgr->SetCalcMode(c.Mode);
        ASSERT_EQ(mgr->ImportFromExcel(Book(WithHeader(WageHeader, {c.Row})), nullptr), 0);
        EXPECT_EQ(Report(*mgr), Title + "\r\n本次成功导入1条收入信息。\r\n");
        EXPECT_EQ(Text(*mgr, 0, "SRE_CJ"), c.SRE_CJ);
        EXPECT_EQ(Text(*mgr, 0, "SRE"), c.SRE);
        EXPECT_EQ(Text(*mgr, 0, "YNSE"), c.YNSE);
    }
}

TEST_F(TBhsfsqExcelTest, BonusImportNeedsARegisteredTaxpayer) {
    zovtest::RegisterTaxpayer("张三", IdA, 0);
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    const std::string file = Book(WithHeader(BonusHeader, {{"张三", IdA, "34920"}, {"李四", IdB, "1000"}}));
    ASSERT_EQ(mgr->ImportFromExcel(file, nullptr), 0);
    EXPECT_EQ(Report(*mgr),
              Title + "第3行数据校验未通过，原因：纳税人[李四]，在系统中没有基础信息，不能反算全年一次性奖金。\r\n"
                      "\r\n本次成功导入1条收入信息。\r\n");
    ASSERT_EQ(mgr->GetItems()->GetCount(), 1);
    // 36000 / 12 = 3000, 3 %: 1080; 36000 - 1080 = 34920.
    EXPECT_EQ(Text(*mgr, 0, "SRE"), "36000.00");
    EXPECT_EQ(Text(*mgr, 0, "YNSE"), "1080.00");
    EXPECT_EQ(Text(*mgr, 0, "SL"), "3%");
}

TEST_F(TBhsfsqExcelTest, LabourImport) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
    const std::string file = Book(
        WithHeader(LabourHeader, {{"张三", IdA, "8900", "500"}, {"李四", IdB, "3360", "abc"}, {"王五", IdC, "3360"}}));
    ASSERT_EQ(mgr->ImportFromExcel(file, nullptr), 0);
    EXPECT_EQ(Report(*mgr), Title + "第3行4列数据校验未通过，原因：字段[YXKCSF]的值[abc]不是正确的金额。\r\n"
                                    "\r\n本次成功导入2条收入信息。\r\n");
    ASSERT_EQ(mgr->GetItems()->GetCount(), 2);
    // Fees 500: 10500 - 500 = 10000, 20 % off: 8000 taxable, 20 %: 1600; 10500 - 1600 = 8900.
    EXPECT_EQ(Text(*mgr, 0, "SRE"), "10500.00");
    EXPECT_EQ(Text(*mgr, 0, "FYKCBZ"), "2000.00");
    EXPECT_EQ(Text(*mgr, 0, "YNSSDE"), "8000.00");
    EXPECT_EQ(Text(*mgr, 0, "YNSE"), "1600.00");
    // 4000 - 800 = 3200, 20 %: 640; 4000 - 640 = 3360.
    EXPECT_EQ(Text(*mgr, 1, "SRE"), "4000.00");
    EXPECT_EQ(Text(*mgr, 1, "YNSE"), "640.00");
}

// The templates handed out to users import as they are: header only, nothing added.
TEST_F(TBhsfsqExcelTest, HandedOutTemplatesMatchTheirKind) {
    const fs::path data = fs::path(ZOV_SOURCE_DIR) / "tests" / "data" / "reverse";
    std::unique_ptr<TBhsfsqMgr> managers[] = {TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>(),
                                              TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>(),
                                              TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>()};
    const char* files[] = {"反算器_导入模板_正常工资薪金.xlsx", "反算器_导入模板_全年一次性奖金.xlsx",
                           "反算器_导入模板_劳务报酬.xlsx"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        ASSERT_EQ(managers[i]->ImportFromExcel((data / files[i]).string(), nullptr), 0);
        EXPECT_EQ(Report(*managers[i]), Title + "\r\n本次成功导入0条收入信息。\r\n");
        // Another kind's template is refused.
        ASSERT_EQ(managers[(i + 1) % 3]->ImportFromExcel((data / files[i]).string(), nullptr), -1);
    }
}

TEST_F(TBhsfsqExcelTest, HeaderMustBeTheKindsOwn) {
    auto withCell = [](std::vector<std::string> header, size_t col, const std::string& text) {
        if (header.size() <= col)
            header.resize(col + 1);
        header[col] = text;
        return header;
    };
    const struct {
        const char* Name;
        std::vector<std::string> Header;
        bool Matches;
    } cases[] = {
        {"the template's", WageHeader, true},
        {"blanks around a caption", withCell(WageHeader, 0, "  员工姓名 "), true},
        {"one more column, blank", withCell(WageHeader, 13, " "), false},
        {"one more column", withCell(WageHeader, 13, "部门"), false},
        {"one column less", std::vector<std::string>(WageHeader.begin(), WageHeader.end() - 1), false},
        {"another kind's", BonusHeader, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
        const int32_t result = mgr->ImportFromExcel(Book({c.Header, WageRow("张三", IdA, "9710")}), nullptr);
        if (c.Matches) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(mgr->GetItems()->GetCount(), 1);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(mgr->GetErrorInfo()->GetLevel(), host::ERROR_LEVEL_MESSAGE);
            EXPECT_EQ(mgr->GetErrorInfo()->GetText(),
                      "您使用的模板与您正在导入反算项目模板不一致。\r\n请点击“获取导入模板”下载。");
            EXPECT_EQ(mgr->GetItems()->GetCount(), 0);
        }
    }
}

TEST_F(TBhsfsqExcelTest, UnreadableFileIsReportedWithTheServicesReason) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    rtl::AtomicWriteFile(Path("text.xlsx"), "员工姓名\t身份证号码\n");
    for (const std::string& file : {Path("missing.xlsx"), Path("text.xlsx")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(mgr->ImportFromExcel(file, nullptr), -1);
        EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 1);
        EXPECT_EQ(mgr->GetErrorInfo()->GetLevel(), host::ERROR_LEVEL_MESSAGE);
        EXPECT_THAT(mgr->GetErrorInfo()->GetText(), testing::HasSubstr(file));
    }
}

class TBhsfsqExportTest : public TBhsfsqExcelTest {
protected:
    // Two calculated wage rows: 9710 after tax (10000 gross) and 6940 (7000 gross), with a remark on the second.
    std::unique_ptr<TBhsfsqMgr> WageManager() {
        auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
        EXPECT_EQ(
            mgr->ImportFromExcel(Book(WithHeader(WageHeader, {WageRow("张三", IdA, "9710"),
                                                              WageRow("李四", IdB, "6940", "", "", "", "", "试用期")})),
                                 nullptr),
            0);
        EXPECT_EQ(mgr->GetItems()->GetCount(), 2);
        return mgr;
    }
    static Rows ReadBack(const std::string& file) {
        auto book = rtl::MakeIntf<host::TExcelService>();
        EXPECT_TRUE(book->OpenFile(file)) << book->GetLastError();
        rtl::IPtr<host::IFileCells> cells = book->GetActiveSheet()->GetCells();
        Rows rows;
        for (int32_t r = 0; r < cells->RowCount(); ++r) {
            rows.emplace_back();
            for (int32_t c = 0; c < cells->ColCount(); ++c)
                rows.back().push_back(cells->GetCellText(c, r));
        }
        return rows;
    }
};

TEST_F(TBhsfsqExportTest, RowsGoBelowTheTemplatesTitlesMoneyAsNumbers) {
    auto mgr = WageManager();
    rtl::IPtr<host::IUIService> ui;
    GetUIService(ui);
    host::UIScript().Clear();
    ASSERT_EQ(mgr->ExportToExcel(Path("out.xlsx"), ui->GetProgressView()), 0);
    EXPECT_EQ(mgr->GetErrorInfo()->GetText(), "导出成功！");
    EXPECT_EQ(host::UIScript().TranscriptText(), "Progress [进度] 导出到Excel文件...\nProgressEnd [进度]\n");
    const Rows rows = ReadBack(Path("out.xlsx"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "正常工资薪金反算信息");
    EXPECT_EQ(rows[1], (std::vector<std::string>{"员工姓名", "身份证号码", "不含税收入", "实发工资", "应纳税额", "年金",
                                                 "基本养老保险金", "基本医疗保险金", "失业保险金", "住房公积金",
                                                 "其他扣除", "免税所得", "应发工资", "应纳税所得额", "税率", "备注"}));
    // Numbers read back in plain form ("10000", not the host's text "10000.00"); the rate stays the host's text.
    // 7000 - 5000 = 2000, 3 %: 60; 7000 - 60 = 6940.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"张三", IdA, "9710", "9710", "290", "0", "0", "0", "0", "0", "0", "0",
                                                 "10000", "5000", "10%", ""}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"李四", IdB, "6940", "6940", "60", "0", "0", "0", "0", "0", "0", "0",
                                                 "7000", "2000", "3%", "试用期"}));
}

TEST_F(TBhsfsqExportTest, BonusAndLabourLayouts) {
    zovtest::RegisterTaxpayer("张三", IdA, 0);
    auto bonus = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    ASSERT_EQ(bonus->ImportFromExcel(Book(WithHeader(BonusHeader, {{"张三", IdA, "54210"}})), nullptr), 0);
    ASSERT_EQ(bonus->ExportToExcel(Path("bonus.xlsx"), nullptr), 0);
    // 60000 / 12 = 5000, 10 % less 210: 5790; 60000 - 5790 = 54210.
    Rows rows = ReadBack(Path("bonus.xlsx"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "全年一次性奖金反算信息");
    EXPECT_EQ(rows[2], (std::vector<std::string>{"张三", IdA, "54210", "0", "60000", "60000", "5790", "10%"}));

    auto labour = TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
    ASSERT_EQ(labour->ImportFromExcel(Book(WithHeader(LabourHeader, {{"王五", IdC, "8900", "500"}})), nullptr), 0);
    ASSERT_EQ(labour->ExportToExcel(Path("labour.xlsx"), nullptr), 0);
    rows = ReadBack(Path("labour.xlsx"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "劳务报酬反算信息");
    EXPECT_EQ(rows[2], (std::vector<std::string>{"王五", IdC, "8900", "500", "2000", "10500", "8000", "1600", "20%"}));
}

TEST_F(TBhsfsqExportTest, NothingIsWrittenWhenTheExportCannotGoAhead) {
    {
        auto empty = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
        EXPECT_EQ(empty->ExportToExcel(Path("out.xlsx"), nullptr), -1);
        EXPECT_EQ(empty->GetErrorInfo()->GetText(), "没有可导出信息。");
    }
    auto mgr = WageManager();
    {
        rtl::AtomicWriteFile(Path("open.xlsx"), "old");
        rtl::TFileStream other(Path("open.xlsx"), rtl::fmOpenReadWrite | rtl::fmShareExclusive);
        EXPECT_EQ(mgr->ExportToExcel(Path("open.xlsx"), nullptr), -1);
        EXPECT_EQ(mgr->GetErrorInfo()->GetText(), "文件正在被使用，请先关闭该文件，再进行本操作。");
    }
    EXPECT_EQ(rtl::ReadFileBytes(Path("open.xlsx")), "old");

    // A failed save is no success, though the reason is what the screen shows.
    EXPECT_EQ(mgr->ExportToExcel(Path("out.txt"), nullptr), -1);
    EXPECT_EQ(mgr->GetErrorInfo()->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_THAT(mgr->GetErrorInfo()->GetText(), testing::StartsWith("写文件失败，失败原因："));
    EXPECT_FALSE(fs::exists(Path("out.txt")));

    // A missing template is shown at once; the collector keeps nothing of the export before.
    ASSERT_EQ(mgr->ExportToExcel(Path("out.xlsx"), nullptr), 0);
    fs::remove(mgr->GetExportTemplate());
    host::UIScript().Clear();
    EXPECT_EQ(mgr->ExportToExcel(Path("again.xlsx"), nullptr), -1);
    EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0);
    auto lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Kind, "Info");
    EXPECT_EQ(lines[0].Text, "出错：在[" + mgr->GetExportTemplate() + "]路径下未找到导出模板。");
    EXPECT_FALSE(fs::exists(Path("again.xlsx")));
}

TEST_F(TBhsfsqExportTest, TemplateThatDoesNotOpenEndsTheExport) {
    auto mgr = WageManager();
    rtl::AtomicWriteFile(mgr->GetExportTemplate(), "not a workbook");
    EXPECT_EQ(mgr->ExportToExcel(Path("out.xlsx"), nullptr), -1);
    EXPECT_EQ(mgr->GetErrorInfo()->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_THAT(mgr->GetErrorInfo()->GetText(), testing::StartsWith("[TBhsfsqMgr.ExportToExcel]"));
    EXPECT_FALSE(fs::exists(Path("out.xlsx")));
}

TEST_F(TBhsfsqExportTest, TheXlsExportReadsBackAsTheXlsx) {
    // the screen's save dialog offers "Excel文件(*.xls)|*.xls": the file is a real .xls, written through LibreOffice
    if (host::excel::OfficeProgram().empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the export is not written as .xls";
    auto mgr = WageManager();
    ASSERT_EQ(mgr->ExportToExcel(Path("反算结果.xls"), nullptr), 0) << mgr->GetErrorInfo()->GetAllText();
    EXPECT_EQ(mgr->GetErrorInfo()->GetText(), "导出成功！");
    ASSERT_EQ(mgr->ExportToExcel(Path("反算结果.xlsx"), nullptr), 0);
    EXPECT_EQ(host::excel::ProbeFile(Path("反算结果.xls")), host::excel::TFileKind::Xls);
    // the .xlsx export's rows are checked cell by cell above
    const Rows rows = ReadBack(Path("反算结果.xls"));
    EXPECT_EQ(rows, ReadBack(Path("反算结果.xlsx")));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "正常工资薪金反算信息");
    EXPECT_EQ(rows[3][0], "李四");
    EXPECT_EQ(rows[3][12], "7000");
    EXPECT_EQ(rows[3][15], "试用期");
}

// The screen's save dialog: records what it was offered and answers as the user would.
struct TScriptedSaveDialog : IBhsfsqSaveDialog {
    std::string Answer;
    std::vector<TBhsfsqSaveOptions> Offered;
    bool Execute(const TBhsfsqSaveOptions& options, std::string& fileName) override {
        Offered.push_back(options);
        if (Answer.empty())
            return false;
        fileName = Answer;
        return true;
    }
};

TEST_F(TBhsfsqExcelTest, ImportTemplatesAreHandedOut) {
    const std::string archive = FTemplates + "反算器_导入文件模板.zip";
    TScriptedSaveDialog dialog;
    dialog.Answer = Path("模板.zip");
    rtl::AtomicWriteFile(dialog.Answer, "older");
    LoadImportTemplate(dialog);
    ASSERT_EQ(dialog.Offered.size(), 1u);
    EXPECT_EQ(dialog.Offered[0].FileName, "反算信息导入模板");
    EXPECT_EQ(dialog.Offered[0].Filter, "ZIP压缩文件(*.zip)|*.zip");
    EXPECT_EQ(dialog.Offered[0].DefaultExt, ".zip");
    EXPECT_TRUE(dialog.Offered[0].OverwritePrompt);
    EXPECT_TRUE(dialog.Offered[0].PathMustExist);
    EXPECT_EQ(rtl::ReadFileBytes(dialog.Answer), rtl::ReadFileBytes(archive));
    EXPECT_EQ(host::UIScript().TranscriptText(), "Info [提示] 获取成功！\n");

    host::UIScript().Clear();
    dialog.Answer = Path("no/such/folder/模板.zip");
    LoadImportTemplate(dialog);
    EXPECT_EQ(host::UIScript().TranscriptText(), "Error [错误] 获取失败！\n");

    host::UIScript().Clear();
    dialog.Answer.clear();
    LoadImportTemplate(dialog);
    EXPECT_EQ(host::UIScript().TranscriptText(), "");

    fs::remove(archive);
    dialog.Offered.clear();
    LoadImportTemplate(dialog);
    EXPECT_TRUE(dialog.Offered.empty());
    EXPECT_EQ(host::UIScript().TranscriptText(), "Error [错误] 出错：在[" + archive + "]路径下未找到导入模板。\n");
}

} // namespace
} // namespace zov
