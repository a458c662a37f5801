/*
 * Checks what reaches the disk: a workbook is opened or built through the service, changed through
 * its cells, saved, and read again. Texts are compared through a second service, while fills,
 * merges, widths and the other sheets are read with ReadXlsx, which gives the whole workbook and
 * not just the active sheet. Row insertion follows a set order: ExtendRows makes room, SetRowRange
 * names the model row, and only then are values written. The last tests cover refused writes and
 * failed saves, which must leave the sheet and the target file as they were.
 */
#include "tests/host_excel/ExcelTesting.h"

#include "host/excel/FileCells.h"
#include "host/excel/WorkbookReaders.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/XlsxParts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <xlsxwriter.h>

namespace {

using exceltest::ReadAll;
using exceltest::Sample;
using exceltest::TGrid;

constexpr int32_t clRed = 255; // TColor: blue, green, red from the high byte down

// A failed open is reported without ending the test. The result may also be used for a single
// chain of calls: cells taken from it stay usable after the service is gone.
rtl::IPtr<host::IExcelService> Opened(const std::string& path) {
    auto service = rtl::MakeIntf<host::TExcelService>();
    EXPECT_TRUE(service->OpenFile(path)) << service->GetLastError();
    return service;
}

// The fill colour that the saved file gives a cell, read back through the workbook reader.
int32_t FillOf(const std::string& path, size_t sheet, int32_t col, int32_t row) {
    host::excel::TWorkbookData book;
    host::excel::ReadXlsx(path, book);
    // A place without a cell gives a null pointer and counts as unfilled, so NoFill does not prove
    // that the cell exists. A missing sheet throws from at() instead.
    const host::excel::TCellData* cell = book.Sheets.at(sheet).Find(col, row);
    return cell ? book.Style(cell->Style).FillColor : host::excel::NoFill;
}

class ExcelSave : public rtltest::TempDirTest {};

TEST_F(ExcelSave, ASavedWorkbookReopensWithTheSameCells) {
    for (const char* name : {"payroll.xlsx", "payroll.xls"}) {
        if (exceltest::SkipsXls(name))
            continue;
        auto service = Opened(Sample(name));
        // Taken before the save, so the comparison also holds if saving should change the open
        // workbook. The .xls case is saved as .xlsx and must show the same texts in the new
        // format.
        const TGrid before = ReadAll(*service->GetActiveSheet()->GetCells());
        const std::string copy = Path(std::string(name) + ".saved.xlsx");
        ASSERT_TRUE(service->SaveToFile(copy)) << service->GetLastError();
        EXPECT_EQ(ReadAll(*Opened(copy)->GetActiveSheet()->GetCells()), before) << name;
    }
}

TEST_F(ExcelSave, SavingKeepsEverySheetMergeAndTheActiveSheet) {
    const std::string copy = Path("copy.xlsx");
    ASSERT_TRUE(Opened(Sample("payroll.xlsx"))->SaveToFile(copy));
    host::excel::TWorkbookData book;
    host::excel::ReadXlsx(copy, book);
    // Stops the test on a wrong count, because the lines below index both sheets directly.
    ASSERT_EQ(book.Sheets.size(), 2u);
    EXPECT_EQ(book.Sheets[0].Name, "说明");
    EXPECT_EQ(book.CellText(*book.Sheets[0].Find(0, 0)), "本表由人事部门填写");
    EXPECT_EQ(book.ActiveSheet, 1);
    ASSERT_EQ(book.Sheets[1].Merges.size(), 1u);
    const host::excel::TMergeRange m = book.Sheets[1].Merges[0];
    // In the order first row, first column, last row, last column this is A1 to E1, the title over
    // the five columns of the table.
    EXPECT_EQ(std::vector<int32_t>({m.FirstRow, m.FirstCol, m.LastRow, m.LastCol}), std::vector<int32_t>({0, 0, 0, 4}));
    EXPECT_EQ(FillOf(copy, 1, 1, 3), clRed); // 李四 was red in the sample
}

TEST_F(ExcelSave, MarksWrittenIntoTheSheetAreSavedWithTheirColour) {
    const std::string path = Path("工资.xlsx");
    std::filesystem::copy_file(Sample("payroll.xlsx"), path);
    auto service = Opened(path);
    auto cells = service->GetActiveSheet()->GetCells();
    // With 8 columns this is column 7, which exists already, so the count stays 8 and the next
    // line reaches the same cell. Writing at ColCount() itself would widen the sheet, and the
    // colour would land one column further on.
    cells->SetCellText(cells->ColCount() - 1, 3, "数据异常");
    cells->SetCellColor(cells->ColCount() - 1, 3, clRed);
    cells->SetCellFloat(3, 5, 6000.25);
    // Row 9 lies below the 7 rows of the sample and brings the row count to 10; the write to
    // column 9 below does the same for the columns.
    cells->GetEditCell(0, 9)->SetText("新增");
    cells->SetCellText(1, 2, "");
    cells->SetCellText(9, 0, "备注");
    EXPECT_EQ(cells->RowCount(), 10); // the counts follow the writes
    EXPECT_EQ(cells->ColCount(), 10);
    // Emptying the cell takes back the width it added, because a cell without content does not
    // count: the last used column is 7 again.
    cells->SetCellText(9, 0, "");
    EXPECT_EQ(cells->ColCount(), 8);
    // an empty name saves over the opened file
    ASSERT_TRUE(service->SaveToFile("")) << service->GetLastError();

    auto reopened = Opened(path)->GetActiveSheet()->GetCells();
    EXPECT_EQ(reopened->GetCellText(7, 3), "数据异常");
    EXPECT_EQ(reopened->GetCellText(3, 5), "6000.25");
    EXPECT_EQ(reopened->GetCellText(0, 9), "新增");
    EXPECT_EQ(reopened->GetCellText(1, 2), "");
    EXPECT_EQ(reopened->GetCellText(4, 2), "2020-03-15"); // dates stay dates
    EXPECT_EQ(reopened->GetCellText(0, 2), "001");        // and texts that look like numbers stay texts
    // Row 9 still holds its text, so the two blank rows between it and the data are saved as a gap
    // and not closed up.
    EXPECT_EQ(reopened->RowCount(), 10);
    EXPECT_EQ(FillOf(path, 1, 7, 3), clRed);
}

TEST_F(ExcelSave, ExtendRowsGrowsATemplateBelowItsDataRow) {
    // header rows 0 and 1, one green data row 2 with a date column, a total row 3
    const std::string path = Path("template.xlsx");
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "导出");
    lxw_format* green = workbook_add_format(wb);
    format_set_pattern(green, LXW_PATTERN_SOLID);
    // The library takes red, green, blue and FillOf gives blue, green, red. Green is the middle
    // byte in both, so the same number can be compared below.
    format_set_fg_color(green, 0x00FF00);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    worksheet_set_column(ws, 0, 0, 20, nullptr);
    worksheet_write_string(ws, 0, 0, "反算结果", nullptr);
    worksheet_write_string(ws, 1, 0, "姓名", nullptr);
    worksheet_write_string(ws, 1, 1, "日期", nullptr);
    // A blank cell with a format is stored although it shows nothing; these two cells are how the
    // data row carries its formats.
    worksheet_write_blank(ws, 2, 0, green);
    worksheet_write_blank(ws, 2, 1, date);
    worksheet_write_string(ws, 3, 0, "合计", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    auto service = Opened(path);
    auto sheet = service->GetActiveSheet();
    // ExtendRows counts from 1 and SetRowRange from 0, so 3 and 2 name the same data row. The two
    // new rows take the indexes 3 and 4, and the total row moves from 3 to 5.
    sheet->ExtendRows(3, 2);
    sheet->SetRowRange(2, 2);
    auto cells = sheet->GetCells();
    const char* names[] = {"张三", "李四", "王五", "赵六"};
    for (int i = 0; i < 4; ++i) {
        cells->SetCellText(0, i + 2, names[i]);
        // Dates are written as plain day numbers and show as dates only through the cell's format.
        // 43905 is 2020-03-15, so row 4, where i is 2, shows 2020-03-17.
        cells->SetCellFloat(1, i + 2, 43905 + i);
    }
    EXPECT_EQ(cells->GetCellText(0, 5), "赵六"); // written over the moved total row
    EXPECT_EQ(cells->GetCellText(0, 4), "王五");
    EXPECT_EQ(cells->GetCellText(1, 4), "2020-03-17"); // the inserted rows took the data row's formats
    EXPECT_EQ(cells->GetCellText(1, 5), "2020-03-18"); // and so did the row below them
    ASSERT_TRUE(service->SaveToFile(Path("out.xlsx"))) << service->GetLastError();
    EXPECT_EQ(FillOf(Path("out.xlsx"), 0, 0, 3), 0x00FF00);
    // Row 5 was not inserted: it is the moved total row, and it became green because it was
    // written after the row range had been set.
    EXPECT_EQ(FillOf(Path("out.xlsx"), 0, 0, 5), 0x00FF00);
    host::excel::TWorkbookData saved;
    host::excel::ReadXlsx(Path("out.xlsx"), saved);
    ASSERT_EQ(saved.Sheets[0].ColumnWidths.size(), 1u);
    EXPECT_DOUBLE_EQ(saved.Sheets[0].ColumnWidths[0].second, 20); // the column keeps its width

    sheet->ExtendRows(0, 5); // no row 0 in 1-based counting: nothing happens
    sheet->ExtendRows(3, -1);
    EXPECT_EQ(cells->GetCellText(0, 5), "赵六");
}

TEST_F(ExcelSave, AColourGivenToTheModelRowStaysOnIt) {
    // the first data row is the model of the rows below and is written and highlighted first: the rows below
    // take the template's format, not the highlight
    auto service = rtl::MakeIntf<host::TExcelService>();
    // A service that has opened nothing still has a sheet that can be written to and saved.
    auto sheet = service->GetActiveSheet();
    auto cells = sheet->GetCells();
    cells->SetCellText(1, 1, "姓名");
    sheet->ExtendRows(3, 2);
    sheet->SetRowRange(2, 2);
    cells->SetCellText(1, 2, "合计");
    cells->SetCellColor(1, 2, clRed);
    cells->SetCellText(1, 3, "张三");
    cells->SetCellColor(1, 3, clRed);
    // Written after both rows above have turned red. Copying the model row's present format, or
    // that of the row just above, would bring the red along.
    cells->SetCellText(1, 4, "李四");
    ASSERT_TRUE(service->SaveToFile(Path("out.xlsx"))) << service->GetLastError();
    EXPECT_EQ(FillOf(Path("out.xlsx"), 0, 1, 2), clRed);
    EXPECT_EQ(FillOf(Path("out.xlsx"), 0, 1, 3), clRed);
    EXPECT_EQ(FillOf(Path("out.xlsx"), 0, 1, 4), host::excel::NoFill);
}

TEST_F(ExcelSave, ExtendRowsMovesTheRowsBelowDown) {
    auto service = Opened(Sample("payroll.xlsx"));
    auto sheet = service->GetActiveSheet();
    // Row 3 counted from 1 is index 2, 张三. The two new rows below it have no text, 李四 moves from
    // index 3 to 5, and the 7 rows become 9.
    sheet->ExtendRows(3, 2);
    auto cells = sheet->GetCells();
    EXPECT_EQ(cells->GetCellText(1, 2), "张三");
    EXPECT_EQ(cells->GetCellText(1, 3), "");
    EXPECT_EQ(cells->GetCellText(1, 4), "");
    EXPECT_EQ(cells->GetCellText(1, 5), "李四");
    EXPECT_EQ(cells->RowCount(), 9);
}

// Column descriptions count from 1 and include both ends, while ColumnWidths holds one entry per
// column counted from 0: min 2 and max 3 give the entries 1 and 2. A description without a usable
// range is dropped alone; column A keeps its width and the sheet its cell.
TEST_F(ExcelSave, AColumnDescriptionNamingNoColumnIsLeftOutAndTheWorkbookSaves) {
    using TWidths = std::vector<std::pair<int32_t, double>>;
    struct Case {
        const char* Col; // the attributes of the second <col>; the first gives column A the width 20
        TWidths Widths;  // after reading, and again after saving and reading the saved file
    };
    const TWidths onlyA = {{0, 20}};
    // The last column is 16384, index 16383. A range that starts beyond it is dropped, one that
    // starts within it is cut: 16383 to 99999 leaves the indexes 16382 and 16383.
    const Case cases[] = {
        {"min=\"2\" max=\"3\"", {{0, 20}, {1, 30}, {2, 30}}},
        {"max=\"3\"", onlyA},
        {"min=\"2\"", onlyA},
        {"min=\"3\" max=\"2\"", onlyA},
        {"min=\"0\" max=\"2\"", onlyA},
        {"min=\"-5\" max=\"2\"", onlyA},
        {"min=\"abc\" max=\"2\"", onlyA},
        {"min=\"16385\" max=\"16386\"", onlyA},
        // a description reaching past the last column ends there; the XML library would walk up to max
        {"min=\"16383\" max=\"99999\"", {{0, 20}, {16382, 30}, {16383, 30}}},
        {"min=\"16384\" max=\"2147483647\"", {{0, 20}, {16383, 30}}},
    };
    for (const Case& c : cases) {
        const std::string path = Path("cols.xlsx"), saved = Path("saved.xlsx");
        // The widths in the file include 0.7109375 of padding, so 20.7109375 is read as 20 and
        // 30.7109375 as 30.
        ASSERT_TRUE(zovtest::WriteXlsxParts(
            path,
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cols><col min=\"1\" "
                        "max=\"1\" width=\"20.7109375\" customWidth=\"1\"/><col ") +
                c.Col +
                " width=\"30.7109375\" customWidth=\"1\"/></cols><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v>"
                "</c></row></sheetData></worksheet>"));
        host::excel::TWorkbookData book;
        host::excel::ReadXlsx(path, book);
        EXPECT_EQ(book.Sheets.at(0).ColumnWidths, c.Widths) << c.Col;
        auto service = Opened(path);
        ASSERT_TRUE(service->SaveToFile(saved)) << c.Col << ": " << service->GetLastError();
        host::excel::TWorkbookData again;
        host::excel::ReadXlsx(saved, again);
        // The saved file must give the same list again, so saving neither loses a width nor brings
        // back a dropped one.
        EXPECT_EQ(again.Sheets.at(0).ColumnWidths, c.Widths) << c.Col;
        EXPECT_EQ(again.CellText(*again.Sheets.at(0).Find(0, 0)), "7") << c.Col;
    }
}

