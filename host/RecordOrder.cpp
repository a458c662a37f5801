#include "host/RecordOrder.h"

#include <atomic>

namespace host {

uint64_t NextRecordOrder() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace host
