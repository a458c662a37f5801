#pragma once
// Helpers of the rtl tests: a fresh folder per test, and a string list's lines.

#include "platform/rtl/StringList.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rtltest {

using Lines = std::vector<std::string>;

inline Lines LinesOf(const rtl::TStrings& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

} // namespace rtltest