// A sheet has 16384 columns and 1048576 rows, so the indexes used here are the first ones outside
// on either side. Reading such places gives an empty text, but a write raises, since its value
// would otherwise be lost unnoticed.
TEST_F(ExcelSave, WritingOutsideTheSheetLimitsRaises) {
    auto cells = Opened(Sample("payroll.xlsx"))->GetActiveSheet()->GetCells();
    EXPECT_THROW(cells->SetCellText(-1, 0, "x"), rtl::ERangeError);
    EXPECT_THROW(cells->SetCellFloat(0, -1, 1), rtl::ERangeError);
    EXPECT_THROW(cells->SetCellColor(16384, 0, clRed), rtl::ERangeError);
    EXPECT_THROW(cells->GetEditCell(0, 1048576)->SetText("x"), rtl::ERangeError);
    // The refused writes have not stretched the sheet.
    EXPECT_EQ(cells->RowCount(), 7);
}

TEST_F(ExcelSave, SaveFailuresLeaveTheFileAloneAndGiveTheReason) {
    auto fresh = rtl::MakeIntf<host::TExcelService>();
    // An empty name means the opened file, and this service has none.
    EXPECT_FALSE(fresh->SaveToFile(""));
    EXPECT_EQ(fresh->GetLastError(), "没有指定要保存的文件名。");

    auto service = Opened(Sample("payroll.xlsx"));
    const std::string locked = Path("locked.xlsx");
    Spit(locked, "old");
    {
        // The hold lasts for this block only, so the file is free again when its content is read
        // back below.
        exceltest::TFileHolder holder(locked);
        ASSERT_TRUE(holder.Held());
        EXPECT_FALSE(service->SaveToFile(locked));
        EXPECT_EQ(service->GetLastError(), "文件正在被使用，请先关闭该文件：" + locked);
    }
    EXPECT_EQ(Slurp(locked), "old");

    EXPECT_FALSE(service->SaveToFile(Path("工资.et")));
    EXPECT_EQ(service->GetLastError(), "不支持的文件类型：" + Path("工资.et"));

    const std::string noFolder = Path("missing/out.xlsx");
    EXPECT_FALSE(service->SaveToFile(noFolder));
    // Only the start is compared, which leaves room for a further cause after the path.
    EXPECT_EQ(service->GetLastError().rfind("保存文件失败：" + noFolder, 0), 0u) << service->GetLastError();
    // The one entry is locked.xlsx, made by this test; the three failed saves added neither a
    // target nor a temporary file.
    EXPECT_EQ(EntryCount(), 1u); // nothing left behind
}

} // namespace
