#pragma once
// The stand-in host behind the tax tools: its service library, the module's units, one installation in memory
// whose pay period is January 2020 (the tax table with the 5000 standard), and an empty UI transcript.

#include "tests/frame/FrameTesting.h"

#include "frame/f_ServiceAccess.h"
#include "host/driver/CommandLoop.h"
#include "host/driver/ToolDriver.h"
#include "host/sysinfo/Installation.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "host/ui/UIScript.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/rtl/Currency.h"
#include "tests/support/TempDir.h"
#include "ui/f_NsrBatchReg.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace zovtest {

class TaxToolsHost : public HostedUnits {
protected:
    void SetUp() override {
        HostedUnits::SetUp();
        host::OpenInstallation(FDir, ":memory:");
        host::CurrentInstallation()->Database()->Exec(
            "INSERT INTO Company(AgentId, Name, Folder, CurrentPeriod) VALUES (1, '测试单位', 'agent1', '201812')", {});
        host::SetCurrentPeriodSource([] { return host::CurrentInstallation()->CurrentPeriod(); });
        host::UIScript().Clear();
    }
    void TearDown() override {
        host::SetCurrentPeriodSource({});
        host::CloseInstallation();
        HostedUnits::TearDown();
    }

private:
    rtltest::TTempDir FTemp{"taxtools"};
    std::string FDir = FTemp.Folder();
};

inline rtl::Currency Yuan(const char* text) {
    return rtl::StrToCurr(text);
}

// While it lives, the host cannot create service I; afterwards it makes Impl objects again.
template <class I, class Impl>
class TBrokenServiceClass {
public:
    TBrokenServiceClass() { RegisterBrokenClass<I>(); }
    ~TBrokenServiceClass() {
        host::RegisterServiceClass(I::IID, [] { return rtl::IPtr<rtl::IInterface>(static_cast<I*>(new Impl)); });
    }
};

// Registers a resident taxpayer with the host's taxpayer manager; status 0 is normal.
inline void RegisterTaxpayer(const char* name, const char* id, int32_t status) {
    rtl::IPtr<host::ITaxNsrManager> taxpayers;
    zov::GetTaxNsrManager(taxpayers);
    ASSERT_TRUE(taxpayers);
    rtl::IPtr<host::INsrItem> nsr;
    taxpayers->NewNsr(nsr);
    nsr->SetXM(name);
    nsr->SetZZHM(id);
    nsr->SetNSRZT(status);
    nsr->Complete();
    rtl::IPtr<host::INsrItems> list;
    taxpayers->NewNsrList(list);
    list->AddNsr(nsr.get());
    ASSERT_EQ(taxpayers->SaveNsrs(list.get(), "SAVETYPE=INSERT;", nullptr, 0), 0);
}

// Runs call, in which the hand-over offers taxpayers for registration, and cancels the import in the registration
// dialog as the user does ("取消导入", confirmed). Answers the names offered, one a line.
inline std::string CancelRegistration(const std::function<void()>& call) {
    std::string offered;
    host::TCommandLoop loop(
        2,
        [&](std::size_t i) {
            if (i == 0) {
                call();
                return;
            }
            auto* dialog = dynamic_cast<zov::Tfrm_NsrBatchReg*>(host::TopmostForm(nullptr));
            ASSERT_NE(dialog, nullptr) << "no registration dialog";
            for (int32_t n = 0; n < dialog->NewNsrs->GetCount(); ++n)
                offered += dialog->NewNsrs->GetNsr(n)->GetXM() + "\n";
            host::UIScript().PushAnswer("是");
            dialog->btnCancelImportClick(nullptr);
        },
        [](std::size_t, vcl::TCustomForm&) {});
    loop.Run();
    return offered;
}

} // namespace zovtest
