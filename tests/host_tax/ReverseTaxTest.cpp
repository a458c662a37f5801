#include "host/tax/TaxReverse.h"
#include "tests/host_tax/TaxTesting.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using taxtest::M;
using taxtest::T;

struct ReverseCase {
    const char* Target;
    const char* SRE;
    const char* YNSE;
};

// New table (residents up to 2018-12), no deductions.
const ReverseCase WageAfterTax[] = {
    {"4000", "4000.00", "0.00"},                                     // below the standard: no tax
    {"5000", "5000.00", "0.00"},       {"7910", "8000.00", "90.00"}, // 8000 - 3000 x 3%
    {"7909.99", "7999.99", "90.00"},                                 // 89.9997
    {"9710.04", "10000.04", "290.00"}, // 10000.04 and 10000.05 (tax 290.005 -> 290.01) both give 9710.04
    {"16010", "17000.00", "990.00"},   // 17000 - 990
    {"-12.5", "-12.50", "0.00"},       // a negative figure is its own gross
};

TEST(ReverseWage, FromTheIncomeAfterTaxTakesTheSmallerGross) {
    for (const ReverseCase& c : WageAfterTax) {
        const host::TWageResult r = host::ReverseWageFromAfterTax({}, M(c.Target), "201812", false);
        EXPECT_EQ(T(r.SRE), c.SRE) << c.Target;
        EXPECT_EQ(T(r.YNSE), c.YNSE) << c.Target;
        EXPECT_EQ(r.SRE_BHS, M(c.Target)) << c.Target;
    }
}

TEST(ReverseWage, FromTheNetPayAddsTheDeductions) {
    host::TWageInput in;
    in.SRE = M("123"); // ignored
    in.MSSD = M("300");
    in.YLBX = M("800");
    in.YLOBX = M("200");
    in.SYBX = M("20");
    in.ZFGJJ = M("1000");
    in.QTNJ = M("100");
    in.QTQTFY = M("80");
    // 10000 gross: taxable 2500, tax 75, net 10000 - 2200 - 75 = 7725; 9999.99 nets 7724.99.
    const host::TWageResult r = host::ReverseWageFromNetPay(in, M("7725"), "201812", false);
    EXPECT_EQ(T(r.SRE), "10000.00");
    EXPECT_EQ(T(r.YNSE), "75.00");
    EXPECT_EQ(T(r.SRE_SF), "7725.00");
}

TEST(ReverseWage, ForeignersStandardInTheOldTable) {
    // 6300 gross: 1500 taxable, 45 tax, 6255 after tax; a resident needs 6450: 2950 x 10% - 105 = 190.
    EXPECT_EQ(T(host::ReverseWageFromAfterTax({}, M("6255"), "201809", true).SRE), "6300.00");
    EXPECT_EQ(T(host::ReverseWageFromAfterTax({}, M("6260"), "201809", false).SRE), "6450.00");
}

struct TaxDueCase {
    const char* Tax;
    const char* JMSE;
    const char* SRE;
    const char* YNSE;
    bool Reached;
};

// The smallest whole-fen gross whose tax is at least the figure; new table, no deductions.
const TaxDueCase TaxDue[] = {
    {"90", "0", "7999.84", "90.00", true},  // 2999.84 x 3% = 89.9952; 2999.83 gives 89.9949
    {"0", "0", "0.00", "0.00", true},       // the smallest gross with no tax
    {"0.01", "0", "5000.17", "0.01", true}, // 0.17 x 3% = 0.0051; 0.16 gives 0.0048
    {"290.01", "0", "10000.05", "290.01", true},
    {"80", "10", "7999.84", "80.00", true},     // 89.9952 - 10
    {"90.005", "0", "8000.05", "90.01", false}, // no gross gives half a fen: the next fen, 3000.05 x 10% - 210
    {"-5", "0", "0.00", "0.00", false},
};

