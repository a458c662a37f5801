#include "host/tax/TaxEngine.h"

#include "host/tax/TaxTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace host {

namespace {

rtl::Currency Raw(int64_t raw) {
    return rtl::Currency::FromRaw(raw);
}

int64_t Checked(const char* field, rtl::Currency value) {
    CheckAmount(field, value.raw());
    return value.raw();
}

int64_t DeductionsOf(const TWageInput& in) {
    return Checked("YLBX", in.YLBX) + Checked("YLOBX", in.YLOBX) + Checked("SYBX", in.SYBX) +
           Checked("ZFGJJ", in.ZFGJJ) + Checked("QTNJ", in.QTNJ) + Checked("QTQTFY", in.QTQTFY) +
           Checked("NJGRBF", in.NJGRBF) + Checked("SYJKBXF", in.SYJKBXF) + Checked("YXKCSF", in.YXKCSF) +
           Checked("ZYKCJZE", in.ZYKCJZE);
}

void SetTaxFigures(TTaxResult& r, rtl::Currency gross, int64_t taxable, const TTaxBracket& bracket, int64_t tax,
                   int64_t deductions) {
    r.SRE = gross;
    r.YNSSDE = Raw(taxable);
    r.SL = bracket.Rate;
    r.SSKCS = Raw(bracket.Quick);
    r.YNSE = Raw(tax);
    r.SRE_SF = Raw(gross.raw() - deductions - tax);
    r.SRE_BHS = Raw(gross.raw() - tax);
}

// The cumulative method: the year's taxable income on the annual table, less what the earlier months withheld.
void CumulateYear(TWageResult& r, const TWageInput& in, int64_t deductions, int month) {
    const TEarlierMonths& e = in.Earlier;
    if (e.Months < 0 || e.Months >= month)
        throw rtl::ERangeError(rtl::Format("本年已任职月数[%d]不正确。", {e.Months}));
    TCumulativeFigures& y = r.Year;
    y.Months = e.Months + 1;
    const int64_t income = in.SRE.raw() + Checked("LJSRE", e.SRE);
    const int64_t exempt = in.MSSD.raw() + Checked("LJMSSD", e.MSSD);
    const int64_t deducted = deductions + Checked("LJKC", e.Deductions);
    const int64_t standard = CumulativeMonthStandard * y.Months;
    const int64_t special = Checked("ZXFJKC", in.ZXFJKC) * y.Months;
    const int64_t relief = in.JMSE.raw() + Checked("LJJMSE", e.JMSE);
    const int64_t withheld = Checked("LJYKJSE", e.YNSE);
    const int64_t taxable = std::max<int64_t>(0, income - exempt - deducted - standard - special);
    const TTaxBracket& bracket = FindBracket(CumulativeTaxTable(), taxable);
    const int64_t tax = std::max<int64_t>(0, TaxRoundedToFen(taxable, bracket.Rate, bracket.Quick + relief) - withheld);

    SetTaxFigures(r, in.SRE, taxable, bracket, tax, deductions);
    r.Cumulative = true;
    y.LJSRE = Raw(income);
    y.LJMSSD = Raw(exempt);
    y.LJKC = Raw(deducted);
    y.LJJCFY = Raw(standard);
    y.LJZXFJKC = Raw(special);
    y.LJYNSE = Raw(TaxRoundedToFen(taxable, bracket.Rate, bracket.Quick));
    y.LJJMSE = Raw(relief);
    y.LJYKJSE = Raw(withheld);
}

} // namespace

