#include "host/ListService.h"

namespace host {

bool TNamedPointerList::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<INamedPointerList>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

int32_t TNamedPointerList::Count() {
    return static_cast<int32_t>(FItems.size());
}

int32_t TNamedPointerList::Add(const std::string& name, void* value) {
    int32_t index = IndexOf(name);
    if (index >= 0)
        return index;
    FItems.emplace_back(name, value);
    return Count() - 1;
}

int32_t TNamedPointerList::IndexOf(const std::string& name) {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].first == name)
            return static_cast<int32_t>(i);
    return -1;
}

namespace {

void CheckListIndex(int32_t index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

void TNamedPointerList::CheckIndex(int32_t index) const {
    CheckListIndex(index, FItems.size());
}

void* TNamedPointerList::Items(int32_t index) {
    CheckIndex(index);
    return FItems[index].second;
}

std::string TNamedPointerList::Names(int32_t index) {
    CheckIndex(index);
    return FItems[index].first;
}

bool TStringList::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IStringList>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

std::string TStringList::Get(int32_t index) {
    CheckListIndex(index, FItems.size());
    return FItems[index];
}

void TStringList::Put(int32_t index, const std::string& text) {
    CheckListIndex(index, FItems.size());
    FItems[index] = text;
}

int32_t TStringList::Add(const std::string& text) {
    FItems.push_back(text);
    return Count() - 1;
}

void TStringList::Delete(int32_t index) {
    CheckListIndex(index, FItems.size());
    FItems.erase(FItems.begin() + index);
}

bool TNamedStringList::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<INamedStringList>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

int32_t TNamedStringList::Add(const std::string& name, const std::string& value) {
    return FItems.Add(name, value);
}

int32_t TNamedStringList::IndexOfName(const std::string& name) {
    return FItems.Find(name);
}

std::string TNamedStringList::Names(int32_t index) {
    CheckListIndex(index, static_cast<std::size_t>(FItems.Count()));
    return std::string(FItems.Name(index));
}

std::string TNamedStringList::Values(int32_t index) {
    CheckListIndex(index, static_cast<std::size_t>(FItems.Count()));
    return std::string(FItems.Value(index));
}

void TNamedStringList::Clear() {
    FItems.Clear();
}

bool TNamedInterfaceList::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<INamedInterfaceList>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

int32_t TNamedInterfaceList::Add(const std::string& name, const rtl::IPtr<rtl::IInterface>& item) {
    if (FNames.Find(name) < 0) {
        FNames.Add(name);
        FItems.push_back(item);
    }
    return Count() - 1;
}

rtl::IPtr<rtl::IInterface> TNamedInterfaceList::Find(const std::string& name) {
    const int32_t index = FNames.Find(name);
    return index < 0 ? rtl::IPtr<rtl::IInterface>() : FItems[static_cast<std::size_t>(index)];
}

void TNamedInterfaceList::Clear() {
    FNames.Clear();
    FItems.clear();
}

bool TListService::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IListService>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TListService::NewNamedPointerList(int32_t, rtl::IPtr<INamedPointerList>& list) {
    list = rtl::MakeIntf<TNamedPointerList>();
}

void TListService::NewStringList(rtl::IPtr<IStringList>& list) {
    list = rtl::MakeIntf<TStringList>();
}

void TListService::NewNamedStringList(int32_t, rtl::IPtr<INamedStringList>& list) {
    list = rtl::MakeIntf<TNamedStringList>();
}

void TListService::NewNamedInterfaceList(int32_t, rtl::IPtr<INamedInterfaceList>& list) {
    list = rtl::MakeIntf<TNamedInterfaceList>();
}

} // namespace host
