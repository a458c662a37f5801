#pragma once
// The column titles of a chosen spreadsheet, read the same way wherever a file is compared with the import rules.

#include "income_import/f_SLBRulesXMLParser.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/ExcelService.h"

#include <cstdint>
#include <string>

namespace zov {

// The titles of the file whose first data row is StartRow (1-based): per column, the first non-blank text found
// walking up from the row above the data, with the column's first data cell as sample. The collection belongs to a
// rules document of its own. A file that does not open gives the empty collection and a level-1 message in
// ErrorInfo; other failures raise.
rtl::IPtr<ISLBTitles> GetExcelFileTitle(int32_t StartRow, const std::string& FileName, host::IErrorInfo* ErrorInfo);
// The same titles read from the cells of a workbook already open.
rtl::IPtr<ISLBTitles> ReadFileTitles(host::IFileCells* Cells, int32_t StartRow);

} // namespace zov
