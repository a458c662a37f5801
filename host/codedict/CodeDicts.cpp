#include "host/codedict/CodeDicts.h"

#include "host/ServiceClasses.h"
#include "host/codedict/CodeTables.h"
#include "platform/rtl/Strings.h"

namespace host {

template <class I>
const std::pair<std::string, std::string>& TCodeDict<I>::Item(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FItems.size())
        throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[index];
}

template <class I>
int32_t TCodeDict<I>::IndexOfCode(const std::string& code) {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].first == code)
            return static_cast<int32_t>(i);
    return -1;
}

template <class I>
int32_t TCodeDict<I>::IndexOfName(const std::string& name) {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (rtl::SameText(FItems[i].second, name))
            return static_cast<int32_t>(i);
    return -1;
}

template <class I>
std::string TCodeDict<I>::NameByCode(const std::string& code) {
    int32_t i = IndexOfCode(code);
    return i < 0 ? std::string() : FItems[i].second;
}

template <class I>
std::string TCodeDict<I>::CodeByName(const std::string& name) {
    int32_t i = IndexOfName(name);
    return i < 0 ? std::string() : FItems[i].first;
}

template <class I>
std::string TCodeDict<I>::ItemsText() {
    std::string text;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += FItems[i].second;
    }
    return text;
}

template class TCodeDict<IZZLXCodeDict>;
template class TCodeDict<IGJCodeDict>;
template class TCodeDict<INSRZTCodeDict>;
template class TCodeDict<IXBCodeDict>;
template class TCodeDict<IYesNoCodeDict>;
template class TCodeDict<IZoneCodeDict>;
template class TCodeDict<IFDFSCodeDict>;
template class TCodeDict<IYXLZJZBLCodeDict>;

namespace {
std::vector<std::pair<std::string, std::string>> FromTable(const TCodeEntry* table, std::size_t size) {
    std::vector<std::pair<std::string, std::string>> items;
    items.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        items.emplace_back(table[i].Code, table[i].Name);
    return items;
}
} // namespace

TZZLXCodeDict::TZZLXCodeDict()
    : TCodeDict({{"201", "居民身份证"},
                 {"202", "军官证"},
                 {"203", "武警警官证"},
                 {"204", "户口簿"},
                 {"208", "外国护照"},
                 {"210", "港澳居民来往内地通行证"},
                 {"213", "台湾居民来往大陆通行证"},
                 {"227", "中国护照"},
                 {"233", "外国人永久居留身份证"},
                 {"237", "港澳居民居住证"},
                 {"238", "台湾居民居住证"},
                 {"299", "其他个人证件"}}) {}

TGJCodeDict::TGJCodeDict() : TCodeDict(FromTable(CountryTable, CountryTableSize)) {}

TNSRZTCodeDict::TNSRZTCodeDict() : TCodeDict({{"0", "正常"}, {"1", "非正常"}}) {}

TXBCodeDict::TXBCodeDict() : TCodeDict({{"1", "男"}, {"2", "女"}}) {}

TYesNoCodeDict::TYesNoCodeDict() : TCodeDict({{"1", "是"}, {"0", "否"}}) {}

TZoneCodeDict::TZoneCodeDict() : TCodeDict(FromTable(ZoneTable, ZoneTableSize)) {}

std::string TZoneCodeDict::NameByCode(const std::string& code) {
    if (code.size() < 6)
        return {};
    for (int i = 0; i < 6; ++i)
        if (code[i] < '0' || code[i] > '9')
            return {};
    std::string province = TCodeDict::NameByCode(code.substr(0, 2) + "0000");
    if (province.empty())
        return {};
    if (code.compare(2, 2, "00") == 0)
        return province;
    return province + TCodeDict::NameByCode(code.substr(0, 4) + "00");
}

TFDFSCodeDict::TFDFSCodeDict()
    : TCodeDict({{"0", "正常计算"}, {"1", "不含税收入"}, {"2", "实发工资"}, {"3", "应纳税额"}}) {}

TYXLZJZBLCodeDict::TYXLZJZBLCodeDict() : TCodeDict({{"30", "30%"}, {"100", "100%"}}) {}

// The tables never change, and the import and the tax calculation ask for the document types and countries on
// every record: one table each serves every manager.
void TCodeDictManager::GetZZLXDict(rtl::IPtr<IZZLXCodeDict>& dict) {
    static const rtl::IPtr<IZZLXCodeDict> table = rtl::MakeIntf<TZZLXCodeDict>();
    dict = table;
}

void TCodeDictManager::GetGJDict(rtl::IPtr<IGJCodeDict>& dict) {
    static const rtl::IPtr<IGJCodeDict> table = rtl::MakeIntf<TGJCodeDict>();
    dict = table;
}

void TCodeDictManager::GetNSRZTDict(rtl::IPtr<INSRZTCodeDict>& dict) {
    dict = rtl::MakeIntf<TNSRZTCodeDict>();
}

void TCodeDictManager::GetXBDict(rtl::IPtr<IXBCodeDict>& dict) {
    dict = rtl::MakeIntf<TXBCodeDict>();
}

void TCodeDictManager::GetYesNoDict(rtl::IPtr<IYesNoCodeDict>& dict) {
    dict = rtl::MakeIntf<TYesNoCodeDict>();
}

void TCodeDictManager::GetZoneDict(rtl::IPtr<IZoneCodeDict>& dict) {
    // The largest table; the ID tools ask for it once per number.
    if (!FZone)
        FZone = rtl::MakeIntf<TZoneCodeDict>();
    dict = FZone;
}

void TCodeDictManager::GetFSXMDict(rtl::IPtr<IFDFSCodeDict>& dict) {
    dict = rtl::MakeIntf<TFDFSCodeDict>();
}

void TCodeDictManager::GetYXLZJZBLDict(rtl::IPtr<IYXLZJZBLCodeDict>& dict) {
    dict = rtl::MakeIntf<TYXLZJZBLCodeDict>();
}

namespace {
const ServiceClassRegistrar CodeDictManagerClass(ICodeDictManager::IID, [] {
    return rtl::IPtr<rtl::IInterface>(rtl::MakeIntf<TCodeDictManager>());
});
} // namespace

} // namespace host
