#pragma once
// The host's change of the withholding agent's tax registration number (税号), agent code and agent name.

#include "platform/hostapi/BusinessObject.h"
#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/Items.h"
#include "platform/hostapi/ProgressView.h"

#include <cstdint>
#include <string>

namespace host {

constexpr int32_t TAX_CHANGE_ONLINE = 0;
constexpr int32_t TAX_CHANGE_MANUAL = 1;

// One change request: the data before (HZQ_) and after (HZH_) the change, and its mode. Fields of the property
// bag: HZQ_NSRSBH, HZQ_KJYWRBM, HZQ_KJYWRMC, HZH_NSRSBH, HZH_KJYWRBM, HZH_KJYWRMC, MODE, MODEFLAG, DONEFLAG.
struct ITaxChangerInfo : virtual IBusinessObject {
    RTL_IID("{9A4E6C12-7B3D-4F85-A0E1-6D2C8B5F3A47}");
    virtual std::string GetHZQ_NSRSBH() = 0;
    virtual void SetHZQ_NSRSBH(const std::string& Value) = 0;
    virtual std::string GetHZQ_KJYWRBM() = 0;
    virtual void SetHZQ_KJYWRBM(const std::string& Value) = 0;
    virtual std::string GetHZQ_KJYWRMC() = 0;
    virtual void SetHZQ_KJYWRMC(const std::string& Value) = 0;
    virtual std::string GetHZH_NSRSBH() = 0;
    virtual void SetHZH_NSRSBH(const std::string& Value) = 0;
    virtual std::string GetHZH_KJYWRBM() = 0;
    virtual void SetHZH_KJYWRBM(const std::string& Value) = 0;
    virtual std::string GetHZH_KJYWRMC() = 0;
    virtual void SetHZH_KJYWRMC(const std::string& Value) = 0;
    // TAX_CHANGE_ONLINE or TAX_CHANGE_MANUAL.
    virtual int32_t GetMode() = 0;
    virtual void SetMode(int32_t Value) = 0;
    // Flags whose meaning is the host's: the caller sets the mode flag to 0 when the user changes the mode, the
    // done flag to 1 on the copy of a request that was carried out.
    virtual void SetModeFlag(int32_t Value) = 0;
    virtual void SetDoneFlag(int32_t Value) = 0;
};

struct ITaxChangerInfos : virtual IItems {
    RTL_IID("{C2B85F0E-1D6A-4E39-8B74-F3A9E05D6C18}");
    // Nothing for an index out of range.
    virtual rtl::IPtr<ITaxChangerInfo> GetInfo(int32_t Index) = 0;
};

// Every operation answering bool answers true on failure; the reason is in GetErrorInfo.
struct ITaxChanger : virtual rtl::IInterface {
    RTL_IID("{6BA5FAD3-8491-4989-9685-9E69FBEE6B71}");
    virtual void NewInfo(rtl::IPtr<ITaxChangerInfo>& Info) = 0;
    virtual void NewInfos(rtl::IPtr<ITaxChangerInfos>& Infos) = 0;
    // Fills the request with the agent's current data.
    virtual bool LoadCurrent(ITaxChangerInfo* Info) = 0;
    // Fills the list with the earlier changes, oldest first. Reserved is nil; Progress may be nil.
    virtual bool LoadHistory(ITaxChangerInfos* Infos, rtl::IInterface* Reserved, IProgressView* Progress) = 0;
    virtual void GetColumnInfos(rtl::IPtr<IColumnInfos>& Columns) = 0;
    virtual std::string GetFieldText(ITaxChangerInfo* Info, int32_t Column) = 0;
    // Checks the request before the change; the online mode fills in the new data from the tax office.
    virtual bool CheckChange(ITaxChangerInfo* Info, int32_t Flags, IProgressView* Progress) = 0;
    virtual bool DoChange(ITaxChangerInfo* Info, rtl::IInterface* Reserved, IProgressView* Progress) = 0;
    virtual void GetErrorInfo(rtl::IPtr<IErrorInfo>& ErrorInfo) = 0;
};

} // namespace host
