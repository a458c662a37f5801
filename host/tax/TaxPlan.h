#pragma once
// Bonus planning: how a month wage and an annual one-off bonus paid in the same month are best split.

#include "host/tax/TaxEngine.h"

#include <string>

namespace host {

struct TPlanCase {
    // The month wage M (Wage.SRE) with its deductions, relief and tax-free income, and for the cumulative method
    // the earlier months of the year.
    TWageInput Wage;
    rtl::Currency Bonus; // the bonus B
    std::string Period;  // "yyyymm"
    bool Foreigner = false;
};

struct TPlanResult {
    rtl::Currency MonthWage; // M'
    rtl::Currency Bonus;     // B' = M + B - M'
    TWageResult WageBefore;
    TBonusResult BonusBefore;
    TWageResult WageAfter;
    TBonusResult BonusAfter;
    rtl::Currency TaxBefore; // wage tax + bonus tax of (M, B)
    rtl::Currency TaxAfter;  // of (M', B'); never above TaxBefore
    rtl::Currency Saving;    // TaxBefore - TaxAfter
};

// The split M' + B' = M + B, M' = M + k fen for a whole k, both not below 0, with the lowest total of the month's
// wage tax (by the rules of the period) and the bonus's tax, exactly to the fen; up to 2018-12 the bonus's
// shortfall follows M'. Only a strictly lower total replaces (M, B); among equal lower totals the split nearest to
// (M, B) wins, then the one with the larger month wage. Raises as CalcWage does.
TPlanResult PlanBonusSplit(const TPlanCase& planCase);

} // namespace host
