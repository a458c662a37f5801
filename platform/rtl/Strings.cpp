#include "platform/rtl/Strings.h"

#include <algorithm>
#include <climits>

namespace rtl {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte offset of the index-th character (0-based); s.size() when past the end.
std::size_t ByteOffset(std::string_view s, int index) {
    std::size_t i = 0;
    for (int n = 0; n < index && i < s.size(); ++n)
        i += static_cast<std::size_t>(CharByteLength(s, i));
    return i;
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The class library's Val for integers, into a 64-bit magnitude; limitBits chooses 32 or 64.
bool ParseInteger(std::string_view s, int limitBits, std::int64_t& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size())
        return false;
    const std::uint64_t unsignedMax = limitBits == 32 ? 0xFFFFFFFFull : ~0ull;
    const std::uint64_t positiveMax = limitBits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull;
    std::uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        if (hex) {
            int d = HexDigit(s[i]);
            if (d < 0 || magnitude > (unsignedMax >> 4))
                return false;
            magnitude = (magnitude << 4) | static_cast<std::uint64_t>(d);
        } else {
            if (s[i] < '0' || s[i] > '9')
                return false;
            std::uint64_t d = static_cast<std::uint64_t>(s[i] - '0');
            if (magnitude > (positiveMax + 1 - d) / 10)
                return false;
            magnitude = magnitude * 10 + d;
        }
    }
    if (!hex && magnitude > positiveMax + (negative ? 1 : 0))
        return false;
    // Hexadecimal fills the type's bits; the result then is read as signed in that width.
    std::uint64_t bits = negative ? (~magnitude + 1) : magnitude;
    if (limitBits == 32)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    else
        value = static_cast<std::int64_t>(bits);
    return true;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

std::string HexText(std::uint64_t bits, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.push_back(kDigits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    while (static_cast<int>(out.size()) < digits)
        out.push_back('0');
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

int CharByteLength(std::string_view s, std::size_t i) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    int expected = 1;
    if (lead >= 0xF0 && lead <= 0xF7)
        expected = 4;
    else if (lead >= 0xE0)
        expected = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC0)
        expected = 2;
    int n = 1;
    while (n < expected && i + static_cast<std::size_t>(n) < s.size() &&
           IsContinuation(static_cast<unsigned char>(s[i + static_cast<std::size_t>(n)])))
        ++n;
    return n < expected ? 1 : n;
}

int Length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += static_cast<std::size_t>(CharByteLength(s, i)))
        ++n;
    return n;
}

std::string Copy(std::string_view s, int index, int count) {
    if (count <= 0)
        return {};
    if (index < 1)
        index = 1;
    std::size_t from = ByteOffset(s, index - 1);
    std::size_t to = from;
    for (int n = 0; n < count && to < s.size(); ++n)
        to += static_cast<std::size_t>(CharByteLength(s, to));
    return std::string(s.substr(from, to - from));
}

std::string Copy(std::string_view s, int index) {
    return Copy(s, index, INT_MAX);
}

int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1)
        return 0;
    std::size_t from = ByteOffset(s, offset - 1);
    if (from >= s.size())
        return 0;
    // Matches must start on a character boundary, so a malformed byte never yields a split match.
    std::size_t i = from;
    int index = offset - 1;
    for (std::size_t at = s.find(sub, i); at != std::string_view::npos; at = s.find(sub, i)) {
        while (i < at) {
            i += static_cast<std::size_t>(CharByteLength(s, i));
            ++index;
        }
        if (i == at)
            return index + 1;
    }
    return 0;
}

int Pos(std::string_view sub, std::string_view s) {
    return PosEx(sub, s, 1);
}

int AnsiLength(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) {
        int len = CharByteLength(s, i);
        n += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : 2;
        i += static_cast<std::size_t>(len);
    }
    return n;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

int CompareText(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(UpperAscii(a[i]));
        int cb = static_cast<unsigned char>(UpperAscii(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareStr(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
    return TrimLeft(TrimRight(s));
}

bool TryDropThousandsSeparators(std::string_view text, std::string& plain) {
    if (text.find(',') == std::string_view::npos) {
        plain = std::string(text);
        return true;
    }
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    std::string out(text.substr(0, i));
    auto digits = [&](std::size_t from) {
        std::size_t n = from;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9')
            ++n;
        return n - from;
    };
    std::size_t lead = digits(i);
    if (lead < 1 || lead > 3)
        return false;
    out.append(text.substr(i, lead));
    i += lead;
    while (i < text.size() && text[i] == ',') {
        if (digits(i + 1) != 3)
            return false;
        out.append(text.substr(i + 1, 3));
        i += 4;
    }
    // The decimals are the caller's to judge; they hold no comma.
    if (i < text.size() && text[i] != '.')
        return false;
    if (text.find(',', i) != std::string_view::npos)
        return false;
    out.append(text.substr(i));
    plain = std::move(out);
    return true;
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags) {
    if (oldPattern.empty())
        return std::string(s);
    const bool ignoreCase = flags.Contains(rfIgnoreCase);
    const std::string hay = ignoreCase ? UpperCase(s) : std::string(s);
    const std::string needle = ignoreCase ? UpperCase(oldPattern) : std::string(oldPattern);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, from)) {
        out.append(s.substr(from, at - from));
        out.append(newPattern);
        from = at + needle.size();
        if (!flags.Contains(rfReplaceAll))
            break;
    }
    out.append(s.substr(from));
    return out;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::string IntToHex(std::int32_t value, int digits) {
    return HexText(static_cast<std::uint32_t>(value), digits);
}

std::string IntToHex(std::int64_t value, int digits) {
    return HexText(static_cast<std::uint64_t>(value), digits);
}

bool TryStrToInt(std::string_view s, std::int32_t& value) {
    std::int64_t v = 0;
    if (!ParseInteger(s, 32, v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool TryStrToInt64(std::string_view s, std::int64_t& value) {
    return ParseInteger(s, 64, value);
}

std::int32_t StrToInt(std::string_view s) {
    std::int32_t v = 0;
    if (!TryStrToInt(s, v))
        RaiseInvalidInteger(s);
    return v;
}

std::int64_t StrToInt64(std::string_view s) {
    std::int64_t v = 0;
    if (!TryStrToInt64(s, v))
        RaiseInvalidInteger(s);
    return v;
}

std::int32_t StrToIntDef(std::string_view s, std::int32_t def) {
    std::int32_t v = 0;
    return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def) {
    std::int64_t v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

std::string AnsiQuotedStr(std::string_view s, char quote) {
    std::string out(1, quote);
    for (char c : s) {
        out.push_back(c);
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

std::string QuotedStr(std::string_view s) {
    return AnsiQuotedStr(s, '\'');
}

std::string AnsiDequotedStr(std::string_view s, char quote) {
    if (s.empty())
        return {};
    std::string out;
    std::size_t i = 0;
    if (s[0] == quote) {
        for (i = 1; i < s.size(); ++i) {
            if (s[i] == quote) {
                ++i;
                if (i >= s.size() || s[i] != quote)
                    break;
            }
            out.push_back(s[i]);
        }
    }
    const bool consumedAll = i >= s.size();
    if ((out.empty() || consumedAll) && (s.front() != quote || s.back() != quote))
        return std::string(s);
    return out;
}

} // namespace rtl
