#pragma once
// The hand-over of income records to the host's withholding records (income import, reverse calculator, bonus
// planning): the check of the records before they are saved, and the report files the screens show.
//
// A report file is UTF-8 with a byte-order mark (the viewer need not guess), written to one of the host's temporary
// names and named in the error collector at the report-file level; the screen shows it and deletes it.

#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/ProgressView.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/hostapi/TaxItem.h"

#include <functional>
#include <string>

namespace zov {

// The save option of records the hand-over adds.
inline constexpr const char* InsertOption = "SAVETYPE=INSERT;";
// A new, empty list of Manager's records; raises when the host makes none.
rtl::IPtr<host::ITaxItems> NewTaxItems(host::ITaxItemManager& Manager);

// The opening of a report: the title between two rules of RuleWidth '=', each on its own line.
std::string ReportHeading(const std::string& Title, int32_t RuleWidth = 51);
// Writes Text to a new temporary file and adds its name to Errors at the report-file level. A file that cannot be
// written raises, and neither the name nor the file is left.
void AddReportFile(const std::string& Text, host::IErrorInfo& Errors);

struct THandOverCheck {
    // The tool's own rule, asked before the host's; false with the reason. None: every record passes it.
    std::function<bool(host::ITaxItem* Item, std::string& Reason)> CheckOwn;
    // The host checks the record's calculated figures.
    bool Calculate = true;
    // Steps through the records and is finished afterwards; none: no progress is shown.
    host::IProgressView* Progress = nullptr;
};

// Moves the records of Source that pass both checks into Passed (emptied first). When any fails the user reads
// the list: with some passed he is asked whether to go on ("继续;取消"), with none passed he is told that the
// hand-over stops ("确定"). False when it is not to go on, with the screen's message in Errors (an empty one when
// the user has just read why).
bool VerifyHandOver(host::ITaxItems* Source, host::ITaxItems* Passed, host::ITaxItemManager& Manager,
                    host::IErrorInfo& Errors, const THandOverCheck& Check);

} // namespace zov
