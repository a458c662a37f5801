#pragma once
// A taxpayer manager over an in-memory host database.

#include "host/HostDatabase.h"
#include "host/taxpayers/TaxBMManager.h"
#include "host/taxpayers/TaxNsrManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace host::testing {

// Resident ID numbers whose check characters were worked out by hand (ISO 7064 MOD 11-2).
inline const char* const IdFemale1949 = "11010519491231002X";
inline const char* const IdMale1880 = "440524188001010014";
inline const char* const IdMale1965 = "110101196508193152";
inline const char* const IdFemale1985 = "110105198512104460";
inline const char* const IdOld15 = "310115661006928";

class NsrFixture : public ::testing::Test {
protected:
    THostDatabase Db{":memory:"};
    rtl::IPtr<TTaxNsrManager> Manager = rtl::MakeIntf<TTaxNsrManager>(&Db);
    rtl::IPtr<TTaxBMManager> BMManager = rtl::MakeIntf<TTaxBMManager>(&Db);

    rtl::IPtr<INsrItem> NewNsr(const std::string& gh, const std::string& xm, const std::string& zzhm) {
        rtl::IPtr<INsrItem> nsr;
        Manager->NewNsr(nsr);
        nsr->SetGH(gh);
        nsr->SetXM(xm);
        nsr->SetZZHM(zzhm);
        nsr->Complete();
        return nsr;
    }
    rtl::IPtr<INsrItems> ListOf(std::initializer_list<rtl::IPtr<INsrItem>> items) {
        rtl::IPtr<INsrItems> list;
        Manager->NewNsrList(list);
        for (const auto& nsr : items)
            list->AddNsr(nsr.get());
        return list;
    }
    int32_t Save(std::initializer_list<rtl::IPtr<INsrItem>> items, const std::string& options) {
        return Manager->SaveNsrs(ListOf(items).get(), options, nullptr, 0);
    }
    std::string ErrorText() {
        rtl::IPtr<IErrorInfo> errors;
        Manager->GetErrorInfo(errors);
        return errors->GetText();
    }
    int64_t StoredCount() { return std::get<int64_t>(*Db.QueryValue("SELECT COUNT(*) FROM tax_nsr")); }
    std::string Stored(const std::string& column, const std::string& zzhm) {
        auto value = Db.QueryValue("SELECT " + column + " FROM tax_nsr WHERE zzhm = ?", {zzhm});
        return value ? DBValueText(*value) : std::string("<none>");
    }
    rtl::IPtr<INsrItem> Find(const std::string& zzhm) {
        rtl::IPtr<INsrItem> nsr;
        Manager->FindNsr("201", zzhm, nsr);
        return nsr;
    }
};

} // namespace host::testing
