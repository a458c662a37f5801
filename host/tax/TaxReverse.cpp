#include "host/tax/TaxReverse.h"

#include "host/tax/TaxTables.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <optional>

namespace host {

namespace {

// Within one linear piece of a kind, the gross for a tax of t fen is target + t fen, and its taxable income is
// Taxable0 + Step x t (Step: raw counts of taxable income per fen of tax).
struct TPiece {
    int64_t Taxable0;
    int64_t Step;
    int64_t TMin;
    int64_t TMax;
};

// The smallest t of the piece, within the bracket, with t == round(taxable(t) x rate - minus). In millionths,
// round(x) = floor((X + 5000) / 10000), so t is a solution exactly when
// t x (10000 - Step x rate) <= K < t x (10000 - Step x rate) + 10000, with K = Taxable0 x rate - 100 x minus + 5000.
std::optional<int64_t> SmallestTaxInBracket(const TPiece& piece, int rate, int64_t minus, int64_t lower,
                                            int64_t upper) {
    const int64_t k = piece.Taxable0 * rate - 100 * minus + 5000;
    const int64_t m = 10000 - piece.Step * rate;
    int64_t lo = std::max({piece.TMin, FloorDiv(k - 10000, m) + 1, FloorDiv(lower - piece.Taxable0, piece.Step) + 1});
    int64_t hi = std::min(piece.TMax, FloorDiv(k, m));
    if (upper != NoUpperBound)
        hi = std::min(hi, FloorDiv(upper - piece.Taxable0, piece.Step));
    if (lo > hi)
        return std::nullopt;
    return lo;
}

// Brackets are tried from the lowest: taxable income grows with t, so the first solution is the smallest gross.
std::optional<int64_t> SmallestTax(const TPiece& piece, std::span<const TTaxBracket> brackets, int64_t edgeScale,
                                   int64_t relief, int64_t quickScale = 1) {
    for (size_t i = 0; i < brackets.size(); ++i) {
        auto t = SmallestTaxInBracket(piece, brackets[i].Rate, brackets[i].Quick * quickScale + relief,
                                      BracketLower(brackets, i, edgeScale), BracketUpper(brackets, i, edgeScale));
        if (t)
            return t;
    }
    return std::nullopt;
}

// Every figure has a gross (the last bracket is open); this guards the arithmetic, not the input.
int64_t FenOf(std::optional<int64_t> fen, const char* field) {
    if (!fen)
        throw rtl::ERangeError(std::string("[") + field + "]无法反算。");
    return *fen;
}

int64_t GrossFor(int64_t target, std::optional<int64_t> taxFen, const char* field) {
    return target + FenOf(taxFen, field) * FenRaw;
}

constexpr int64_t NoLimit = INT64_MAX;

TWageResult WageWithGross(TWageInput wage, int64_t gross, std::string_view period, bool foreigner) {
    wage.SRE = rtl::Currency::FromRaw(gross);
    return CalcWage(wage, period, foreigner);
}

// For a kind whose tax (in whole fen) grows by at most a fen when the gross grows by a fen: the smallest gross
// target + t fen whose income after tax is target, that is whose tax is t fen. With f(t) = taxOf(target + t fen)
// in fen, f(t) - t never grows and steps by at most 1, so the smallest t with f(t) <= t has f(t) = t; iterating
// t = f(t) from 0 climbs to it without passing it (f never falls), by the rate's share of the gap each time.
template <class TaxOf>
int64_t SmallestGrossAfterTax(int64_t target, TaxOf taxOf) {
    int64_t t = 0;
    for (int64_t next = taxOf(target) / FenRaw; next != t; next = taxOf(target + t * FenRaw) / FenRaw)
        t = next;
    return target + t * FenRaw;
}
} // namespace

TWageResult ReverseWageFromAfterTax(const TWageInput& wage, rtl::Currency afterTax, std::string_view period,
                                    bool foreigner) {
    const int64_t target = afterTax.raw();
    CheckAmount("SRE_BHS", target);
    const TWageResult untaxed = WageWithGross(wage, target, period, foreigner);
    if (untaxed.YNSE.raw() == 0)
        return untaxed;
    if (CumulativeWages(period, foreigner)) {
        const int64_t gross = SmallestGrossAfterTax(
            target, [&](int64_t g) { return WageWithGross(wage, g, period, foreigner).YNSE.raw(); });
        return WageWithGross(wage, gross, period, foreigner);
    }
    const TPiece piece{target - UntaxedWage(wage, period, foreigner).raw(), 100, 1, NoLimit};
    const auto t = SmallestTax(piece, MonthlyTaxTable(period).Brackets, 1, wage.JMSE.raw());
    return WageWithGross(wage, GrossFor(target, t, "SRE_BHS"), period, foreigner);
}

TWageResult ReverseWageFromNetPay(const TWageInput& wage, rtl::Currency netPay, std::string_view period,
                                  bool foreigner) {
    CheckAmount("SRE_SF", netPay.raw());
    // Net pay + deductions is the income after tax.
    const TWageResult untaxed = WageWithGross(wage, 0, period, foreigner);
    return ReverseWageFromAfterTax(wage, rtl::Currency::FromRaw(netPay.raw() + untaxed.Deductions.raw()), period,
                                   foreigner);
}

TWageFromTax ReverseWageFromTax(const TWageInput& wage, rtl::Currency tax, std::string_view period, bool foreigner) {
    const int64_t target = tax.raw();
    CheckAmount("YNSE", target);
    int64_t grossFen = 0;
    if (target > 0) {
        // The taxable income of a gross of u fen is 100u - C. In the monthly method the tax is taxable x rate -
        // quick - relief; in the cumulative one the year's taxable, less the year's relief, and less what the
        // earlier months withheld after rounding.
        int64_t c = 0;
        int64_t relief = wage.JMSE.raw();
        int64_t withheld = 0;
        std::span<const TTaxBracket> brackets = MonthlyTaxTable(period).Brackets;
        if (CumulativeWages(period, foreigner)) {
            const TCumulativeFigures year = WageWithGross(wage, 0, period, foreigner).Year;
            c = (year.LJMSSD + year.LJKC + year.LJJCFY + year.LJZXFJKC - year.LJSRE).raw();
            relief = year.LJJMSE.raw();
            withheld = year.LJYKJSE.raw();
            brackets = CumulativeTaxTable();
        } else {
            c = UntaxedWage(wage, period, foreigner).raw();
        }
        // Smallest u with the rounded tax(u fen) >= fen: (100u - C) x rate - 100 x minus + 5000 >= 10000 x fen.
        const int64_t fen = CeilDiv(target + withheld, FenRaw);
        std::optional<int64_t> found;
        for (size_t i = 0; i < brackets.size() && !found; ++i) {
            const int rate = brackets[i].Rate;
            const int64_t minus = brackets[i].Quick + relief;
            int64_t lo = std::max<int64_t>({0, CeilDiv(10000 * fen - 5000 + 100 * minus + c * rate, 100 * rate),
                                            FloorDiv(BracketLower(brackets, i) + c, FenRaw) + 1});
            const int64_t upper = BracketUpper(brackets, i);
            const int64_t hi = upper == NoUpperBound ? NoLimit : FloorDiv(upper + c, FenRaw);
            if (lo <= hi)
                found = lo;
        }
        grossFen = FenOf(found, "YNSE");
    }
    TWageFromTax r;
    r.Result = WageWithGross(wage, grossFen * FenRaw, period, foreigner);
    r.Reached = r.Result.YNSE.raw() == target;
    return r;
}

TBonusResult ReverseBonusFromAfterTax(const TBonusInput& bonus, rtl::Currency afterTax, std::string_view period,
                                      bool foreigner) {
    const int64_t target = afterTax.raw();
    CheckAmount("SRE_BHS", target);
    TBonusInput in = bonus;
    in.SRE = afterTax;
    const TBonusResult untaxed = CalcBonus(in, period, foreigner);
    if (untaxed.YNSE.raw() == 0)
        return untaxed;
    // The base is the bonus less the shortfall that the rules of the period take (none from 2019-01).
    const int64_t shortfall = untaxed.SRE.raw() - untaxed.YNSSDE.raw();
    const bool spread = PeriodNumber(period) >= FirstCumulativePeriod && foreigner;
    const TPiece piece{target - shortfall, 100, 1, NoLimit};
    const auto t = SmallestTax(piece, MonthlyTaxTable(period).Brackets, spread ? 6 : 12, 0, spread ? 6 : 1);
    in.SRE = rtl::Currency::FromRaw(GrossFor(target, t, "SRE_BHS"));
    return CalcBonus(in, period, foreigner);
}

TLabourResult ReverseLabourFromAfterTax(const TLabourInput& labour, rtl::Currency afterTax, std::string_view period,
                                        bool foreigner) {
    const int64_t target = afterTax.raw();
    CheckAmount("SRE_BHS", target);
    const auto labourWith = [&](int64_t gross) {
        TLabourInput in = labour;
        in.SRE = rtl::Currency::FromRaw(gross);
        return CalcLabour(in, period, foreigner);
    };
    // A fen more of income adds at most a fen of taxable income (the allowance is whole fen), so at most a fen of
    // tax.
    return labourWith(SmallestGrossAfterTax(target, [&](int64_t g) { return labourWith(g).YNSE.raw(); }));
}

} // namespace host
