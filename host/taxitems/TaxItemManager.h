#pragma once
// The stand-in host's tax-item managers (one per income code) and the report-management hub that hands them out.

#include "host/ErrorInfo.h"
#include "host/ServiceObject.h"
#include "platform/hostapi/ReportManager.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

class TTaxItem;

class TTaxItemManager : public rtl::TInterfacedObject, public ITaxItemManager {
public:
    explicit TTaxItemManager(std::string itemCode);

    std::string GetItemCode() override { return FItemCode; }
    void NewItem(rtl::IPtr<ITaxItem>& Item, const std::string& ItemCode) override;
    void NewItems(rtl::IPtr<ITaxItems>& Items) override;
    void NewItemQuery(rtl::IPtr<ITaxItemQuery>& Query) override;
    std::string GetFieldText(ITaxItem* Item, const std::string& FieldCode) override;
    void SetFieldText(ITaxItem* Item, const std::string& FieldCode, const std::string& Text) override;
    int32_t CheckItem(ITaxItem* Item, std::string& FieldCodes, std::string& Reason) override;
    bool CheckWithNsr(ITaxItem* Item, int32_t Flags, int32_t Reserved) override;
    void GetErrorInfo(rtl::IPtr<IErrorInfo>& ErrorInfo) override { ErrorInfo = FErrorInfo; }
    int32_t SaveItems(ITaxItems* Items, std::string& Options, IProgressView* Progress) override;
    int32_t QueryItems(ITaxItems* Items, bool Clear, int32_t CurrentPeriod, ITaxItemQuery* Query,
                       IProgressView* Progress, int32_t Flags) override;
    int32_t QueryNsrsByIncome(INsrItems* Nsrs, bool NewList, const std::string& Period, int32_t Kind,
                              IProgressView* Progress, int32_t Flags) override;

    // The caption of the manager's income, as reports name it.
    std::string KindName() const;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxItemManager>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    // Runs work under the host's guard (host/HostGuard.h) as the operation "TTaxItemManager.<operation>".
    int32_t Guarded(const char* operation, const std::function<int32_t()>& work);
    // The reason the item cannot be saved; empty when it can.
    std::string ItemProblem(ITaxItem* item, std::string& fieldCodes);
    std::vector<TTaxItem*> HostItems(ITaxItems* items);
    int32_t InsertOrUpdate(const std::vector<TTaxItem*>& items, IProgressView* progress);

    std::string FItemCode;
    rtl::IPtr<TErrorInfo> FErrorInfo;
};

class TReportManagerList : public rtl::TInterfacedObject, public IReportManagerList {
public:
    explicit TReportManagerList(std::vector<rtl::IPtr<ITaxItemManager>> managers) : FManagers(std::move(managers)) {}
    int32_t GetCount() override { return static_cast<int32_t>(FManagers.size()); }
    void GetManager(int32_t Index, rtl::IPtr<ITaxItemManager>& Manager) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IReportManagerList>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    std::vector<rtl::IPtr<ITaxItemManager>> FManagers;
};

class TReportManagerService : public TServiceObject, public IReportManagerService {
public:
    TReportManagerService();
    void GetZCGZXJManager(rtl::IPtr<ITaxItemManager>& Manager) override { Manager = FWages; }
    void GetQNYCXJJManager(rtl::IPtr<ITaxItemManager>& Manager) override { Manager = FBonus; }
    void GetLWBCManager(rtl::IPtr<ITaxItemManager>& Manager) override { Manager = FLabour; }
    void GetReportManagerList(rtl::IPtr<IReportManagerList>& List) override;
    void GetReportManagerA(rtl::IPtr<ITaxItemManager>& Manager) override { Manager = FWages; }
    void GetReportManagerB(rtl::IPtr<ITaxItemManager>& Manager) override { Manager = FBonus; }
    void GetReportManagerC(rtl::IPtr<ITaxItemManager>& Manager) override { Manager = FLabour; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IReportManagerService>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    rtl::IPtr<ITaxItemManager> FWages, FBonus, FLabour;
};

} // namespace host
