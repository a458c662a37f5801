// The bonus planning through its toolbox entry, as a clerk uses it: zovhost on a copy of the sample installation
// (agent 1, pay period 201806: wages 3500 off, 3 % up to 1500 taxable, 10 % less 105 up to 4500, 20 % less 555
// up to 9000; the bonus taxed at the rate of a twelfth of it), the sample salary workbook, then the host's items,
// the exported workbooks and the printed document.

#include "host/excel/ExcelService.h"
#include "tests/support/ZovHostTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SSCHTool : public rtltest::SampleHostTest {
protected:
    // A workbook's cells as texts, rows and columns from 0.
    static std::vector<std::vector<std::string>> Sheet(const std::string& path, int rows, int cols) {
        auto book = rtl::MakeIntf<host::TExcelService>();
        std::vector<std::vector<std::string>> out;
        EXPECT_TRUE(book->OpenFile(path)) << book->GetLastError();
        rtl::IPtr<host::IFileCells> cells = book->GetActiveSheet()->GetCells();
        for (int r = 0; r < rows; ++r) {
            out.emplace_back();
            for (int c = 0; c < cols; ++c)
                out.back().push_back(cells->GetCellText(c, r));
        }
        return out;
    }
    // The text of the one PDF document in the host's report output folder.
    std::string PrintedText() {
        std::vector<fs::path> pdfs;
        for (const auto& e : fs::directory_iterator(Path("data/reports/output")))
            if (e.path().extension() == ".pdf")
                pdfs.push_back(e.path());
        EXPECT_EQ(pdfs.size(), 1u);
        if (pdfs.size() != 1)
            return {};
        const std::string text = Path("printed.txt");
        const std::string command = "pdftotext -layout '" + pdfs[0].string() + "' '" + text + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Slurp(text);
    }
};

const char* const Plan = "open ShowViewDetailDlg\n"
                         "file {data}/templates/全年奖金筹划_薪酬表.xlsx\n"
                         "click btnSelectImportFile\n"
                         "expect lblMsg 文件加载成功！您可以进行第 2 步操作，或直接开始筹划。\n"
                         "expect frmImportConfig.vstImportRule rows 7\n"
                         "expect frmImportConfig.vstImportRule cell #5 1 个人养老保险\n"
                         "expect frmImportConfig.vstImportRule cell #5 0 不导入\n"
                         "grid frmImportConfig.vstImportRule select #5\n"
                         "choose frmImportConfig.cbxRule 养老保险\n"
                         "expect frmImportConfig.vstImportRule cell #5 0 养老保险\n"
                         "click btnStartPlan\n"
                         "wait 300\n"
                         "expect frmSSCHMain.vstInfoList rows 3\n";

std::string WithData(std::string script, const std::string& data) {
    for (size_t at; (at = script.find("{data}")) != std::string::npos;)
        script.replace(at, 6, data);
    return script;
}

// Two employees planned from the sample workbook, printed, exported both ways and handed over. 王伟: 8000 and
// 18001 pay 345 (4500 taxable at 10 %) and 1695.10 (a twelfth 1500.08 at 10 %, 1800.10 - 105); one yuan more
// wage brings the bonus to 18000 at 3 %: 345.20 + 540 = 885.20, 1154.90 saved. 李芳, her pension column mapped
// by hand: 5500 less 500 pension pays 45 (1500 at 3 %) and 6000 pays 180 (a twelfth 500 at 3 %); every split
// stays at 3 %, so nothing moves: 225 before and after, net pay 11500 - 500 - 225 = 10775.
TEST_F(SSCHTool, ThePlannedMonthIsPrintedExportedAndHandedOver) {
    const std::string script = WithData(Plan, Path("data")) +
                               "click frmSSCHMain.btnPrintDB\n"
                               "file " +
                               Path("compare.xls") +
                               "\nclick frmSSCHMain.btnExportDB\n"
                               "file " +
                               Path("detail.xls") +
                               "\nclick frmSSCHMain.btnExportMX\n"
                               "click frmSSCHMain.btnImportToDKDJ\n";
    EXPECT_EQ(Run(script), 0) << Output;
    EXPECT_TRUE(Shows("本次成功导入2条收入信息。")) << Output;
    const auto compare = Sheet(Path("compare.xls"), 5, 13);
    EXPECT_EQ(compare[2],
              std::vector<std::string>({"", "人数：2", "", "汇总信息：", "13500.00", "13501.00", "24001.00", "24000.00",
                                        "2265.10", "1110.20", "1154.90", "34735.90", "35890.80"}));
    EXPECT_EQ(compare[3], std::vector<std::string>({"0001", "王伟", "居民身份证", "11010519680918807X", "8000.00",
                                                    "8001.00", "18001.00", "18000.00", "2040.10", "885.20", "1154.90",
                                                    "23960.90", "25115.80"}));
    EXPECT_EQ(compare[4],
              std::vector<std::string>({"0002", "李芳", "居民身份证", "110108199802047103", "5500.00", "5500.00",
                                        "6000.00", "6000.00", "225.00", "225.00", "0.00", "10775.00", "10775.00"}));
    const auto detail = Sheet(Path("detail.xls"), 5, 7);
    EXPECT_EQ(detail[2][1], "王伟");
    EXPECT_EQ(detail[3][1], "李芳");
    EXPECT_EQ(detail[4][1], "");
    const std::string printed = PrintedText();
    for (const char* part : {"全年一次性奖金筹划前后对比明细表", "王伟", "李芳", "人数：2", "第 1 页，共 1 页"})
        EXPECT_NE(printed.find(part), std::string::npos) << part << "\n" << printed;
    EXPECT_TRUE(Shows("已输出到")) << Output;
    EXPECT_EQ(StoredItems("ItemCode, ID"),
              std::vector<std::string>({"0101 王伟 3452000 80010000", "0101 李芳 450000 55000000",
                                        "0103 王伟 5400000 180000000", "0103 李芳 1800000 60000000"}));
}

} // namespace