TEST(ReverseWage, FromTheTaxDue) {
    for (const TaxDueCase& c : TaxDue) {
        host::TWageInput in;
        in.JMSE = M(c.JMSE);
        const host::TWageFromTax r = host::ReverseWageFromTax(in, M(c.Tax), "201812", false);
        EXPECT_EQ(T(r.Result.SRE), c.SRE) << c.Tax;
        EXPECT_EQ(T(r.Result.YNSE), c.YNSE) << c.Tax;
        EXPECT_EQ(r.Reached, c.Reached) << c.Tax;
    }
}

TEST(ReverseBonus, AfterTaxFiguresReachedTwiceTakeTheLowerBracket) {
    // 34020.62 x 3% = 1020.6186 -> 33000.00 after tax; 36433.33 x 10% - 210 = 3433.333 gives 33000.00 too.
    host::TBonusResult r = host::ReverseBonusFromAfterTax({}, M("33000"), "201812", false);
    EXPECT_EQ(T(r.SRE), "34020.62");
    EXPECT_EQ(r.SL, 3);
    // Above 36000 x 97% = 34920 only the upper bracket has it: (34930 - 210) / 90% = 38577.78 -> 3647.778.
    r = host::ReverseBonusFromAfterTax({}, M("34930"), "201812", false);
    EXPECT_EQ(T(r.SRE), "38577.78");
    EXPECT_EQ(T(r.YNSE), "3647.78");
    // A shortfall of 1000 is untaxed: 1000 + 34000 / 97% = 36051.55: 35051.55 x 3% = 1051.5465.
    r = host::ReverseBonusFromAfterTax({M("1"), M("1000")}, M("35000"), "201812", false);
    EXPECT_EQ(T(r.SRE), "36051.55");
    EXPECT_EQ(T(r.SRE_BHS), "35000.00");
    // From 2019-01 the shortfall is not taken. 3% keeps at most 36000 x 97% = 34920, so 10% less 210:
    // (35210 - 210) / 90% = 38888.89: 3888.889 - 210 = 3678.889 -> 3678.89; 38888.88 keeps 35209.99.
    r = host::ReverseBonusFromAfterTax({M("1"), M("1000")}, M("35210"), "202612", false);
    EXPECT_EQ(T(r.SRE), "38888.89");
    EXPECT_EQ(T(r.SRE_BHS), "35210.00");
    // A non-resident's spread over six months: 18000 x 97% = 17460 is the top of 3%; above it 10% less 1260:
    // (17470 - 1260) / 90% = 18011.11: 1801.111 - 1260 = 541.11.
    r = host::ReverseBonusFromAfterTax({}, M("17470"), "202612", true);
    EXPECT_EQ(T(r.SRE), "18011.11");
    EXPECT_EQ(T(r.YNSE), "541.11");
}

TEST(ReverseWage, CumulativeFromTheEarlierMonths) {
    // March of the resident's year: two months of 20000 with 3300 deducted, 642 withheld, 1000 special a month.
    host::TWageInput in;
    in.YLBX = M("3300");
    in.ZXFJKC = M("1000");
    in.Earlier = {2, M("40000"), {}, M("6600"), {}, M("642")};
    // The year's taxable is the gross + 12100 (40000 - 9900 - 15000 - 3000): 20000 gives 32100 x 3% - 642 = 321.
    host::TWageResult r = host::ReverseWageFromAfterTax(in, M("19679"), "202603", false);
    EXPECT_EQ(T(r.SRE), "20000.00");
    EXPECT_EQ(T(r.YNSE), "321.00");
    r = host::ReverseWageFromNetPay(in, M("16379"), "202603", false); // 20000 - 3300 - 321
    EXPECT_EQ(T(r.SRE), "20000.00");
    // The smallest gross of 321: 32099.84 x 3% = 962.9952 -> 963; 32099.83 gives 962.9949.
    host::TWageFromTax t = host::ReverseWageFromTax(in, M("321"), "202603", false);
    EXPECT_EQ(T(t.Result.SRE), "19999.84");
    EXPECT_TRUE(t.Reached);
    // April, across the 36000 edge: the year's taxable is the gross + 22800, 963 withheld. 797 needs 1760:
    // 42799.95 x 10% - 2520 = 1759.995 -> 1760; 42799.94 gives 1759.99.
    in.Earlier = {3, M("60000"), {}, M("9900"), {}, M("963")};
    t = host::ReverseWageFromTax(in, M("797"), "202604", false);
    EXPECT_EQ(T(t.Result.SRE), "19999.95");
    EXPECT_TRUE(t.Reached);
    // Half a fen is no tax of any gross.
    EXPECT_FALSE(host::ReverseWageFromTax(in, M("797.005"), "202604", false).Reached);
}

