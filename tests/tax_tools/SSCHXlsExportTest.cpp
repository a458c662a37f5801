// The planning tool's two comparison workbooks written as .xls (the format of their templates and of the screen's
// save dialog): they open again through the spreadsheet service with every cell as the .xlsx export has it, and the
// highlighted rows keep their fill.

#include "tests/tax_tools/PlanningTesting.h"

#include "host/excel/FileAccess.h"
#include "host/excel/OfficeConverter.h"
#include "host/excel/WorkbookReaders.h"

#include <gtest/gtest.h>

namespace {

class SSCHXlsExportTest : public zovtest::PlanningHost {
protected:
    void SetUp() override {
        if (host::excel::OfficeProgram().empty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the planning workbooks are not written as .xls";
        PlanningHost::SetUp();
    }
    // 张三 gains from the plan (his row and the summary are highlighted), 李四 does not.
    rtl::IPtr<zov::ISSCHItems> TwoRows() {
        return Planned({Row("0001", "张三", "11010519680918807X", "10000", "36001"),
                        Row("0002", "李四", "110108199802047103", "10000", "36000")});
    }
    static int32_t FillOf(const std::string& path, int32_t col, int32_t row) {
        host::excel::TWorkbookData book;
        host::excel::ReadXls(path, book);
        const host::excel::TCellData* cell = book.Sheets.at(size_t(book.ActiveSheet)).Find(col, row);
        return cell ? book.Style(cell->Style).FillColor : host::excel::NoFill;
    }
};

TEST_F(SSCHXlsExportTest, BothWorkbooksReadBackFromTheXlsAsWritten) {
    using Export = int32_t (zov::ISSCHManager::*)(const std::string&, zov::ISSCHItems*, host::IProgressView*);
    struct Case {
        const char* name;
        Export run;
        int32_t cols;
        int32_t highlighted; // the last highlighted column of a row
    };
    const Case cases[] = {{"对比", &zov::ISSCHManager::ExportCompareResults, 13, 12},
                          {"明细", &zov::ISSCHManager::ExportDetailData, 21, 18}};
    for (const Case& c : cases) {
        rtl::IPtr<zov::ISSCHItems> items = TwoRows();
        const std::string xls = Base + c.name + ".xls";
        const std::string xlsx = Base + c.name + ".xlsx";
        ASSERT_EQ(((*Manager).*c.run)(xls, items.get(), nullptr), 0) << c.name << ": " << Errors->GetAllText();
        EXPECT_EQ(Errors->GetText(), "导出成功！") << c.name;
        ASSERT_EQ(((*Manager).*c.run)(xlsx, items.get(), nullptr), 0) << c.name << ": " << Errors->GetAllText();
        EXPECT_EQ(host::excel::ProbeFile(xls), host::excel::TFileKind::Xls) << c.name;
        // the .xlsx export's cells are checked one by one elsewhere; the .xls holds the same, the template's
        // captions and the Chinese texts included
        const auto fromXls = ReadWorkbook(xls, 6, c.cols + 1);
        EXPECT_EQ(fromXls, ReadWorkbook(xlsx, 6, c.cols + 1)) << c.name;
        EXPECT_EQ(fromXls[1][0], "工号") << c.name;
        EXPECT_EQ(fromXls[1][1], "姓名") << c.name;
        // the first employee row: the comparison's third, after the summary; the detail's second
        const int32_t first = c.cols == 13 ? 3 : 2;
        EXPECT_EQ(fromXls[size_t(first)][1], "张三") << c.name;
        EXPECT_EQ(fromXls[size_t(first)][3], "11010519680918807X") << c.name;
        EXPECT_EQ(FillOf(xls, 0, first), 255) << c.name;
        EXPECT_EQ(FillOf(xls, c.highlighted, first), 255) << c.name;
        EXPECT_EQ(FillOf(xls, 0, first + 1), host::excel::NoFill) << c.name << ": 李四 gains nothing";
    }
}

} // namespace
