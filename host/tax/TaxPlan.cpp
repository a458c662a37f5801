#include "host/tax/TaxPlan.h"

#include "host/tax/TaxTables.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace host {

namespace {

struct TSplit {
    int64_t Step = 0; // k: M' = M + k fen
    TWageResult Wage;
    TBonusResult Bonus;
    int64_t Tax = 0;
};

// What fixes the shape of the total tax around a split: the wage's rate and whether it pays any tax, the bonus's
// rate, whether it pays any and whether the wage's shortfall comes off it. Each part moves one way only as the
// month wage grows, so two splits with the same shape have it at every split between them too.
using TShape = std::tuple<int, bool, int, bool, bool>;

TShape ShapeOf(const TSplit& s) {
    return {s.Wage.SL, s.Wage.YNSE.raw() > 0, s.Bonus.SL, s.Bonus.YNSE.raw() > 0, s.Wage.GZXJDYFYKCBZCE.raw() > 0};
}

// Between two shape changes both taxes are a fen-rounded linear function of k, so the total is its linear part
// less two fractions of a fen: it is lowest within 2 fen / (difference of the rates per fen) of the cheaper end,
// or, for equal rates, once in every run of 100 fen / gcd(rate, 100). A window of this many steps at both ends
// of the run and around (M, B) holds every lowest split that can win.
constexpr int64_t Window = 200;

class TPlanner {
public:
    TPlanner(const TPlanCase& c) : FCase(c), FMonthWage(c.Wage.SRE.raw()), FTotal(FMonthWage + c.Bonus.raw()) {}

    TSplit Evaluate(int64_t step) const {
        TWageInput wage = FCase.Wage;
        const int64_t monthWage = FMonthWage + step * FenRaw;
        wage.SRE = rtl::Currency::FromRaw(monthWage);
        TSplit s;
        s.Step = step;
        s.Wage = CalcWage(wage, FCase.Period, FCase.Foreigner);
        s.Bonus = CalcBonus({rtl::Currency::FromRaw(FTotal - monthWage), s.Wage.GZXJDYFYKCBZCE}, FCase.Period,
                            FCase.Foreigner);
        s.Tax = s.Wage.YNSE.raw() + s.Bonus.YNSE.raw();
        return s;
    }

    // The lowest step and the highest, M' from 0 to M + B.
    int64_t FirstStep() const { return CeilDiv(-FMonthWage, FenRaw); }
    int64_t LastStep() const { return FloorDiv(FTotal - FMonthWage, FenRaw); }

    // The first steps of the runs of one shape after the first, found by halving between splits that differ.
    void ShapeChanges(const TSplit& lo, const TSplit& hi, std::vector<int64_t>& starts) const {
        if (ShapeOf(lo) == ShapeOf(hi))
            return;
        if (hi.Step - lo.Step == 1) {
            starts.push_back(hi.Step);
            return;
        }
        const TSplit mid = Evaluate(lo.Step + (hi.Step - lo.Step) / 2);
        ShapeChanges(lo, mid, starts);
        ShapeChanges(mid, hi, starts);
    }

private:
    const TPlanCase& FCase;
    int64_t FMonthWage;
    int64_t FTotal;
};

int64_t Distance(int64_t step) {
    return step < 0 ? -step : step;
}

} // namespace

TPlanResult PlanBonusSplit(const TPlanCase& c) {
    CheckAmount("SRE", c.Wage.SRE.raw());
    CheckAmount("QNYCXJJ", c.Bonus.raw());
    const TPlanner planner(c);
    const TSplit before = planner.Evaluate(0);

    TSplit best = before;
    const auto consider = [&](const TSplit& s) {
        const bool better = s.Tax < best.Tax || (s.Tax == best.Tax && best.Tax < before.Tax &&
                                                 (Distance(s.Step) < Distance(best.Step) ||
                                                  (Distance(s.Step) == Distance(best.Step) && s.Step > best.Step)));
        if (better)
            best = s;
    };
    const int64_t first = planner.FirstStep();
    const int64_t last = planner.LastStep();
    if (first <= last) {
        std::vector<int64_t> starts{first};
        planner.ShapeChanges(planner.Evaluate(first), planner.Evaluate(last), starts);
        std::sort(starts.begin(), starts.end());
        for (size_t i = 0; i < starts.size(); ++i) {
            const int64_t from = starts[i];
            const int64_t to = i + 1 < starts.size() ? starts[i + 1] - 1 : last;
            const auto scan = [&](int64_t a, int64_t b) {
                for (int64_t k = std::max(a, from); k <= std::min(b, to); ++k)
                    consider(planner.Evaluate(k));
            };
            scan(from, std::min(to, from + Window));
            scan(std::max(from + Window + 1, to - Window), to);
            if (from <= 0 && 0 <= to)
                scan(-Window, Window);
        }
    }

    TPlanResult r;
    r.MonthWage = best.Wage.SRE;
    r.Bonus = best.Bonus.SRE;
    r.WageBefore = before.Wage;
    r.BonusBefore = before.Bonus;
    r.WageAfter = best.Wage;
    r.BonusAfter = best.Bonus;
    r.TaxBefore = rtl::Currency::FromRaw(before.Tax);
    r.TaxAfter = rtl::Currency::FromRaw(best.Tax);
    r.Saving = rtl::Currency::FromRaw(before.Tax - best.Tax);
    return r;
}

} // namespace host
