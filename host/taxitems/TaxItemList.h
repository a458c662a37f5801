/*
 * Declares an ordered list that shares ownership of its entries, and a plain holder of the
 * criteria for finding stored items. The list keeps a second vector and a count map in step with
 * the entries, so each method that changes an entry has to update all three. The query object does
 * no searching and no checking; it hands back the texts it was given.
 */
#pragma once
// The host's list of income items and its query of stored items.

#include "platform/hostapi/TaxItem.h"

#include <unordered_map>
#include <vector>

namespace host {

// Entries are held as IInterface, so one need not be an income item; GetTaxItem gives null for
// such an entry. Add and Delete call the notify callback, and Clear does so once per entry through
// Delete, but SetItem and Exchange change the list silently.
class TTaxItems : public rtl::TInterfacedObject, public ITaxItems {
public:
    rtl::IPtr<rtl::IInterface> GetItem(int32_t index) override;
    int32_t GetCount() override { return static_cast<int32_t>(FItems.size()); }
    TItemsNotifyEvent GetOnNotify() override { return FOnNotify; }
    void SetOnNotify(TItemsNotifyEvent callback) override { FOnNotify = std::move(callback); }
    void SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) override;
    void* GetObject() override { return this; }
    void Clear() override;
    void Delete(int32_t index) override;
    void Exchange(int32_t index1, int32_t index2) override;
    int32_t Add(const rtl::IPtr<rtl::IInterface>& item) override;

    void GetTaxItem(int32_t Index, rtl::IPtr<ITaxItem>& Item) override;
    int32_t IndexOf(ITaxItem* Item) override;
    int32_t AddTaxItem(ITaxItem* Item) override;
    int32_t RemoveTaxItem(ITaxItem* Item) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxItems, IItems>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    void CheckIndex(int32_t index) const;
    void Notify(const void* entry, TItemsChange change);

    void Forget(rtl::IInterface* identity);

    // These references keep the entries alive; the pointers in FIdentities and the keys of FListed
    // own nothing and must be dropped together with the entry.
    std::vector<rtl::IPtr<rtl::IInterface>> FItems;
    // Each entry's identity beside it, and how often each identity is listed, so that IndexOf answers a record
    // that is not listed without a scan and scans plain pointers otherwise: the import marks every failing row.
    std::vector<rtl::IInterface*> FIdentities;
    // Holds no count of 0: the counts add up to the number of entries, null ones included.
    std::unordered_map<rtl::IInterface*, int32_t> FListed;
    TItemsNotifyEvent FOnNotify;
};

class TTaxItemQuery : public rtl::TInterfacedObject, public ITaxItemQuery {
public:
    std::string GetItemCode() override { return FItemCode; }
    void SetItemCode(const std::string& Value) override { FItemCode = Value; }
    std::string GetPeriodFrom() override { return FPeriodFrom; }
    void SetPeriodFrom(const std::string& Value) override { FPeriodFrom = Value; }
    std::string GetPeriodTo() override { return FPeriodTo; }
    void SetPeriodTo(const std::string& Value) override { FPeriodTo = Value; }
    std::string GetZZLX() override { return FZZLX; }
    void SetZZLX(const std::string& Value) override { FZZLX = Value; }
    std::string GetZZHM() override { return FZZHM; }
    void SetZZHM(const std::string& Value) override { FZZHM = Value; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxItemQuery>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    std::string FItemCode, FPeriodFrom, FPeriodTo, FZZLX, FZZHM;
};

} // namespace host
