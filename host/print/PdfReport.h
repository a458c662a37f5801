#pragma once
// The stand-in host's printer: a print data set laid out as a PDF document (A4 landscape), the report's title on
// every page, the fields as a table with a header row, as many records a page as fit and the page numbers at the
// foot. A clerk prints the file.

#include "host/basefuncs/PrintDataSet.h"

#include <map>
#include <string>

namespace host {

struct TPdfReport {
    std::string Title;
    // Field name to column caption; a field without one is headed by its name.
    std::map<std::string, std::string> Captions;
};

// Writes the document to path (through a temporary name); false with the reason in error.
bool WritePdfReport(const std::string& path, const TPdfReport& report, const TPrintDataSet& data, std::string& error);

// The report's title and captions from the layout file (a line "Title=...") and the data definition (elements
// Field with the attributes Name and Caption); what a file lacks stays empty.
TPdfReport ReadReportLayout(const std::string& layoutFile, const std::string& dataFile);

} // namespace host
