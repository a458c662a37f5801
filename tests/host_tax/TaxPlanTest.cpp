#include "host/tax/TaxPlan.h"
#include "tests/host_tax/TaxTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using taxtest::M;
using taxtest::T;

host::TPlanCase Case(const char* period, const char* wage, const char* bonus, bool foreigner = false) {
    host::TPlanCase c;
    c.Wage.SRE = M(wage);
    c.Bonus = M(bonus);
    c.Period = period;
    c.Foreigner = foreigner;
    return c;
}

struct PlanCase {
    host::TPlanCase Input;
    const char* MonthWage;
    const char* Bonus;
    const char* TaxBefore;
    const char* TaxAfter;
};

TEST(TaxPlan, SplitsAtTheBracketEdgesKeepingTheSum) {
    host::TPlanCase deducted = Case("201812", "12000", "36500");
    deducted.Wage.YLBX = M("1000");
    deducted.Wage.ZFGJJ = M("1000");
    const PlanCase cases[] = {
        // Before: wage 5000 x 10% - 210 = 290, bonus 36500 (3041.67 a month) x 10% - 210 = 3440: 3730.
        // After: bonus down to the edge 36000 x 3% = 1080, wage 10500: 5500 x 10% - 210 = 340: 1420.
        {Case("201812", "10000", "36500"), "10500.00", "36000.00", "3730.00", "1420.00"},
        // The same with 2000 of deductions: the wage's taxable income is as above.
        {deducted, "12500.00", "36000.00", "3730.00", "1420.00"},
        // Before: 290 + 20000 x 3% = 890. Wage down to 8000 (3000 x 3% = 90), bonus 22000 x 3% = 660: 750. Down to
        // 5000 both pay 3%, so 750 all the way; 4 fen more are still 750 (5000.04 x 10% - 210 = 90.004 and
        // 21999.96 x 3% = 659.9988), the 5th is not (90.005 rounds up): 8000.04 is nearest to the wage asked for.
        {Case("201812", "10000", "20000"), "8000.04", "21999.96", "890.00", "750.00"},
        // Old table, foreigner (standard 4800): before 1200 x 3% = 36 and 54500 (4541.67) x 20% - 555 = 10345:
        // 10381. Bonus to the edge 54000: 5400 - 105 = 5295, wage 6500: 1700 x 10% - 105 = 65: 5360. Up to a wage
        // of 9300 both pay 10% (345 + 51200 x 10% - 105 = 5360): the nearer split wins.
        {Case("201806", "6000", "54500", true), "6500.00", "54000.00", "10381.00", "5360.00"},
    };
    for (const PlanCase& c : cases) {
        const host::TPlanResult r = host::PlanBonusSplit(c.Input);
        const std::string what = T(c.Input.Wage.SRE) + " + " + T(c.Input.Bonus);
        EXPECT_EQ(T(r.MonthWage), c.MonthWage) << what;
        EXPECT_EQ(T(r.Bonus), c.Bonus) << what;
        EXPECT_EQ(r.MonthWage + r.Bonus, c.Input.Wage.SRE + c.Input.Bonus) << what;
        EXPECT_EQ(T(r.TaxBefore), c.TaxBefore) << what;
        EXPECT_EQ(T(r.TaxAfter), c.TaxAfter) << what;
        EXPECT_EQ(r.Saving, r.TaxBefore - r.TaxAfter) << what;
        EXPECT_EQ(r.TaxAfter, r.WageAfter.YNSE + r.BonusAfter.YNSE) << what;
        EXPECT_EQ(r.WageAfter.SRE, r.MonthWage) << what;
        EXPECT_EQ(r.BonusAfter.SRE, r.Bonus) << what;
    }
}

