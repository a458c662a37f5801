#pragma once
// The stand-in host's code tables and the hub that hands them out.

#include "host/ServiceObject.h"
#include "platform/hostapi/CodeDict.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// The list operations every table shares, over (code, name) pairs.
template <class I>
class TCodeDict : public rtl::TInterfacedObject, public I {
public:
    int32_t Count() override { return static_cast<int32_t>(FItems.size()); }
    std::string Codes(int32_t Index) override { return Item(Index).first; }
    std::string Names(int32_t Index) override { return Item(Index).second; }
    int32_t IndexOfCode(const std::string& Code) override;
    int32_t IndexOfName(const std::string& Name) override;
    std::string NameByCode(const std::string& Code) override;
    std::string CodeByName(const std::string& Name) override;
    std::string ItemsText() override;

protected:
    explicit TCodeDict(std::vector<std::pair<std::string, std::string>> items) : FItems(std::move(items)) {}
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<I, ICodeDict>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }
    const std::pair<std::string, std::string>& Item(int32_t index) const;

    std::vector<std::pair<std::string, std::string>> FItems;
};

// Instantiated once, in the tables' unit.
extern template class TCodeDict<IZZLXCodeDict>;
extern template class TCodeDict<IGJCodeDict>;
extern template class TCodeDict<INSRZTCodeDict>;
extern template class TCodeDict<IXBCodeDict>;
extern template class TCodeDict<IYesNoCodeDict>;
extern template class TCodeDict<IZoneCodeDict>;
extern template class TCodeDict<IFDFSCodeDict>;
extern template class TCodeDict<IYXLZJZBLCodeDict>;

class TZZLXCodeDict : public TCodeDict<IZZLXCodeDict> {
public:
    TZZLXCodeDict();
    std::string ResidentIDCode() override { return "201"; }
    std::string SecondIDCode() override { return FItems[1].first; }
};

// The country of the host's residents in the country table.
inline constexpr std::string_view HomeCountry = "156";

class TGJCodeDict : public TCodeDict<IGJCodeDict> {
public:
    TGJCodeDict();
    std::string HomeCountryCode() override { return std::string(HomeCountry); }
};

class TNSRZTCodeDict : public TCodeDict<INSRZTCodeDict> {
public:
    TNSRZTCodeDict();
};

class TXBCodeDict : public TCodeDict<IXBCodeDict> {
public:
    TXBCodeDict();
};

class TYesNoCodeDict : public TCodeDict<IYesNoCodeDict> {
public:
    TYesNoCodeDict();
};

class TZoneCodeDict : public TCodeDict<IZoneCodeDict> {
public:
    TZoneCodeDict();
    // A division code, or any text that starts with the six digits of one (an ID number).
    std::string NameByCode(const std::string& Code) override;
};

class TFDFSCodeDict : public TCodeDict<IFDFSCodeDict> {
public:
    TFDFSCodeDict();
    int32_t DefaultCode() override { return 1; }
    int32_t NetPayCode() override { return 2; }
    int32_t TaxDueCode() override { return 3; }
    int32_t ModeCode() override { return 0; }
};

class TYXLZJZBLCodeDict : public TCodeDict<IYXLZJZBLCodeDict> {
public:
    TYXLZJZBLCodeDict();
    int32_t DefaultCode() override { return 30; }
};

class TCodeDictManager : public TServiceObject, public ICodeDictManager {
public:
    void GetZZLXDict(rtl::IPtr<IZZLXCodeDict>& Dict) override;
    void GetGJDict(rtl::IPtr<IGJCodeDict>& Dict) override;
    void GetNSRZTDict(rtl::IPtr<INSRZTCodeDict>& Dict) override;
    void GetXBDict(rtl::IPtr<IXBCodeDict>& Dict) override;
    void GetYesNoDict(rtl::IPtr<IYesNoCodeDict>& Dict) override;
    void GetZoneDict(rtl::IPtr<IZoneCodeDict>& Dict) override;
    void GetFSXMDict(rtl::IPtr<IFDFSCodeDict>& Dict) override;
    void GetYXLZJZBLDict(rtl::IPtr<IYXLZJZBLCodeDict>& Dict) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ICodeDictManager>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    rtl::IPtr<IZoneCodeDict> FZone;
};

} // namespace host
