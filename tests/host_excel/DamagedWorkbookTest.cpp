// Workbooks other programs damaged: the XML library under the reader aborts the process on some of them and
// allocates what a zip entry declares, so the service reads in a child process. Every such file must give the
// service's "not a workbook" answer, and the process must go on reading good files.

#include "tests/host_excel/ExcelTesting.h"
#include "tests/support/CaseNames.h"
#include "tests/support/XlsxParts.h"

#include "host/excel/FileAccess.h"
#include "host/excel/IsolatedRead.h"
#include "platform/rtl/Files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string GoodSheet = zovtest::SheetXml("<row r=\"1\"><c r=\"A1\"><v>42</v></c></row>");

struct DamagedCase {
    const char* Name;
    std::string Sheet;
    std::string SharedStrings;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.Name;
}

class DamagedWorkbook : public rtltest::TempDirTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedWorkbook, IsNotAWorkbookAndTheNextFileStillOpens) {
    const DamagedCase& c = GetParam();
    const std::string bad = Path("bad.xlsx"), good = Path("good.xlsx");
    ASSERT_TRUE(zovtest::WriteXlsxParts(bad, c.Sheet, c.SharedStrings));
    ASSERT_TRUE(zovtest::WriteXlsxParts(good, GoodSheet));
    auto service = rtl::MakeIntf<host::TExcelService>();
    EXPECT_FALSE(service->OpenFile(bad));
    EXPECT_EQ(service->GetLastError(), host::excel::NotWorkbookText(bad));
    ASSERT_TRUE(service->OpenFile(good)) << service->GetLastError();
    EXPECT_EQ(service->GetActiveSheet()->GetCells()->GetCellText(0, 0), "42");
}

const std::string OneSharedString = zovtest::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");

// A number in A1 and, in C1, a shared-string cell whose value is index (the table holds two items).
std::string SharedStringCell(const std::string& index) {
    return zovtest::SheetXml("<row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"C1\" t=\"s\"><v>" + index + "</v></c></row>");
}
const std::string TwoSharedStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>张三</t></si><si><t>李四</t>"
    "</si></sst>";

INSTANTIATE_TEST_SUITE_P(
    All, DamagedWorkbook,
    ::testing::Values(
        DamagedCase{"ReferenceBeyondUnicode", OneSharedString,
                    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&#x110000;</t>"
                    "</si></sst>"},
        DamagedCase{"SheetThatOnlyOpensAComment", "<!--", ""},
        DamagedCase{"SheetCutOffInsideATag", GoodSheet.substr(0, GoodSheet.find("<v>") - 3), ""},
        // A cell naming a shared string that is not there has lost its text: an empty cell would import a name or
        // an amount as nothing, and the XML library reads some of these values as the first item.
        DamagedCase{"SharedStringPastTheTable", SharedStringCell("2"), TwoSharedStrings},
        DamagedCase{"SharedStringFarPastTheTable", SharedStringCell("99999"), TwoSharedStrings},
        DamagedCase{"SharedStringIndexNegative", SharedStringCell("-1"), TwoSharedStrings},
        DamagedCase{"SharedStringIndexNotANumber", SharedStringCell("abc"), TwoSharedStrings},
        DamagedCase{"SharedStringIndexAFraction", SharedStringCell("1.5"), TwoSharedStrings},
        DamagedCase{"SharedStringIndexWithASpace", SharedStringCell(" 1"), TwoSharedStrings},
        DamagedCase{"SharedStringIndexEmpty", SharedStringCell(""), TwoSharedStrings},
        DamagedCase{"SharedStringIndexWrappingTo0", SharedStringCell("4294967296"), TwoSharedStrings},
        DamagedCase{"SharedStringWithoutATable", SharedStringCell("0"), ""},
        DamagedCase{"SharedStringSingleQuoted", zovtest::SheetXml("<row r='1'><c r='A1' t='s'><v>abc</v></c></row>"),
                    TwoSharedStrings},
        DamagedCase{"SharedStringValueAfterASpace",
                    zovtest::SheetXml("<row r=\"1\"><c r=\"A1\" s=\"0\" t=\"s\">\n <v>abc</v></c></row>"),
                    TwoSharedStrings}),
    zovtest::CaseName());

