/*
 * Drives the spreadsheet service from the outside: a workbook is opened by path, its active sheet
 * gives the cells, and the texts they show are compared with what the spreadsheet program would
 * show. Input comes from stored samples, from workbooks that libxlsxwriter writes into the test's
 * temporary folder, and from hand-made XML parts for markup that such a writer does not produce on
 * request. Cells are addressed column first and row second, both from 0, while the expected grids
 * are lists of rows. A failed open is checked as closely as a good one: it must leave a reason and
 * an empty sheet, not the previous workbook.
 */
#include "tests/host_excel/ExcelTesting.h"

#include "host/ServiceClasses.h"
#include "tests/support/XlsxParts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <xlsxwriter.h>

namespace {

using exceltest::ReadAll;
using exceltest::ReadGrid;
using exceltest::Sample;
using exceltest::TGrid;

// The payroll sample as a clerk sees it: a merged title, numbers stored as text in column A, ID numbers as text,
// amounts, dates, and an empty row in the middle of the data.
const TGrid kPayroll = {
    {"2026年12月工资表", "", "", "", ""},
    {"工号", "姓名", "身份证号", "应发工资", "入职日期"},
    {"001", "张三", "110101199003071234", "12345.6", "2020-03-15"},
    {"002", "李四", "11010119850101123X", "5000", "2019-12-31"},
    {"", "", "", "", ""},
    {"003", "王五", "110101197001011111", "-0.5", "2000-02-29"},
    {"004", "赵六", "", "100000000000000000000", ""},
};

// The expectation does not stop the test, so a failed open still returns a service. Its sheet then
// reads as empty, and the caller's own checks fail after the reason printed here.
rtl::IPtr<host::IExcelService> Opened(const std::string& path) {
    auto service = rtl::MakeIntf<host::TExcelService>();
    EXPECT_TRUE(service->OpenFile(path)) << service->GetLastError();
    return service;
}

class ExcelRead : public rtltest::TempDirTest {};

// The grid is read at a fixed 7 by 5 because the .xlsx sample is 8 columns wide; its extra columns
// have a test of their own. The empty row at index 4 still counts towards the 7 rows, since rows
// with text follow it.
TEST_F(ExcelRead, BothWorkbookFormatsShowTheCellsAsTheSpreadsheetDoes) {
    for (const char* name : {"payroll.xlsx", "payroll.xls"}) {
        if (exceltest::SkipsXls(name))
            continue;
        auto service = Opened(Sample(name));
        auto cells = service->GetActiveSheet()->GetCells();
        EXPECT_EQ(ReadGrid(*cells, 7, 5), kPayroll) << name;
        EXPECT_EQ(cells->RowCount(), 7) << name;
        EXPECT_EQ(service->GetFileName(), Sample(name));
    }
}

// The three values lie in columns 5 to 7 of row 2, to the right of the columns that kPayroll
// covers, which is why the width here is 8 and not 5.
TEST_F(ExcelRead, XlsxShowsBooleansDateTimesAndRoundedNumbers) {
    // openpyxl wrote this sample with inline strings and absolute part names, which orcus cannot read alone
    auto cells = Opened(Sample("payroll.xlsx"))->GetActiveSheet()->GetCells();
    EXPECT_EQ(cells->ColCount(), 8);
    EXPECT_EQ(cells->GetCellText(5, 2), "TRUE");
    EXPECT_EQ(cells->GetCellText(6, 2), "2026-01-02 13:45:30");
    EXPECT_EQ(cells->GetCellText(7, 2), "0.3");
}

// The sheets are told apart by row 1: it holds the headings on the second sheet, while the first
// has nothing but its note. Taking the first sheet by default would give an empty text here and a
// smaller size.
TEST_F(ExcelRead, TheSheetActiveWhenSavedIsTheActiveSheet) {
    // the first sheet "说明" holds one note; the workbook was saved on its second sheet
    auto sheet = Opened(Sample("payroll.xlsx"))->GetActiveSheet();
    EXPECT_EQ(sheet->GetCells()->GetCellText(0, 1), "工号");
    EXPECT_EQ(sheet->RowCount(), 7);
    EXPECT_EQ(sheet->ColCount(), 8);
}

// Reading is lenient in each direction, so callers may probe without checking the counts first.
// With 7 rows the last index is 6, which makes row 7 the nearest one outside.
TEST_F(ExcelRead, CellsPastTheEndReadAsEmpty) {
    auto cells = Opened(Sample("payroll.xlsx"))->GetActiveSheet()->GetCells();
    EXPECT_EQ(cells->GetCellText(4, 7), "");
    EXPECT_EQ(cells->GetCellText(200, 3), "");
    // GetCell must give a cell object even for a place far outside the sheet, because its result
    // is used at once without a null check.
    EXPECT_EQ(cells->GetCell(0, 70000)->GetText(), "");
    EXPECT_EQ(cells->GetCell(-1, -1)->GetText(), "");
    // Row 4 is the gap inside the data and row 7 the first row after it; a loop over rows gets the
    // same answer for both and needs RowCount to know where the data ends.
    EXPECT_TRUE(cells->IsEmptyRow(4));
    EXPECT_TRUE(cells->IsEmptyRow(7));
    EXPECT_TRUE(cells->IsEmptyRow(100000));
    EXPECT_TRUE(cells->IsEmptyRow(-1));
    EXPECT_FALSE(cells->IsEmptyRow(0)); // the merged title
    EXPECT_FALSE(cells->IsEmptyRow(6));
}

// An empty sheet has size 0 by 0, not one blank cell, so a loop up to RowCount does not run at
// all. Asking for cell 0, 0 is still allowed and gives an empty text.
TEST_F(ExcelRead, EmptySheetsHaveNoRowsAndNoColumns) {
    for (const char* name : {"empty.xlsx", "empty.xls"}) {
        if (exceltest::SkipsXls(name))
            continue;
        auto sheet = Opened(Sample(name))->GetActiveSheet();
        auto cells = sheet->GetCells();
        EXPECT_EQ(cells->RowCount(), 0) << name;
        EXPECT_EQ(cells->ColCount(), 0) << name;
        EXPECT_EQ(sheet->RowCount(), 0) << name;
        EXPECT_TRUE(cells->IsEmptyRow(0)) << name;
        EXPECT_EQ(cells->GetCellText(0, 0), "") << name;
    }
}

TEST_F(ExcelRead, FormulasReadAsTheirCachedValues) {
    const std::string path = Path("formulas.xlsx");
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "计算");
    worksheet_write_number(ws, 0, 0, 1234.5, nullptr);
    // libxlsxwriter does not calculate: the last argument is stored in the file as the formula's
    // result. 2469 is twice 1234.5, yet the reader only has to return the stored number.
    worksheet_write_formula_num(ws, 0, 1, "=A1*2", nullptr, 2469);
    worksheet_write_formula_str(ws, 0, 2, "=\"合计\"&\"金额\"", nullptr, "合计金额");
    // Closing is what writes the file and frees the workbook, so it must come before the service
    // opens the path, and wb and ws may not be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    auto cells = Opened(path)->GetActiveSheet()->GetCells();
    EXPECT_EQ(ReadAll(*cells), (TGrid{{"1234.5", "2469", "合计金额"}}));
}

