#pragma once
// What both ID-number screens share when they give a registered taxpayer its 18-digit number: the refusals that
// come before the host's change, and the lines of their conversion reports.

#include "platform/hostapi/TaxNsr.h"

#include <string>

namespace zov {

// The reason Number18 cannot become Nsr's resident ID number; empty when it can. A number the host's check calls
// invalid is refused with the host's reason, one that another registered taxpayer holds as taken.
std::string SFZConvertRefusal(host::ITaxNsrManager& Manager, host::INsrItem& Nsr, const std::string& Number18);

// Changes Nsr's number through the host; the refusal or the host's error text, empty when changed.
std::string SFZConvert(host::ITaxNsrManager& Manager, host::INsrItem& Nsr, const std::string& Number18);

// "[姓名:<Name> 身份证号：<Number>] <Outcome>" closed by CR LF.
std::string SFZReportLine(const std::string& Name, const std::string& Number, const std::string& Outcome);
// The failure line of Nsr with its reason.
std::string SFZFailureLine(host::INsrItem& Nsr, const std::string& Reason);

// The host's resident-ID type.
std::string ResidentIDCode();

} // namespace zov
