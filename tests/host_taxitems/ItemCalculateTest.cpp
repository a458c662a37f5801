#include "tests/host_taxitems/TaxItemsTesting.h"

namespace {

using taxitemstest::M;
using taxitemstest::T;
using TaxItemCalculate = taxitemstest::TaxItems;

struct WageCase {
    const char* Period;
    const char* SRE;
    bool Insured;
    const char* Field; // one further input field, by its code
    const char* Value;
    bool Foreigner;
    const char* YNSSDE;
    const char* SL;
    const char* YNSE;
    const char* SRE_SF;
    const char* SRE_BHS;
};

const WageCase WageCases[] = {
    // Insured: pension 800, medical 200, unemployment 50 and housing fund 1000, 2050 in all.
    // taxable 10000 - 2050 - 5000 = 2950; 2950 x 3% = 88.50; net 10000 - 2050 - 88.50
    {"201812", "10000", true, "", "", false, "2950.00", "3%", "88.50", "7861.50", "9911.50"},
    // 3000.01 x 10% - 210 = 90.001
    {"201812", "8000.01", false, "", "", false, "3000.01", "10%", "90.00", "7910.01", "7910.01"},
    // tax-free income is paid out: taxable 10000 - 1000 - 5000 = 4000; 400 - 210 = 190; net 10000 - 190
    {"201812", "10000", false, "MSSD", "1000", false, "4000.00", "10%", "190.00", "9810.00", "9810.00"},
    // relief comes off the tax: 5000 x 10% - 210 - 50 = 240
    {"201812", "10000", false, "JMSE", "50", false, "5000.00", "10%", "240.00", "9760.00", "9760.00"},
    // below the standard nothing is taxable
    {"201812", "4000", false, "", "", false, "0.00", "3%", "0.00", "4000.00", "4000.00"},
    // annuity 300: taxable 6700; 670 - 210 = 460; net 12000 - 300 - 460
    {"201812", "12000", false, "QTNJ", "300", false, "6700.00", "10%", "460.00", "11240.00", "11540.00"},
    // from 2018-10 a foreigner has the same standard 5000: 3000 x 3% = 90
    {"201812", "8000", false, "", "", true, "3000.00", "3%", "90.00", "7910.00", "7910.00"},
    // up to 2018-09: standard 3500; 1500 x 3% = 45
    {"201809", "5000", false, "", "", false, "1500.00", "3%", "45.00", "4955.00", "4955.00"},
    // 1500.01 x 10% - 105 = 45.001
    {"201809", "5000.01", false, "", "", false, "1500.01", "10%", "45.00", "4955.01", "4955.01"},
    // 4500 x 10% - 105 = 345
    {"201809", "8000", false, "", "", false, "4500.00", "10%", "345.00", "7655.00", "7655.00"},
    // a foreigner's standard 4800: 3200 x 10% - 105 = 215
    {"201809", "8000", false, "", "", true, "3200.00", "10%", "215.00", "7785.00", "7785.00"},
    // 4500.01 x 20% - 555 = 345.002
    {"201809", "8000.01", false, "", "", false, "4500.01", "20%", "345.00", "7655.01", "7655.01"},
    // 80000.01 x 45% - 15160 = 20840.0045
    {"201812", "85000.01", false, "", "", false, "80000.01", "45%", "20840.00", "64160.01", "64160.01"},
};

TEST_F(TaxItemCalculate, WagesForwardInBothTables) {
    // An American: nationality 840, not the home country's 156.
    rtl::IPtr<host::INsrItem> foreigner = NewTaxpayer("张三", "X1234567", "840");
    for (const WageCase& c : WageCases) {
        SCOPED_TRACE(std::string(c.Period) + " " + c.SRE + " " + c.Field);
        rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage();
        item->SetPeriod(c.Period);
        item->SetSRE(M(c.SRE));
        if (c.Insured) {
            item->SetYLBX(M("800"));
            item->SetYLOBX(M("200"));
            item->SetSYBX(M("50"));
            item->SetZFGJJ(M("1000"));
        }
        if (*c.Field)
            Wages->SetFieldText(item.get(), c.Field, c.Value);
        if (c.Foreigner)
            item->SetNsr(foreigner.get());
        ASSERT_EQ(item->Calculate(0), 0) << ErrorText(item.get());
        EXPECT_EQ(Wages->GetFieldText(item.get(), "YNSSDE"), c.YNSSDE);
        EXPECT_EQ(Wages->GetFieldText(item.get(), "SL"), c.SL);
        EXPECT_EQ(Wages->GetFieldText(item.get(), "YNSE"), c.YNSE);
        EXPECT_EQ(Wages->GetFieldText(item.get(), "SRE_SF"), c.SRE_SF);
        EXPECT_EQ(Wages->GetFieldText(item.get(), "SRE_BHS"), c.SRE_BHS);
        EXPECT_EQ(T(item->GetTax()), c.YNSE);
    }
}

TEST_F(TaxItemCalculate, WageBaseAmountAndStandardFollowTheFields) {
    rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage();
    item->SetSRE(M("4500"));
    item->SetYLBX(M("500"));
    item->SetZYKCJZE(M("100"));
    ASSERT_EQ(item->Calculate(0), 0);
    EXPECT_EQ(T(item->GetBaseAmount()), "-1000.00"); // 4500 - 500 - 5000, the donation not taken
    EXPECT_EQ(T(item->GetExtraAmount()), "5000.00");
    EXPECT_EQ(Wages->GetFieldText(item.get(), "FYKCBZ"), "5000.00");
}

struct BonusCase {
    const char* SRE;
    const char* Diff; // the below-standard difference given, or nullptr
    const char* MonthWage;
    const char* Shortfall;
    const char* YNSSDE;
    const char* SL;
    const char* YNSE;
};

const BonusCase BonusCases[] = {
    // 36000 / 12 = 3000: 3%, 1080
    {"36000", "0", nullptr, "0.00", "36000.00", "3%", "1080.00"},
    // 36000.01 / 12 > 3000: 10%; 3600.001 - 210 = 3390.00
    {"36000.01", "0", nullptr, "0.00", "36000.01", "10%", "3390.00"},
    // a wage 1000 below the standard: base 35000 x 3% = 1050
    {"36000", "-1000", nullptr, "1000.00", "35000.00", "3%", "1050.00"},
    // a wage above the standard takes nothing: 120000 / 12 = 10000: 10%; 12000 - 210
    {"120000", "2500", nullptr, "0.00", "120000.00", "10%", "11790.00"},
    // only the month wage: shortfall 5000 - 4000; 35000 x 3%
    {"36000", nullptr, "4000", "1000.00", "35000.00", "3%", "1050.00"},
    // bonus below the shortfall: base 0
    {"800", "-1000", nullptr, "1000.00", "0.00", "3%", "0.00"},
    // 300000 / 12 = 25000: 20%; 60000 - 1410
    {"300000", "0", nullptr, "0.00", "300000.00", "20%", "58590.00"},
};

TEST_F(TaxItemCalculate, BonusWithAndWithoutShortfall) {
    for (const BonusCase& c : BonusCases) {
        SCOPED_TRACE(c.SRE);
        rtl::IPtr<host::ITaxItemQNYCXJJ> item = NewBonus();
        item->SetSRE(M(c.SRE));
        if (c.MonthWage)
            item->SetMonthWage(M(c.MonthWage));
        if (c.Diff)
            item->SetBelowStandardDiff(M(c.Diff));
        ASSERT_EQ(item->Calculate(0), 0) << ErrorText(item.get());
        EXPECT_EQ(Bonus->GetFieldText(item.get(), "GZXJDYFYKCBZCE"), c.Shortfall);
        EXPECT_EQ(Bonus->GetFieldText(item.get(), "YNSSDE"), c.YNSSDE);
        EXPECT_EQ(Bonus->GetFieldText(item.get(), "SL"), c.SL);
        EXPECT_EQ(Bonus->GetFieldText(item.get(), "YNSE"), c.YNSE);
        // SRE - YNSE is both the net pay and the income after tax
        EXPECT_EQ(item->GetNetPay(), item->GetSRE() - item->GetTax());
        EXPECT_EQ(item->GetAfterTaxIncome(), item->GetNetPay());
    }
}

TEST_F(TaxItemCalculate, BonusTakesTheShortfallOfTheStoredWageOfThePeriod) {
    rtl::IPtr<host::ITaxItemZCGZXJ> wage = NewWage();
    wage->SetSRE(M("4500"));
    wage->SetYLBX(M("500"));
    ASSERT_EQ(wage->Calculate(0), 0);
    rtl::IPtr<host::ITaxItems> list;
    Wages->NewItems(list);
    list->AddTaxItem(wage.get());
    std::string options = "SAVETYPE=INSERT;";
    ASSERT_EQ(Wages->SaveItems(list.get(), options, nullptr), 0);

    rtl::IPtr<host::ITaxItemQNYCXJJ> bonus = NewBonus();
    bonus->SetSRE(M("36000"));
    ASSERT_EQ(bonus->Calculate(0), 0);
    // 4500 - 500 - 5000 = -1000: shortfall 1000, base 35000 x 3%
    EXPECT_EQ(Bonus->GetFieldText(bonus.get(), "GZXJDYFYKCBZCE"), "1000.00");
    EXPECT_EQ(Bonus->GetFieldText(bonus.get(), "YNSE"), "1050.00");

    // Another person has no stored wage: the whole bonus is taxed.
    rtl::IPtr<host::ITaxItemQNYCXJJ> other = NewBonus("李四", "110101199001015678");
    other->SetSRE(M("36000"));
    ASSERT_EQ(other->Calculate(0), 0);
    EXPECT_EQ(Bonus->GetFieldText(other.get(), "YNSE"), "1080.00");
}

struct LabourCase {
    const char* SRE;
    const char* YXKCSF;
    const char* FYKCBZ;
    const char* YNSSDE;
    const char* SL;
    const char* YNSE;
};

const LabourCase LabourCases[] = {
    {"4000", "0", "800.00", "3200.00", "20%", "640.00"},          // 3200 x 20%
    {"4000.01", "0", "800.00", "3200.01", "20%", "640.00"},       // 800.002 deducted; 3200.008 x 20% = 640.0016
    {"20000", "0", "4000.00", "16000.00", "20%", "3200.00"},      // 16000 x 20%
    {"25000", "0", "5000.00", "20000.00", "20%", "4000.00"},      // 20000 is the last of 20 %
    {"25000.01", "0", "5000.00", "20000.01", "30%", "4000.00"},   // 20000.008 x 30% - 2000 = 4000.0024
    {"50000", "0", "10000.00", "40000.00", "30%", "10000.00"},    // 12000 - 2000
    {"62500.01", "0", "12500.00", "50000.01", "40%", "13000.00"}, // 50000.008 x 40% - 7000 = 13000.0032
    {"4500", "500", "800.00", "3200.00", "20%", "640.00"},        // income 4500 - 500 = 4000: still 800
    {"600", "0", "800.00", "0.00", "20%", "0.00"},                // below the deduction
};

TEST_F(TaxItemCalculate, LabourAroundTheDeductionAndTheBrackets) {
    for (const LabourCase& c : LabourCases) {
        SCOPED_TRACE(c.SRE);
        rtl::IPtr<host::ITaxItem> item = NewItem(Labour.get());
        Labour->SetFieldText(item.get(), "SRE", c.SRE);
        Labour->SetFieldText(item.get(), "YXKCSF", c.YXKCSF);
        ASSERT_EQ(item->Calculate(0), 0) << ErrorText(item.get());
        EXPECT_EQ(Labour->GetFieldText(item.get(), "FYKCBZ"), c.FYKCBZ);
        EXPECT_EQ(Labour->GetFieldText(item.get(), "YNSSDE"), c.YNSSDE);
        EXPECT_EQ(Labour->GetFieldText(item.get(), "SL"), c.SL);
        EXPECT_EQ(Labour->GetFieldText(item.get(), "YNSE"), c.YNSE);
    }
}

// The reverse calculator's sequence for one row: keep the income after tax, set the mode, copy the starting
// figure into SRE, calculate, restore the income after tax, back to the forward mode, write SRE back.
int32_t CalcItemAsTheCalculatorDoes(host::ITaxItem* item, int32_t mode) {
    const rtl::Currency afterTax = item->GetAfterTaxIncome();
    item->SetCalcMode(mode);
    if (item->GetCalcMode() == host::TAX_CALC_FROM_AFTER_TAX)
        item->SetSRE(item->GetAfterTaxIncome());
    else if (item->GetCalcMode() == host::TAX_CALC_FROM_NET_PAY)
        item->SetSRE(item->GetNetPay());
    const int32_t result = item->Calculate(0);
    item->SetAfterTaxIncome(afterTax);
    item->SetCalcMode(host::TAX_CALC_FORWARD);
    item->SetSRE(item->GetSRE());
    return result;
}

struct ReverseCase {
    const char* Kind;
    int32_t Mode;
    const char* Field; // the starting figure's field
    const char* Start;
    const char* SRE;
    const char* YNSE;
    const char* SL;
};

const ReverseCase ReverseCases[] = {
    // wages with 2050 deducted (as in the forward table): after tax 9911.50 and net pay 7861.50 come from 10000
    {"0101", host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "9911.50", "10000.00", "88.50", "3%"},
    {"0101", host::TAX_CALC_FROM_NET_PAY, "SRE_SF", "7861.50", "10000.00", "88.50", "3%"},
    // the smallest gross taxed 88.50: 0.03 x T >= 88.495 -> T = 2949.84; 2949.84 + 7050
    {"0101", host::TAX_CALC_FROM_TAX_DUE, "YNSE", "88.50", "9999.84", "88.50", "3%"},
    // 6000 after tax is below the untaxed 7050 (2050 + 5000): the gross is the figure itself
    {"0101", host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "6000", "6000.00", "0.00", "3%"},
    // bonus: 36000 - 1080
    {"0103", host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "34920", "36000.00", "1080.00", "3%"},
    // labour: 4000 - 640
    {"0401", host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "3360", "4000.00", "640.00", "20%"},
};

TEST_F(TaxItemCalculate, ReverseModesThroughTheCalculatorsSequence) {
    for (const ReverseCase& c : ReverseCases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Field + " " + c.Start);
        host::ITaxItemManager* manager = std::string(c.Kind) == "0101"   ? Wages.get()
                                         : std::string(c.Kind) == "0103" ? Bonus.get()
                                                                         : Labour.get();
        rtl::IPtr<host::ITaxItem> item = NewItem(manager);
        if (manager == Wages.get()) {
            manager->SetFieldText(item.get(), "YLBX", "800");
            manager->SetFieldText(item.get(), "YLOBX", "200");
            manager->SetFieldText(item.get(), "SYBX", "50");
            manager->SetFieldText(item.get(), "ZFGJJ", "1000");
        } else if (manager == Bonus.get()) {
            rtl::As<host::ITaxItemQNYCXJJ>(item)->SetBelowStandardDiff(M("0"));
        }
        manager->SetFieldText(item.get(), c.Field, c.Start);
        ASSERT_EQ(CalcItemAsTheCalculatorDoes(item.get(), c.Mode), 0) << ErrorText(item.get());
        EXPECT_EQ(manager->GetFieldText(item.get(), "SRE"), c.SRE);
        EXPECT_EQ(manager->GetFieldText(item.get(), "YNSE"), c.YNSE);
        EXPECT_EQ(manager->GetFieldText(item.get(), "SL"), c.SL);
        EXPECT_EQ(item->GetCalcMode(), host::TAX_CALC_FORWARD);
        // the results survive the setters after the calculation
        rtl::IPtr<host::ITaxItem> check = NewItem(manager);
        check->Assign(item.get());
        ASSERT_EQ(check->Calculate(0), 0);
        EXPECT_EQ(T(check->GetTax()), c.YNSE);
    }
}

