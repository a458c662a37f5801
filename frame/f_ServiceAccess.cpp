#include "frame/f_ServiceAccess.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceFactory.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CompanyInfo.h"
#include "platform/hostapi/DataMaintain.h"
#include "platform/hostapi/Database.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/RDCJ.h"
#include "platform/hostapi/ReportFillMode.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/TaxBM.h"
#include "platform/hostapi/TaxChanger.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/hostapi/TaxPlan.h"
#include "platform/hostapi/UIService.h"

#include <exception>

namespace zov {

namespace {

// The weak cache of one accessor. Identity is what the factory empties; Service is valid while it is set.
template <class I>
struct TServiceCache {
    rtl::IInterface* Identity = nullptr;
    I* Service = nullptr;
};

struct TAccessorRow {
    const char* LogKey; // nullptr: the accessor raises
    const char* CreateFailText;
};

// The registered instance of iid, or a new one that is then registered.
template <class I>
rtl::IPtr<I> ObtainService(host::IServiceFactory& factory, const char* createFailText) {
    rtl::IPtr<rtl::IInterface> instance;
    factory.GetInstance(I::IID, instance);
    if (instance)
        return rtl::As<I>(instance);
    if (!factory.CreateInstance(rtl::GUIDToString(I::IID), I::IID, instance) || !instance)
        throw rtl::Exception(createFailText);
    rtl::IPtr<I> service = rtl::As<I>(instance);
    factory.RegisterInstance(I::IID, instance.get());
    return service;
}

template <class I>
void Fill(TServiceCache<I>& cache, const char* createFailText) {
    rtl::IPtr<host::IServiceFactory> factory;
    GetServiceFactory(factory);
    rtl::IPtr<I> service = ObtainService<I>(*factory, createFailText);
    cache.Service = service.get();
    cache.Identity = static_cast<rtl::IInterface*>(service.get());
    if (!factory->IsClearOnFree(&cache.Identity))
        factory->AddClearOnFree(&cache.Identity);
    // The accessor's own reference goes here; should that free the service, the factory empties the cache.
}

template <class I>
void AccessService(TServiceCache<I>& cache, const TAccessorRow& row, rtl::IPtr<I>& out) {
    out = nullptr;
    if (!row.LogKey) {
        if (!cache.Identity)
            Fill(cache, row.CreateFailText);
    } else {
        try {
            if (!cache.Identity)
                Fill(cache, row.CreateFailText);
        } catch (const rtl::Exception& e) {
            LogMessage(row.LogKey + e.Message());
            return;
        }
    }
    if (cache.Identity)
        out = cache.Service;
}

TServiceCache<host::IGlobalAccess> GlobalAccess;
TServiceCache<host::ICodeDictManager> CodeDictManager;
TServiceCache<host::IReportManagerService> ReportManagerService;
TServiceCache<host::ITaxPlanService> TaxPlanService;
TServiceCache<host::ITaxNsrManager> TaxNsrManager;
TServiceCache<host::ITaxBMManager> TaxBMManager;
TServiceCache<host::IRDCJManager> RDCJManager;
TServiceCache<host::IDataMaintainManager> DataMaintainManager;
TServiceCache<host::ITaxChanger> TaxChanger;
TServiceCache<host::IReportFillModeManager> ReportFillModeManager;

rtl::IInterface** const AllCaches[] = {
    &GlobalAccess.Identity,          &CodeDictManager.Identity,     &ReportManagerService.Identity,
    &TaxPlanService.Identity,        &TaxNsrManager.Identity,       &TaxBMManager.Identity,
    &RDCJManager.Identity,           &DataMaintainManager.Identity, &TaxChanger.Identity,
    &ReportFillModeManager.Identity,
};

} // namespace

void GetGlobalAccess(rtl::IPtr<host::IGlobalAccess>& service) {
    AccessService(GlobalAccess, {nullptr, "创建全局访问接口失败！"}, service);
}

void GetCodeDictManager(rtl::IPtr<host::ICodeDictManager>& service) {
    AccessService(CodeDictManager, {nullptr, "创建编码字典访问接口失败！"}, service);
}

void GetReportManagerService(rtl::IPtr<host::IReportManagerService>& service) {
    AccessService(ReportManagerService, {nullptr, "创建报表管理服务接口失败！"}, service);
}

void GetTaxPlanService(rtl::IPtr<host::ITaxPlanService>& service) {
    AccessService(TaxPlanService, {nullptr, "创建税收筹划接口失败！"}, service);
}

void GetTaxNsrManager(rtl::IPtr<host::ITaxNsrManager>& service) {
    AccessService(TaxNsrManager, {"[TaxNsrManager]", "创建纳税人管理接口失败！"}, service);
}

void GetTaxBMManager(rtl::IPtr<host::ITaxBMManager>& service) {
    AccessService(TaxBMManager, {"[TaxBMManager]", "创建部门管理接口失败！"}, service);
}

void GetRDCJManager(rtl::IPtr<host::IRDCJManager>& service) {
    AccessService(RDCJManager, {"[RDCJManager]", "创建热点采集管理接口失败！"}, service);
}

void GetDataMaintainManager(rtl::IPtr<host::IDataMaintainManager>& service) {
    AccessService(DataMaintainManager, {"[DataMaintainManager]", "创建数据维护管理接口失败！"}, service);
}

void GetTaxChanger(rtl::IPtr<host::ITaxChanger>& service) {
    AccessService(TaxChanger, {"[TaxChanger]", "创建个税换证接口失败！"}, service);
}

void GetReportFillModeManager(rtl::IPtr<host::IReportFillModeManager>& service) {
    AccessService(ReportFillModeManager, {"[ReportFillModeManager]", "创建填写报表模式管理接口失败！"}, service);
}

namespace {
// Asks a hub, obtained afresh through its accessor, for one of the services it hands out.
template <class Hub, class Out>
void AskHub(void (*getHub)(rtl::IPtr<Hub>&), void (Hub::*operation)(rtl::IPtr<Out>&), rtl::IPtr<Out>& out) {
    rtl::IPtr<Hub> hub;
    getHub(hub);
    ((*hub).*operation)(out);
}
} // namespace

void GetDBMechanism(rtl::IPtr<host::IDBMechanism>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetDBMechanism, s);
}
void GetUIService(rtl::IPtr<host::IUIService>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetUIService, s);
}
void GetExcelService(rtl::IPtr<host::IExcelService>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetExcelService, s);
}
void GetTextService(rtl::IPtr<host::ITextService>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetTextService, s);
}
void GetBaseFuncs(rtl::IPtr<host::IBaseFuncs>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetBaseFuncs, s);
}
void GetHostFuncService(rtl::IPtr<host::IHostFuncService>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetHostFuncService, s);
}
void GetCompanyInfo(rtl::IPtr<host::ICompanyInfo>& s) {
    rtl::IPtr<host::IGlobalAccess> hub;
    GetGlobalAccess(hub);
    try {
        hub->GetCompanyInfo(s);
    } catch (const std::exception&) {
        s = nullptr;
    }
}
void GetSysInfo(rtl::IPtr<host::ISysInfo>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetSysInfo, s);
}
void GetGridOptions(rtl::IPtr<host::IGridOptions>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetGridOptions, s);
}
void GetSBInfo(rtl::IPtr<host::ISBInfo>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetSBInfo, s);
}
void GetClientState(rtl::IPtr<host::IClientState>& s) {
    AskHub(&GetGlobalAccess, &host::IGlobalAccess::GetClientState, s);
}

