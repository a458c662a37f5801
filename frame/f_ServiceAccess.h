#pragma once
// Cached accessors of the host's services and the getters of the three hubs. Every other unit reaches host
// services only through these.
//
// An accessor keeps one weak reference per service: it counts no reference, so the host alone decides how long a
// service lives, and the host's factory empties it when it frees the service. A raising accessor lets any
// failure pass as an exception; a logging accessor writes "[Key]" and the message and answers nothing.

#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/GlobalAccess.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/rtl/Exceptions.h"

#include <string>

namespace host {
struct ITaxPlanService;
struct ITaxNsrManager;
struct ITaxBMManager;
struct IRDCJManager;
struct IDataMaintainManager;
struct ITaxChanger;
struct IReportFillModeManager;
} // namespace host

namespace zov {

// Raising accessors.
void GetGlobalAccess(rtl::IPtr<host::IGlobalAccess>& Service);
void GetCodeDictManager(rtl::IPtr<host::ICodeDictManager>& Service);
void GetReportManagerService(rtl::IPtr<host::IReportManagerService>& Service);
void GetTaxPlanService(rtl::IPtr<host::ITaxPlanService>& Service);
// Logging accessors.
void GetTaxNsrManager(rtl::IPtr<host::ITaxNsrManager>& Service);
void GetTaxBMManager(rtl::IPtr<host::ITaxBMManager>& Service);
void GetRDCJManager(rtl::IPtr<host::IRDCJManager>& Service);
void GetDataMaintainManager(rtl::IPtr<host::IDataMaintainManager>& Service);
void GetTaxChanger(rtl::IPtr<host::ITaxChanger>& Service);
void GetReportFillModeManager(rtl::IPtr<host::IReportFillModeManager>& Service);

// Hub getters: they hold nothing and ask the hub on every call, raising what the hub's accessor raises.
void GetDBMechanism(rtl::IPtr<host::IDBMechanism>& Service);
void GetUIService(rtl::IPtr<host::IUIService>& Service);
void GetExcelService(rtl::IPtr<host::IExcelService>& Service);
void GetTextService(rtl::IPtr<host::ITextService>& Service);
void GetBaseFuncs(rtl::IPtr<host::IBaseFuncs>& Service);
void GetHostFuncService(rtl::IPtr<host::IHostFuncService>& Service);
// Nothing, without an exception, when the hub's operation fails.
void GetCompanyInfo(rtl::IPtr<host::ICompanyInfo>& Service);
void GetSysInfo(rtl::IPtr<host::ISysInfo>& Service);
void GetGridOptions(rtl::IPtr<host::IGridOptions>& Service);
void GetSBInfo(rtl::IPtr<host::ISBInfo>& Service);
void GetClientState(rtl::IPtr<host::IClientState>& Service);

void GetZZLXDict(rtl::IPtr<host::IZZLXCodeDict>& Dict);
void GetGJDict(rtl::IPtr<host::IGJCodeDict>& Dict);
void GetNSRZTDict(rtl::IPtr<host::INSRZTCodeDict>& Dict);
void GetXBDict(rtl::IPtr<host::IXBCodeDict>& Dict);
void GetYesNoDict(rtl::IPtr<host::IYesNoCodeDict>& Dict);
void GetZoneDict(rtl::IPtr<host::IZoneCodeDict>& Dict);
void GetFSXMDict(rtl::IPtr<host::IFDFSCodeDict>& Dict);
void GetYXLZJZBLDict(rtl::IPtr<host::IYXLZJZBLCodeDict>& Dict);

// Required services: the service, or an rtl::Exception "获取<service>接口失败！" when the host answers none.
template <class I>
rtl::IPtr<I> Required(const rtl::IPtr<I>& service, const char* what) {
    if (!service)
        throw rtl::Exception(std::string("获取") + what + "接口失败！");
    return service;
}
rtl::IPtr<host::IUIService> RequireUIService();
rtl::IPtr<host::IExcelService> RequireExcelService();
rtl::IPtr<host::ITextService> RequireTextService();
rtl::IPtr<host::IBaseFuncs> RequireBaseFuncs();
rtl::IPtr<host::ICompanyInfo> RequireCompanyInfo();
rtl::IPtr<host::ISysInfo> RequireSysInfo();
rtl::IPtr<host::ISBInfo> RequireSBInfo();
rtl::IPtr<host::IDBMechanism> RequireDBMechanism();
rtl::IPtr<host::IZZLXCodeDict> RequireZZLXDict();
rtl::IPtr<host::ITaxItemManager> RequireZCGZXJManager();
rtl::IPtr<host::ITaxItemManager> RequireQNYCXJJManager();

void GetZCGZXJManager(rtl::IPtr<host::ITaxItemManager>& Manager);
void GetQNYCXJJManager(rtl::IPtr<host::ITaxItemManager>& Manager);
void GetLWBCManager(rtl::IPtr<host::ITaxItemManager>& Manager);
void GetReportManagerList(rtl::IPtr<host::IReportManagerList>& List);
void GetReportManagerA(rtl::IPtr<host::ITaxItemManager>& Manager);
void GetReportManagerB(rtl::IPtr<host::ITaxItemManager>& Manager);
void GetReportManagerC(rtl::IPtr<host::ITaxItemManager>& Manager);

// Unload of the accessor units: withdraws the caches from the factory's clear-on-free list, so the host never
// writes into the unloaded module, and empties them without releasing anything.
void ForgetServiceCaches();

} // namespace zov
