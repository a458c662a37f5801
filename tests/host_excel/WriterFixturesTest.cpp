// The same payroll workbook as the common writers export it (tests/data/excel/writers, made by the scripts there),
// read cell by cell against the texts the workbook was written with.

#include "tests/host_excel/ExcelTesting.h"

#include "host/excel/OfficeConverter.h"

#include <gtest/gtest.h>

namespace {

using exceltest::ReadGrid;
using exceltest::Sample;
using exceltest::TGrid;

// Column G holds formulas: a number, an error, a text and a boolean result.
const TGrid kPayroll = {
    {"2026年12月工资表", "", "", "", "", "", "", ""},
    {"工号", "姓名", "身份证号", "应发工资", "入职日期", "在职", "实发", "备注"},
    {"001", "张三", "110101199003071234", "12345.6", "2020-03-15", "TRUE", "11111.04", "正常"},
    {"002", "李四", "11010119850101123X", "5000", "2019-12-31", "FALSE", "#DIV/0!", "两行\r\n备注"},
    {"003", "王五", "110101197001011111", "-0.5", "2000-02-29", "TRUE", "王五（调）", "下划线_x_不是转义"},
    {"004", "赵六", "", "100000000000000000000", "", "FALSE", "TRUE", ""},
};

struct Writer {
    const char* file;
    bool needsOffice; // read through LibreOffice's converter
    // The note "两行\r\n备注" where its carriage return cannot be had: ExcelJS writes it raw, and XML reads a raw
    // CR LF as a plain line break (any reader of the file sees "\n"); LibreOffice, which reads .xls and computes
    // openpyxl's formulas, keeps a cell's lines as paragraphs, so the CR is gone from what it writes out (the
    // .xls holds it; LibreOffice's .xlsx, .ods and text output all give "\n").
    bool plainLineBreak = false;
    // LibreOffice's .xls import keeps a formula's boolean result as the number 1.
    bool numericFormulaBoolean = false;
};

// The file names the case in listings and failures, instead of the struct's bytes (padding included).
void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.file;
}

class WriterFixtures : public ::testing::TestWithParam<Writer> {};

TEST_P(WriterFixtures, EveryCellReadsAsWritten) {
    const Writer w = GetParam();
    if (w.needsOffice && host::excel::OfficeProgram().empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: " << w.file << " is not read";
    TGrid expected = kPayroll;
    if (w.plainLineBreak)
        expected[3][7] = "两行\n备注";
    if (w.numericFormulaBoolean)
        expected[5][6] = "1";
    auto service = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(service->OpenFile(Sample(std::string("writers/") + w.file))) << service->GetLastError();
    auto sheet = service->GetActiveSheet();
    auto cells = sheet->GetCells();
    // one line per wrong cell, so that a writer's fault shows as a whole
    const TGrid grid = ReadGrid(*cells, 7, 9);
    std::string wrong;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const std::string want = r < expected.size() && c < expected[r].size() ? expected[r][c] : "";
            if (grid[r][c] != want)
                wrong += "  " + std::string(1, char('A' + c)) + std::to_string(r + 1) + ": \"" + grid[r][c] +
                         "\", not \"" + want + "\"\n";
        }
    if (!wrong.empty())
        ADD_FAILURE() << w.file << ":\n" << wrong;
    EXPECT_EQ(cells->RowCount(), 6) << w.file;
    EXPECT_EQ(cells->ColCount(), 8) << w.file;
}

INSTANTIATE_TEST_SUITE_P(All, WriterFixtures,
                         ::testing::Values(Writer{"sheetjs_default.xlsx", false}, Writer{"sheetjs_sst.xlsx", false},
                                           Writer{"sheetjs_dates.xlsx", false}, Writer{"sheetjs.xls", true, true},
                                           Writer{"exceljs.xlsx", false, true},
                                           Writer{"exceljs_stream.xlsx", false, true},
                                           Writer{"exceljs_1904.xlsx", false, true},
                                           Writer{"openpyxl.xlsx", true, true},
                                           Writer{"libreoffice.xls", true, true, true}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
