#include "host/basefuncs/BaseFuncs.h"

#include "host/basefuncs/IDCard.h"
#include "host/basefuncs/PrintDataSet.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileShare.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Strings.h"
#include "platform/win/Clipboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace host {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string EncodeParamValue(const std::string& value) {
    return rtl::StringReplace(rtl::StringReplace(value, "=", "&eq%", {rtl::rfReplaceAll}), ";", "&lim%",
                              {rtl::rfReplaceAll});
}

std::string DecodeParamValue(const std::string& value) {
    return rtl::StringReplace(rtl::StringReplace(value, "&eq%", "=", {rtl::rfReplaceAll}), "&lim%", ";",
                              {rtl::rfReplaceAll});
}

// The pairs of a parameter text, each as (name, raw value).
std::vector<std::pair<std::string, std::string>> SplitParams(const std::string& params) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start < params.size()) {
        std::size_t end = params.find(';', start);
        if (end == std::string::npos)
            end = params.size();
        std::string pair = params.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (!pair.empty())
            pairs.emplace_back(eq == std::string::npos ? pair : pair.substr(0, eq),
                               eq == std::string::npos ? std::string() : pair.substr(eq + 1));
        start = end + 1;
    }
    return pairs;
}

std::string TempFolder() {
    if (HasInstallation())
        return CurrentInstallation()->Folder("temp");
    // Without an installation (a bare unit test) the system's temporary folder serves.
    return rtl::IncludeTrailingPathDelimiter(std::filesystem::temp_directory_path().string());
}

struct TColorName {
    const char* Name;
    TColor Color;
};

const TColorName ColorNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clWindow", static_cast<TColor>(0xFF000005)},
    {"clWindowText", static_cast<TColor>(0xFF000008)},
    {"clBtnFace", static_cast<TColor>(0xFF00000F)},
    {"clHighlight", static_cast<TColor>(0xFF00000D)},
    {"clHighlightText", static_cast<TColor>(0xFF00000E)},
};

} // namespace

void SetHostClipboardText(const std::string& text) {
    win::SetClipboardText(text);
}

int32_t TBaseFuncs::CheckIDCard(const std::string& idCard, std::string& reason) {
    return CheckIDCardNumber(idCard, reason);
}

void TBaseFuncs::IDCard15To18(const std::string& idCard, std::string& idCard18) {
    idCard18 = IDCard15To18Number(idCard);
}

void TBaseFuncs::IDCard18To15(const std::string& idCard, std::string& idCard15) {
    idCard15 = IDCard18To15Number(idCard);
}

void TBaseFuncs::IDCardBirthday(const std::string& idCard, std::string& birthday) {
    birthday.clear();
    auto date = IDCardBirthDate(idCard);
    rtl::TDateTime dt;
    if (date && rtl::TryEncodeDate(date->Year, date->Month, date->Day, dt))
        birthday = rtl::FormatDateTime("yyyy-mm-dd", dt);
}

int32_t TBaseFuncs::IDCardSex(const std::string& idCard) {
    return IDCardSexOf(idCard);
}

