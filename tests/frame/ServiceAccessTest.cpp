#include "frame/f_ServiceAccess.h"
#include "host/sysinfo/SysServices.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CompanyInfo.h"
#include "platform/hostapi/DataMaintain.h"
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
#include "tests/frame/FrameTesting.h"

#include <functional>

namespace {

using namespace zovtest;

using ServiceAccess = HostedUnits;
using ServiceAccessWithoutHost = UnhostedUnits;

TEST_F(ServiceAccess, CreatesOnceRegistersAndThenAnswersTheCache) {
    int created = 0;
    RegisterFakeClass<host::ITaxChanger>(&created);
    rtl::IPtr<host::ITaxChanger> first, second;
    zov::GetTaxChanger(first);
    zov::GetTaxChanger(second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(created, 1);
    rtl::IPtr<rtl::IInterface> registered;
    Factory->GetInstance(host::ITaxChanger::IID, registered);
    EXPECT_EQ(static_cast<rtl::IInterface*>(first.get()), registered.get());
}

TEST_F(ServiceAccess, TakesTheRegisteredInstanceWithoutCreating) {
    int created = 0;
    RegisterFakeClass<host::ITaxChanger>(&created);
    auto own = rtl::MakeIntf<TFakeService<host::ITaxChanger>>();
    Factory->RegisterInstance(host::ITaxChanger::IID, static_cast<host::ITaxChanger*>(own.get()));
    rtl::IPtr<host::ITaxChanger> got;
    zov::GetTaxChanger(got);
    EXPECT_EQ(got.get(), static_cast<host::ITaxChanger*>(own.get()));
    EXPECT_EQ(created, 0);
}

TEST_F(ServiceAccess, AsksTheFactoryAgainAfterTheHostFreedTheService) {
    int created = 0;
    RegisterFakeClass<host::IDataMaintainManager>(&created);
    {
        rtl::IPtr<host::IDataMaintainManager> got;
        zov::GetDataMaintainManager(got);
    }
    Factory->FreeInstance(host::IDataMaintainManager::IID);
    EXPECT_EQ(TFakeService<host::IDataMaintainManager>::Alive, 0) << "the cache kept the service alive";

    // A registered instance comes first ...
    auto replacement = rtl::MakeIntf<TFakeService<host::IDataMaintainManager>>();
    Factory->RegisterInstance(host::IDataMaintainManager::IID,
                              static_cast<host::IDataMaintainManager*>(replacement.get()));
    rtl::IPtr<host::IDataMaintainManager> again;
    zov::GetDataMaintainManager(again);
    EXPECT_EQ(again.get(), static_cast<host::IDataMaintainManager*>(replacement.get()));
    EXPECT_EQ(created, 1);

    // ... and creation second.
    again = nullptr;
    replacement = nullptr;
    Factory->FreeInstance(host::IDataMaintainManager::IID);
    zov::GetDataMaintainManager(again);
    EXPECT_TRUE(again);
    EXPECT_EQ(created, 2);
}

TEST_F(ServiceAccess, ACallerThatKeepsTheServiceKeepsItAlive) {
    RegisterFakeClass<host::ITaxChanger>(nullptr);
    rtl::IPtr<host::ITaxChanger> kept;
    zov::GetTaxChanger(kept);
    Factory->FreeInstance(host::ITaxChanger::IID);
    EXPECT_EQ(TFakeService<host::ITaxChanger>::Alive, 1);
    rtl::IPtr<host::ITaxChanger> again;
    zov::GetTaxChanger(again);
    EXPECT_EQ(again, kept) << "the cache still names the living service";
    again = nullptr;
    kept = nullptr;
    EXPECT_EQ(TFakeService<host::ITaxChanger>::Alive, 0);
}

TEST_F(ServiceAccess, AServiceWithoutTheInterfaceIsACastError) {
    // The host registered a tax-number service where the global access hub belongs.
    auto wrong = rtl::MakeIntf<TFakeService<host::ITaxChanger>>();
    Factory->RegisterInstance(host::IGlobalAccess::IID, static_cast<host::ITaxChanger*>(wrong.get()));
    rtl::IPtr<host::IGlobalAccess> got;
    EXPECT_THROW(zov::GetGlobalAccess(got), rtl::EIntfCastError);
    EXPECT_FALSE(got);
}

struct LoggingRow {
    const char* Key;
    const char* Text;
    std::function<bool()> Call; // true when the accessor answered something
    std::function<void()> Break;
};

template <class I>
LoggingRow Row(const char* key, const char* text, void (*accessor)(rtl::IPtr<I>&)) {
    return {key, text,
            [accessor] {
                rtl::IPtr<I> out;
                accessor(out);
                return bool(out);
            },
            [] { RegisterBrokenClass<I>(); }};
}

TEST_F(ServiceAccess, ALoggingAccessorWritesItsKeyAndTextAndAnswersNothing) {
    const LoggingRow rows[] = {
        Row("[TaxNsrManager]", "创建纳税人管理接口失败！", &zov::GetTaxNsrManager),
        Row("[TaxBMManager]", "创建部门管理接口失败！", &zov::GetTaxBMManager),
        Row("[RDCJManager]", "创建热点采集管理接口失败！", &zov::GetRDCJManager),
        Row("[DataMaintainManager]", "创建数据维护管理接口失败！", &zov::GetDataMaintainManager),
        Row("[TaxChanger]", "创建个税换证接口失败！", &zov::GetTaxChanger),
        Row("[ReportFillModeManager]", "创建填写报表模式管理接口失败！", &zov::GetReportFillModeManager),
    };
    Factory->Debugger().SetEnabled(false);
    for (const LoggingRow& row : rows) {
        SCOPED_TRACE(row.Key);
        row.Break();
        Factory->Debugger().ClearLines();
        EXPECT_FALSE(row.Call());
        auto lines = LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Kind, host::TLogKind::LogW);
        EXPECT_EQ(lines[0].Msg, std::string(row.Key) + row.Text);
    }
}

TEST_F(ServiceAccess, ARaisingAccessorRaisesItsCreateFailureText) {
    struct Case {
        const char* Text;
        std::function<void()> Break;
        std::function<void()> Call;
    };
    const Case cases[] = {
        {"创建全局访问接口失败！", [] { RegisterBrokenClass<host::IGlobalAccess>(); },
         [] {
             rtl::IPtr<host::IGlobalAccess> s;
             zov::GetGlobalAccess(s);
         }},
        {"创建编码字典访问接口失败！", [] { RegisterBrokenClass<host::ICodeDictManager>(); },
         [] {
             rtl::IPtr<host::ICodeDictManager> s;
             zov::GetCodeDictManager(s);
         }},
        {"创建报表管理服务接口失败！", [] { RegisterBrokenClass<host::IReportManagerService>(); },
         [] {
             rtl::IPtr<host::IReportManagerService> s;
             zov::GetReportManagerService(s);
         }},
        {"创建税收筹划接口失败！", [] { RegisterBrokenClass<host::ITaxPlanService>(); },
         [] {
             rtl::IPtr<host::ITaxPlanService> s;
             zov::GetTaxPlanService(s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        c.Break();
        try {
            c.Call();
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Text);
        }
    }
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ServiceAccess, UnloadWithdrawsTheCachesFromTheFactory) {
    RegisterFakeClass<host::ITaxChanger>(nullptr);
    RegisterFakeClass<host::IDataMaintainManager>(nullptr);
    rtl::IPtr<host::ITaxChanger> changer;
    rtl::IPtr<host::IDataMaintainManager> maintain;
    zov::GetTaxChanger(changer);
    zov::GetDataMaintainManager(maintain);
    zov::GetTaxChanger(changer);
    EXPECT_EQ(Factory->ClearOnFreeCount(), 2u);
    zov::FinalizeModuleUnits();
    EXPECT_EQ(Factory->ClearOnFreeCount(), 0u);
    zov::InitializeModuleUnits();
}

// A hub whose company information fails and whose system information is one fixed object.
class TFakeGlobalAccess : public TFakeService<host::IGlobalAccess> {
public:
    void GetDBMechanism(rtl::IPtr<host::IDBMechanism>&) override {}
    void GetUIService(rtl::IPtr<host::IUIService>&) override {}
    void GetExcelService(rtl::IPtr<host::IExcelService>&) override {}
    void GetTextService(rtl::IPtr<host::ITextService>&) override {}
    void GetBaseFuncs(rtl::IPtr<host::IBaseFuncs>&) override {}
    void GetHostFuncService(rtl::IPtr<host::IHostFuncService>&) override {}
    void GetCompanyInfo(rtl::IPtr<host::ICompanyInfo>&) override { throw rtl::Exception("no company open"); }
    void GetSysInfo(rtl::IPtr<host::ISysInfo>& s) override {
        ++SysInfoAsked;
        s = SysInfo;
    }
    void GetGridOptions(rtl::IPtr<host::IGridOptions>&) override {}
    void GetSBInfo(rtl::IPtr<host::ISBInfo>&) override {}
    void GetClientState(rtl::IPtr<host::IClientState>&) override {}

    int SysInfoAsked = 0;
    rtl::IPtr<host::ISysInfo> SysInfo = rtl::MakeIntf<host::TSysInfo>();
};

TEST_F(ServiceAccess, HubGettersAskTheHubOnEveryCall) {
    auto hub = rtl::MakeIntf<TFakeGlobalAccess>();
    Factory->RegisterInstance(host::IGlobalAccess::IID, static_cast<host::IGlobalAccess*>(hub.get()));
    rtl::IPtr<host::ISysInfo> a, b;
    zov::GetSysInfo(a);
    zov::GetSysInfo(b);
    EXPECT_EQ(a, hub->SysInfo);
    EXPECT_EQ(hub->SysInfoAsked, 2);

    rtl::IPtr<host::ICompanyInfo> company = rtl::MakeIntf<host::TCompanyInfo>();
    EXPECT_NO_THROW(zov::GetCompanyInfo(company));
    EXPECT_FALSE(company);
    EXPECT_TRUE(LogLines().empty()) << "the company failure is swallowed, not logged";
}

TEST_F(ServiceAccess, RequiredServicesRaiseOneWordingWhenTheHubAnswersNone) {
    auto hub = rtl::MakeIntf<TFakeGlobalAccess>();
    Factory->RegisterInstance(host::IGlobalAccess::IID, static_cast<host::IGlobalAccess*>(hub.get()));
    const struct {
        const char* Text;
        std::function<void()> Require;
    } cases[] = {
        {"获取界面服务接口失败！", [] { zov::RequireUIService(); }},
        {"获取基础函数接口失败！", [] { zov::RequireBaseFuncs(); }},
        {"获取申报信息接口失败！", [] { zov::RequireSBInfo(); }},
        {"获取Excel服务接口失败！", [] { zov::RequireExcelService(); }},
        // A hub operation that fails answers none, like one that answers nothing.
        {"获取单位信息接口失败！", [] { zov::RequireCompanyInfo(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            c.Require();
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Text);
        }
    }
    EXPECT_EQ(zov::RequireSysInfo(), hub->SysInfo);
}

TEST_F(ServiceAccessWithoutHost, RaisingAccessorsRaiseAndLoggingOnesAnswerNothing) {
    rtl::IPtr<host::IUIService> ui;
    EXPECT_THROW(zov::GetUIService(ui), rtl::Exception);
    rtl::IPtr<host::ITaxNsrManager> nsr;
    EXPECT_NO_THROW(zov::GetTaxNsrManager(nsr));
    EXPECT_FALSE(nsr);
    rtl::IPtr<host::ICompanyInfo> company;
    EXPECT_THROW(zov::GetCompanyInfo(company), rtl::Exception) << "the hub itself cannot be had";
}

} // namespace
