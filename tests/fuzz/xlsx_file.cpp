// Any bytes as a user's .xlsx file, opened through the spreadsheet service. (.xls files are converted by
// LibreOffice, a process per input, and are not fuzzed: their .xlsx result takes this path.)
#include "tests/fuzz/FuzzFile.h"
#include "tests/fuzz/SpreadsheetOpen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zovfuzz::OpenAndRead(zovfuzz::WriteInput("input.xlsx", data, size));
    return 0;
}
