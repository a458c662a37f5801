/*
 * Keeps an ordered list of reference-counted entries and answers whether and where a given item
 * stands in it. Adding, replacing and deleting change the entry, its identity and that identity's
 * count together, because a lookup reads only the last two. The calls for income items rest on the
 * general ones: AddTaxItem goes through Add, while RemoveTaxItem looks up the index and passes it
 * to Delete.
 */
#include "host/taxitems/TaxItemList.h"

#include "platform/rtl/Format.h"

namespace host {

namespace {

// The identity an entry is compared by: its IInterface, whatever interface it was added as.
rtl::IInterface* Identity(rtl::IInterface* item) {
    if (!item)
        return nullptr;
    void* identity = nullptr;
    // QueryInterface adds a reference, which is dropped again below: the result serves only as an
    // address to compare, not as an owner.
    if (item->QueryInterface(rtl::IInterface::IID, &identity) != rtl::S_OK)
        return item;
    auto* result = static_cast<rtl::IInterface*>(identity);
    result->Release();
    return result;
}

} // namespace

void TTaxItems::Forget(rtl::IInterface* identity) {
    // An item listed twice has the count 2, so deleting one entry leaves 1 and IndexOf still finds
    // the other. The key must go at 0, as IndexOf tests only for its presence.
    if (const auto found = FListed.find(identity); found != FListed.end() && --found->second == 0)
        FListed.erase(found);
}

void TTaxItems::CheckIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(FItems.size()))
        throw rtl::EListError(rtl::Format("List index out of bounds (%d)", {index}));
}

void TTaxItems::Notify(const void* entry, TItemsChange change) {
    if (FOnNotify)
        FOnNotify(entry, change);
}

rtl::IPtr<rtl::IInterface> TTaxItems::GetItem(int32_t index) {
    // Reading outside the list gives null, whereas the calls that change an entry raise
    // EListError.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return FItems[static_cast<size_t>(index)];
}

void TTaxItems::SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) {
    CheckIndex(index);
    const auto i = static_cast<size_t>(index);
    Forget(FIdentities[i]);
    FItems[i] = item;
    FIdentities[i] = Identity(item.get());
    ++FListed[FIdentities[i]];
}

void TTaxItems::Clear() {
    while (!FItems.empty())
        Delete(GetCount() - 1);
}

void TTaxItems::Delete(int32_t index) {
    CheckIndex(index);
    // Taken before the erase, which drops the list's reference.
    const void* entry = FItems[static_cast<size_t>(index)].get();
    Forget(FIdentities[static_cast<size_t>(index)]);
    FIdentities.erase(FIdentities.begin() + index);
    FItems.erase(FItems.begin() + index);
    Notify(entry, TItemsChange::Deleted);
}

void TTaxItems::Exchange(int32_t index1, int32_t index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    std::swap(FIdentities[static_cast<size_t>(index1)], FIdentities[static_cast<size_t>(index2)]);
}

int32_t TTaxItems::Add(const rtl::IPtr<rtl::IInterface>& item) {
    FItems.push_back(item);
    FIdentities.push_back(Identity(item.get()));
    ++FListed[FIdentities.back()];
    Notify(item.get(), TItemsChange::Added);
    return GetCount() - 1;
}

void TTaxItems::GetTaxItem(int32_t Index, rtl::IPtr<ITaxItem>& Item) {
    Item = nullptr;
    if (rtl::IPtr<rtl::IInterface> entry = GetItem(Index))
        rtl::Supports<ITaxItem>(entry.get(), &Item);
}

int32_t TTaxItems::IndexOf(ITaxItem* Item) {
    rtl::IInterface* wanted = Identity(Item);
    // Null is never found, even when a null entry is listed.
    if (!wanted || !FListed.contains(wanted))
        return -1;
    for (size_t i = 0; i < FIdentities.size(); ++i)
        if (FIdentities[i] == wanted)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TTaxItems::AddTaxItem(ITaxItem* Item) {
    return Add(rtl::IPtr<rtl::IInterface>(Item));
}

int32_t TTaxItems::RemoveTaxItem(ITaxItem* Item) {
    const int32_t index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

} // namespace host