TEST(TaxPlan, NothingBetterLeavesTheSplitUnchanged) {
    const host::TPlanCase cases[] = {
        // 90 + 20000 x 3% = 690: lower wages pay 3% like the bonus, higher wages 10%.
        Case("201812", "8000", "20000"),
        // Wage below the standard: its shortfall 2000 comes off the bonus, 35000 x 3% = 1050. Any other split has
        // 35000 taxed at 3% as well.
        Case("201812", "3000", "37000"),
        // Already at the bonus edge with the wage in the lowest bracket.
        Case("201812", "6000", "36000"),
        Case("201812", "0", "0"),
    };
    for (const host::TPlanCase& c : cases) {
        const host::TPlanResult r = host::PlanBonusSplit(c);
        const std::string what = T(c.Wage.SRE) + " + " + T(c.Bonus);
        EXPECT_EQ(r.MonthWage, c.Wage.SRE) << what;
        EXPECT_EQ(r.Bonus, c.Bonus) << what;
        EXPECT_EQ(r.TaxAfter, r.TaxBefore) << what;
        EXPECT_EQ(T(r.Saving), "0.00") << what;
    }
    EXPECT_EQ(T(host::PlanBonusSplit(cases[0]).TaxBefore), "690.00");
    EXPECT_EQ(T(host::PlanBonusSplit(cases[1]).TaxBefore), "1050.00");
    EXPECT_EQ(T(host::PlanBonusSplit(cases[1]).BonusBefore.GZXJDYFYKCBZCE), "2000.00");
}

TEST(TaxPlan, TheCumulativeWageTaxAndTheBonusOnItsOwn) {
    // January 2026: before, the wage's 5000 x 3% = 150 and the bonus 36500 x 10% - 210 = 3440: 3590. With the
    // bonus at the edge 36000 (1080) the wage of 10500 is 5500 x 3% = 165: 1245. Up to a year's taxable 36000
    // both pay 3%, so 1245 is the lowest; 10500 is the nearest split with it.
    host::TPlanResult r = host::PlanBonusSplit(Case("202601", "10000", "36500"));
    EXPECT_EQ(T(r.TaxBefore), "3590.00");
    EXPECT_EQ(T(r.TaxAfter), "1245.00");
    EXPECT_EQ(T(r.MonthWage), "10500.00");
    EXPECT_EQ(T(r.Bonus), "36000.00");
    // November, the year's taxable already 140000 after 10 months (10% with 2520 quick, 11480 withheld): a wage
    // of 10000 adds 5000 to 145000, 20%: 29000 - 16920 - 11480 = 600, the bonus 36000 pays 1080: 1680. Moving
    // 1000 to the bonus brings the wage back to 10% (14400 - 2520 - 11480 = 400) but the bonus over 36000 pays
    // 37000 x 10% - 210 = 3490; more wage pays 20% where the bonus paid 3%. Nothing beats 1680.
    host::TPlanCase later = Case("202611", "10000", "36000");
    later.Wage.Earlier = {10, M("190000"), {}, {}, {}, M("11480")};
    r = host::PlanBonusSplit(later);
    EXPECT_EQ(T(r.TaxBefore), "1680.00");
    EXPECT_EQ(T(r.TaxAfter), "1680.00");
    EXPECT_EQ(T(r.MonthWage), "10000.00");
}

// Every split in fen steps: the lowest total tax, and among the splits with it the one nearest to the case, then
// the larger wage.
host::TPlanResult BruteForce(const host::TPlanCase& c) {
    const int64_t total = c.Wage.SRE.raw() + c.Bonus.raw();
    host::TPlanResult best;
    int64_t bestTax = INT64_MAX;
    int64_t bestDistance = INT64_MAX;
    for (int64_t wage = c.Wage.SRE.raw() % 100; wage <= total; wage += 100) {
        host::TWageInput in = c.Wage;
        in.SRE = rtl::Currency::FromRaw(wage);
        const host::TWageResult w = host::CalcWage(in, c.Period, c.Foreigner);
        const host::TBonusResult b =
            host::CalcBonus({rtl::Currency::FromRaw(total - wage), w.GZXJDYFYKCBZCE}, c.Period, c.Foreigner);
        const int64_t tax = w.YNSE.raw() + b.YNSE.raw();
        const int64_t distance = std::abs(wage - c.Wage.SRE.raw());
        if (tax < bestTax || (tax == bestTax && distance <= bestDistance)) {
            bestTax = tax;
            bestDistance = distance;
            best.MonthWage = in.SRE;
            best.TaxAfter = rtl::Currency::FromRaw(tax);
        }
    }
    return best;
}