void GetZZLXDict(rtl::IPtr<host::IZZLXCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetZZLXDict, d);
}
void GetGJDict(rtl::IPtr<host::IGJCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetGJDict, d);
}
void GetNSRZTDict(rtl::IPtr<host::INSRZTCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetNSRZTDict, d);
}
void GetXBDict(rtl::IPtr<host::IXBCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetXBDict, d);
}
void GetYesNoDict(rtl::IPtr<host::IYesNoCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetYesNoDict, d);
}
void GetZoneDict(rtl::IPtr<host::IZoneCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetZoneDict, d);
}
void GetFSXMDict(rtl::IPtr<host::IFDFSCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetFSXMDict, d);
}
void GetYXLZJZBLDict(rtl::IPtr<host::IYXLZJZBLCodeDict>& d) {
    AskHub(&GetCodeDictManager, &host::ICodeDictManager::GetYXLZJZBLDict, d);
}

void GetZCGZXJManager(rtl::IPtr<host::ITaxItemManager>& m) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetZCGZXJManager, m);
}
void GetQNYCXJJManager(rtl::IPtr<host::ITaxItemManager>& m) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetQNYCXJJManager, m);
}
void GetLWBCManager(rtl::IPtr<host::ITaxItemManager>& m) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetLWBCManager, m);
}
void GetReportManagerList(rtl::IPtr<host::IReportManagerList>& l) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetReportManagerList, l);
}
void GetReportManagerA(rtl::IPtr<host::ITaxItemManager>& m) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetReportManagerA, m);
}
void GetReportManagerB(rtl::IPtr<host::ITaxItemManager>& m) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetReportManagerB, m);
}
void GetReportManagerC(rtl::IPtr<host::ITaxItemManager>& m) {
    AskHub(&GetReportManagerService, &host::IReportManagerService::GetReportManagerC, m);
}

namespace {

template <class I>
rtl::IPtr<I> Require(void (*get)(rtl::IPtr<I>&), const char* service) {
    rtl::IPtr<I> s;
    get(s);
    return Required(s, service);
}

} // namespace

rtl::IPtr<host::IUIService> RequireUIService() {
    return Require(&GetUIService, "界面服务");
}
rtl::IPtr<host::IExcelService> RequireExcelService() {
    return Require(&GetExcelService, "Excel服务");
}
rtl::IPtr<host::ITextService> RequireTextService() {
    return Require(&GetTextService, "文本服务");
}
rtl::IPtr<host::IBaseFuncs> RequireBaseFuncs() {
    return Require(&GetBaseFuncs, "基础函数");
}
rtl::IPtr<host::ICompanyInfo> RequireCompanyInfo() {
    return Require(&GetCompanyInfo, "单位信息");
}
rtl::IPtr<host::ISysInfo> RequireSysInfo() {
    return Require(&GetSysInfo, "系统信息");
}
rtl::IPtr<host::ISBInfo> RequireSBInfo() {
    return Require(&GetSBInfo, "申报信息");
}
rtl::IPtr<host::IDBMechanism> RequireDBMechanism() {
    return Require(&GetDBMechanism, "数据库");
}
rtl::IPtr<host::IZZLXCodeDict> RequireZZLXDict() {
    return Require(&GetZZLXDict, "证照类型字典");
}
rtl::IPtr<host::ITaxItemManager> RequireZCGZXJManager() {
    return Require(&GetZCGZXJManager, "正常工资薪金管理");
}
rtl::IPtr<host::ITaxItemManager> RequireQNYCXJJManager() {
    return Require(&GetQNYCXJJManager, "全年一次性奖金管理");
}

void ForgetServiceCaches() {
    rtl::IPtr<host::IServiceFactory> factory;
    TryGetServiceFactory(factory);
    for (rtl::IInterface** identity : AllCaches) {
        if (factory)
            factory->RemoveClearOnFree(identity);
        *identity = nullptr;
    }
}

} // namespace zov
