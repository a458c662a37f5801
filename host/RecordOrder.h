#pragma once
// One running number over everything the stand-in host records (log lines, the user's dialogs, the main frame's
// messages), so that a reader can print them in the order they happened.

#include <cstdint>

namespace host {

uint64_t NextRecordOrder();

} // namespace host
