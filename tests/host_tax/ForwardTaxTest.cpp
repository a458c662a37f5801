/*
 * Runs wages, bonuses and labour fees through the forward tax calculation and compares the results
 * with figures worked out by hand. Most cases sit in tables: a test loops over the rows, builds
 * the input from each, calls the engine and labels a failure with the row's own values. The period
 * and the foreigner flag choose the rules, which change at 2018-10 and 2019-01, so rows lie on
 * both sides of these months. Many amounts come in pairs one fen apart, because that is where a
 * wrong bracket or a rounding done too early shows. No test leaves state for another, so rows and
 * tests can be added in any order.
 */
#include "host/tax/TaxEngine.h"
#include "platform/rtl/Exceptions.h"
#include "tests/host_tax/TaxTesting.h"

#include <gtest/gtest.h>

namespace {

using taxtest::M;
using taxtest::T;

// Amounts are kept as text because a binary floating-point literal cannot hold a value such as
// 8000.01 exactly, and these rows depend on the single fen.
struct WageCase {
    // Passed on as it stands. Only the first six characters decide, so "20180901" must give the
    // same result as "201809".
    const char* Period;
    const char* SRE;
    // Matters only where the rules differ: 6300 in 201809 leaves 1500 taxable for a foreigner but
    // 2800 for a resident, while in 201810 both get the same standard.
    bool Foreigner;
    // The expected taxable amount, which is zero and never negative when the wage does not exceed
    // the standard.
    const char* YNSSDE;
    int SL;
    const char* SSKCS;
    const char* YNSE;
};

// No deductions: taxable = SRE - standard; tax = taxable x rate - quick, rounded to the fen half up.
const WageCase WageEdges[] = {
    // From 2018-10, standard 5000 (residents until 2018-12, non-residents from 2019-01).
    {"201812", "5000", false, "0.00", 3, "0.00", "0.00"},
    {"201812", "8000", false, "3000.00", 3, "0.00", "90.00"},              // 3000 x 3% = 90
    {"201812", "8000.01", false, "3000.01", 10, "210.00", "90.00"},        // 300.001 - 210 = 90.001
    {"201812", "17000", false, "12000.00", 10, "210.00", "990.00"},        // 1200 - 210
    {"201812", "17000.01", false, "12000.01", 20, "1410.00", "990.00"},    // 2400.002 - 1410 = 990.002
    {"201812", "30000", false, "25000.00", 20, "1410.00", "3590.00"},      // 5000 - 1410
    {"201812", "30000.01", false, "25000.01", 25, "2660.00", "3590.00"},   // 6250.0025 - 2660 = 3590.0025
    {"201812", "40000", false, "35000.00", 25, "2660.00", "6090.00"},      // 8750 - 2660
    {"201812", "40000.01", false, "35000.01", 30, "4410.00", "6090.00"},   // 10500.003 - 4410 = 6090.003
    {"201812", "60000", false, "55000.00", 30, "4410.00", "12090.00"},     // 16500 - 4410
    {"201812", "60000.01", false, "55000.01", 35, "7160.00", "12090.00"},  // 19250.0035 - 7160 = 12090.0035
    {"201812", "85000", false, "80000.00", 35, "7160.00", "20840.00"},     // 28000 - 7160
    {"201812", "85000.01", false, "80000.01", 45, "15160.00", "20840.00"}, // 36000.0045 - 15160 = 20840.0045
    {"201812", "7999.99", false, "2999.99", 3, "0.00", "90.00"},           // 89.9997
    {"201812", "5101.50", false, "101.50", 3, "0.00", "3.05"},             // 3.045: half up, not to even
    {"201812", "5100.49", false, "100.49", 3, "0.00", "3.01"},             // 3.0147
    {"201812", "10000.05", false, "5000.05", 10, "210.00", "290.01"},      // 500.005 - 210 = 290.005
    {"201810", "8000", false, "3000.00", 3, "0.00", "90.00"},              // first month of the new table
    {"201901", "17000.01", true, "12000.01", 20, "1410.00", "990.00"},     // a non-resident keeps the table
    {"202712", "8000.01", true, "3000.01", 10, "210.00", "90.00"},         // the last month of the rules
    {"201810", "8000", true, "3000.00", 3, "0.00", "90.00"},               // one standard for everybody
    // Up to 2018-09, standard 3500 (4800 for foreigners).
    {"201809", "8000", false, "4500.00", 10, "105.00", "345.00"}, // 450 - 105
    {"201809", "3500", false, "0.00", 3, "0.00", "0.00"},
    {"201809", "5000", false, "1500.00", 3, "0.00", "45.00"},              // 1500 x 3%
    {"201809", "5000.01", false, "1500.01", 10, "105.00", "45.00"},        // 150.001 - 105 = 45.001
    {"201809", "8000.01", false, "4500.01", 20, "555.00", "345.00"},       // 900.002 - 555 = 345.002
    {"201809", "12500", false, "9000.00", 20, "555.00", "1245.00"},        // 1800 - 555
    {"201809", "12500.01", false, "9000.01", 25, "1005.00", "1245.00"},    // 2250.0025 - 1005
    {"201809", "38500", false, "35000.00", 25, "1005.00", "7745.00"},      // 8750 - 1005
    {"201809", "38500.01", false, "35000.01", 30, "2755.00", "7745.00"},   // 10500.003 - 2755
    {"201809", "58500", false, "55000.00", 30, "2755.00", "13745.00"},     // 16500 - 2755
    {"201809", "58500.01", false, "55000.01", 35, "5505.00", "13745.00"},  // 19250.0035 - 5505
    {"201809", "83500", false, "80000.00", 35, "5505.00", "22495.00"},     // 28000 - 5505
    {"201809", "83500.01", false, "80000.01", 45, "13505.00", "22495.00"}, // 36000.0045 - 13505
    {"201809", "6300", true, "1500.00", 3, "0.00", "45.00"},               // foreigner: 6300 - 4800 = 1500
    {"201809", "6300", false, "2800.00", 10, "105.00", "175.00"},          // resident: 280 - 105
    {"201809", "4800", true, "0.00", 3, "0.00", "0.00"},
    {"201109", "5000.01", false, "1500.01", 10, "105.00", "45.00"}, // the first month of the rules
    {"20180901", "8000", false, "4500.00", 10, "105.00", "345.00"}, // a longer period text: its yyyymm
};

// A bracket's upper edge still belongs to the lower bracket. The tax alone could not show a wrong
// choice there, because the quick deduction bridges the edge: 3000 x 3% is 90.00, and 3000.01 x
// 10% - 210 is 90.001, also 90.00. That is why the rate and the quick deduction are checked beside
// it.
TEST(WageTax, BracketEdgesOfBothTables) {
    for (const WageCase& c : WageEdges) {
        // A new input for each row leaves every other field at its default of zero, so no
        // deduction or relief slips in.
        host::TWageInput in;
        in.SRE = M(c.SRE);
        const host::TWageResult r = host::CalcWage(in, c.Period, c.Foreigner);
        const std::string what = std::string(c.Period) + " " + c.SRE + (c.Foreigner ? " foreigner" : "");
        EXPECT_EQ(T(r.YNSSDE), c.YNSSDE) << what;
        EXPECT_EQ(r.SL, c.SL) << what;
        EXPECT_EQ(T(r.SSKCS), c.SSKCS) << what;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << what;
        // These two are compared as amounts and not as text. Without deductions both nets are the
        // wage less the tax; the tests below tell them apart.
        EXPECT_EQ(r.SRE_BHS, in.SRE - r.YNSE) << what;
        EXPECT_EQ(r.SRE_SF, in.SRE - r.YNSE) << what;
    }
}

TEST(WageTax, DeductionsLowerTaxableAndNetPayButTaxFreeIncomeIsPaidOut) {
    host::TWageInput in;
    in.SRE = M("10000");
    // The 300 lowers the taxable amount but is no deduction: it is missing from the 2200 and stays
    // in the net pay of 7725. Counted as a deduction, it would make the net pay 300 too low.
    in.MSSD = M("300");
    in.YLBX = M("800");
    in.YLOBX = M("200");
    in.SYBX = M("20");
    in.ZFGJJ = M("1000");
    in.QTNJ = M("100");
    in.QTQTFY = M("80");
    const host::TWageResult r = host::CalcWage(in, "201812", false);
    // Deductions 800 + 200 + 20 + 1000 + 100 + 80 = 2200; taxable 10000 - 300 - 2200 - 5000 = 2500; 2500 x 3% = 75.
    EXPECT_EQ(T(r.Deductions), "2200.00");
    EXPECT_EQ(T(r.FYKCBZ), "5000.00");
    EXPECT_EQ(T(r.BaseAmount), "2500.00");
    EXPECT_EQ(T(r.YNSSDE), "2500.00");
    EXPECT_EQ(T(r.YNSE), "75.00");
    EXPECT_EQ(T(r.SRE_SF), "7725.00");  // 10000 - 2200 - 75
    EXPECT_EQ(T(r.SRE_BHS), "9925.00"); // 10000 - 75
    // The shortfall is zero because the base amount is positive. It turns up only when the wage
    // does not use up the standard.
    EXPECT_EQ(T(r.GZXJDYFYKCBZCE), "0.00");
    // This is the part of the wage that carries no tax. Together with the base amount of 2500 it
    // gives back the gross 10000, a quick check when a deduction is added to one side only.
    EXPECT_EQ(T(host::UntaxedWage(in, "201812", false)), "7500.00"); // 300 + 2200 + 5000
}

TEST(WageTax, FurtherDeductionsAndTheDonationAfterTheBaseAmount) {
    host::TWageInput in;
    in.SRE = M("9000");
    in.NJGRBF = M("100");
    in.SYJKBXF = M("200");
    in.YXKCSF = M("50");
    // This amount counts in the deductions and lowers both the taxable amount and the net pay, but
    // the base amount is taken before it. Subtracted too early, it would make the base 3000
    // instead of 3650.
    in.ZYKCJZE = M("650");
    const host::TWageResult r = host::CalcWage(in, "201812", false);
    // Base 9000 - 100 - 200 - 50 - 5000 = 3650; taxable 3650 - 650 = 3000; 3000 x 3% = 90.
    EXPECT_EQ(T(r.Deductions), "1000.00");
    EXPECT_EQ(T(r.BaseAmount), "3650.00");
    EXPECT_EQ(T(r.YNSSDE), "3000.00");
    EXPECT_EQ(T(r.YNSE), "90.00");
    EXPECT_EQ(T(r.SRE_SF), "7910.00"); // 9000 - 1000 - 90
}

TEST(WageTax, ReliefComesOffTheTaxNotBelowZero) {
    // The same input serves both parts: only the wage and the relief are set again, and everything
    // else stays zero.
    host::TWageInput in;
    in.SRE = M("20000");
    in.JMSE = M("100");
    // Taxable 15000: 15000 x 20% - 1410 = 1590, less 100 relief = 1490.
    host::TWageResult r = host::CalcWage(in, "201812", false);
    EXPECT_EQ(T(r.YNSE), "1490.00");
    // The net is worked from the tax after relief: 20000 - 1490 = 18510.
    EXPECT_EQ(T(r.SRE_BHS), "18510.00");
    in.SRE = M("6000");
    in.JMSE = M("50");
    // Taxable 1000: 30, less 50 relief: 0.
    r = host::CalcWage(in, "201812", false);
    // The 20 of relief left over is neither paid out nor shown as a negative tax.
    EXPECT_EQ(T(r.YNSE), "0.00");
}

TEST(WageTax, WageBelowTheStandardGivesTheShortfall) {
    host::TWageInput in;
    in.SRE = M("4500");
    // The deduction widens the shortfall, because it comes off the wage before the standard is
    // compared. Without it the result would be 500.
    in.YLBX = M("300");
    host::TWageResult r = host::CalcWage(in, "201812", false);
    // 5000 - (4500 - 300) = 800
    EXPECT_EQ(T(r.BaseAmount), "-800.00");
    // The base amount keeps its negative sign while the shortfall is the same figure made
    // positive. The taxable amount stops at zero, so the tax never sees the negative base.
    EXPECT_EQ(T(r.GZXJDYFYKCBZCE), "800.00");
    EXPECT_EQ(T(r.YNSSDE), "0.00");
    // BonusShortfall gives the same 800 from the wage input alone. This is the figure that
    // CalcBonus takes as its second value.
    EXPECT_EQ(T(host::BonusShortfall(in, "201812", false)), "800.00");
    in.SRE = M("4000");
    // Cleared so that the two calls below compare 4000 itself with the standards of 4800 and 3500.
    in.YLBX = {};
    EXPECT_EQ(T(host::BonusShortfall(in, "201809", true)), "800.00"); // 4800 - 4000
    // A wage above the standard gives zero, not -500, so a bonus is never increased by it.
    EXPECT_EQ(T(host::BonusShortfall(in, "201809", false)), "0.00");  // 3500 < 4000
}

TEST(WageTax, BadPeriodAndHugeAmountsAreRefused) {
    host::TWageInput in;
    in.SRE = M("8000");
    // Each text breaks the yyyymm form in its own way: empty, too short, month 00, month 13, a
    // letter among the digits, and a leading blank. They raise EConvertError, which keeps them
    // apart from a proper month without rules.
    for (const char* bad : {"", "2018", "201800", "201813", "2018a1", " 201801"})
        EXPECT_THROW(host::CalcWage(in, bad, false), rtl::EConvertError) << bad;
    // The rules run from 201109 to 202712, so the first two are the months just outside. The
    // longer text shows that the message repeats the period as the caller gave it, not cut to six
    // characters.
    for (const char* beyond : {"201108", "202801", "20280101"}) {
        try {
            host::CalcWage(in, beyond, false);
            // Reached only if nothing was thrown. The try block stands in for EXPECT_THROW because
            // the message has to be compared as well.
            FAIL() << beyond;
        } catch (const rtl::ERangeError& e) {
            EXPECT_EQ(e.Message(), std::string("所得期间") + beyond + "超出本系统的计税规则范围。");
        }
        // The bonus and labour calculations must refuse the same periods as the wage, so that no
        // income type goes beyond the rules.
        EXPECT_THROW(host::CalcBonus({in.SRE, {}}, beyond, false), rtl::ERangeError) << beyond;
        EXPECT_THROW(host::CalcLabour({in.SRE, {}}, beyond, true), rtl::ERangeError) << beyond;
    }
    // One fen above 100000000000 is refused before any tax is worked out from it.
    in.SRE = M("100000000000.01");
    EXPECT_THROW(host::CalcWage(in, "201812", false), rtl::ERangeError);
    try {
        // The wage is put back in range first, leaving ZFGJJ as the only offending field. The
        // limit holds for the size of an amount whatever its sign, and the message names the
        // field.
        in.SRE = M("8000");
        in.ZFGJJ = M("-100000000001");
        host::CalcWage(in, "201812", false);
        FAIL();
    } catch (const rtl::ERangeError& e) {
        EXPECT_EQ(e.Message(), "[ZFGJJ]金额超出计算范围。");
    }
}

// Also used for the bonuses of non-residents further down, where the shortfall is given but has to
// be ignored.
struct BonusCase {
    const char* Period;
    const char* SRE;
    const char* Shortfall;
    // The whole base after any shortfall, not the twelfth or sixth that only serves to find the
    // rate.
    const char* YNSSDE;
    int SL;
    const char* YNSE;
};

// base = bonus - shortfall; rate and quick deduction by base / 12; tax = base x rate - quick.
const BonusCase Bonuses[] = {
    {"201812", "36000", "0", "36000.00", 3, "1080.00"},        // 3000 a month: 3%
    {"201812", "36000.01", "0", "36000.01", 10, "3390.00"},    // 3600.001 - 210: the bonus edge jumps
    {"201812", "144000", "0", "144000.00", 10, "14190.00"},    // 12000 a month: 14400 - 210
    {"201812", "144000.01", "0", "144000.01", 20, "27390.00"}, // 28800.002 - 1410
    {"201812", "1000000", "0", "1000000.00", 45, "434840.00"}, // 83333.33 a month: 450000 - 15160
    {"201812", "36500", "1000", "35500.00", 3, "1065.00"},     // shortfall takes the base below the edge
    {"201812", "500", "1000", "0.00", 3, "0.00"},              // shortfall above the bonus
    // From 2019-01 a resident's bonus is taxed on its own: no shortfall comes off.
    {"201901", "36000", "0", "36000.00", 3, "1080.00"},
    {"202612", "36000.01", "0", "36000.01", 10, "3390.00"},     // 3600.001 - 210
    {"202612", "36500", "1000", "36500.00", 10, "3440.00"},     // 3650 - 210, the shortfall ignored
    {"202612", "960000", "0", "960000.00", 35, "328840.00"},    // 80000 a month: 336000 - 7160
    {"202612", "960000.01", "0", "960000.01", 45, "416840.00"}, // 432000.0045 - 15160
    {"201809", "54000", "0", "54000.00", 10, "5295.00"},        // 4500 a month: 5400 - 105
    {"201809", "54000.01", "0", "54000.01", 20, "10245.00"},    // 10800.002 - 555
    {"201809", "18000", "0", "18000.00", 3, "540.00"},          // 1500 a month
    {"201809", "18500", "500", "18000.00", 3, "540.00"},
};

// The twelfth chooses the rate, but the quick deduction comes off only once. One fen past an edge
// is therefore costly: 36000 gives 1080, while 36000.01 falls under 10% and gives 3600.001 - 210 =
// 3390. These jumps are expected results and must not be smoothed away.
TEST(BonusTax, RateByATwelfthOfTheBaseWithAndWithoutShortfall) {
    for (const BonusCase& c : Bonuses) {
        const host::TBonusResult r = host::CalcBonus({M(c.SRE), M(c.Shortfall)}, c.Period, false);
        const std::string what = std::string(c.Period) + " " + c.SRE + " - " + c.Shortfall;
        // The shortfall counts only up to 2018-12: 36500 with a shortfall of 1000 is taxed on
        // 35500 in 201812 but on the full 36500 in 202612.
        EXPECT_EQ(T(r.YNSSDE), c.YNSSDE) << what;
        EXPECT_EQ(r.SL, c.SL) << what;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << what;
        // The net starts from the full bonus and not from the base. For 36500 with a shortfall of
        // 1000 it is 36500 - 1065 = 35435.
        EXPECT_EQ(r.SRE_BHS, M(c.SRE) - r.YNSE) << what;
        // A bonus has no deductions of its own, so both nets are equal.
        EXPECT_EQ(r.SRE_SF, r.SRE_BHS) << what;
    }
}

// Shared by two tables with different rules: one with the 800 minimum and three rates, the other
// for non-residents from 2019-01.
struct LabourCase {
    const char* SRE;
    const char* YXKCSF;
    // An expected result, not an input: the deduction the engine works out from the fee.
    const char* FYKCBZ;
    const char* YNSSDE;
    int SL;
    const char* YNSE;
};

// P = SRE - YXKCSF; deduction 800 up to 4000, else 20 % of P rounded to the fen; 20 % / 30 % less 2000 / 40 %
// less 7000. The same for residents in every period and for foreigners up to 2018-12.
const LabourCase Labour[] = {
    {"800", "0", "800.00", "0.00", 20, "0.00"},
    {"1000", "0", "800.00", "200.00", 20, "40.00"},
    {"4000", "0", "800.00", "3200.00", 20, "640.00"},
    {"4000.01", "0", "800.00", "3200.01", 20, "640.00"}, // 800.002 -> 800.00; 640.002
    {"20000", "0", "4000.00", "16000.00", 20, "3200.00"},
    {"25000", "0", "5000.00", "20000.00", 20, "4000.00"},
    {"25000.01", "0", "5000.00", "20000.01", 30, "4000.00"},   // 6000.003 - 2000
    {"25000.02", "0", "5000.00", "20000.02", 30, "4000.01"},   // 5000.004 -> 5000.00; 6000.006 - 2000
    {"25000.03", "0", "5000.01", "20000.02", 30, "4000.01"},   // 5000.006 -> 5000.01
    {"50000", "0", "10000.00", "40000.00", 30, "10000.00"},    // 12000 - 2000
    {"62500", "0", "12500.00", "50000.00", 30, "13000.00"},    // 15000 - 2000
    {"62500.01", "0", "12500.00", "50000.01", 40, "13000.00"}, // 20000.004 - 7000
    {"5000", "1000", "800.00", "3200.00", 20, "640.00"},       // the taxes and fees come off first
};

TEST(LabourTax, DeductionStandardAndThreeRates) {
    // The same rows must hold under all three combinations. A foreigner in 202612 is left out
    // because the monthly table applies there, which has a test of its own.
    const std::pair<const char*, bool> rules[] = {{"201812", false}, {"201812", true}, {"202612", false}};
    for (const auto& [period, foreigner] : rules) {
        for (const LabourCase& c : Labour) {
            // The deduction is rounded before it is subtracted. For 25000.03, 20% is 5000.006,
            // rounded to 5000.01, which leaves 20000.02; 30% of that less 2000 is 4000.006, so
            // 4000.01. Without this early rounding the taxable amount would be 20000.024.
            const host::TLabourResult r = host::CalcLabour({M(c.SRE), M(c.YXKCSF)}, period, foreigner);
            const std::string what = std::string(period) + " " + c.SRE;
            // The row 5000 with 1000 of taxes and fees shows the order. They come off first and
            // leave 4000, which still gets the fixed 800; judged by the full 5000, the deduction
            // would be larger.
            EXPECT_EQ(T(r.FYKCBZ), c.FYKCBZ) << what;
            EXPECT_EQ(T(r.YNSSDE), c.YNSSDE) << what;
            EXPECT_EQ(r.SL, c.SL) << what;
            EXPECT_EQ(T(r.YNSE), c.YNSE) << what;
            // The net is the full fee less the tax, and the taxes and fees are not taken off: 5000
            // - 640 = 4360 in the row with 1000 of them.
            EXPECT_EQ(r.SRE_BHS, M(c.SRE) - r.YNSE) << what;
        }
    }
}

// A non-resident from 2019-01: taxable = P - 20 % of P (no 800), on the monthly table.
const LabourCase NonResidentLabour[] = {
    {"800", "0", "160.00", "640.00", 3, "19.20"},           {"3750", "0", "750.00", "3000.00", 3, "90.00"},
    {"3750.01", "0", "750.00", "3000.01", 10, "90.00"},     // 750.002 -> 750.00; 300.001 - 210
    {"10000", "0", "2000.00", "8000.00", 10, "590.00"},     // 800 - 210
    {"15000.02", "0", "3000.00", "12000.02", 20, "990.00"}, // 3000.004 -> 3000.00; 2400.004 - 1410
    {"10000", "500", "1900.00", "7600.00", 10, "550.00"},   // 760 - 210
};

// There is no fixed minimum here, so even a fee of 800 is taxed: 160 comes off, 640 is left, and
// 3% gives 19.20. With 500 of taxes and fees, 10000 becomes 9500, less 1900 is 7600, and 10% less
// 210 gives 550.
TEST(LabourTax, NonResidentsOnTheMonthlyTable) {
    for (const LabourCase& c : NonResidentLabour) {
        const host::TLabourResult r = host::CalcLabour({M(c.SRE), M(c.YXKCSF)}, "202612", true);
        EXPECT_EQ(T(r.FYKCBZ), c.FYKCBZ) << c.SRE;
        EXPECT_EQ(T(r.YNSSDE), c.YNSSDE) << c.SRE;
        EXPECT_EQ(r.SL, c.SL) << c.SRE;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << c.SRE;
    }
}

// A non-resident's bonus from 2019-01: ((bonus / 6) x rate - quick) x 6, the rate by bonus / 6.
const BonusCase NonResidentBonuses[] = {
    {"201901", "18000", "0", "18000.00", 3, "540.00"},      // 3000 a month
    {"202612", "18000.01", "0", "18000.01", 10, "540.00"},  // 1800.001 - 6 x 210
    {"202612", "60000", "500", "60000.00", 10, "4740.00"},  // 6000 - 1260, no shortfall
    {"202612", "72000", "0", "72000.00", 10, "5940.00"},    // 7200 - 1260
    {"202612", "72000.01", "0", "72000.01", 20, "5940.00"}, // 14400.002 - 6 x 1410
};

// The quick deduction counts six times, so the tax does not jump at an edge as it does with the
// twelfth: 18000 x 3% is 540, and 18000.01 x 10% - 1260 is 540.001. The expected quick deduction
// is chosen for the rates 3, 10 and 20 only; a row with a higher rate would be compared with 8460
// and needs its own value there.
TEST(BonusTax, NonResidentsSpreadOverSixMonths) {
    for (const BonusCase& c : NonResidentBonuses) {
        const host::TBonusResult r = host::CalcBonus({M(c.SRE), M(c.Shortfall)}, c.Period, true);
        // The taxable amount is the whole bonus and not the sixth, even for the row with a
        // shortfall of 500. The quick deduction reported must then be the sixfold one for the two
        // to give the tax.
        EXPECT_EQ(T(r.YNSSDE), c.YNSSDE) << c.SRE;
        EXPECT_EQ(r.SL, c.SL) << c.SRE;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << c.SRE;
        // The figures add up: taxable x rate - the quick deduction shown.
        EXPECT_EQ(r.SSKCS, M(c.SL == 3 ? "0" : c.SL == 10 ? "1260" : "8460")) << c.SRE;
    }
    // Up to 2018-12 a foreigner's bonus is a resident's, the rate by a twelfth: 1800.001 - 105 and 10800.002 - 555.
    EXPECT_EQ(T(host::CalcBonus({M("18000.01"), {}}, "201809", true).YNSE), "1695.00");
    // 54000.01 / 12 is just above 4500, so the rate is 20%, as in the residents' row for the same
    // amount and month.
    EXPECT_EQ(T(host::CalcBonus({M("54000.01"), {}}, "201809", true).YNSE), "10245.00");
}

} // namespace
