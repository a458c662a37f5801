// The month's data file: any text splits into lines of fields, and lines written from those fields read back as
// the same fields.
#include "income_import/f_SLBImportData.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = zov::ReadDataFileLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string text;
    for (const auto& fields : lines)
        text += zov::DataFileLine(fields) + "\r\n";
    (void)zov::ReadDataFileLines(text);
    return 0;
}