bool TBaseFuncs::IsNumber(const std::string& text) {
    std::string s = rtl::Trim(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    int digits = 0, points = 0;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            ++digits;
        else if (s[i] == '.' && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

bool TBaseFuncs::IsDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool TBaseFuncs::IsPhoneNumber(const std::string& text) {
    if (text.empty())
        return true;
    if (text.size() < 7 || text.size() > 20)
        return false;
    int digits = 0;
    for (char c : text) {
        if (IsDigit(c))
            ++digits;
        else if (c != ' ' && c != '-' && c != '+' && c != '(' && c != ')')
            return false;
    }
    return digits >= 7;
}

std::string TBaseFuncs::PadNumber(const std::string& text, int32_t width) {
    if (width <= 0 || static_cast<int32_t>(text.size()) >= width)
        return text;
    return std::string(width - text.size(), '0') + text;
}

std::string TBaseFuncs::GetParamValue(const std::string& params, const std::string& name) {
    for (const auto& [key, value] : SplitParams(params))
        if (rtl::SameText(rtl::Trim(key), name) && !value.empty())
            return DecodeParamValue(value);
    return {};
}

void TBaseFuncs::SetParamValue(std::string& params, const std::string& name, const std::string& value) {
    std::string result;
    bool placed = false;
    for (const auto& [key, old] : SplitParams(params)) {
        if (rtl::SameText(rtl::Trim(key), name)) {
            if (placed)
                continue;
            placed = true;
            result += name + "=" + EncodeParamValue(value) + ";";
        } else {
            result += key + "=" + old + ";";
        }
    }
    if (!placed)
        result += name + "=" + EncodeParamValue(value) + ";";
    params = result;
}

std::string TBaseFuncs::GetTempFileName(const std::string& extension) {
    static std::atomic<unsigned> counter{0};
    std::string folder = TempFolder();
    rtl::ForceDirectories(folder);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = folder + "zov" + std::to_string(getpid()) + "_" + std::to_string(++counter) + extension;
        // Made at once, exclusively, so that no other caller is handed the same name.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    throw rtl::EFCreateError("Cannot create file \"" + folder + "\". " + rtl::SysErrorMessage(errno));
}

bool TBaseFuncs::IsFileInUse(const std::string& fileName) {
    std::string path = rtl::ToNativePath(fileName);
    if (!rtl::FileExists(path))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool alone = rtl::detail::JoinFileShare(fd, rtl::detail::shareRead | rtl::detail::shareDenyRead |
                                                    rtl::detail::shareDenyWrite);
    ::close(fd);
    return !alone;
}

bool TBaseFuncs::CanWriteFile(const std::string& fileName) {
    std::string path = rtl::ToNativePath(fileName);
    std::string problem;
    if (rtl::FileExists(path)) {
        if (::access(path.c_str(), W_OK) != 0 || rtl::detail::FileWriteDenied(path))
            problem = "文件“" + fileName + "”无法写入，可能是只读文件或正在被使用。";
    } else {
        std::string dir = rtl::ExtractFileDir(path);
        if (dir.empty())
            dir = rtl::GetCurrentDir();
        if (!rtl::DirectoryExists(dir) || ::access(dir.c_str(), W_OK) != 0)
            problem = "目录“" + rtl::ExtractFileDir(fileName) + "”不存在或无法写入。";
    }
    if (problem.empty())
        return true;
    UIScript().Record("Warning", "警告", problem);
    return false;
}

std::string TBaseFuncs::FormatPeriod(const std::string& period, const std::string& pattern) {
    if (!IsPeriodText(period))
        return period;
    std::string year = period.substr(0, 4), month = period.substr(4, 2);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 4, "yyyy") == 0) {
            out += year;
            i += 4;
        } else if (pattern.compare(i, 2, "yy") == 0) {
            out += year.substr(2);
            i += 2;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            out += month;
            i += 2;
        } else if (pattern[i] == 'M') {
            out += month[0] == '0' ? month.substr(1) : month;
            ++i;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::string TBaseFuncs::GetPrevPeriod(const std::string& period) {
    if (!IsPeriodText(period))
        return period;
    int year = std::stoi(period.substr(0, 4)), month = std::stoi(period.substr(4, 2));
    if (--month == 0) {
        month = 12;
        --year;
    }
    return PadNumber(std::to_string(year), 4) + PadNumber(std::to_string(month), 2);
}

int32_t TBaseFuncs::CompareNumText(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && IsDigit(a[ie]))
                ++ie;
            while (je < b.size() && IsDigit(b[je]))
                ++je;
            // Compared as values of any length: leading zeros dropped, then the longer is larger.
            std::size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            if (ie - is != je - js)
                return ie - is < je - js ? -1 : 1;
            if (int c = a.compare(is, ie - is, b, js, je - js); c != 0)
                return c < 0 ? -1 : 1;
            i = ie;
            j = je;
        } else {
            std::size_t ie = i, je = j;
            while (ie < a.size() && !IsDigit(a[ie]))
                ++ie;
            while (je < b.size() && !IsDigit(b[je]))
                ++je;
            if (int c = rtl::CompareText(a.substr(i, ie - i), b.substr(j, je - j)); c != 0)
                return c < 0 ? -1 : 1;
            i = ie;
            j = je;
        }
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal by value ("007" and "7"): the plain texts decide, so that the order is total.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TColor TBaseFuncs::TextToColor(const std::string& text) {
    std::string s = rtl::Trim(text);
    for (const TColorName& entry : ColorNames)
        if (rtl::SameText(entry.Name, s))
            return entry.Color;
    std::string hex;
    if (!s.empty() && s[0] == '$')
        hex = s.substr(1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        hex = s.substr(2);
    if (!hex.empty()) {
        if (hex.size() > 8 || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
            return 0;
        return static_cast<TColor>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
    }
    int64_t value = 0;
    if (rtl::TryStrToInt64(s, value) && value >= INT32_MIN && value <= UINT32_MAX)
        return static_cast<TColor>(static_cast<uint32_t>(value));
    return 0;
}

std::string TBaseFuncs::GetClipboardText() {
    return win::GetClipboardText();
}

int32_t TBaseFuncs::FieldCount(const std::string& text, char separator) {
    if (text.empty())
        return 0;
    int32_t count = static_cast<int32_t>(std::count(text.begin(), text.end(), separator));
    return text.back() == separator ? count : count + 1;
}

std::string TBaseFuncs::GetField(const std::string& text, int32_t index, char separator) {
    if (index < 1)
        return {};
    std::size_t start = 0;
    for (int32_t i = 1; i < index; ++i) {
        start = text.find(separator, start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    if (start >= text.size())
        return {};
    std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void TBaseFuncs::MakeModuleMessage(uint32_t msg, vcl::TObject* sender, TModuleMessage& message, intptr_t number) {
    message.Msg = msg;
    message.WParam = reinterpret_cast<intptr_t>(sender);
    message.LParam = number;
    message.Result = 0;
}

std::string TBaseFuncs::ReadIniValue(const std::string& fileName, const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
    return rtl::TIniFile(fileName).ReadString(section, key, defaultValue);
}

std::string TBaseFuncs::GetFileNameStamp() {
    return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
}

void TBaseFuncs::NewPrintDataSet(rtl::IPtr<IPrintDataSet>& dataSet) {
    dataSet = rtl::MakeIntf<TPrintDataSet>();
}

} // namespace host
