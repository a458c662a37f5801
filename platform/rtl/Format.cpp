#include "platform/rtl/Format.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace rtl {

namespace {

// A Currency has up to 19 significant digits; a double never has more than 17.
constexpr int kMaxPrecision = 19;

std::string WithSign(bool negative, const std::string& text) {
    return negative ? "-" + text : text;
}

void StripTrailingZeros(TFloatRec& rec) {
    while (!rec.Digits.empty() && rec.Digits.back() == '0')
        rec.Digits.pop_back();
    if (rec.Digits.empty())
        rec.Exponent = 0;
}

bool IsZero(const TFloatRec& rec) {
    return rec.Digits.empty();
}

// Digits of the integer part, "" when it is zero.
std::string IntegerDigits(const TFloatRec& rec) {
    if (rec.Exponent <= 0)
        return {};
    std::string out = rec.Digits.substr(0, static_cast<std::size_t>(rec.Exponent));
    out.append(static_cast<std::size_t>(rec.Exponent) - out.size(), '0');
    return out;
}

// The fraction digits, without trailing zeros.
std::string FractionDigits(const TFloatRec& rec) {
    if (rec.Exponent >= 0)
        return rec.Digits.size() > static_cast<std::size_t>(rec.Exponent)
                   ? rec.Digits.substr(static_cast<std::size_t>(rec.Exponent))
                   : std::string();
    return std::string(static_cast<std::size_t>(-rec.Exponent), '0') + rec.Digits;
}

std::string GroupThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string ExponentText(int exponent, bool alwaysSign, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    std::string out(exponent < 0 ? "-" : (alwaysSign ? "+" : ""));
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out.append(digits);
}

// d.dddE-x with the digits as they are (ffGeneral) or padded to width significant digits (ffExponent).
std::string ScientificText(const TFloatRec& rec, int width, bool alwaysSign, int expDigits) {
    std::string digits = rec.Digits.empty() ? std::string("0") : rec.Digits;
    if (static_cast<int>(digits.size()) < width)
        digits.append(static_cast<std::size_t>(width) - digits.size(), '0');
    std::string out(1, digits[0]);
    if (digits.size() > 1)
        out.append(".").append(digits, 1);
    out.append("E").append(ExponentText(IsZero(rec) ? 0 : rec.Exponent - 1, alwaysSign, expDigits));
    return WithSign(rec.Negative && !IsZero(rec), out);
}

std::string SpecialText(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

TFloatRec FloatToDecimal(double value) {
    TFloatRec rec;
    rec.Negative = std::signbit(value);
    if (value == 0)
        return rec;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    (void)ec;
    const char* e = static_cast<const char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)));
    for (const char* p = buffer; p < e; ++p)
        if (*p != '.')
            rec.Digits.push_back(*p);
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
    rec.Exponent = exponent + 1;
    StripTrailingZeros(rec);
    return rec;
}

TFloatRec RoundFloatRec(TFloatRec rec, int maxSignificant, int maxDecimals) {
    long keep = std::min<long>(maxSignificant, static_cast<long>(rec.Exponent) + maxDecimals);
    if (keep >= static_cast<long>(rec.Digits.size()))
        return rec;
    if (keep < 0) {
        rec.Digits.clear();
        StripTrailingZeros(rec);
        return rec;
    }
    const bool up = rec.Digits[static_cast<std::size_t>(keep)] >= '5';
    rec.Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = rec.Digits.size();
        while (i > 0 && rec.Digits[i - 1] == '9')
            rec.Digits[--i] = '0';
        if (i == 0) {
            rec.Digits.insert(rec.Digits.begin(), '1');
            ++rec.Exponent;
        } else {
            ++rec.Digits[i - 1];
        }
    }
    StripTrailingZeros(rec);
    return rec;
}

