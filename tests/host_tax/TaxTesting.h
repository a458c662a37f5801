#pragma once
// Money in the tax tests is written and compared as text: "1234.56" in, "0.00##" out.

#include "platform/rtl/Currency.h"

#include <string>

namespace taxtest {

inline rtl::Currency M(const char* text) {
    return rtl::StrToCurr(text);
}
inline std::string T(rtl::Currency value) {
    return rtl::FormatCurr("0.00##", value);
}

} // namespace taxtest
