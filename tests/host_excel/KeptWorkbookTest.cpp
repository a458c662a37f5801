// A workbook one service lets go is reused by the next service that opens the same file: what the second service
// shows must still be the file as it is on disk.

#include "tests/host_excel/ExcelTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <xlsxwriter.h>

namespace {

using exceltest::Sample;

class KeptWorkbook : public rtltest::TempDirTest {};

void WriteOneCell(const std::string& path, const char* text) {
    lxw_workbook* wb = workbook_new(path.c_str());
    worksheet_write_string(workbook_add_worksheet(wb, nullptr), 0, 0, text, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

TEST_F(KeptWorkbook, TheNextServiceSeesTheFileNotWhatTheFirstDid) {
    struct Case {
        const char* Name;
        // What the first service's user does before letting the workbook go; the path is the opened file.
        std::function<void(host::IExcelService&, const std::string&)> Act;
        const char* A1; // cell A1 as the second service shows it
        const char* A3;
    };
    const Case cases[] = {
        {"unedited", [](host::IExcelService&, const std::string&) {}, "2026年12月工资表", "001"},
        {"a cell written",
         [](host::IExcelService& s, const std::string&) { s.GetActiveSheet()->GetCells()->SetCellText(0, 2, "x"); },
         "2026年12月工资表", "001"},
        {"a cell coloured",
         [](host::IExcelService& s, const std::string&) { s.GetActiveSheet()->GetCells()->SetCellColor(0, 2, 0xFF); },
         "2026年12月工资表", "001"},
        {"rows inserted", [](host::IExcelService& s, const std::string&) { s.GetActiveSheet()->ExtendRows(1, 2); },
         "2026年12月工资表", "001"},
        {"the file rewritten", [](host::IExcelService&, const std::string& path) { WriteOneCell(path, "新的"); },
         "新的", ""},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.Name) + ".xlsx");
        std::filesystem::copy_file(Sample("payroll.xlsx"), path);
        auto first = rtl::MakeIntf<host::TExcelService>();
        ASSERT_TRUE(first->OpenFile(path)) << c.Name;
        c.Act(*first, path);
        first->Reset();
        auto second = rtl::MakeIntf<host::TExcelService>();
        ASSERT_TRUE(second->OpenFile(path)) << c.Name;
        auto cells = second->GetActiveSheet()->GetCells();
        EXPECT_EQ(cells->GetCellText(0, 0), c.A1) << c.Name;
        EXPECT_EQ(cells->GetCellText(0, 2), c.A3) << c.Name;
        EXPECT_EQ(second->GetFileName(), path) << c.Name;
    }
}

// Spreadsheet programs save under a temporary name and rename it over the file: a file of the same size and the
// same modification time is still another file.
TEST_F(KeptWorkbook, AFileRenamedOverTheOpenedOneIsReadAfresh) {
    const std::string path = Path("saved.xlsx");
    const std::string saved = Path("saved.tmp");
    WriteOneCell(path, "AAAA");
    WriteOneCell(saved, "BBBB");
    ASSERT_EQ(std::filesystem::file_size(path), std::filesystem::file_size(saved));
    auto first = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(first->OpenFile(path));
    first->Reset();
    std::filesystem::last_write_time(saved, std::filesystem::last_write_time(path));
    std::filesystem::rename(saved, path);
    auto second = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(second->OpenFile(path));
    EXPECT_EQ(second->GetActiveSheet()->GetCells()->GetCellText(0, 0), "BBBB");
}

// Cells a caller still holds may be written after the service let go: that workbook is not kept.
TEST_F(KeptWorkbook, CellsStillHeldKeepTheWorkbookFromBeingReused) {
    const std::string path = Path("held.xlsx");
    std::filesystem::copy_file(Sample("payroll.xlsx"), path);
    auto first = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(first->OpenFile(path));
    rtl::IPtr<host::IFileCells> held = first->GetActiveSheet()->GetCells();
    first->Reset();
    held->SetCellText(0, 2, "x");
    auto second = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(second->OpenFile(path));
    EXPECT_EQ(second->GetActiveSheet()->GetCells()->GetCellText(0, 2), "001");
    // Taken once: the first service opening the file again reads it afresh.
    ASSERT_TRUE(first->OpenFile(path));
    EXPECT_EQ(first->GetActiveSheet()->GetCells()->GetCellText(0, 2), "001");
}

} // namespace