TEST_F(TaxItemCalculate, TaxDueModeDoesNotNeedSREAndKeepsTheUsersAfterTaxFigure) {
    rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage();
    item->SetAfterTaxIncome(M("1234.56")); // whatever the user typed before
    item->SetSRE(M("999999"));
    item->SetTaxPayable(M("90"));
    ASSERT_EQ(CalcItemAsTheCalculatorDoes(item.get(), host::TAX_CALC_FROM_TAX_DUE), 0);
    // 3000 x 3% = 90; the smallest taxable with 0.03 T >= 89.995 is 2999.84: gross 7999.84
    EXPECT_EQ(T(item->GetSRE()), "7999.84");
    EXPECT_EQ(T(item->GetAfterTaxIncome()), "1234.56");
    EXPECT_EQ(T(item->GetNetPay()), "7909.84");
}

TEST_F(TaxItemCalculate, CalculationFailuresAnswerMinusOneWithTheReason) {
    struct Case {
        host::ITaxItemManager* Manager;
        int32_t Mode;
        const char* Field;
        const char* Value;
    };
    const Case cases[] = {
        {Bonus.get(), host::TAX_CALC_FROM_NET_PAY, "SRE", "1000"},    // bonus: no net-pay mode
        {Labour.get(), host::TAX_CALC_FROM_TAX_DUE, "YNSE", "100"},   // labour: no tax-due mode
        {Wages.get(), 7, "SRE", "1000"},                              // no such mode
        {Wages.get(), host::TAX_CALC_FROM_TAX_DUE, "YNSE", "88.505"}, // a part of a fen is no tax
        {Wages.get(), host::TAX_CALC_FROM_AFTER_TAX, "SRE", "-1"},    // nothing is paid out below 0
        {Wages.get(), host::TAX_CALC_FORWARD, "SDYF", "2019"},        // no month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + "=" + c.Value);
        rtl::IPtr<host::ITaxItem> item = NewItem(c.Manager);
        c.Manager->SetFieldText(item.get(), c.Field, c.Value);
        item->SetCalcMode(c.Mode);
        EXPECT_EQ(item->Calculate(0), -1);
        EXPECT_NE(ErrorText(item.get()).find("[张三]计算失败，原因："), std::string::npos) << ErrorText(item.get());
    }
}

} // namespace

namespace {

TEST_F(TaxItemCalculate, TheGrossWageThatImportsFillIsTheIncome) {
    rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage();
    item->SetPeriod("201806");
    Wages->SetFieldText(item.get(), "SRE_CJ", "8000");
    item->SetYLBX(M("800"));
    ASSERT_EQ(item->Calculate(0), 0) << ErrorText(item.get());
    // 8000 - 800 - 3500 = 3700; 3700 x 10% - 105 = 265
    EXPECT_EQ(Wages->GetFieldText(item.get(), "SRE"), "8000.00");
    EXPECT_EQ(Wages->GetFieldText(item.get(), "YNSE"), "265.00");
}

} // namespace
