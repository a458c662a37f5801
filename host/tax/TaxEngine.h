#pragma once
// Forward tax calculation of the stand-in host for normal wages ("0101"), the annual one-off bonus ("0103") and
// labour remuneration ("0401"), exact on Currency, by the rules of the period: the monthly method up to 2018-12,
// from 2019-01 the cumulative method for residents' wages and the monthly table for non-residents. Fields are
// named by the host's field codes.

#include "platform/rtl/Currency.h"

#include <string_view>

namespace host {

// The earlier months of the calendar year in which the same agent paid the taxpayer a wage (the cumulative method).
struct TEarlierMonths {
    int Months = 0;           // months employed this year before this one
    rtl::Currency SRE;        // their gross wages
    rtl::Currency MSSD;       // their tax-free income
    rtl::Currency Deductions; // their deductions, the donation included
    rtl::Currency JMSE;       // their tax relief
    rtl::Currency YNSE;       // the tax withheld in them
};

struct TWageInput {
    rtl::Currency SRE;  // gross wage (the reverse calculations ignore it and find it)
    rtl::Currency MSSD; // tax-free income: lowers the taxable income, is still paid out
    // Deductions: each lowers the taxable income and the net pay.
    rtl::Currency YLBX;    // pension insurance
    rtl::Currency YLOBX;   // medical insurance
    rtl::Currency SYBX;    // unemployment insurance
    rtl::Currency ZFGJJ;   // housing fund
    rtl::Currency QTNJ;    // annuity
    rtl::Currency QTQTFY;  // other deductions (the planning row's QT)
    rtl::Currency NJGRBF;  // the item's NJGRBF amount
    rtl::Currency SYJKBXF; // commercial health insurance premium
    rtl::Currency YXKCSF;  // allowed taxes and fees
    rtl::Currency ZYKCJZE; // deductible donation, taken last (after the base amount)
    rtl::Currency JMSE;    // tax relief, taken off the tax
    // The cumulative method only: the taxpayer's monthly special additional deduction and the earlier months.
    rtl::Currency ZXFJKC;
    TEarlierMonths Earlier;
};

// The figures every kind's calculation gives.
struct TTaxResult {
    rtl::Currency SRE;
    rtl::Currency YNSSDE;  // taxable income
    int SL = 0;            // rate in percent
    rtl::Currency SSKCS;   // quick deduction
    rtl::Currency YNSE;    // tax payable, rounded to the fen half up
    rtl::Currency SRE_SF;  // net pay
    rtl::Currency SRE_BHS; // income after tax: SRE - YNSE
};

// The year's figures of the cumulative method, this month included.
struct TCumulativeFigures {
    int Months = 0;         // months employed this year
    rtl::Currency LJSRE;    // gross wages
    rtl::Currency LJMSSD;   // tax-free income
    rtl::Currency LJKC;     // deductions, the donation included
    rtl::Currency LJJCFY;   // the standard: 5000 x Months
    rtl::Currency LJZXFJKC; // special additional deductions: ZXFJKC x Months
    rtl::Currency LJYNSE;   // the year's tax so far: YNSSDE x SL - SSKCS
    rtl::Currency LJJMSE;   // tax relief
    rtl::Currency LJYKJSE;  // the tax withheld in the earlier months
};

// Monthly method: YNSSDE = max(0, BaseAmount - ZYKCJZE); YNSE = YNSSDE x SL - SSKCS - JMSE, not below 0.
// Cumulative method: YNSSDE = max(0, LJSRE - LJMSSD - LJKC - LJJCFY - LJZXFJKC) on the annual table; YNSE = YNSSDE
// x SL - SSKCS - LJJMSE - LJYKJSE, not below 0. Both: SRE_SF = SRE - Deductions - YNSE.
struct TWageResult : TTaxResult {
    rtl::Currency Deductions; // sum of the deductions of TWageInput (MSSD and JMSE not included)
    rtl::Currency FYKCBZ;     // the standard deduction applied (3500, 4800 or 5000)
    // SRE - MSSD - deductions other than ZYKCJZE - standard, not clipped: the host item's base amount. Base amount
    // - ZYKCJZE is the wage's below-standard difference that the bonus item is given (negative when below).
    rtl::Currency BaseAmount;
    rtl::Currency JMSE;
    rtl::Currency GZXJDYFYKCBZCE; // how far the wage falls short of the standard: max(0, ZYKCJZE - BaseAmount)
    bool Cumulative = false;
    TCumulativeFigures Year; // the cumulative method only
};

struct TBonusInput {
    rtl::Currency SRE;            // the bonus
    rtl::Currency GZXJDYFYKCBZCE; // the month wage's shortfall below the standard (TWageResult::GZXJDYFYKCBZCE)
};

// Up to 2018-12 YNSSDE is the base, SRE - shortfall, not below 0; from 2019-01 the bonus itself, no shortfall
// taken. SL is looked up by YNSSDE / 12, for a non-resident from 2019-01 by YNSSDE / 6 with SSKCS six times the
// quick deduction (the bonus spread over six months). YNSE = YNSSDE x SL - SSKCS, not below 0; SRE_SF = SRE_BHS.
struct TBonusResult : TTaxResult {
    rtl::Currency GZXJDYFYKCBZCE;
};

struct TLabourInput {
    rtl::Currency SRE;
    rtl::Currency YXKCSF; // allowed taxes and fees
};

// YNSSDE = max(0, SRE - YXKCSF - FYKCBZ); YNSE = YNSSDE x SL - SSKCS; SRE_SF = SRE_BHS. Residents on the labour
// table; non-residents from 2019-01 on the monthly table.
struct TLabourResult : TTaxResult {
    rtl::Currency YXKCSF;
    // 20 % of SRE - YXKCSF rounded to the fen half up; a resident's is 800 when SRE - YXKCSF <= 4000.
    rtl::Currency FYKCBZ;
};

// Each raises rtl::EConvertError for a bad period and rtl::ERangeError for a period beyond the host's rules or an
// amount out of range.
TWageResult CalcWage(const TWageInput& input, std::string_view period, bool foreigner);
TBonusResult CalcBonus(const TBonusInput& input, std::string_view period, bool foreigner);
TLabourResult CalcLabour(const TLabourInput& input, std::string_view period, bool foreigner);

// The sum of the wage's deductions, the donation included (TWageResult::Deductions).
rtl::Currency WageDeductions(const TWageInput& wage);

// The gross wage up to which nothing is taxable in the monthly method: MSSD + deductions + standard.
rtl::Currency UntaxedWage(const TWageInput& wage, std::string_view period, bool foreigner);

// The shortfall that a bonus of the same period takes from this month wage.
rtl::Currency BonusShortfall(const TWageInput& wage, std::string_view period, bool foreigner);

} // namespace host