TEST_F(ExcelRead, InlineStringsOfStreamingWritersRead) {
    const std::string path = Path("streamed.xlsx");
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // writes every text as an inline string
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "导出");
    // With constant_memory the library keeps only the current row, so cells must be written row by
    // row from the top; going back to row 0 after row 1 would lose the text.
    worksheet_write_string(ws, 0, 0, "姓名", nullptr);
    // The angle brackets and the ampersand are stored as XML entities, so this text also shows
    // that inline strings are unescaped on reading.
    worksheet_write_string(ws, 0, 1, "<备注 & \"说明\">", nullptr);
    worksheet_write_string(ws, 1, 0, "张三", nullptr);
    worksheet_write_number(ws, 1, 1, 88.5, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    EXPECT_EQ(ReadAll(*Opened(path)->GetActiveSheet()->GetCells()),
              (TGrid{{"姓名", "<备注 & \"说明\">"}, {"张三", "88.5"}}));
}

// The text of one cell is split into runs with different formats, and the reader has to join them
// in order: 应发 plus 工资 gives 应发工资. The two passes cover both places a text can be stored, the
// shared string table and the cell itself.
TEST_F(ExcelRead, RichTextReadsAsItsPlainText) {
    for (const bool streamed : {false, true}) {
        const std::string path = Path(streamed ? "rich_streamed.xlsx" : "rich.xlsx");
        lxw_workbook_options options{};
        options.constant_memory = streamed;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "说明");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        lxw_rich_string_tuple first = {nullptr, const_cast<char*>("应发")};
        lxw_rich_string_tuple second = {bold, const_cast<char*>("工资")};
        // The library finds the end of the list by the closing null pointer, and it refuses a rich
        // string of fewer than two runs.
        lxw_rich_string_tuple* parts[] = {&first, &second, nullptr};
        worksheet_write_rich_string(ws, 0, 0, parts, nullptr);
        // The plain neighbour shows that the runs stay in their own cell and do not move the next
        // text to another column.
        worksheet_write_string(ws, 0, 1, "个税", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
        EXPECT_EQ(ReadAll(*Opened(path)->GetActiveSheet()->GetCells()), (TGrid{{"应发工资", "个税"}})) << path;
    }
}

