#pragma once
// The file side of the spreadsheet service: why a file cannot be read, what kind of workbook it is, and saving a
// workbook into place.

#include "host/excel/SheetData.h"

#include <string>

namespace host::excel {

enum class TFileKind { Missing, Unreadable, InUse, Xlsx, Xls, Other };

// What is at path, by its first bytes; a file that another open keeps from being read is InUse.
TFileKind ProbeFile(const std::string& path);

// The user's messages for a file that cannot be opened or saved; each names the file.
std::string NotWorkbookText(const std::string& path);
std::string UnsupportedText(const std::string& path);
// The message for a file missing, unreadable or in use; empty for a file that can be read.
std::string ProblemText(TFileKind kind, const std::string& path);

// Writes the workbook over path as .xlsx, or as .xls through LibreOffice when it is installed.
// Raises rtl::Exception with the user's message on failure; the file at path is then unchanged.
void SaveWorkbook(const TWorkbookData& book, const std::string& path);

} // namespace host::excel