TEST_F(DamagedWorkbook, SharedStringCellsNamingAnItemOrNothingRead) {
    struct Case {
        std::string Sheet;
        int32_t Cols;
        const char* C1;
    };
    const Case cases[] = {
        {SharedStringCell("1"), 3, "李四"},
        {SharedStringCell("01"), 3, "李四"},
        // a cell without a value is empty, whatever its type says, and does not widen the sheet
        {zovtest::SheetXml("<row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"C1\" t=\"s\"/><c r=\"D1\" t=\"s\" "
                           "s=\"0\"></c></row>"),
         1, ""},
    };
    for (const Case& c : cases) {
        const std::string path = Path("book.xlsx");
        ASSERT_TRUE(zovtest::WriteXlsxParts(path, c.Sheet, TwoSharedStrings));
        auto service = rtl::MakeIntf<host::TExcelService>();
        ASSERT_TRUE(service->OpenFile(path)) << service->GetLastError();
        auto cells = service->GetActiveSheet()->GetCells();
        EXPECT_EQ(cells->ColCount(), c.Cols) << c.Sheet;
        EXPECT_EQ(cells->GetCellText(2, 0), c.C1) << c.Sheet;
    }
}

// Makes the sheet entry of the package declare `size` bytes unpacked.
void DeclareSheetSize(const std::string& path, uint32_t size) {
    std::string bytes = rtl::ReadFileBytes(path);
    const std::string name = "xl/worksheets/sheet1.xml";
    for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
        // the name follows a local header (30 bytes) or a central directory entry (46 bytes)
        if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0)
            std::memcpy(&bytes[at - 30 + 22], &size, 4);
        else if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0)
            std::memcpy(&bytes[at - 46 + 24], &size, 4);
    }
    rtl::AtomicWriteFile(path, bytes);
}

TEST_F(DamagedWorkbook, AnEntryDeclaringASizeItCannotHaveIsNotAWorkbook) {
    // gigabytes, beyond what a read may take; and 100 MB, which the sheet's packed bytes cannot unpack to
    for (const uint32_t size : {0xFFFFFF00u, 100u << 20}) {
        const std::string bad = Path("huge.xlsx");
        ASSERT_TRUE(zovtest::WriteXlsxParts(bad, GoodSheet));
        DeclareSheetSize(bad, size);
        auto service = rtl::MakeIntf<host::TExcelService>();
        EXPECT_FALSE(service->OpenFile(bad)) << size;
        EXPECT_EQ(service->GetLastError(), host::excel::NotWorkbookText(bad)) << size;
    }
}

struct BrokenTextCase {
    const char* Name;
    const char* Xml; // the text of cell A1
    const char* Shown;
};

void PrintTo(const BrokenTextCase& c, std::ostream* os) {
    *os << c.Name;
}

class BrokenCellText : public rtltest::TempDirTest, public ::testing::WithParamInterface<BrokenTextCase> {};

TEST_P(BrokenCellText, ComesBackAsUtf8WithAReplacementCharacter) {
    const BrokenTextCase& c = GetParam();
    const std::string path = Path("broken.xlsx");
    ASSERT_TRUE(zovtest::WriteXlsxParts(
        path, OneSharedString,
        std::string("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>") + c.Xml +
            "</t></si></sst>"));
    auto service = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(service->OpenFile(path)) << service->GetLastError();
    EXPECT_EQ(service->GetActiveSheet()->GetCells()->GetCellText(0, 0), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(All, BrokenCellText,
                         ::testing::Values(BrokenTextCase{"RawFFByte", "王\xFF伟", "王\uFFFD伟"},
                                           BrokenTextCase{"WellFormed", "王伟", "王伟"}),
                         zovtest::CaseName());

struct Utf8Case {
    const char* Name;
    std::string In, Out;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.Name;
}

class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, ReplacesEveryBrokenByte) {
    EXPECT_EQ(host::excel::ValidUtf8(GetParam().In), GetParam().Out);
}

INSTANTIATE_TEST_SUITE_P(All, ValidUtf8,
                         ::testing::Values(Utf8Case{"WellFormedStays", "a王€😀", "a王€😀"},
                                           Utf8Case{"StrayContinuation", "a\x80z", "a\uFFFDz"},
                                           Utf8Case{"CutAtTheEnd", "王\xE4\xBC", "王\uFFFD\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                                           Utf8Case{"Overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}),
                         zovtest::CaseName());

} // namespace
