#include "host/taxitems/TaxItemStore.h"
#include "tests/host_taxitems/TaxItemsTesting.h"

namespace {

using taxitemstest::M;
using taxitemstest::T;

constexpr const char* Id = "110101199001011234";

class CumulativeItems : public taxitemstest::TaxItems {
protected:
    rtl::IPtr<host::ITaxItemZCGZXJ> Wage(const char* period, const char* sre, const char* deductions = "0") {
        rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage("张三", Id);
        item->SetPeriod(period);
        item->SetSRE(M(sre));
        item->SetYLBX(M(deductions));
        EXPECT_EQ(item->Calculate(0), 0) << ErrorText(item.get());
        return item;
    }
    void Store(host::ITaxItem* item) {
        rtl::IPtr<host::ITaxItems> list;
        Wages->NewItems(list);
        list->AddTaxItem(item);
        std::string options = "SAVETYPE=INSERT;";
        ASSERT_EQ(Wages->SaveItems(list.get(), options, nullptr), 0) << ManagerError(Wages.get())->GetText();
    }
};

// The resident's 2026 of the engine's tests, through the stored items: 20000 a month, 30000 from July, 3300
// deducted and 1000 of special additional deductions a month, kept by the host.
TEST_F(CumulativeItems, EachMonthTakesTheStoredEarlierMonths) {
    host::SetWithholdingFacts(*Db, "201", Id, {"", M("1000")});
    const char* taxes[] = {"321.00",  "321.00",  "321.00",  "797.00",  "1070.00", "1070.00",
                           "2070.00", "2070.00", "2070.00", "2370.00", "4140.00", "4140.00"};
    for (int m = 1; m <= 12; ++m) {
        const std::string period = "2026" + std::string(m < 10 ? "0" : "") + std::to_string(m);
        rtl::IPtr<host::ITaxItemZCGZXJ> item = Wage(period.c_str(), m <= 6 ? "20000" : "30000", "3300");
        EXPECT_EQ(T(item->GetTax()), taxes[m - 1]) << period;
        EXPECT_EQ(item->GetValueByName("RZYS"), std::to_string(m)) << period;
        if (m < 12)
            Store(item.get());
        else {
            // 6 x 20000 + 6 x 30000; 188400 x 20% - 16920; 16620 withheld up to November.
            EXPECT_EQ(item->GetValueByName("LJSRE"), "300000.00");
            EXPECT_EQ(item->GetValueByName("YNSSDE"), "188400.00");
            EXPECT_EQ(item->GetValueByName("LJYNSE"), "20760.00");
            EXPECT_EQ(item->GetValueByName("LJYKJSE"), "16620.00");
            EXPECT_EQ(item->GetValueByName("LJZXFJKC"), "12000.00");
            EXPECT_EQ(item->GetValueByName("LJJCFY"), "60000.00");
        }
    }
    // Another taxpayer of the same agent has no earlier months: 30000 - 3300 - 5000 = 21700 x 3%.
    rtl::IPtr<host::ITaxItemZCGZXJ> other = NewWage("李四", "110108199802047103");
    other->SetPeriod("202612");
    other->SetSRE(M("30000"));
    other->SetYLBX(M("3300"));
    ASSERT_EQ(other->Calculate(0), 0);
    EXPECT_EQ(T(other->GetTax()), "651.00");
}

TEST_F(CumulativeItems, MonthsEmployedFromTheHireMonthElseTheFirstStoredMonth) {
    // June 20000 alone: one month's standard, 15000 x 3% = 450.
    EXPECT_EQ(T(Wage("202606", "20000")->GetTax()), "450.00");
    // Hired in May: two months' standard, 10000 x 3% = 300.
    host::SetWithholdingFacts(*Db, "201", Id, {"202605", {}});
    EXPECT_EQ(T(Wage("202606", "20000")->GetTax()), "300.00");
    // Hired in an earlier year: from January, 20000 - 30000 is below 0.
    host::SetWithholdingFacts(*Db, "201", Id, {"202411", {}});
    EXPECT_EQ(T(Wage("202606", "20000")->GetTax()), "0.00");
    // Hired after the period: as if not known, June stands alone.
    host::SetWithholdingFacts(*Db, "201", Id, {"202608", {}});
    EXPECT_EQ(T(Wage("202606", "20000")->GetTax()), "450.00");
    // Not known, a wage stored for April (15000 x 3% = 450 withheld): April to June, 40000 - 15000 = 25000:
    // 750 - 450.
    host::SetWithholdingFacts(*Db, "201", Id, {"", {}});
    Store(Wage("202604", "20000").get());
    EXPECT_EQ(T(Wage("202606", "20000")->GetTax()), "300.00");
    // The year before does not count: January 2027 stands alone.
    EXPECT_EQ(T(Wage("202701", "20000")->GetTax()), "450.00");
}

TEST_F(CumulativeItems, PeriodsBeyondTheRulesAreRefusedByTheChecks) {
    for (const char* period : {"201108", "202801"}) {
        rtl::IPtr<host::ITaxItem> item = NewItem(Wages.get());
        item->SetPeriod(period);
        item->SetSRE(M("8000"));
        std::string fields;
        EXPECT_EQ(item->CheckFields(fields, 0), -1) << period;
        EXPECT_EQ(fields, "SDYF") << period;
        EXPECT_EQ(ErrorText(item.get()), std::string("所得期间") + period + "超出本系统的计税规则范围。");
        EXPECT_EQ(item->Calculate(0), -1) << period;
    }
    rtl::IPtr<host::ITaxItem> first = NewItem(Labour.get());
    first->SetPeriod("201109");
    first->SetSRE(M("8000"));
    std::string fields;
    EXPECT_EQ(first->CheckFields(fields, 0), 0);
}

} // namespace