// Spreadsheet files write characters that XML cannot carry as _xHHHH_, with exactly four hex
// digits. Each case runs once through the shared string table and once as an inline string, so
// both reading paths must decode alike.
TEST_F(ExcelRead, EscapedCharactersOfSharedAndInlineStringsAreDecoded) {
    struct Case {
        const char* Xml; // the text as the file holds it
        const char* Shown;
    };
    // Decoding goes over the text once. In _x005F_x000D_ the first seven characters become an
    // underscore, and the rest, x000D_, no longer starts with one of its own, so the result
    // _x000D_ is not decoded again. For the pair, D83D and DE00 combine to 1F600. The last case
    // has too few digits, a letter that is no hex digit and a missing final underscore; all three
    // stay as written.
    const Case cases[] = {
        {"两行_x000D_\n备注", "两行\r\n备注"},
        {"_x005F_x000D_", "_x000D_"}, // the escaped underscore keeps the escape as text
        {"制表_x0009_符_x000a_", "制表\t符\n"},
        {"_xD83D__xDE00_", "\U0001F600"}, // a surrogate pair is one character
        {"_xD800_孤", "\uFFFD孤"},        // half of one is broken text
        {"_x00_ _x12G4_ _x0041", "_x00_ _x12G4_ _x0041"},
    };
    for (const bool inlined : {false, true}) {
        for (const Case& c : cases) {
            const std::string path = Path("escapes.xlsx");
            // The attribute asks for white space to be kept as it stands, such as the line break
            // in the first case.
            const std::string text = std::string("<t xml:space=\"preserve\">") + c.Xml + "</t>";
            // A cell of type s holds an index instead of a text: its 0 points at the first and
            // only entry of the table built below.
            const std::string cell =
                inlined ? "<c r=\"A1\" t=\"inlineStr\"><is>" + text + "</is></c>" : "<c r=\"A1\" t=\"s\"><v>0</v></c>";
            const std::string sst =
                inlined ? ""
                        : "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si>" + text +
                              "</si></sst>";
            ASSERT_TRUE(zovtest::WriteXlsxParts(path, zovtest::SheetXml("<row r=\"1\">" + cell + "</row>"), sst));
            EXPECT_EQ(Opened(path)->GetActiveSheet()->GetCells()->GetCellText(0, 0), c.Shown)
                << (inlined ? "inline: " : "shared: ") << c.Xml;
        }
    }
}

// The guide sits inside the same string item as the name and has a t element too. A reader that
// joins every t it meets would return the name with the reading attached.
TEST_F(ExcelRead, PhoneticGuidesAreNoPartOfTheText) {
    // the reading that the spreadsheet's phonetic guide shows above the name
    const std::string guide =
        "<rPh sb=\"0\" eb=\"2\"><t>wáng wěi</t></rPh><phoneticPr fontId=\"1\" type=\"noConversion\"/>";
    struct Case {
        const char* Name;
        std::string Cell;
        std::string SharedStrings;
    };
    const std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The middle case also splits the name into two runs, so the reader must join the t elements
    // inside r while passing over the one inside rPh.
    const Case cases[] = {
        {"shared", "<c r=\"A1\" t=\"s\"><v>0</v></c>", sst + "<si><t>王伟</t>" + guide + "</si></sst>"},
        {"shared rich text", "<c r=\"A1\" t=\"s\"><v>0</v></c>",
         sst + "<si><r><t>王</t></r><r><rPr><b/></rPr><t>伟</t></r>" + guide + "</si></sst>"},
        {"inline", "<c r=\"A1\" t=\"inlineStr\"><is><t>王伟</t>" + guide + "</is></c>", ""},
    };
    for (const Case& c : cases) {
        const std::string path = Path("guide.xlsx");
        ASSERT_TRUE(
            zovtest::WriteXlsxParts(path, zovtest::SheetXml("<row r=\"1\">" + c.Cell + "</row>"), c.SharedStrings));
        EXPECT_EQ(Opened(path)->GetActiveSheet()->GetCells()->GetCellText(0, 0), "王伟") << c.Name;
    }
}

// No SkipsXls here: the file is called .xls but holds an .xlsx, so it has to open without
// LibreOffice.
TEST_F(ExcelRead, TheContentDecidesTheFormatNotTheExtension) {
    const std::string path = Path("really_xlsx.xls");
    std::filesystem::copy_file(Sample("payroll.xlsx"), path);
    EXPECT_EQ(ReadGrid(*Opened(path)->GetActiveSheet()->GetCells(), 7, 5), kPayroll);
}