TEST(ReverseLabour, AroundTheFourThousandEdge) {
    // 4000 - 640 = 3360; 3999.99 gives 3359.99.
    host::TLabourResult r = host::ReverseLabourFromAfterTax({}, M("3360"), "202612", false);
    EXPECT_EQ(T(r.SRE), "4000.00");
    // 62500 - 13000 = 49500.
    r = host::ReverseLabourFromAfterTax({}, M("49500"), "202612", false);
    EXPECT_EQ(T(r.SRE), "62500.00");
    // With 1000 of taxes and fees: 5000 gross, income 4000, 640 tax.
    r = host::ReverseLabourFromAfterTax({M("0"), M("1000")}, M("4360"), "201812", false);
    EXPECT_EQ(T(r.SRE), "5000.00");
    EXPECT_EQ(T(r.FYKCBZ), "800.00");
    // 25000.02 pays 4000.01 (taxable 20000.02), so keeps 21000.01, as does 25000.01 (4000.00): the smaller.
    r = host::ReverseLabourFromAfterTax({}, M("21000.01"), "202612", false);
    EXPECT_EQ(T(r.SRE), "25000.01");
    EXPECT_EQ(T(r.YNSSDE), "20000.01");
    // A non-resident: 10000 pays 590 on the monthly table.
    r = host::ReverseLabourFromAfterTax({}, M("9410"), "202612", true);
    EXPECT_EQ(T(r.SRE), "10000.00");
}

// Every 0.37 yuan from 0 to 200000: the reverse gross forward-calculates to the figure exactly, and a fen less of
// gross does not (the smaller gross is taken). The bonus also checks that no lower bracket reaches the figure.
constexpr int64_t Step = 3700;
constexpr int64_t Last = 200000 * 10000;
constexpr int64_t Fen = 100;

rtl::Currency Raw(int64_t raw) {
    return rtl::Currency::FromRaw(raw);
}

host::TWageInput SomeDeductions() {
    host::TWageInput in;
    in.MSSD = M("123.45");
    in.YLBX = M("640.16");
    in.YLOBX = M("160.04");
    in.ZFGJJ = M("960.33");
    in.JMSE = M("12.34");
    return in;
}

// The earlier months of a resident in August of a year, with special additional deductions.
host::TWageInput WithEarlierMonths() {
    host::TWageInput in = SomeDeductions();
    in.ZXFJKC = M("1500");
    in.Earlier = {7, M("98765.43"), M("500"), M("9876.54"), M("12.34"), M("4321.09")};
    return in;
}

// Every rule of a wage: the old table, the foreigner's old standard, the new table until 2018-12, a non-resident
// on it from 2019-01, and the cumulative method with and without earlier months.
struct WageRule {
    const char* Period;
    bool Foreigner;
    bool Earlier;
};
const WageRule WageRules[] = {{"201809", false, false}, {"201809", true, false},  {"201812", false, false},
                              {"202608", true, false},  {"202601", false, false}, {"202608", false, true}};

TEST(ReverseRoundTrip, WageAfterTaxAndNetPayInEveryRule) {
    for (const auto& [period, foreigner, withEarlier] : WageRules) {
        const host::TWageInput in = withEarlier ? WithEarlierMonths() : SomeDeductions();
        for (int64_t a = 0; a <= Last; a += Step) {
            host::TWageResult r = host::ReverseWageFromAfterTax(in, Raw(a), period, foreigner);
            ASSERT_EQ(r.SRE_BHS.raw(), a) << period << " " << a;
            host::TWageInput less = in;
            less.SRE = Raw(r.SRE.raw() - Fen);
            ASSERT_NE(host::CalcWage(less, period, foreigner).SRE_BHS.raw(), a) << period << " " << a;

            r = host::ReverseWageFromNetPay(in, Raw(a), period, foreigner);
            ASSERT_EQ(r.SRE_SF.raw(), a) << period << " net " << a;
            less.SRE = Raw(r.SRE.raw() - Fen);
            ASSERT_NE(host::CalcWage(less, period, foreigner).SRE_SF.raw(), a) << period << " net " << a;
        }
    }
}

