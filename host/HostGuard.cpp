#include "host/HostGuard.h"

#include "host/HostDatabase.h"

namespace host {

int32_t Guarded(const std::string& place, IErrorInfo& errors, const std::function<int32_t()>& work) {
    errors.Clear();
    try {
        return work();
    } catch (const EHostDatabaseError& e) {
        errors.Add(ERROR_LEVEL_DATABASE, e.Message());
    } catch (const rtl::Exception& e) {
        errors.Add(ERROR_LEVEL_EXCEPTION, place.empty() ? e.Message() : "[" + place + "]" + e.Message());
    }
    return -1;
}

} // namespace host
