#pragma once
// Workbooks that orcus cannot read as they are. orcus takes cells of the types s, n and b with their values, and
// relationship targets relative to their part; other writers also write
//   - relationship targets as absolute part names ("/xl/worksheets/sheet1.xml"),
//   - texts as inline strings (t="inlineStr") or as plain text values (t="str", with or without a formula),
//   - dates as ISO texts (t="d"), errors (t="e"), and formulas whose cached value is a boolean or an error,
//   - formulas with no cached value at all.
// Such a package is rewritten part by part into a temporary file: texts and errors move into the shared string
// table, dates become serials, formulas give way to their cached values. Formulas without a value are counted;
// the reader has them computed or leaves their cells empty.

#include <filesystem>
#include <optional>
#include <string>

namespace host::excel {

struct TXlsxPackageInfo {
    // The rewritten package when the file needs one; nothing when it reads as it is.
    std::optional<std::filesystem::path> Repaired;
    // The sheet the workbook opens on (its workbook view's active tab), which orcus does not report; -1 when the
    // workbook does not say.
    int ActiveTab = -1;
    // Dates count from 1904-01-01 (workbookPr date1904), which orcus does not report either.
    bool Date1904 = false;
    // Formula cells stored without a value.
    size_t UncachedFormulas = 0;
};

// Writes a rewritten package into folder when one is needed. Raises orcus' zip_error for a file that is not a zip
// archive, rtl::Exception for a damaged or too large package (a shared-string cell that names no item, an entry
// declaring a size it cannot have) and when the rewritten package cannot be written.
TXlsxPackageInfo InspectXlsxPackage(const std::string& path, const std::filesystem::path& folder);

} // namespace host::excel
