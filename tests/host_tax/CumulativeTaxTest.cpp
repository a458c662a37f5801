#include "host/tax/TaxEngine.h"
#include "platform/rtl/Exceptions.h"
#include "tests/host_tax/TaxTesting.h"

#include <gtest/gtest.h>

namespace {

using taxtest::M;
using taxtest::T;

struct MonthCase {
    const char* SRE;
    const char* LJYNSSDE; // the year's taxable income so far
    int SL;
    const char* LJYNSE; // the year's tax so far
    const char* YNSE;   // this month's
};

// A resident in 2026: 20000 a month, 30000 from July, every month 3300 of insurance and housing fund and 1000 of
// special additional deductions. Each month adds 20000 - 3300 - 5000 - 1000 = 10700 to the year's taxable income,
// from July 20700; the tax is that x rate - quick of the annual table, less what the earlier months withheld.
const MonthCase Year2026[] = {
    {"20000", "10700.00", 3, "321.00", "321.00"},     // 10700 x 3%
    {"20000", "21400.00", 3, "642.00", "321.00"},     // 642 - 321
    {"20000", "32100.00", 3, "963.00", "321.00"},     // 963 - 642
    {"20000", "42800.00", 10, "1760.00", "797.00"},   // 4280 - 2520 = 1760; - 963
    {"20000", "53500.00", 10, "2830.00", "1070.00"},  // 5350 - 2520; - 1760
    {"20000", "64200.00", 10, "3900.00", "1070.00"},  // 6420 - 2520; - 2830
    {"30000", "84900.00", 10, "5970.00", "2070.00"},  // 8490 - 2520; - 3900
    {"30000", "105600.00", 10, "8040.00", "2070.00"}, // 10560 - 2520; - 5970
    {"30000", "126300.00", 10, "10110.00", "2070.00"},
    {"30000", "147000.00", 20, "12480.00", "2370.00"}, // 29400 - 16920; - 10110
    {"30000", "167700.00", 20, "16620.00", "4140.00"}, // 33540 - 16920; - 12480
    {"30000", "188400.00", 20, "20760.00", "4140.00"}, // 37680 - 16920; - 16620
};

TEST(CumulativeWage, AResidentsYearWithARaiseInJuly) {
    host::TEarlierMonths earlier;
    for (int m = 0; m < 12; ++m) {
        const MonthCase& c = Year2026[m];
        host::TWageInput in;
        in.SRE = M(c.SRE);
        in.YLBX = M("1600");
        in.YLOBX = M("400");
        in.SYBX = M("100");
        in.ZFGJJ = M("1200");
        in.ZXFJKC = M("1000");
        in.Earlier = earlier;
        const std::string period = "2026" + std::string(m < 9 ? "0" : "") + std::to_string(m + 1);
        const host::TWageResult r = host::CalcWage(in, period, false);
        EXPECT_TRUE(r.Cumulative) << period;
        EXPECT_EQ(r.Year.Months, m + 1) << period;
        EXPECT_EQ(T(r.YNSSDE), c.LJYNSSDE) << period;
        EXPECT_EQ(r.SL, c.SL) << period;
        EXPECT_EQ(T(r.Year.LJYNSE), c.LJYNSE) << period;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << period;
        EXPECT_EQ(r.Year.LJJCFY, M("5000") * (m + 1)) << period;
        EXPECT_EQ(r.Year.LJZXFJKC, M("1000") * (m + 1)) << period;
        EXPECT_EQ(r.Year.LJKC, M("3300") * (m + 1)) << period;
        EXPECT_EQ(r.Year.LJYKJSE, earlier.YNSE) << period;
        EXPECT_EQ(r.SRE_SF, in.SRE - M("3300") - r.YNSE) << period;
        // The figures of the return add up: taxable x rate - quick is the year's tax.
        EXPECT_EQ(r.YNSSDE * r.SL / 100 - r.SSKCS, r.Year.LJYNSE) << period;
        earlier.Months += 1;
        earlier.SRE += in.SRE;
        earlier.Deductions += r.Deductions;
        earlier.YNSE += r.YNSE;
    }
    EXPECT_EQ(T(earlier.YNSE), "20760.00");
    // The December bonus of 50000 is taxed on its own: 4166.67 a month, 10%: 5000 - 210.
    EXPECT_EQ(T(host::CalcBonus({M("50000"), {}}, "202612", false).YNSE), "4790.00");
}

struct EdgeCase {
    const char* SRE;
    const char* YNSSDE;
    int SL;
    const char* YNSE;
};

// A January wage alone, nothing deducted but the 5000: the annual table's edges and the fen beside them.
const EdgeCase JanuaryEdges[] = {
    {"5000", "0.00", 3, "0.00"},
    {"5101.50", "101.50", 3, "3.05"},            // 3.045, half up
    {"41000", "36000.00", 3, "1080.00"},         // 36000 x 3%
    {"41000.01", "36000.01", 10, "1080.00"},     // 3600.001 - 2520
    {"149000", "144000.00", 10, "11880.00"},     // 14400 - 2520
    {"149000.01", "144000.01", 20, "11880.00"},  // 28800.002 - 16920
    {"305000", "300000.00", 20, "43080.00"},     // 60000 - 16920
    {"305000.01", "300000.01", 25, "43080.00"},  // 75000.0025 - 31920
    {"425000", "420000.00", 25, "73080.00"},     // 105000 - 31920
    {"665000", "660000.00", 30, "145080.00"},    // 198000 - 52920
    {"965000", "960000.00", 35, "250080.00"},    // 336000 - 85920
    {"965000.01", "960000.01", 45, "250080.00"}, // 432000.0045 - 181920
};

TEST(CumulativeWage, TheAnnualTableEdges) {
    for (const EdgeCase& c : JanuaryEdges) {
        host::TWageInput in;
        in.SRE = M(c.SRE);
        const host::TWageResult r = host::CalcWage(in, "202601", false);
        EXPECT_EQ(T(r.YNSSDE), c.YNSSDE) << c.SRE;
        EXPECT_EQ(r.SL, c.SL) << c.SRE;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << c.SRE;
    }
}

struct LaterMonthCase {
    const char* What;
    int Months;
    const char* EarlierSRE;
    const char* EarlierJMSE;
    const char* EarlierYNSE;
    const char* SRE;
    const char* JMSE;
    const char* YNSE;
};

const LaterMonthCase LaterMonths[] = {
    // Hired in June: nothing earlier, one month's standard. 12000 - 5000 = 7000 x 3% = 210.
    {"hired this month", 0, "0", "0", "0", "12000", "0", "210.00"},
    // A pay cut: 20000 in January withheld 450; February 5000: (25000 - 10000) x 3% = 450, nothing more.
    {"pay cut", 1, "20000", "0", "450", "5000", "0", "0.00"},
    {"pay cut, a little more", 1, "20000", "0", "450", "6000", "0", "30.00"}, // 480 - 450
    // Less was withheld earlier than the year's tax asks: the month makes it up. 40000 - 10000 = 30000: 900 - 0.
    {"under-withheld", 1, "20000", "0", "0", "20000", "0", "900.00"},
    // Relief counts for the year: 900 - (50 + 30) - 400.
    {"relief", 1, "20000", "50", "400", "20000", "30", "420.00"},
};

TEST(CumulativeWage, LaterMonthsTakeWhatTheEarlierOnesWithheld) {
    for (const LaterMonthCase& c : LaterMonths) {
        host::TWageInput in;
        in.SRE = M(c.SRE);
        in.JMSE = M(c.JMSE);
        in.Earlier.Months = c.Months;
        in.Earlier.SRE = M(c.EarlierSRE);
        in.Earlier.JMSE = M(c.EarlierJMSE);
        in.Earlier.YNSE = M(c.EarlierYNSE);
        const host::TWageResult r = host::CalcWage(in, "202606", false);
        EXPECT_EQ(T(r.YNSE), c.YNSE) << c.What;
        EXPECT_EQ(r.Year.LJJMSE, in.JMSE + in.Earlier.JMSE) << c.What;
    }
}

TEST(CumulativeWage, NonResidentsAndEarlierYearsIgnoreTheEarlierMonths) {
    host::TWageInput in;
    in.SRE = M("20000");
    in.ZXFJKC = M("1000");
    in.Earlier.Months = 5;
    in.Earlier.SRE = M("100000");
    in.Earlier.YNSE = M("3000");
    // A non-resident: 15000 x 20% - 1410 = 1590 on the monthly table, every month.
    host::TWageResult r = host::CalcWage(in, "202606", true);
    EXPECT_FALSE(r.Cumulative);
    EXPECT_EQ(T(r.YNSE), "1590.00");
    r = host::CalcWage(in, "201812", false);
    EXPECT_FALSE(r.Cumulative);
    EXPECT_EQ(T(r.YNSE), "1590.00");
}

TEST(CumulativeWage, MoreEarlierMonthsThanTheYearHasAreRefused) {
    host::TWageInput in;
    in.SRE = M("8000");
    in.Earlier.Months = 1;
    EXPECT_THROW(host::CalcWage(in, "202601", false), rtl::ERangeError);
    in.Earlier.Months = 11;
    EXPECT_NO_THROW(host::CalcWage(in, "202612", false));
    in.Earlier.Months = -1;
    EXPECT_THROW(host::CalcWage(in, "202612", false), rtl::ERangeError);
}

} // namespace
