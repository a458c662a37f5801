#include "platform/rtl/Encoding.h"

#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace rtl {

namespace {

// Bytes to step over in the source when iconv stops at a sequence it cannot take.
using TSkip = std::size_t (*)(std::string_view rest);

std::size_t SkipUtf8Char(std::string_view rest) {
    return static_cast<std::size_t>(CharByteLength(rest, 0));
}
std::size_t SkipByte(std::string_view) {
    return 1;
}
std::size_t SkipUtf16Unit(std::string_view rest) {
    return rest.size() >= 2 ? 2 : 1;
}

class TIconv {
public:
    TIconv(const char* to, const char* from) : FHandle(iconv_open(to, from)) {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(std::string("No conversion from ") + from + " to " + to);
    }
    ~TIconv() { iconv_close(FHandle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    std::string Convert(std::string_view in, TSkip skip, TUnconvertible mode) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 16);
        char buffer[4096];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            std::size_t rc = iconv(FHandle, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            if (mode == TUnconvertible::Raise)
                throw EConvertError("No mapping for the Unicode character exists in the target multi-byte code page");
            std::size_t n = std::min(skip(std::string_view(src, srcLeft)), srcLeft);
            src += n;
            srcLeft -= n;
            out.push_back('?');
            iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t FHandle;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Bytes of the well-formed UTF-8 sequence at i, 0 when none starts there.
std::size_t ValidSequenceLength(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 1, min = 0x80, cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2, min = 0x800, cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3, min = 0x10000, cp = c & 0x07u;
    } else {
        return 0;
    }
    if (i + n >= s.size())
        return 0;
    for (std::size_t k = 1; k <= n; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n + 1;
}

// Well-formed UTF-8, each malformed sequence replaced by one '?'.
std::string RepairUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = ValidSequenceLength(s, i);
        if (n > 0) {
            out.append(s.substr(i, n));
        } else {
            out.push_back('?');
            n = SkipUtf8Char(s.substr(i));
        }
        i += n;
    }
    return out;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk, TUnconvertible mode) {
    return TIconv("UTF-8", "CP936").Convert(gbk, SkipByte, mode);
}

std::string Utf8ToGbk(std::string_view utf8, TUnconvertible mode) {
    return TIconv("CP936", "UTF-8").Convert(utf8, SkipUtf8Char, mode);
}

bool AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        return false;
    }
    return true;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = ValidSequenceLength(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string DecodeTextFile(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return RepairUtf8(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"))
        return TIconv("UTF-8", "UTF-16LE").Convert(bytes.substr(2), SkipUtf16Unit, TUnconvertible::Replace);
    if (StartsWith(bytes, "\xFE\xFF"))
        return TIconv("UTF-8", "UTF-16BE").Convert(bytes.substr(2), SkipUtf16Unit, TUnconvertible::Replace);
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return GbkToUtf8(bytes);
}

} // namespace rtl
