// The rewriting of other writers' workbooks (XlsxPackage), in this process so that a fault in it is reported
// here: workbook parts (see SheetParts.h) zipped, inspected and, where needed, rewritten.
#include "host/excel/XlsxPackage.h"
#include "tests/fuzz/FuzzFile.h"
#include "tests/fuzz/SheetParts.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zovfuzz::FolderOfProcess() + "repair.xlsx";
    if (!zovfuzz::WriteParts(path, data, size))
        return 0;
    try {
        (void)host::excel::InspectXlsxPackage(path, zovfuzz::FolderOfProcess());
    } catch (const std::exception&) {
    }
    return 0;
}
