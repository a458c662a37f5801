#include "platform/hostapi/TaxPlan.h"
#include "tests/host_taxitems/TaxItemsTesting.h"

namespace {

using taxitemstest::M;
using taxitemstest::T;

class TaxPlan : public taxitemstest::TaxItems {
protected:
    void SetUp() override {
        TaxItems::SetUp();
        Planner = rtl::As<host::ITaxPlanService>(host::CreateServiceInstance(host::ITaxPlanService::IID));
        Planner->NewPlanList(List);
    }
    rtl::IPtr<host::ITaxPlanCase> AddCase(const char* wage, const char* bonus) {
        rtl::IPtr<host::ITaxPlanCase> c;
        Planner->NewCase("201812", c);
        c->SetMonthWage(M(wage));
        c->SetBonus(M(bonus));
        List->AddCase(c.get());
        return c;
    }
    rtl::IPtr<host::ITaxPlanResult> Result(int32_t index) {
        rtl::IPtr<host::ITaxPlanResult> r;
        List->GetResult(index, r);
        return r;
    }
    int32_t Plan() { return Planner->Plan(List.get(), {host::TAX_PLAN_MONTH_WAGE, host::TAX_PLAN_BONUS}, 0); }
    std::string PlanError() {
        rtl::IPtr<host::IErrorInfo> e;
        Planner->GetErrorInfo(e);
        return e->GetText();
    }

    rtl::IPtr<host::ITaxPlanService> Planner;
    rtl::IPtr<host::ITaxPlanList> List;
};

struct PlanCase {
    const char* Wage;
    const char* Bonus;
    const char* HousingFund;
    const char* WageBalance; // nullptr: not given (the standard alone)
    const char* TaxBefore;
    const char* TaxAfter;
    const char* WageAfter; // nullptr: only the totals are fixed (several splits cost the same)
    const char* BonusAfter;
};

const PlanCase PlanCases[] = {
    // A fen over the bonus edge 36000: before 290 (5000 x 10% - 210) + 3390 (36000.01 x 10% - 210) = 3680.
    // The fen moved to the wage: 290.00 (5000.01 x 10% - 210 = 290.001) + 1080 (36000 x 3%) = 1370.
    {"10000", "36000.01", "0", nullptr, "3680.00", "1370.00", "10000.01", "36000.00"},
    // Everything at 3 % either way (8000 - 5000 and 12000 / 12 both in the first bracket): 90 + 360, unchanged.
    {"8000", "12000", "0", nullptr, "450.00", "450.00", "8000.00", "12000.00"},
    // A balance of 7000 (standard 5000, housing fund 1000, 1000 more): before 2000 x 3% = 60 + 3390 = 3450.
    // 45000.01 - 7000 = 38000.01 fits the first brackets of both: 38000.01 x 3% = 1140.0003, 1140.00.
    {"9000", "36000.01", "1000", "7000", "3450.00", "1140.00", nullptr, nullptr},
    // Nothing to plan.
    {"0", "0", "0", nullptr, "0.00", "0.00", "0.00", "0.00"},
};

TEST_F(TaxPlan, TheLowestTotalKeepsTheSumAndNeverCostsMore) {
    for (const PlanCase& c : PlanCases) {
        rtl::IPtr<host::ITaxPlanCase> pc = AddCase(c.Wage, c.Bonus);
        pc->SetHousingFund(M(c.HousingFund));
        if (c.WageBalance)
            pc->SetWageBalance(M(c.WageBalance));
    }
    EXPECT_FALSE(Result(0)); // nothing before planning
    ASSERT_EQ(Plan(), 0) << PlanError();
    for (size_t i = 0; i < std::size(PlanCases); ++i) {
        const PlanCase& c = PlanCases[i];
        SCOPED_TRACE(std::string(c.Wage) + " + " + c.Bonus);
        rtl::IPtr<host::ITaxPlanResult> r = Result(static_cast<int32_t>(i));
        ASSERT_TRUE(r);
        EXPECT_EQ(T(r->GetTaxBefore()), c.TaxBefore);
        EXPECT_EQ(T(r->GetTaxAfter()), c.TaxAfter);
        EXPECT_EQ(r->GetSaving(), r->GetTaxBefore() - r->GetTaxAfter());
        EXPECT_EQ(r->GetWageTax() + r->GetBonusTax(), r->GetTaxAfter());
        EXPECT_EQ(r->GetMonthWage() + r->GetBonus(), M(c.Wage) + M(c.Bonus));
        if (c.WageAfter) {
            EXPECT_EQ(T(r->GetMonthWage()), c.WageAfter);
            EXPECT_EQ(T(r->GetBonus()), c.BonusAfter);
        }
    }
}

TEST_F(TaxPlan, RefusesWithoutBothPartsOrWithABalanceBelowTheStandard) {
    AddCase("10000", "36000.01");
    EXPECT_EQ(Planner->Plan(List.get(), {host::TAX_PLAN_MONTH_WAGE}, 0), -1);
    EXPECT_EQ(PlanError(), "税收筹划需要在本月工资与全年一次性奖金之间进行。");
    EXPECT_FALSE(Result(0));
    AddCase("10000", "1")->SetWageBalance(M("4999.99"));
    EXPECT_EQ(Plan(), -1);
    EXPECT_EQ(PlanError(), "工资余额[4999.99]小于费用扣除标准与住房公积金之和。");
    EXPECT_FALSE(Result(0)); // one case failing leaves the list without results
}

// The planning row's run: both items calculated, the case filled from them, the plan applied back to them.
TEST_F(TaxPlan, ThroughTheItemsAsAPlanningRowRunsIt) {
    rtl::IPtr<host::ITaxItemZCGZXJ> wage = NewWage();
    rtl::IPtr<host::ITaxItemQNYCXJJ> bonus = NewBonus();
    wage->SetZFGJJ(M("1000"));
    const auto runItems = [&](const char* w, const char* b) {
        wage->SetSRE(M(w));
        ASSERT_EQ(wage->Calculate(0), 0);
        bonus->SetSRE(M(b));
        bonus->SetMonthWage(wage->GetSRE());
        bonus->SetBelowStandardDiff(wage->GetBaseAmount() - wage->GetZYKCJZE());
        ASSERT_EQ(bonus->Calculate(0), 0);
    };
    runItems("11000", "36000.01");
    // 11000 - 1000 - 5000 = 5000: 290; 36000.01: 3390
    EXPECT_EQ(T(wage->GetTax() + bonus->GetTax()), "3680.00");

    rtl::IPtr<host::ITaxPlanCase> c = AddCase("11000", "36000.01");
    c->SetOtherAmount(M("0"));
    c->SetHousingFund(wage->GetZFGJJ());
    c->SetWageBalance(wage->GetSRE() - wage->GetBaseAmount()); // 11000 - 5000 = 6000
    c->SetTaxBefore(wage->GetTax() + bonus->GetTax());
    ASSERT_EQ(Plan(), 0) << PlanError();
    rtl::IPtr<host::ITaxPlanResult> r = Result(0);
    EXPECT_EQ(T(r->GetMonthWage()), "11000.01");
    EXPECT_EQ(T(r->GetBonus()), "36000.00");

    runItems("11000.01", "36000");
    // 5000.01 x 10% - 210 = 290.001; 36000 x 3% = 1080
    EXPECT_EQ(T(wage->GetTax()), "290.00");
    EXPECT_EQ(T(bonus->GetTax()), "1080.00");
    EXPECT_EQ(wage->GetTax() + bonus->GetTax(), r->GetTaxAfter());
}

} // namespace
