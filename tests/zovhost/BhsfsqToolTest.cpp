// The reverse calculator through its toolbox entry, as a clerk uses it: zovhost on a copy of the sample
// installation (agent 1, pay period 201806: standard 3500, 3 % up to 1500 taxable, 10 % less 105 up to 4500,
// 20 % less 555 up to 9000; labour 800 off up to 4000, 20 %), then the host's stored items.

#include "host/excel/ExcelService.h"
#include "tests/support/ZovHostTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BhsfsqTool : public rtltest::SampleHostTest {
protected:
    // A workbook laid out like the kind's import template, with the data rows after the header.
    std::string ImportBook(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
        auto book = rtl::MakeIntf<host::TExcelService>();
        rtl::IPtr<host::IFileCells> cells = book->GetActiveSheet()->GetCells();
        for (size_t c = 0; c < header.size(); ++c)
            cells->SetCellText(int32_t(c), 0, header[c]);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    cells->SetCellText(int32_t(c), int32_t(r + 1), rows[r][c]);
        const std::string path = Path("import.xlsx");
        EXPECT_TRUE(book->SaveToFile(path)) << book->GetLastError();
        return path;
    }
};

// Wages from the income after tax: three rows typed in, handed over, stored with the host's figures.
TEST_F(BhsfsqTool, WagesTypedInAreHandedOverWithTheirGrossAndTax) {
    const int code = Run("open ShowBHSFSQ\n"
                         "click btnSaveToDKDJ\n"
                         "click btnAdd\nclick btnAdd\nclick btnAdd\n"
                         "grid vstInfoList edit #0 员工姓名 王伟\n"
                         "grid vstInfoList edit #0 证照号码 11010519680918807X\n"
                         "grid vstInfoList edit #0 不含税收入 9710\n"
                         "grid vstInfoList edit #1 员工姓名 李芳\n"
                         "grid vstInfoList edit #1 证照号码 110108199802047103\n"
                         "grid vstInfoList edit #1 不含税收入 5000\n"
                         "grid vstInfoList edit #2 员工姓名 张强\n"
                         "grid vstInfoList edit #2 证照号码 120101197203183750\n"
                         "grid vstInfoList edit #2 不含税收入 3000\n"
                         "click btnSaveToDKDJ\n"
                         "expect vstInfoList rows 0\n");
    EXPECT_EQ(code, 0) << Output;
    EXPECT_TRUE(Shows("ui: Info [提示] 没有可以导入的数据。")) << Output;
    EXPECT_TRUE(Shows("ui: Info [提示] 成功导入代扣代缴3条记录。")) << Output;
    const std::vector<std::string> expected = {
        // 9710 after tax at 20 %: 0.8 G + 700 + 555 = 9710, G = 10568.75; tax 7068.75 x 20 % - 555 = 858.75.
        "0101 王伟 8587500 105687500",
        // 5000 at 10 %: 0.9 G + 350 + 105 = 5000, G = 5050; tax 1550 x 10 % - 105 = 50.
        "0101 李芳 500000 50500000",
        // 3000 is below the standard: untaxed.
        "0101 张强 0 30000000",
    };
    EXPECT_EQ(StoredItems(), expected);
}

// The import: a bad row and the 15-digit twin of a listed number are reported, the rest calculated; the export
// writes the kind's file; a missing import file is reported.
TEST_F(BhsfsqTool, WagesImportedWithABadRowAndATwinThenExported) {
    const std::string book =
        ImportBook({"员工姓名", "身份证号码", "不含税收入", "实发工资", "应纳税额", "年金", "基本养老保险金",
                    "基本医疗保险金", "失业保险金", "住房公积金", "其他扣除", "免税所得", "备注"},
                   {{"王伟", "11010519680918807X", "9710"},
                    {"李芳", "110108199802047103", "五千"},
                    {"王伟", "110105680918807", "3000"},
                    {"张强", "120101197203183750", "3000"}});
    const int code = Run("open ShowBHSFSQ\n"
                         "file " +
                         Path("missing.xlsx") +
                         "\nclick btnBatchImoprt\n"
                         "file " +
                         book +
                         "\nclick btnBatchImoprt\n"
                         "expect vstInfoList rows 2\n"
                         "file " +
                         Path("out.xls") + "\nclick btnExportToExcel\n");
    EXPECT_EQ(code, 0) << Output;
    EXPECT_TRUE(Shows("ui: Info [提示] 文件不存在：" + Path("missing.xlsx"))) << Output;
    EXPECT_TRUE(Shows("第3行3列数据校验未通过")) << Output;
    EXPECT_TRUE(Shows("第4行数据校验未通过，原因：存在重复数据。")) << Output;
    EXPECT_TRUE(Shows("本次成功导入2条收入信息。")) << Output;
    EXPECT_TRUE(Shows("SaveFile")) << Output;
    EXPECT_TRUE(Shows("正常工资薪金收入反算信息")) << Output;
    EXPECT_TRUE(Shows("导出成功！")) << Output;
    EXPECT_TRUE(fs::exists(Path("out.xls")));
}

// Labour from its amount after tax, with the allowed fees.
TEST_F(BhsfsqTool, LabourIsHandedOverWithItsGrossAndTax) {
    const int code = Run("open ShowBHSFSQ\n"
                         "click rbSdxmLWBC\n"
                         "click btnAdd\n"
                         "grid vstInfoList edit #0 员工姓名 王伟\n"
                         "grid vstInfoList edit #0 证照号码 11010519680918807X\n"
                         "grid vstInfoList edit #0 不含税劳务报酬 8900\n"
                         "grid vstInfoList edit #0 允许扣除的税费 500\n"
                         "click btnSaveToDKDJ\n");
    EXPECT_EQ(code, 0) << Output;
    EXPECT_TRUE(Shows("成功导入代扣代缴1条记录。")) << Output;
    // 10500 less fees 500 = 10000 (above 4000: 20 % off) = 8000 taxable x 20 % = 1600; 10500 - 1600 = 8900.
    EXPECT_EQ(StoredItems(), std::vector<std::string>{"0401 王伟 16000000 105000000"});
}

} // namespace
