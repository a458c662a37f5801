// The import's write-back into a real .xls workbook through the stand-in host's spreadsheet service (LibreOffice
// converts it both ways).

#include "tests/income_import/SLBImportTesting.h"

#include "host/ServiceClasses.h"
#include "host/excel/FileAccess.h"
#include "host/excel/OfficeConverter.h"

#include <gtest/gtest.h>

namespace importtest {
namespace {

using rtl::IPtr;

class XlsImport : public ImportEngineTest {
protected:
    // The base SetUp registers the recording service, so this registration has to follow it to
    // take effect.
    void SetUp() override {
        ImportEngineTest::SetUp();
        // the service itself, not the recording one: the workbook is really written back
        host::RegisterServiceClass(host::IExcelService::IID,
                                   [] { return IPtr<rtl::IInterface>(rtl::MakeIntf<host::TExcelService>().get()); });
    }

    // Reads the book through a new service instance, so the result comes from the file and not
    // from cells still held by the shared one. Each row gets exactly cols entries, which lets rows
    // be compared as whole vectors.
    static std::vector<std::vector<std::string>> Grid(const std::string& path, int cols) {
        IPtr<host::IExcelService> excel = rtl::MakeIntf<host::TExcelService>();
        EXPECT_TRUE(excel->OpenFile(path)) << excel->GetLastError();
        IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
        std::vector<std::vector<std::string>> grid;
        for (int r = 0; r < cells->RowCount(); ++r) {
            grid.emplace_back();
            for (int c = 0; c < cols; ++c)
                grid.back().push_back(cells->GetCellText(c, r));
        }
        return grid;
    }
};

TEST_F(XlsImport, ReasonsLandInTheFirstFreeColumnAndTheDataStays) {
    if (host::excel::OfficeProgram().empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const std::string book = Path("工资.xls");
    // The first record has no name and should be refused with a reason; the second is complete and
    // should get none.
    WriteBook(book, WageSheet({{"1", "", ID1, "100", "150", ""}, {"3", "丙", ID3, "300", "150", ""}}));
    ASSERT_EQ(host::excel::ProbeFile(book), host::excel::TFileKind::Xls);
    // Six columns are read before the import and seven after it. The first six must be unchanged,
    // and index 6 is the free column where the reason is expected.
    const auto before = Grid(book, 6);
    WriteRules(WageRules());
    Choose({book});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << Messages();
    ASSERT_EQ(Engine->ImportFromExcel(nullptr), 0) << Messages();
    // The quoted words say that something could not be written back, so the report must not
    // contain them.
    EXPECT_EQ(LastReport().find("未能写回"), std::string::npos) << LastReport();

    EXPECT_EQ(host::excel::ProbeFile(book), host::excel::TFileKind::Xls); // still an .xls workbook
    const auto after = Grid(book, 7);
    ASSERT_EQ(after.size(), before.size());
    for (size_t r = 0; r < after.size(); ++r)
        EXPECT_EQ(std::vector<std::string>(after[r].begin(), after[r].begin() + 6), before[r]) << "row " << r;
    // Row 0 is the heading, so the nameless record is row 1 and the complete one is row 2.
    EXPECT_EQ(after[1][6], "姓名不能为空！");
    EXPECT_EQ(after[2][6], "");
}

} // namespace
} // namespace importtest