TEST(TaxPlan, TheCheapestSplitToTheFen) {
    host::TPlanCase cumulative = Case("202605", "6000.37", "1500");
    // The year's taxable before May: 33000 after 4 months; the wage crosses 36000 at 8000.
    cumulative.Wage.Earlier = {4, M("53000"), {}, {}, M("10"), M("990")};
    cumulative.Wage.ZXFJKC = M("0.5");
    host::TPlanCase withRelief = Case("201812", "7000.05", "2000.47");
    withRelief.Wage.JMSE = M("0.13");
    withRelief.Wage.YLBX = M("333.33");
    const host::TPlanCase cases[] = {
        cumulative,
        withRelief,
        Case("201806", "4000.11", "4500.5"),        // the wage below the standard, its shortfall off the bonus
        Case("202612", "8000.01", "999.99", true),  // a non-resident's wage across 3000 taxable
        Case("202612", "3000.03", "17000.5", true), // and a bonus across its spread edge 18000
    };
    for (const host::TPlanCase& c : cases) {
        const host::TPlanResult r = host::PlanBonusSplit(c);
        const host::TPlanResult expected = BruteForce(c);
        const std::string what = c.Period + " " + T(c.Wage.SRE) + " + " + T(c.Bonus);
        EXPECT_EQ(T(r.TaxAfter), T(expected.TaxAfter)) << what;
        EXPECT_LE(r.TaxAfter, r.TaxBefore) << what;
        if (r.TaxAfter < r.TaxBefore) {
            EXPECT_EQ(T(r.MonthWage), T(expected.MonthWage)) << what;
        }
    }
}

TEST(TaxPlan, FromEverySplitOfAGridTheSameLowestTax) {
    // 60000 with 500 of deductions (5500 untaxed). The bonus at the edge 36000 (1080) leaves the wage 24000:
    // 18500 x 20% - 1410 = 2290, in all 3370. A bonus above 36000 pays 10% less 210; the wage's best with it is
    // 3000..12000 taxable, at 3000: 90 + 51500 x 10% - 210 = 5030. No split on a 50-yuan grid pays less. Two fen
    // more wage still pay 3370 (3700.004 - 1410 and 35999.98 x 3% = 1079.9994), the third does not: from above,
    // 24000.02 is the nearest split with it.
    rtl::Currency gridLowest = rtl::Currency(1000000);
    for (int64_t wage = 0; wage <= 60000; wage += 50) {
        host::TWageInput in;
        in.SRE = wage;
        in.YLBX = M("500");
        const host::TWageResult w = host::CalcWage(in, "201812", false);
        const host::TBonusResult b = host::CalcBonus({rtl::Currency(60000 - wage), w.GZXJDYFYKCBZCE}, "201812", false);
        gridLowest = std::min(gridLowest, w.YNSE + b.YNSE);
    }
    EXPECT_EQ(T(gridLowest), "3370.00");
    for (int64_t wage = 0; wage <= 60000; wage += 50) {
        host::TPlanCase c = Case("201812", "0", "0");
        c.Wage.SRE = wage;
        c.Wage.YLBX = M("500");
        c.Bonus = rtl::Currency(60000 - wage);
        const host::TPlanResult r = host::PlanBonusSplit(c);
        ASSERT_EQ(T(r.TaxAfter), "3370.00") << wage;
        ASSERT_EQ(T(r.MonthWage), wage <= 24000 ? "24000.00" : "24000.02") << wage;
        ASSERT_EQ(r.MonthWage + r.Bonus, rtl::Currency(60000)) << wage;
    }
}

} // namespace
