// Workbook parts (see SheetParts.h) zipped into a .xlsx and opened through the spreadsheet service.
#include "tests/fuzz/FuzzFile.h"
#include "tests/fuzz/SheetParts.h"
#include "tests/fuzz/SpreadsheetOpen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zovfuzz::FolderOfProcess() + "parts.xlsx";
    if (zovfuzz::WriteParts(path, data, size))
        zovfuzz::OpenAndRead(path);
    return 0;
}
