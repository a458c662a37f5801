#pragma once
// The error guard of a manager operation and the scope-exit helper: the pieces every manager's operations share.
//
// A guarded operation "TClass.Method" is traced on entry and on leaving; an exception of the class library's family
// that leaves its body is logged as "[TClass.Method]message", added to the manager's error collector at the
// exception level (when the manager has one) and turns into the operation's failure answer. Other exceptions pass,
// as do those the log itself raises.

#include "frame/f_Log.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/rtl/Exceptions.h"

#include <string>
#include <type_traits>
#include <utility>

namespace zov {

// Logs "[place]message" and adds it to errors (when given) at the exception level.
void ReportException(const std::string& place, const std::string& message, host::IErrorInfo* errors);

// Runs body as the operation place; failure is the answer when body raises.
template <class Body, class Result = std::invoke_result_t<Body&>>
Result Guarded(const std::string& place, host::IErrorInfo* errors, Body&& body, Result failure) {
    LogEnter(place);
    Result result = std::move(failure);
    try {
        result = body();
    } catch (const rtl::Exception& e) {
        ReportException(place, e.Message(), errors);
    }
    LogLeave(place);
    return result;
}

// The same for operations answering 0 or -1 (-1 when body raises) and for those answering nothing.
template <class Body>
auto Guarded(const std::string& place, host::IErrorInfo* errors, Body&& body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
        LogEnter(place);
        try {
            body();
        } catch (const rtl::Exception& e) {
            ReportException(place, e.Message(), errors);
        }
        LogLeave(place);
    } else {
        return Guarded(place, errors, std::forward<Body>(body), std::invoke_result_t<Body&>(-1));
    }
}

// Runs its action when the scope ends, however it ends: the one way to undo or finish something on every path.
template <class Action>
class TScopeExit {
public:
    explicit TScopeExit(Action action) : FAction(std::move(action)) {}
    ~TScopeExit() noexcept(false) {
        if (FArmed)
            FAction();
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    // The action is not run: what it would undo is to stay.
    void Release() { FArmed = false; }

private:
    Action FAction;
    bool FArmed = true;
};

} // namespace zov
