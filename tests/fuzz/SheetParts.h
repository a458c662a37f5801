#pragma once
// A fuzz input as the parts of a workbook: the sheet XML, then the shared strings and the workbook part, each
// after a line "====". The harnesses zip them, so that the mutations reach the XML and not the compression.

#include "tests/support/XlsxParts.h"

#include <cstdint>
#include <string>

namespace zovfuzz {

inline bool WriteParts(const std::string& path, const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t mark = i < 2 ? input.find("\n====\n", from) : std::string::npos;
        parts[i] = input.substr(from, mark == std::string::npos ? std::string::npos : mark - from);
        if (mark == std::string::npos)
            break;
        from = mark + 6;
    }
    return zovtest::WriteXlsxParts(path, parts[0], parts[1], parts[2].empty() ? zovtest::MinimalWorkbookXml : parts[2]);
}

} // namespace zovfuzz
