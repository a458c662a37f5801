#pragma once
// The error guard of the host's manager operations. The module's managers have theirs in frame/f_Guard.h, which
// the host does not reach.

#include "platform/hostapi/ErrorInfo.h"

#include <cstdint>
#include <functional>
#include <string>

namespace host {

// Runs work as an operation of a manager that reports into errors: errors is cleared first; a database error is added
// at the database level with its own message, another exception of the class library's family at the exception level,
// led by "[place]" when a place is given. The answer is work's, or -1 when it raised.
int32_t Guarded(const std::string& place, IErrorInfo& errors, const std::function<int32_t()>& work);

} // namespace host
