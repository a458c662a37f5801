#pragma once
// The stand-in host's tax-number change. The open agent's tax number and name live in the installation's Company
// table, its agent code in TaxChangerAgent. The online change takes the new data from TaxOfficeRegistry, which
// stands for the tax office's register of changes (by old tax number), and is refused while the client works
// offline. Every change that is carried out or fails is kept in TaxChangeHistory.

#include "host/ErrorInfo.h"
#include "host/HostBusinessObject.h"
#include "host/ServiceObject.h"
#include "platform/hostapi/TaxChanger.h"

#include <functional>
#include <vector>

namespace host {

class TTaxChangerInfo : public THostBusinessObject, public ITaxChangerInfo {
    RTL_DECLARE_PUBLISHED(TTaxChangerInfo, THostBusinessObject);

public:
    std::string GetHZQ_NSRSBH() override { return FHZQ_NSRSBH; }
    void SetHZQ_NSRSBH(const std::string& v) override { FHZQ_NSRSBH = v; }
    std::string GetHZQ_KJYWRBM() override { return FHZQ_KJYWRBM; }
    void SetHZQ_KJYWRBM(const std::string& v) override { FHZQ_KJYWRBM = v; }
    std::string GetHZQ_KJYWRMC() override { return FHZQ_KJYWRMC; }
    void SetHZQ_KJYWRMC(const std::string& v) override { FHZQ_KJYWRMC = v; }
    std::string GetHZH_NSRSBH() override { return FHZH_NSRSBH; }
    void SetHZH_NSRSBH(const std::string& v) override { FHZH_NSRSBH = v; }
    std::string GetHZH_KJYWRBM() override { return FHZH_KJYWRBM; }
    void SetHZH_KJYWRBM(const std::string& v) override { FHZH_KJYWRBM = v; }
    std::string GetHZH_KJYWRMC() override { return FHZH_KJYWRMC; }
    void SetHZH_KJYWRMC(const std::string& v) override { FHZH_KJYWRMC = v; }
    int32_t GetMode() override { return FMode; }
    void SetMode(int32_t v) override { FMode = v; }
    void SetModeFlag(int32_t v) override { FModeFlag = v; }
    void SetDoneFlag(int32_t v) override { FDoneFlag = v; }
    int32_t DoneFlag() const { return FDoneFlag; }
    // When the change was tried and how it ended; empty until it was.
    const std::string& HZSJ() const { return FHZSJ; }
    const std::string& HZJG() const { return FHZJG; }
    void SetOutcome(const std::string& time, const std::string& result) {
        FHZSJ = time;
        FHZJG = result;
    }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxChangerInfo>(this, iid, obj) || THostBusinessObject::GetInterface(iid, obj);
    }

private:
    std::string FHZQ_NSRSBH, FHZQ_KJYWRBM, FHZQ_KJYWRMC, FHZH_NSRSBH, FHZH_KJYWRBM, FHZH_KJYWRMC, FHZSJ, FHZJG;
    int32_t FMode = TAX_CHANGE_ONLINE;
    int32_t FModeFlag = 0;
    int32_t FDoneFlag = 0;
};

class TTaxChangerInfos : public rtl::TInterfacedObject, public ITaxChangerInfos {
public:
    rtl::IPtr<rtl::IInterface> GetItem(int32_t index) override;
    int32_t GetCount() override { return static_cast<int32_t>(FItems.size()); }
    TItemsNotifyEvent GetOnNotify() override { return FOnNotify; }
    void SetOnNotify(TItemsNotifyEvent callback) override { FOnNotify = std::move(callback); }
    void SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) override;
    void* GetObject() override { return this; }
    void Clear() override { FItems.clear(); }
    void Delete(int32_t index) override;
    void Exchange(int32_t index1, int32_t index2) override;
    // Raises rtl::EIntfCastError for an object that is no change request.
    int32_t Add(const rtl::IPtr<rtl::IInterface>& item) override;
    rtl::IPtr<ITaxChangerInfo> GetInfo(int32_t index) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxChangerInfos, IItems>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    void CheckIndex(int32_t index) const;
    std::vector<rtl::IPtr<ITaxChangerInfo>> FItems;
    TItemsNotifyEvent FOnNotify;
};

class TTaxChanger : public TServiceObject, public ITaxChanger {
public:
    TTaxChanger();

    void NewInfo(rtl::IPtr<ITaxChangerInfo>& Info) override;
    void NewInfos(rtl::IPtr<ITaxChangerInfos>& Infos) override;
    bool LoadCurrent(ITaxChangerInfo* Info) override;
    bool LoadHistory(ITaxChangerInfos* Infos, rtl::IInterface* Reserved, IProgressView* Progress) override;
    void GetColumnInfos(rtl::IPtr<IColumnInfos>& Columns) override;
    std::string GetFieldText(ITaxChangerInfo* Info, int32_t Column) override;
    bool CheckChange(ITaxChangerInfo* Info, int32_t Flags, IProgressView* Progress) override;
    bool DoChange(ITaxChangerInfo* Info, rtl::IInterface* Reserved, IProgressView* Progress) override;
    void GetErrorInfo(rtl::IPtr<IErrorInfo>& ErrorInfo) override { ErrorInfo = FErrorInfo; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxChanger>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    // Runs work; an rtl::Exception becomes the error text and the answer true.
    bool Failed(const std::function<void()>& Work);
    rtl::IPtr<TErrorInfo> FErrorInfo;
};

} // namespace host
