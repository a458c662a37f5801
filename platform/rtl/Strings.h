#pragma once
// Text routines of the class library over UTF-8 std::string.
//
// Positions and counts are in characters (code points), 1-based as the class library counts them, so that 【 and 】
// are one character each. A byte that does not start a well-formed UTF-8 sequence counts as one character of its
// own; no routine ever cuts inside a sequence. Case routines touch ASCII letters only, as the class library's
// UpperCase/SameText do.

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rtl {

// Characters in s.
int Length(std::string_view s);
// Up to count characters from the index-th (1-based); an index below 1 counts from the first.
std::string Copy(std::string_view s, int index, int count);
// Characters from the index-th to the end.
std::string Copy(std::string_view s, int index);
// Character position (1-based) of the first sub in s, 0 when absent or sub is empty.
int Pos(std::string_view sub, std::string_view s);
// As Pos, searching from the offset-th character; 0 when offset is below 1 or past the end.
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
// Bytes of s in the Chinese code page: ASCII 1, any other character 2.
int AnsiLength(std::string_view s);
// Byte length of the character starting at byte i (1 for a malformed byte).
int CharByteLength(std::string_view s, std::size_t i);

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
// ASCII case-folded (to upper case) byte comparison: < 0, 0 or > 0.
int CompareText(std::string_view a, std::string_view b);
// Case-sensitive byte comparison: < 0, 0 or > 0.
int CompareStr(std::string_view a, std::string_view b);
inline std::string AnsiUpperCase(std::string_view s) {
    return UpperCase(s);
}
inline std::string AnsiLowerCase(std::string_view s) {
    return LowerCase(s);
}
inline bool AnsiSameText(std::string_view a, std::string_view b) {
    return SameText(a, b);
}
inline int AnsiCompareText(std::string_view a, std::string_view b) {
    return CompareText(a, b);
}
inline int AnsiPos(std::string_view sub, std::string_view s) {
    return Pos(sub, s);
}

// The class library trims every character up to and including ' '.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

enum TReplaceFlag : unsigned char { rfReplaceAll, rfIgnoreCase };

// A set of TReplaceFlag, written as the class library writes sets: {rfReplaceAll, rfIgnoreCase}.
class TReplaceFlags {
public:
    constexpr TReplaceFlags() = default;
    constexpr TReplaceFlags(TReplaceFlag flag) : FBits(Bit(flag)) {}
    constexpr TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
        for (TReplaceFlag flag : flags)
            FBits |= Bit(flag);
    }
    constexpr bool Contains(TReplaceFlag flag) const { return (FBits & Bit(flag)) != 0; }

private:
    static constexpr unsigned Bit(TReplaceFlag flag) { return 1u << static_cast<unsigned>(flag); }
    unsigned FBits = 0;
};

// Replaces the first (or, with rfReplaceAll, every) oldPattern in s; an empty oldPattern leaves s as it is.
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags = {});

// An amount as typed with thousands separators ("-1,234,567.89") without them. A text with no comma is returned as
// it is; one whose commas do not each stand before a group of exactly three integer digits ("1.000,50", "1,2,3",
// "1,,000") is refused: stripping those commas would read another amount than the one meant.
bool TryDropThousandsSeparators(std::string_view text, std::string& plain);

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal, at least digits wide; a negative value shows its two's complement in its own width.
std::string IntToHex(std::int32_t value, int digits);
std::string IntToHex(std::int64_t value, int digits);

// The class library's integer syntax: leading blanks, an optional sign, decimal digits or a hexadecimal number
// after '$', 'x' or "0x"; nothing may follow. Hexadecimal covers the full unsigned width ($FFFFFFFF is -1).
bool TryStrToInt(std::string_view s, std::int32_t& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);
// Raise EConvertError "'abc' is not a valid integer value".
std::int32_t StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);

// 'It''s' : wraps in quotes and doubles the quotes inside.
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
// Undoes AnsiQuotedStr; text that is not properly quoted comes back unchanged.
std::string AnsiDequotedStr(std::string_view s, char quote);

} // namespace rtl
