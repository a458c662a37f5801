#pragma once
// The withholding tables of the stand-in host's tax engine and the exact arithmetic on them. All amounts here are
// raw Currency counts (ten-thousandths of a yuan); taxes come out rounded to the fen, halves up.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace host {

inline constexpr int64_t CurrencyScale = 10000; // raw counts per yuan
inline constexpr int64_t FenRaw = 100;          // raw counts per fen
inline constexpr int64_t NoUpperBound = INT64_MAX;

// Taxable income above the previous bracket's Upper and up to this Upper (inclusive) is taxed at Rate percent less
// Quick, the quick deduction. The last bracket of a table has Upper == NoUpperBound.
struct TTaxBracket {
    int64_t Upper;
    int Rate;
    int64_t Quick;
};

struct TMonthlyTaxTable {
    int64_t Standard;        // monthly standard deduction
    int64_t ForeignStandard; // standard for a taxpayer whose nationality is not the home country
    TTaxBracket Brackets[7];
    int64_t StandardFor(bool foreigner) const { return foreigner ? ForeignStandard : Standard; }
};

// The host has withholding rules for the periods from the 3,500 standard of 2011-09 up to 2027-12.
inline constexpr int FirstRulesPeriod = 201109;
inline constexpr int LastRulesPeriod = 202712;
// From 2019-01 residents' wages are withheld on the year's cumulative income.
inline constexpr int FirstCumulativePeriod = 201901;

// The period as the number yyyymm. The period text starts "yyyymm"; further characters ("20181001") are ignored.
// Raises rtl::EConvertError when it does not start with a valid year and month.
int PeriodNumber(std::string_view period);
// PeriodNumber, and rtl::ERangeError when the host has no rules for the period.
int RulesPeriod(std::string_view period);
// The refusal of a period beyond the host's rules.
std::string BeyondRulesMessage(std::string_view period);

// The monthly table in force in a period (for residents' wages up to 2018-12, for non-residents in every
// period). Raises as RulesPeriod.
const TMonthlyTaxTable& MonthlyTaxTable(std::string_view period);

// True when a wage of the period is withheld on the year's cumulative income: residents from 2019-01.
// Raises as RulesPeriod.
bool CumulativeWages(std::string_view period, bool foreigner);
// The standard of a month in the cumulative method.
inline constexpr int64_t CumulativeMonthStandard = 5000 * CurrencyScale;
// The annual table of the cumulative method: 3 % up to 36000 ... 45 % above 960000.
std::span<const TTaxBracket> CumulativeTaxTable();

// Residents' labour remuneration: 20 % up to 20000, 30 % less 2000 up to 50000, 40 % less 7000 above, the same
// in every period.
std::span<const TTaxBracket> LabourTaxTable();

// 20 % of an amount, rounded to the fen half up: the allowance of labour remuneration.
int64_t FifthRoundedToFen(int64_t amount);

// The bracket holding a taxable amount. The bonus looks its rate up by base / 12, that is with edgeScale 12
// (base <= 12 x Upper), which needs no division (a non-resident's by base / 6). Amounts of 0 and below fall in the
// first bracket.
const TTaxBracket& FindBracket(std::span<const TTaxBracket> brackets, int64_t amount, int64_t edgeScale = 1);

// Lower edge (exclusive) of bracket i, scaled as in FindBracket.
int64_t BracketLower(std::span<const TTaxBracket> brackets, size_t i, int64_t edgeScale = 1);
// Upper edge (inclusive) of bracket i, scaled as in FindBracket; NoUpperBound for the last one.
int64_t BracketUpper(std::span<const TTaxBracket> brackets, size_t i, int64_t edgeScale = 1);

// taxable x rate % - minus, rounded to the fen half up; 0 when that is not above 0.
int64_t TaxRoundedToFen(int64_t taxable, int rate, int64_t minus);

// The rate as the host shows it: "20%".
std::string RateText(int rate);

// Floor and ceiling of a / b for b > 0, also for negative a.
int64_t FloorDiv(int64_t a, int64_t b);
int64_t CeilDiv(int64_t a, int64_t b);

// Amounts beyond a hundred thousand million yuan are refused with rtl::ERangeError naming the field, so that no sum
// or product of the engine can overflow.
void CheckAmount(const char* field, int64_t raw);

} // namespace host
