#include "host/excel/CellFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host::excel {

namespace {

using namespace std::chrono;

constexpr sys_days Epoch = sys_days{year{1899} / December / 30};
// The file format counts 1900 as a leap year: serial 60 is 1900-02-29, and serials below it are one day off
// from a plain count since 1899-12-30.
constexpr int32_t FakeLeapDay = 60;

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string DateText(int64_t days) {
    if (days == FakeLeapDay)
        return "1900-02-29";
    if (days >= 1 && days < FakeLeapDay)
        ++days;
    const year_month_day ymd{Epoch + std::chrono::days{days}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

std::string TimeText(int64_t seconds) {
    return TwoDigits(int(seconds / 3600)) + ":" + TwoDigits(int(seconds / 60 % 60)) + ":" +
           TwoDigits(int(seconds % 60));
}

bool ReadInt(std::string_view text, size_t pos, size_t len, int& out) {
    if (pos + len > text.size())
        return false;
    out = 0;
    for (size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

bool ReadTime(std::string_view text, size_t pos, int& h, int& m, int& s) {
    return text.size() == pos + 8 && ReadInt(text, pos, 2, h) && text[pos + 2] == ':' && ReadInt(text, pos + 3, 2, m) &&
           text[pos + 5] == ':' && ReadInt(text, pos + 6, 2, s) && h < 24 && m < 60 && s < 60;
}

} // namespace

std::string FormatPlainNumber(double value) {
    if (!std::isfinite(value))
        return "#NUM!";
    if (value == 0)
        return "0";
    // Most numbers need no exponent at 15 digits; the general form then is already the plain one.
    char quick[32];
    const auto [end, ec] = std::to_chars(quick, quick + sizeof quick, value, std::chars_format::general, 15);
    if (ec == std::errc() && std::find(quick, end, 'e') == end)
        return std::string(quick, end);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string_view s(buf);
    std::string out;
    if (s.front() == '-') {
        out = "-";
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    if (exponent < 0) {
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        out += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    }
    return out;
}

std::string FormatSerial(double serial, TNumberShow show) {
    if (!std::isfinite(serial))
        return "#NUM!";
    // A date before the calendar's first day or after 9999-12-31 names no day: it shows as the number it is.
    constexpr double LastSerial = 2958466;
    if (show == TNumberShow::Plain || serial < 0 || serial >= LastSerial)
        return FormatPlainNumber(serial);
    int64_t days = int64_t(std::floor(serial));
    int64_t seconds = std::llround((serial - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    switch (show) {
    case TNumberShow::Date:
        return DateText(days);
    case TNumberShow::DateTime:
        return DateText(days) + " " + TimeText(seconds);
    case TNumberShow::Time:
        return TimeText(seconds);
    case TNumberShow::Plain:
        break;
    }
    return FormatPlainNumber(serial);
}

double SerialOf(int y, int m, int d, int hour, int minute, double second) {
    const year_month_day ymd{year{y}, month{unsigned(m)}, day{unsigned(d)}};
    int64_t days = (sys_days{ymd} - Epoch).count();
    if (days >= 2 && days <= FakeLeapDay)
        --days;
    return double(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

std::optional<double> ParseSerial(std::string_view text, TNumberShow& show) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (ReadTime(text, 0, h, mi, s)) {
        show = TNumberShow::Time;
        return (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    }
    if (text.size() < 10 || !ReadInt(text, 0, 4, y) || text[4] != '-' || !ReadInt(text, 5, 2, mo) || text[7] != '-' ||
        !ReadInt(text, 8, 2, d))
        return std::nullopt;
    if (!year_month_day{year{y}, month{unsigned(mo)}, day{unsigned(d)}}.ok())
        return std::nullopt;
    if (text.size() == 10) {
        show = TNumberShow::Date;
        return SerialOf(y, mo, d, 0, 0, 0);
    }
    if (text[10] != ' ' || !ReadTime(text, 11, h, mi, s))
        return std::nullopt;
    show = TNumberShow::DateTime;
    return SerialOf(y, mo, d, h, mi, s);
}

TNumberShow ShowOfFormatCode(std::string_view code) {
    bool date = false, time = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == ';')
            break; // the first section tells
        if (c == '"') {
            const size_t end = code.find('"', i + 1);
            i = end == std::string_view::npos ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t end = code.find(']', i + 1);
            const std::string_view inside = code.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1);
            // [h], [mm], [ss]: elapsed time; anything else (colours, locales, conditions) shows nothing
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                time = true;
            i = end == std::string_view::npos ? code.size() : end;
        } else if (code.substr(i).size() >= 5 && (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm")) {
            time = true;
            i += 4;
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            // minutes next to hours or seconds, months otherwise
            size_t end = i;
            while (end < code.size() && (code[end] == 'm' || code[end] == 'M'))
                ++end;
            const bool minutes = (i > 0 && (code[i - 1] == ':' || std::tolower(code[i - 1]) == 'h')) ||
                                 (end < code.size() && code[end] == ':');
            (minutes ? time : date) = true;
            i = end - 1;
        }
    }
    if (date && time)
        return TNumberShow::DateTime;
    if (date)
        return TNumberShow::Date;
    if (time)
        return TNumberShow::Time;
    return TNumberShow::Plain;
}

TNumberShow ShowOfBuiltInFormat(size_t id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 51) ||
        (id >= 54 && id <= 58 && id != 55 && id != 56))
        return TNumberShow::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || (id >= 52 && id <= 53) ||
        id == 55 || id == 56)
        return TNumberShow::Time;
    if (id == 22)
        return TNumberShow::DateTime;
    return TNumberShow::Plain;
}

} // namespace host::excel
