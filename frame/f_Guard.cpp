#include "frame/f_Guard.h"

namespace zov {

void ReportException(const std::string& place, const std::string& message, host::IErrorInfo* errors) {
    const std::string text = "[" + place + "]" + message;
    LogMessage(text);
    if (errors)
        errors->Add(host::ERROR_LEVEL_EXCEPTION, text);
}

} // namespace zov
