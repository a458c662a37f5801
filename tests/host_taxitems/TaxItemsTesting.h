#pragma once
// The income items as the module sees them: the report-management hub from the host's service table, an
// in-memory host database and the current period 2019-01.

#include "host/HostDatabase.h"
#include "host/ServiceClasses.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/rtl/Currency.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace taxitemstest {

inline rtl::Currency M(const char* text) {
    return rtl::StrToCurr(text);
}
inline std::string T(rtl::Currency value) {
    return rtl::FormatCurr("0.00##", value);
}

class TaxItems : public ::testing::Test {
protected:
    void SetUp() override {
        Db = std::make_shared<host::THostDatabase>(":memory:");
        host::SetCurrentHostDatabase(Db);
        host::SetCurrentPeriodSource([] { return std::string("201812"); });
        Service = rtl::As<host::IReportManagerService>(host::CreateServiceInstance(host::IReportManagerService::IID));
        Service->GetZCGZXJManager(Wages);
        Service->GetQNYCXJJManager(Bonus);
        Service->GetLWBCManager(Labour);
    }
    void TearDown() override {
        host::SetCurrentHostDatabase(nullptr);
        host::SetCurrentPeriodSource(nullptr);
    }

    // A taxpayer of the host's taxpayer manager, not registered.
    rtl::IPtr<host::INsrItem> NewTaxpayer(const char* name, const char* id, const char* nationality = "156") {
        rtl::IPtr<host::INsrItem> nsr;
        Taxpayers()->NewNsr(nsr);
        nsr->SetXM(name);
        nsr->SetZZHM(id);
        nsr->SetGJ(nationality);
        nsr->Complete();
        return nsr;
    }
    // Registers the taxpayers in the host database; they take their record ids.
    void Register(std::initializer_list<rtl::IPtr<host::INsrItem>> nsrs) {
        rtl::IPtr<host::INsrItems> list;
        Taxpayers()->NewNsrList(list);
        for (const auto& nsr : nsrs)
            list->AddNsr(nsr.get());
        ASSERT_EQ(Taxpayers()->SaveNsrs(list.get(), "SAVETYPE=INSERT;", nullptr, 0), 0);
    }
    host::ITaxNsrManager* Taxpayers() {
        if (!FTaxpayers)
            FTaxpayers = rtl::As<host::ITaxNsrManager>(host::CreateServiceInstance(host::ITaxNsrManager::IID));
        return FTaxpayers.get();
    }

    rtl::IPtr<host::ITaxItem> NewItem(host::ITaxItemManager* manager, const char* name = "张三",
                                      const char* id = "110101199001011234") {
        rtl::IPtr<host::ITaxItem> item;
        manager->NewItem(item, manager->GetItemCode());
        item->SetXM(name);
        item->SetZZLX("201");
        item->SetZZHM(id);
        return item;
    }
    rtl::IPtr<host::ITaxItemZCGZXJ> NewWage(const char* name = "张三", const char* id = "110101199001011234") {
        return rtl::As<host::ITaxItemZCGZXJ>(NewItem(Wages.get(), name, id));
    }
    rtl::IPtr<host::ITaxItemQNYCXJJ> NewBonus(const char* name = "张三", const char* id = "110101199001011234") {
        return rtl::As<host::ITaxItemQNYCXJJ>(NewItem(Bonus.get(), name, id));
    }
    std::string ErrorText(host::ITaxItem* item) {
        rtl::IPtr<host::IErrorInfo> error;
        item->GetErrorInfo(error);
        return error->GetText();
    }
    rtl::IPtr<host::IErrorInfo> ManagerError(host::ITaxItemManager* manager) {
        rtl::IPtr<host::IErrorInfo> error;
        manager->GetErrorInfo(error);
        return error;
    }

    std::shared_ptr<host::THostDatabase> Db;
    rtl::IPtr<host::IReportManagerService> Service;
    rtl::IPtr<host::ITaxItemManager> Wages, Bonus, Labour;

private:
    rtl::IPtr<host::ITaxNsrManager> FTaxpayers;
};

} // namespace taxitemstest
