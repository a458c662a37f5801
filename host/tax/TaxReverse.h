#pragma once
// Reverse tax calculation: from the figure a person is to receive (or the tax due) back to the gross income, by
// the rules of the period (for the cumulative method given the earlier months of the wage input): in closed form
// per bracket where the tax is a bracket's linear function (the cumulative method's income after tax and labour
// remuneration: by iterating gross = figure + tax, which climbs to the smallest gross, the tax growing by at most
// a fen a fen). Forward-calculating the gross found gives back the starting figure exactly. Where
// several grosses give the same figure (the plateaus that the fen rounding makes, and the bonus's bracket edges,
// where the after-tax bonus drops), the smallest gross is taken.

#include "host/tax/TaxEngine.h"

#include <string_view>

namespace host {

// The gross wage whose income after tax (SRE_BHS) is afterTax; wage's SRE is ignored. Every amount is reachable.
TWageResult ReverseWageFromAfterTax(const TWageInput& wage, rtl::Currency afterTax, std::string_view period,
                                    bool foreigner);

// The gross wage whose net pay (SRE_SF) is netPay; wage's SRE is ignored. Every amount is reachable.
TWageResult ReverseWageFromNetPay(const TWageInput& wage, rtl::Currency netPay, std::string_view period,
                                  bool foreigner);

struct TWageFromTax {
    TWageResult Result;
    bool Reached = false; // Result.YNSE equals the tax asked for
};

// The smallest gross wage in whole fen, not below 0, whose tax (YNSE) is at least tax. Every whole-fen tax from 0
// up is reached exactly (a fen more of gross never adds more than a fen of tax). A tax with a part of a fen is not
// reachable and gives the gross of the next whole fen; a negative tax gives the gross 0. Both come with Reached
// false, for the caller to report.
TWageFromTax ReverseWageFromTax(const TWageInput& wage, rtl::Currency tax, std::string_view period, bool foreigner);

// The bonus whose income after tax is afterTax, with bonus's shortfall; bonus's SRE is ignored.
TBonusResult ReverseBonusFromAfterTax(const TBonusInput& bonus, rtl::Currency afterTax, std::string_view period,
                                      bool foreigner);

// The labour remuneration whose income after tax is afterTax, with labour's YXKCSF; labour's SRE is ignored.
TLabourResult ReverseLabourFromAfterTax(const TLabourInput& labour, rtl::Currency afterTax, std::string_view period,
                                        bool foreigner);

} // namespace host
