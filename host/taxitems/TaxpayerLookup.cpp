#include "host/taxitems/TaxpayerLookup.h"

#include "host/ServiceClasses.h"
#include "host/ServiceLibrary.h"
#include "host/codedict/CodeDicts.h"
#include "host/sysinfo/Installation.h"
#include "platform/rtl/DateTime.h"

#include <mutex>

namespace host {

namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::function<std::string()>& PeriodSource() {
    static std::function<std::string()> source;
    return source;
}

template <class I>
rtl::IPtr<I> HostService() {
    rtl::IPtr<I> service;
    if (rtl::IPtr<TServiceFactory> factory = RunningServiceFactory()) {
        rtl::IPtr<rtl::IInterface> instance;
        factory->GetInstance(I::IID, instance);
        if (instance && rtl::Supports<I>(instance.get(), &service))
            return service;
    }
    if (rtl::IPtr<rtl::IInterface> created = CreateServiceInstance(I::IID))
        rtl::Supports<I>(created.get(), &service);
    return service;
}

} // namespace

rtl::IPtr<ITaxNsrManager> ItemsTaxNsrManager() {
    rtl::IPtr<ITaxNsrManager> manager = HostService<ITaxNsrManager>();
    if (!manager)
        throw rtl::Exception("没有纳税人信息服务。");
    return manager;
}

bool IsForeignTaxpayer(INsrItem* nsr) {
    // Every tax calculation of a linked item asks: the home country is the host's own, no service is looked up.
    if (!nsr)
        return false;
    const std::string country = nsr->GetGJ();
    return !country.empty() && country != HomeCountry;
}

void SetCurrentPeriodSource(std::function<std::string()> source) {
    std::lock_guard guard(Lock());
    PeriodSource() = std::move(source);
}

std::string CurrentTaxPeriod() {
    {
        std::lock_guard guard(Lock());
        if (PeriodSource())
            return PeriodSource()();
    }
    if (const std::shared_ptr<THostInstallation> installation = OpenedInstallation()) {
        try {
            return installation->CurrentPeriod();
        } catch (const rtl::Exception&) {
            // an installation without an agent has no period of its own
        }
    }
    return rtl::FormatDateTime("yyyyMM", rtl::Date());
}

int64_t CurrentAgentId() {
    const std::shared_ptr<THostInstallation> installation = OpenedInstallation();
    if (!installation)
        return 0;
    try {
        return installation->AgentId();
    } catch (const rtl::Exception&) {
        return 0; // an installation without an agent keeps its items apart from every agent's
    }
}

} // namespace host