TEST(ReverseRoundTrip, WageTaxDue) {
    for (const auto& [period, foreigner, withEarlier] : WageRules) {
        const host::TWageInput in = withEarlier ? WithEarlierMonths() : SomeDeductions();
        for (int64_t y = 0; y <= Last; y += Step) {
            const host::TWageFromTax r = host::ReverseWageFromTax(in, Raw(y), period, foreigner);
            ASSERT_TRUE(r.Reached) << period << " " << y;
            ASSERT_EQ(r.Result.YNSE.raw(), y) << period << " " << y;
            if (r.Result.SRE.raw() > 0) {
                host::TWageInput less = in;
                less.SRE = Raw(r.Result.SRE.raw() - Fen);
                ASSERT_LT(host::CalcWage(less, period, foreigner).YNSE.raw(), y) << period << " " << y;
            }
        }
    }
}

TEST(ReverseRoundTrip, BonusInEveryRuleWithAndWithoutShortfall) {
    const std::pair<const char*, bool> rules[] = {
        {"201809", false}, {"201812", false}, {"202612", false}, {"202612", true}};
    for (const auto& [period, foreigner] : rules) {
        const int64_t edges[] = {1500, 4500, 9000, 35000, 55000, 80000, 3000, 12000, 25000};
        // Up to 2018-12 the base is the bonus less the shortfall, its rate by a twelfth; a non-resident's from
        // 2019-01 by a sixth of the bonus.
        const bool oldRules = std::string(period) < "201901";
        const int64_t scale = foreigner && !oldRules ? 6 : 12;
        for (const char* shortfall : {"0", "1234.56"}) {
            const host::TBonusInput in{M("0"), M(shortfall)};
            const int64_t taken = oldRules ? in.GZXJDYFYKCBZCE.raw() : 0;
            for (int64_t a = 0; a <= Last; a += Step) {
                const host::TBonusResult r = host::ReverseBonusFromAfterTax(in, Raw(a), period, foreigner);
                ASSERT_EQ(r.SRE_BHS.raw(), a) << period << " " << a;
                ASSERT_NE(host::CalcBonus({Raw(r.SRE.raw() - Fen), in.GZXJDYFYKCBZCE}, period, foreigner).SRE_BHS.raw(),
                          a)
                    << period << " " << a;
                for (int64_t edge : edges) {
                    // A bonus at a lower bracket's top keeps less than the figure, or that bracket would have
                    // reached it first.
                    const host::TBonusResult top =
                        host::CalcBonus({Raw(scale * edge * 10000 + taken), in.GZXJDYFYKCBZCE}, period, foreigner);
                    if (top.SRE.raw() < r.SRE.raw() && top.SL < r.SL) {
                        ASSERT_LT(top.SRE_BHS.raw(), a) << period << " " << a << " edge " << edge;
                    }
                }
            }
        }
    }
}

TEST(ReverseRoundTrip, LabourOfResidentsAndNonResidents) {
    for (const bool foreigner : {false, true}) {
        for (const char* fees : {"0", "100.01"}) {
            const host::TLabourInput in{M("0"), M(fees)};
            for (int64_t a = 0; a <= Last; a += Step) {
                const host::TLabourResult r = host::ReverseLabourFromAfterTax(in, Raw(a), "202612", foreigner);
                ASSERT_EQ(r.SRE_BHS.raw(), a) << a;
                ASSERT_NE(host::CalcLabour({Raw(r.SRE.raw() - Fen), in.YXKCSF}, "202612", foreigner).SRE_BHS.raw(), a)
                    << a;
            }
        }
    }
}

} // namespace
