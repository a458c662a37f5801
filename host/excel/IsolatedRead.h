#pragma once
// Reading a user's workbook in a child process. The XML library under the .xlsx reader aborts the process on some
// malformed files (it is built with assertions), and a zip entry may declare gigabytes that it then allocates; no
// exception handler can stop either. The child (forked, no shell) reads under an address-space and a time limit
// and hands the parsed workbook back in a memory file that both map (its answer goes through a pipe); a crash, an
// abort or an overrun limit there is a damaged file here, and the host process never sees it.

#include "host/excel/SheetData.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace host::excel {

// How long one read may take; a 50,000-row workbook takes about two seconds.
constexpr std::chrono::seconds IsolatedReadTimeLimit{60};
// The memory a read may take beyond what the process has mapped already.
constexpr uint64_t IsolatedReadMemoryLimit = uint64_t(1536) << 20;

// Runs read(book) in a child process and fills book with what it read; answers the number that read answered.
// Raises rtl::Exception with the child's reason when read raised it, and with a reason of its own when the child
// died, overran a limit or could not be started. Cell texts and sheet names come back as well-formed UTF-8: a
// broken byte becomes U+FFFD.
uint32_t ReadIsolated(const std::function<uint32_t(TWorkbookData&)>& read, TWorkbookData& book,
                      std::chrono::milliseconds limit = IsolatedReadTimeLimit);

// A text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace host::excel
