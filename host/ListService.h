#pragma once
// The stand-in host's list service.

#include "host/NameTable.h"
#include "platform/hostapi/ListService.h"

#include <string>
#include <utility>
#include <vector>

namespace host {

class TNamedPointerList : public rtl::TInterfacedObject, public INamedPointerList {
public:
    int32_t Count() override;
    int32_t Add(const std::string& Name, void* Value) override;
    int32_t IndexOf(const std::string& Name) override;
    void* Items(int32_t Index) override;
    std::string Names(int32_t Index) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    void CheckIndex(int32_t index) const;

    std::vector<std::pair<std::string, void*>> FItems;
};

class TStringList : public rtl::TInterfacedObject, public IStringList {
public:
    int32_t Count() override { return static_cast<int32_t>(FItems.size()); }
    std::string Get(int32_t Index) override;
    void Put(int32_t Index, const std::string& Text) override;
    int32_t Add(const std::string& Text) override;
    void Delete(int32_t Index) override;
    void Clear() override { FItems.clear(); }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    std::vector<std::string> FItems;
};

class TNamedStringList : public rtl::TInterfacedObject, public INamedStringList {
public:
    int32_t Count() override { return FItems.Count(); }
    int32_t Add(const std::string& Name, const std::string& Value) override;
    int32_t IndexOfName(const std::string& Name) override;
    std::string Names(int32_t Index) override;
    std::string Values(int32_t Index) override;
    void Clear() override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    TNameTable FItems;
};

class TNamedInterfaceList : public rtl::TInterfacedObject, public INamedInterfaceList {
public:
    int32_t Count() override { return FNames.Count(); }
    int32_t Add(const std::string& Name, const rtl::IPtr<rtl::IInterface>& Item) override;
    rtl::IPtr<rtl::IInterface> Find(const std::string& Name) override;
    void Clear() override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    TNameTable FNames;                              // each name once
    std::vector<rtl::IPtr<rtl::IInterface>> FItems; // beside their names
};

class TListService : public rtl::TInterfacedObject, public IListService {
public:
    void NewNamedPointerList(int32_t HashSize, rtl::IPtr<INamedPointerList>& List) override;
    void NewStringList(rtl::IPtr<IStringList>& List) override;
    void NewNamedStringList(int32_t HashSize, rtl::IPtr<INamedStringList>& List) override;
    void NewNamedInterfaceList(int32_t HashSize, rtl::IPtr<INamedInterfaceList>& List) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;
};

} // namespace host