TEST_F(ExcelRead, FailuresGiveTheReasonInTheUsersWords) {
    const std::string locked = Path("locked.xlsx");
    std::filesystem::copy_file(Sample("payroll.xlsx"), locked);
    exceltest::TFileHolder holder(locked);
    // Without the hold the locked copy is a good workbook and would open, so the test stops here
    // instead of failing later for a misleading cause.
    ASSERT_TRUE(holder.Held());
    const std::string wps = Path("工资.et");
    // The content is that of a readable .xls, so the refusal of this file rests on its name alone.
    Spit(wps, Slurp(Sample("payroll.xls")));
    const std::string text = Path("工资.csv");
    Spit(text, "a,b\n");
    const std::string truncated = Path("truncated.xlsx");
    // A zip archive keeps its directory at the end, so the first 1000 bytes still begin like a
    // workbook but cannot be unpacked.
    Spit(truncated, Slurp(Sample("payroll.xlsx")).substr(0, 1000));

    struct Case {
        std::string path;
        std::string reason;
    };
    // Each reason is compared whole, path included. An empty name counts as a missing file, which
    // leaves nothing after the colon.
    const Case cases[] = {
        {Path("missing.xlsx"), "文件不存在：" + Path("missing.xlsx")},
        {"", "文件不存在："},
        {locked, "文件正在被使用，请先关闭该文件：" + locked},
        {Sample("not_a_workbook.xlsx"), "文件不是有效的Excel工作簿：" + Sample("not_a_workbook.xlsx")},
        {truncated, "文件不是有效的Excel工作簿：" + truncated},
        {wps, "不支持的文件类型：" + wps},
        {text, "不支持的文件类型：" + text},
    };
    for (const Case& c : cases) {
        // A good workbook is opened first in each round, so that the checks below can tell a
        // cleared service from one that never held anything.
        auto service = Opened(Sample("payroll.xlsx"));
        EXPECT_FALSE(service->OpenFile(c.path)) << c.path;
        EXPECT_EQ(service->GetLastError(), c.reason);
        // the workbook opened before is gone: nothing is read from the wrong file
        EXPECT_EQ(service->GetFileName(), "");
        // The service still hands out a sheet after a failure, an empty one, so callers need no
        // null check.
        EXPECT_EQ(service->GetActiveSheet()->GetCells()->RowCount(), 0);
    }
}

TEST_F(ExcelRead, ResetForgetsTheWorkbookButCellsTakenBeforeKeepIt) {
    auto service = Opened(Sample("payroll.xlsx"));
    auto cells = service->GetActiveSheet()->GetCells();
    // The failed open is there to leave an error behind, so that Reset has something to clear.
    service->OpenFile(Path("missing.xlsx"));
    EXPECT_FALSE(service->GetLastError().empty());
    service->Reset();
    EXPECT_EQ(service->GetLastError(), "");
    EXPECT_EQ(service->GetFileName(), "");
    EXPECT_EQ(service->GetActiveSheet()->GetCells()->ColCount(), 0);
    // These cells have outlived both the failed open and the Reset: whoever holds them keeps their
    // workbook alive, whatever the service does next.
    EXPECT_EQ(cells->GetCellText(1, 2), "张三");
}

TEST_F(ExcelRead, TheFactoryMakesANewServiceEachTimeAndTheSharedOneStays) {
    auto first = rtl::As<host::IExcelService>(host::CreateServiceInstance(host::IExcelService::IID));
    auto second = rtl::As<host::IExcelService>(host::CreateServiceInstance(host::IExcelService::IID));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    ASSERT_TRUE(first->OpenFile(Sample("payroll.xlsx")));
    ASSERT_TRUE(second->OpenFile(Sample("empty.xlsx")));
    // The two instances have different files open at the same time, so neither open may touch the
    // state of the other.
    EXPECT_EQ(first->GetActiveSheet()->GetCells()->GetCellText(1, 3), "李四");
    EXPECT_EQ(second->GetActiveSheet()->GetCells()->RowCount(), 0);
    // Two calls must return the same object, and one that the factory did not hand out as a new
    // instance.
    EXPECT_EQ(host::SharedExcelService().get(), host::SharedExcelService().get());
    EXPECT_NE(host::SharedExcelService().get(), first.get());
    EXPECT_TRUE(rtl::Supports<host::ITextService>(host::CreateServiceInstance(host::ITextService::IID)));
    EXPECT_FALSE(first->SupportsET());
}

} // namespace
