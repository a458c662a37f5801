#pragma once
// Conversions between UTF-8 (the module's texts) and the Chinese Windows code page 936 (GBK) that users' text
// files and the host's older files are written in.
//
// Like the system's own code-page conversion, a character that the target cannot represent, and a byte sequence
// that is malformed in the source, each become one '?' rather than vanishing, unless the caller asks for
// TUnconvertible::Raise, which raises EConvertError instead.

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

enum class TUnconvertible { Replace, Raise };

std::string GbkToUtf8(std::string_view gbk, TUnconvertible mode = TUnconvertible::Replace);
std::string Utf8ToGbk(std::string_view utf8, TUnconvertible mode = TUnconvertible::Replace);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF names no character and appends
// nothing (answers false).
bool AppendUtf8(std::string& s, uint32_t codePoint);

// The UTF-8 byte-order mark. The module's UTF-8 text files start with it, so that a reader never has to guess
// their encoding from their bytes (a stray byte would make the whole file read as GBK).
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Text of a user's file as UTF-8: a UTF-8 byte-order mark is skipped, a UTF-16 (LE or BE) mark converts from
// UTF-16; without a mark the bytes are taken as UTF-8 when they are well-formed UTF-8 and as GBK otherwise.
std::string DecodeTextFile(std::string_view bytes);

} // namespace rtl