bool TryTextToFloatRec(std::string_view s, TFloatRec& rec) {
    std::size_t i = 0;
    std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    while (n > i && s[n - 1] == ' ')
        --n;
    TFloatRec out;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        out.Negative = s[i++] == '-';
    bool anyDigit = false;
    bool leading = true;
    int pointShift = 0;
    for (bool afterPoint = false; i < n; ++i) {
        char c = s[i];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        if (afterPoint)
            --pointShift;
        if (leading && c == '0')
            continue;
        leading = false;
        out.Digits.push_back(c);
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExp = false;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            negativeExp = s[i++] == '-';
        if (i >= n)
            return false;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            exponent = std::min<long>(exponent * 10 + (s[i] - '0'), 100000);
        if (negativeExp)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    out.Exponent = static_cast<int>(static_cast<long>(out.Digits.size()) + pointShift + exponent);
    StripTrailingZeros(out);
    rec = std::move(out);
    return true;
}

std::string FloatRecToText(const TFloatRec& rec, TFloatFormat format, int precision, int digits) {
    precision = Clamp(precision, 1, kMaxPrecision);
    if (format == ffExponent) {
        TFloatRec r = RoundFloatRec(rec, precision, 9999);
        return ScientificText(r, precision, true, Clamp(digits, 0, 4));
    }
    if (format == ffGeneral) {
        TFloatRec r = RoundFloatRec(rec, precision, 9999);
        if (IsZero(r))
            return r.Negative ? "-0" : "0";
        if (r.Exponent > precision || r.Exponent < -3)
            return ScientificText(r, 0, false, Clamp(digits, 0, 4));
        std::string fraction = FractionDigits(r);
        std::string integer = IntegerDigits(r);
        std::string out = integer.empty() ? "0" : integer;
        if (!fraction.empty())
            out.append(".").append(fraction);
        return WithSign(r.Negative, out);
    }
    digits = Clamp(digits, 0, kMaxPrecision);
    TFloatRec r = RoundFloatRec(rec, precision, digits);
    if (r.Exponent > precision)
        return ScientificText(r, 0, false, 0);
    std::string integer = IntegerDigits(r);
    if (integer.empty())
        integer.push_back('0');
    else if (format == ffNumber)
        integer = GroupThousands(integer);
    std::string out = integer;
    if (digits > 0) {
        std::string fraction = FractionDigits(r);
        fraction.append(static_cast<std::size_t>(digits) - fraction.size(), '0');
        out.append(".").append(fraction);
    }
    return WithSign(r.Negative && !IsZero(r), out);
}

namespace {

// What a section of a mask asks for.
struct TMaskInfo {
    int IntPlaces = 0;     // digit placeholders before the point (or before the exponent)
    int FirstIntZero = -1; // first '0' among them; from there on every place shows a digit
    int FracPlaces = 0;
    int FracZeros = 0; // fraction places up to and including the last '0': always shown
    bool Thousands = false;
    bool Scientific = false;
};

bool IsQuote(char c) {
    return c == '\'' || c == '"';
}

bool IsExponentAt(std::string_view s, std::size_t i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

std::size_t SkipQuoted(std::string_view s, std::size_t i) {
    std::size_t close = s.find(s[i], i + 1);
    return close == std::string_view::npos ? s.size() : close + 1;
}

std::vector<std::string_view> SplitSections(std::string_view mask) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < mask.size();) {
        if (IsQuote(mask[i])) {
            i = SkipQuoted(mask, i);
        } else if (mask[i] == ';') {
            sections.push_back(mask.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    sections.push_back(mask.substr(start));
    return sections;
}

TMaskInfo ParseSection(std::string_view s) {
    TMaskInfo info;
    bool afterPoint = false;
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        if (IsQuote(c)) {
            i = SkipQuoted(s, i);
            continue;
        }
        if (!info.Scientific && IsExponentAt(s, i)) {
            info.Scientific = true;
            i += 2;
            while (i < s.size() && s[i] == '0')
                ++i;
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                ++info.FracPlaces;
                if (c == '0')
                    info.FracZeros = info.FracPlaces;
            } else {
                if (c == '0' && info.FirstIntZero < 0)
                    info.FirstIntZero = info.IntPlaces;
                ++info.IntPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            info.Thousands = true;
        }
        ++i;
    }
    return info;
}

class TMaskWriter {
public:
    TMaskWriter(const TMaskInfo& info, const TFloatRec& rec) : FInfo(info) {
        if (info.Scientific) {
            FExponent = IsZero(rec) ? 0 : rec.Exponent - info.IntPlaces;
            std::string digits = rec.Digits;
            digits.resize(static_cast<std::size_t>(info.IntPlaces + info.FracPlaces), '0');
            FIntDigits = digits.substr(0, static_cast<std::size_t>(info.IntPlaces));
            FFracDigits = digits.substr(static_cast<std::size_t>(info.IntPlaces));
            while (!FFracDigits.empty() && FFracDigits.back() == '0')
                FFracDigits.pop_back();
        } else {
            FIntDigits = IntegerDigits(rec);
            FFracDigits = FractionDigits(rec);
        }
    }

    std::string Write(std::string_view s) {
        int intPlace = 0;
        int fracPlace = 0;
        bool afterPoint = false;
        bool exponentDone = false;
        for (std::size_t i = 0; i < s.size();) {
            char c = s[i];
            if (IsQuote(c)) {
                std::size_t close = s.find(c, i + 1);
                FOut.append(s.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
                i = close == std::string_view::npos ? s.size() : close + 1;
                continue;
            }
            if (FInfo.Scientific && !exponentDone && IsExponentAt(s, i)) {
                exponentDone = true;
                int minDigits = 0;
                std::size_t j = i + 2;
                for (; j < s.size() && s[j] == '0'; ++j)
                    ++minDigits;
                FOut.push_back(c);
                FOut += ExponentText(FExponent, s[i + 1] == '+', minDigits);
                i = j;
                continue;
            }
            if ((c == '0' || c == '#') && !afterPoint) {
                IntPlace(intPlace++);
            } else if ((c == '0' || c == '#') && afterPoint) {
                FracPlace(fracPlace++);
            } else if (c == '.' && !afterPoint) {
                afterPoint = true;
                if (FInfo.IntPlaces == 0)
                    LeadingDigits(FIntDigits.size());
                if (static_cast<int>(FFracDigits.size()) > 0 || FInfo.FracZeros > 0)
                    FOut.push_back('.');
            } else if (c != ',' && c != '.') {
                FOut.push_back(c);
            }
            ++i;
        }
        return FOut;
    }

private:
    void Digit(char d, int position) {
        FOut.push_back(d);
        if (FInfo.Thousands && !FInfo.Scientific && position > 0 && position % 3 == 0)
            FOut.push_back(',');
    }

    // Integer digits beyond the placeholders all go where the first placeholder stands.
    void LeadingDigits(std::size_t count) {
        const int n = static_cast<int>(FIntDigits.size());
        for (std::size_t j = 0; j < count; ++j)
            Digit(FIntDigits[j], n - 1 - static_cast<int>(j));
    }

    void IntPlace(int k) {
        const int n = static_cast<int>(FIntDigits.size());
        const int position = FInfo.IntPlaces - 1 - k;
        if (k == 0 && n > FInfo.IntPlaces)
            LeadingDigits(static_cast<std::size_t>(n - FInfo.IntPlaces));
        if (position < n)
            Digit(FIntDigits[static_cast<std::size_t>(n - 1 - position)], position);
        else if (FInfo.FirstIntZero >= 0 && k >= FInfo.FirstIntZero)
            Digit('0', position);
    }

    void FracPlace(int j) {
        if (j < static_cast<int>(FFracDigits.size()))
            FOut.push_back(FFracDigits[static_cast<std::size_t>(j)]);
        else if (j < FInfo.FracZeros)
            FOut.push_back('0');
    }

    const TMaskInfo& FInfo;
    std::string FIntDigits;
    std::string FFracDigits;
    int FExponent = 0;
    std::string FOut;
};

TFloatRec RoundForMask(const TFloatRec& rec, const TMaskInfo& info) {
    if (info.Scientific)
        return RoundFloatRec(rec, std::max(1, info.IntPlaces + info.FracPlaces), 9999);
    return RoundFloatRec(rec, kMaxPrecision, info.FracPlaces);
}

} // namespace

std::string FormatFloatRec(std::string_view mask, const TFloatRec& rec) {
    if (mask.empty())
        return FloatRecToText(rec, ffGeneral, 15, 0);
    const std::vector<std::string_view> sections = SplitSections(mask);
    auto usable = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
    std::size_t section = rec.Negative && !IsZero(rec) && usable(1) ? 1 : 0;
    TMaskInfo info = ParseSection(sections[section]);
    // Beyond 18 integer digits the class library gives up on the mask and prints the general format.
    if (!info.Scientific && rec.Exponent > 18)
        return FloatRecToText(rec, ffGeneral, 15, 0);
    TFloatRec rounded = RoundForMask(rec, info);
    if (IsZero(rounded)) {
        section = usable(2) ? 2 : 0;
        info = ParseSection(sections[section]);
        rounded = TFloatRec{};
    }
    return WithSign(section == 0 && rounded.Negative, TMaskWriter(info, rounded).Write(sections[section]));
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (!std::isfinite(value))
        return SpecialText(value);
    return FloatRecToText(FloatToDecimal(value), format, precision, digits);
}

std::string FloatToStr(double value) {
    return FloatToStrF(value, ffGeneral, 15, 0);
}

std::string FormatFloat(std::string_view mask, double value) {
    if (!std::isfinite(value))
        return SpecialText(value);
    return FormatFloatRec(mask, FloatToDecimal(value));
}

bool TryStrToFloat(std::string_view s, double& value) {
    TFloatRec rec;
    if (!TryTextToFloatRec(s, rec))
        return false;
    if (IsZero(rec)) {
        value = rec.Negative ? -0.0 : 0.0;
        return true;
    }
    if (rec.Exponent > 400)
        return false;
    if (rec.Exponent < -400) {
        value = rec.Negative ? -0.0 : 0.0;
        return true;
    }
    std::string text = "0." + rec.Digits + "e" + std::to_string(rec.Exponent);
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (rec.Exponent > 0)
            return false;
        v = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    value = rec.Negative ? -v : v;
    return true;
}

double StrToFloat(std::string_view s) {
    double v = 0;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(std::string_view s, double def) {
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

namespace {

std::int64_t CheckedInt64(double value) {
    // 2^63 is exactly representable; every double below it in magnitude fits.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        throw EOverflow("Floating point overflow");
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t Round(double value) {
    return CheckedInt64(std::nearbyint(value));
}
std::int64_t Trunc(double value) {
    return CheckedInt64(std::trunc(value));
}
double Int(double value) {
    return std::trunc(value);
}
double Frac(double value) {
    return value - std::trunc(value);
}

FormatArg::FormatArg(const Currency& value) : FKind(TKind::Currency), FInt(value.raw()) {}

FormatArg::FormatArg(const FormatArg& other)
    : FKind(other.FKind), FInt(other.FInt), FDouble(other.FDouble), FText(other.FText), FChar(other.FChar) {
    if (other.FText.data() == &other.FChar)
        FText = std::string_view(&FChar, 1);
}

namespace {

class TFormatter {
public:
    TFormatter(std::string_view format, std::initializer_list<FormatArg> args) : FFormat(format), FArgs(args) {}

    std::string Run() {
        std::string out;
        while (FPos < FFormat.size()) {
            char c = FFormat[FPos++];
            if (c != '%') {
                out.push_back(c);
            } else if (Peek() == '%') {
                ++FPos;
                out.push_back('%');
            } else {
                out += Specifier();
            }
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const {
        throw EConvertError("Format '" + std::string(FFormat) + "' invalid or incompatible with argument");
    }

    char Peek() const { return FPos < FFormat.size() ? FFormat[FPos] : '\0'; }

    const FormatArg& NextArg() {
        if (FArgIndex >= FArgs.size())
            throw EConvertError("No argument for format '" + std::string(FFormat) + "'");
        return FArgs.begin()[FArgIndex++];
    }

    // Digits or '*'; -1 when neither stands here.
    int Number() {
        if (Peek() == '*') {
            ++FPos;
            const FormatArg& arg = NextArg();
            if (arg.Kind() != FormatArg::TKind::Int32)
                Invalid();
            return static_cast<int>(arg.AsInt());
        }
        if (Peek() < '0' || Peek() > '9')
            return -1;
        int v = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            v = std::min(v * 10 + (Peek() - '0'), 1 << 20);
            ++FPos;
        }
        return v;
    }

    std::string Specifier() {
        int width = Number();
        if (Peek() == ':') {
            ++FPos;
            FArgIndex = static_cast<std::size_t>(std::max(width, 0));
            width = -1;
        }
        bool left = false;
        if (width < 0) {
            if (Peek() == '-') {
                left = true;
                ++FPos;
            }
            width = Number();
        }
        int precision = -1;
        if (Peek() == '.') {
            ++FPos;
            precision = std::max(Number(), 0);
        }
        if (FPos >= FFormat.size())
            Invalid();
        char type = FFormat[FPos++];
        std::string text = Convert(type >= 'A' && type <= 'Z' ? static_cast<char>(type - 'A' + 'a') : type, precision);
        const int length = Length(text);
        if (width > length) {
            std::string pad(static_cast<std::size_t>(width - length), ' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    std::string Convert(char type, int precision) {
        const FormatArg& arg = NextArg();
        using K = FormatArg::TKind;
        const bool integer = arg.Kind() == K::Int32 || arg.Kind() == K::Int64;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!integer)
                Invalid();
            std::int64_t v = arg.AsInt();
            std::uint64_t bits = arg.Kind() == K::Int32 ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
            std::string digits;
            if (type == 'x')
                digits = IntToHex(static_cast<std::int64_t>(bits), 0);
            else if (type == 'u')
                digits = std::to_string(bits);
            else
                digits = v < 0 ? std::to_string(0 - static_cast<std::uint64_t>(v)) : std::to_string(v);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return WithSign(type == 'd' && v < 0, digits);
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n': {
            TFloatRec rec;
            if (arg.Kind() == K::Double) {
                if (!std::isfinite(arg.AsDouble()))
                    return SpecialText(arg.AsDouble());
                rec = FloatToDecimal(arg.AsDouble());
            } else if (arg.Kind() == K::Currency) {
                rec = Currency::FromRaw(arg.AsInt()).ToFloatRec();
            } else {
                Invalid();
            }
            if (type == 'e')
                return FloatRecToText(rec, ffExponent, precision < 0 ? 15 : precision, 3);
            if (type == 'g')
                return FloatRecToText(rec, ffGeneral, precision < 0 ? 15 : precision, 0);
            return FloatRecToText(rec, type == 'f' ? ffFixed : ffNumber, kMaxPrecision, precision < 0 ? 2 : precision);
        }
        case 's':
            if (arg.Kind() != K::String)
                Invalid();
            return precision < 0 ? std::string(arg.AsString()) : Copy(arg.AsString(), 1, precision);
        default:
            Invalid();
        }
    }

    std::string_view FFormat;
    std::initializer_list<FormatArg> FArgs;
    std::size_t FPos = 0;
    std::size_t FArgIndex = 0;
};

} // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return TFormatter(format, args).Run();
}

} // namespace rtl
