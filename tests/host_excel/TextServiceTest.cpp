/*
 * Loads delimited text files through TTextService and compares the cells with literal grids,
 * covering encodings, quoting, the choice of separator, error texts and size limits. Loaded makes
 * a new service for one file, and ReadAll turns its cells into a TGrid. The failure tests keep one
 * service over several loads instead, so they also show that a failed load drops the cells of the
 * load before it. Grids are written row by row, while GetCellText takes the column first and then
 * the row, both from 0.
 */
#include "tests/host_excel/ExcelTesting.h"

#include <gtest/gtest.h>

namespace {

using exceltest::ReadAll;
using exceltest::Sample;
using exceltest::TGrid;

const TGrid kPeople = {
    {"工号", "姓名", "应发工资"},
    {"001", "张三", "12345.60"}, // texts stay as written
    {"", "", ""},
    {"002", "李四", "5000"},
};

rtl::IPtr<host::IFileCells> Loaded(const std::string& path) {
    auto service = rtl::MakeIntf<host::TTextService>();
    // EXPECT and not ASSERT, because ASSERT only works in functions returning void. The local
    // service is released on return, so the cells have to live on without it.
    EXPECT_TRUE(service->LoadFromFile(path)) << service->GetLastError();
    return service->GetCells();
}

class TextService : public rtltest::TempDirTest {};

TEST_F(TextService, GbkAndUtf8TwinsReadAsTheSameCells) {
    EXPECT_EQ(ReadAll(*Loaded(Sample("people_utf8.txt"))), kPeople);
    EXPECT_EQ(ReadAll(*Loaded(Sample("people_gbk.txt"))), kPeople);
    auto cells = Loaded(Sample("people_gbk.txt"));
    // Row 2 is the blank line inside the file, row 4 lies past the last one. Both count as empty,
    // and a cell outside the grid reads as empty text.
    EXPECT_TRUE(cells->IsEmptyRow(2));
    EXPECT_TRUE(cells->IsEmptyRow(4));
    EXPECT_EQ(cells->GetCellText(5, 50), "");
}

TEST_F(TextService, CommaSeparatedFieldsMayBeQuoted) {
    const TGrid expected = {
        {"工号", "姓名", "备注"},
        {"001", "张三", "含逗号,和\"引号\""},
        {"002", "李四", "两行\n备注"},
    };
    EXPECT_EQ(ReadAll(*Loaded(Sample("people_bom.csv"))), expected); // the byte-order mark is not part of 工号
}

TEST_F(TextService, TheSeparatorIsTheTabWhenTheFirstLineHasOne) {
    // Blank lines do not settle the separator: in the second case a,b is the first line with text,
    // so the comma wins, the tab of the last line stays inside its field and that row shows an
    // empty second cell.
    const struct {
        std::string text;
        TGrid cells;
    } cases[] = {
        {"a,b\tc\n1,2\t3", {{"a,b", "c"}, {"1,2", "3"}}},
        {"\n\na,b\n1\t2\n", {{"", ""}, {"", ""}, {"a", "b"}, {"1\t2", ""}}},
        {"只有一列\r\n第二行\r\n", {{"只有一列"}, {"第二行"}}},
        {"a\t\tc\r\n", {{"a", "", "c"}}},
    };
    for (const auto& c : cases) {
        Spit(Path("t.txt"), c.text);
        EXPECT_EQ(ReadAll(*Loaded(Path("t.txt"))), c.cells) << c.text;
    }
}

TEST_F(TextService, FailuresGiveTheReason) {
    auto service = rtl::MakeIntf<host::TTextService>();
    ASSERT_TRUE(service->LoadFromFile(Sample("people_utf8.txt")));
    EXPECT_FALSE(service->LoadFromFile(Path("missing.txt")));
    EXPECT_EQ(service->GetLastError(), "文件不存在：" + Path("missing.txt"));
    EXPECT_EQ(service->GetCells()->RowCount(), 0);
    EXPECT_FALSE(service->LoadFromFile(Sample("payroll.xls")));
    EXPECT_EQ(service->GetLastError(), "文件不是文本文件：" + Sample("payroll.xls"));
    Spit(Path("held.txt"), "a\tb\n");
    exceltest::TFileHolder holder(Path("held.txt"));
    ASSERT_TRUE(holder.Held());
    EXPECT_FALSE(service->LoadFromFile(Path("held.txt")));
    EXPECT_EQ(service->GetLastError(), "文件正在被使用，请先关闭该文件：" + Path("held.txt"));
    service->Reset();
    EXPECT_EQ(service->GetLastError(), "");
}

TEST_F(TextService, AFileBeyondTheSheetsLimitsIsRefused) {
    std::string lastLine;
    for (int i = 0; i < 1048576; ++i)
        lastLine += "\n";
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"16385 fields", std::string(16384, '\t') + "x\n"},
        {"1048577 lines", lastLine + "x\n"},
    };
    auto service = rtl::MakeIntf<host::TTextService>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Spit(Path("big.txt"), c.Text);
        // A good load comes first, so that the row count of 0 below shows its cells were dropped.
        ASSERT_TRUE(service->LoadFromFile(Sample("people_utf8.txt")));
        EXPECT_FALSE(service->LoadFromFile(Path("big.txt")));
        EXPECT_EQ(service->GetLastError(), "文件超出工作表的范围（最多16384列、1048576行）：" + Path("big.txt"));
        EXPECT_EQ(service->GetCells()->RowCount(), 0);
    }
    // The last column and the last row still hold a field.
    Spit(Path("edge.txt"), std::string(16383, '\t') + "x\n");
    ASSERT_TRUE(service->LoadFromFile(Path("edge.txt"))) << service->GetLastError();
    EXPECT_EQ(service->GetCells()->GetCellText(16383, 0), "x");
    // One line end fewer puts the x at row index 1048575, the last row.
    Spit(Path("edge.txt"), lastLine.substr(1) + "x\n");
    ASSERT_TRUE(service->LoadFromFile(Path("edge.txt"))) << service->GetLastError();
    EXPECT_EQ(service->GetCells()->GetCellText(0, 1048575), "x");
}

} // namespace