TWageResult CalcWage(const TWageInput& in, std::string_view period, bool foreigner) {
    const TMonthlyTaxTable& table = MonthlyTaxTable(period);
    const int64_t gross = Checked("SRE", in.SRE);
    const int64_t deductions = DeductionsOf(in);
    const int64_t relief = Checked("JMSE", in.JMSE);
    const int64_t standard = table.StandardFor(foreigner);
    const int64_t base = gross - Checked("MSSD", in.MSSD) - (deductions - in.ZYKCJZE.raw()) - standard;
    const int64_t belowStandard = base - in.ZYKCJZE.raw();

    TWageResult r;
    if (CumulativeWages(period, foreigner)) {
        CumulateYear(r, in, deductions, PeriodNumber(period) % 100);
    } else {
        const int64_t taxable = std::max<int64_t>(0, belowStandard);
        const TTaxBracket& bracket = FindBracket(table.Brackets, taxable);
        SetTaxFigures(r, in.SRE, taxable, bracket, TaxRoundedToFen(taxable, bracket.Rate, bracket.Quick + relief),
                      deductions);
    }
    r.Deductions = Raw(deductions);
    r.FYKCBZ = Raw(standard);
    r.BaseAmount = Raw(base);
    r.JMSE = in.JMSE;
    r.GZXJDYFYKCBZCE = Raw(std::max<int64_t>(0, -belowStandard));
    return r;
}

TBonusResult CalcBonus(const TBonusInput& in, std::string_view period, bool foreigner) {
    const TMonthlyTaxTable& table = MonthlyTaxTable(period);
    const int64_t bonus = Checked("SRE", in.SRE);
    const int64_t shortfall = Checked("GZXJDYFYKCBZCE", in.GZXJDYFYKCBZCE);
    const bool newRules = PeriodNumber(period) >= FirstCumulativePeriod;
    const int64_t base = std::max<int64_t>(0, newRules ? bonus : bonus - shortfall);
    // A non-resident's bonus from 2019-01 is spread over six months: ((base / 6) x rate - quick) x 6.
    const int64_t months = newRules && foreigner ? 6 : 1;
    const TTaxBracket& bracket = FindBracket(table.Brackets, base, months == 6 ? 6 : 12);
    const int64_t quick = bracket.Quick * months;
    const int64_t tax = TaxRoundedToFen(base, bracket.Rate, quick);

    TBonusResult r;
    SetTaxFigures(r, in.SRE, base, bracket, tax, 0);
    r.SSKCS = Raw(quick);
    r.GZXJDYFYKCBZCE = newRules ? rtl::Currency() : in.GZXJDYFYKCBZCE;
    return r;
}

TLabourResult CalcLabour(const TLabourInput& in, std::string_view period, bool foreigner) {
    const bool nonResident = foreigner && RulesPeriod(period) >= FirstCumulativePeriod;
    const int64_t gross = Checked("SRE", in.SRE);
    const int64_t income = gross - Checked("YXKCSF", in.YXKCSF);
    const int64_t allowance =
        !nonResident && income <= 4000 * CurrencyScale ? 800 * CurrencyScale : FifthRoundedToFen(income);
    const int64_t taxable = std::max<int64_t>(0, income - allowance);
    const std::span<const TTaxBracket> table = nonResident ? MonthlyTaxTable(period).Brackets : LabourTaxTable();
    const TTaxBracket& bracket = FindBracket(table, taxable);
    const int64_t tax = TaxRoundedToFen(taxable, bracket.Rate, bracket.Quick);

    TLabourResult r;
    SetTaxFigures(r, in.SRE, taxable, bracket, tax, 0);
    r.YXKCSF = in.YXKCSF;
    r.FYKCBZ = Raw(allowance);
    return r;
}

rtl::Currency WageDeductions(const TWageInput& wage) {
    return Raw(DeductionsOf(wage));
}

rtl::Currency UntaxedWage(const TWageInput& wage, std::string_view period, bool foreigner) {
    TWageInput zero = wage;
    zero.SRE = {};
    return Raw(wage.ZYKCJZE.raw() - CalcWage(zero, period, foreigner).BaseAmount.raw());
}

rtl::Currency BonusShortfall(const TWageInput& wage, std::string_view period, bool foreigner) {
    return CalcWage(wage, period, foreigner).GZXJDYFYKCBZCE;
}

} // namespace host
