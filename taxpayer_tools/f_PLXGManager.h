#pragma once
// What the batch modification screen asks of the host, apart from its controls: the query by conditions, the ID
// numbers taken from pasted text, and the save of the changed taxpayers.

#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/QueryCondition.h"
#include "platform/hostapi/TaxNsr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zov {

// The screen's query conditions, as its controls hold them. A combo box on its first entry ("－请选择－")
// gives an empty text.
struct TPLXGQuery {
    std::string Nsrzt;
    std::string Sfgy;
    std::string Gjdq;
    bool PrevZeroTax = false;
    bool PrevNoIncome = false;
    bool CurZeroTax = false;
    bool CurNoIncome = false;
    bool NullGh = false;
    std::string GhFrom;
    std::string GhTo;
};

// One income condition: the period and what QueryNsrsByIncome selects in it.
struct TIncomeCondition {
    std::string Period;
    int32_t Kind = 0;
    bool operator==(const TIncomeCondition&) const = default;
};

// The checked income boxes as conditions, in the order the query intersects them.
std::vector<TIncomeCondition> IncomeConditions(const TPLXGQuery& Query, const std::string& CurrentPeriod,
                                               host::IBaseFuncs& Funcs);

// The field conditions of Query written into Condition.
void FillQueryCondition(const TPLXGQuery& Query, host::IQueryCondition& Condition);

// List := the registered taxpayers that meet every condition of Query. An income condition that leaves nobody
// ends the query with List empty, before the field conditions run.
void RunPLXGQuery(const TPLXGQuery& Query, host::INsrItems& List, host::IProgressView* Progress);

// The column of Lines that holds the ID numbers: over the first ten lines, the first field the host takes for a
// resident ID number (a wrong check digit counts), else the first field named in the configured header list;
// -1 when none. Columns count from 1, as IBaseFuncs.GetField counts.
int32_t FindIdColumn(const std::vector<std::string>& Lines);

// The lookup lines for ITaxNsrManager.FindByIdList, one "ZZLX=..;ZZHM=..;" per non-empty field of Column; the
// values are escaped so that a ';' or '=' in pasted text cannot add a pair.
std::string IdLookupLines(const std::vector<std::string>& Lines, int32_t Column);

// The lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& Text);

// Saves the changed copies with "SAVETYPE=UPDATE;" and shows what the host answered: a report file at level 2,
// any other text as information.
void SaveChangedNsrs(host::INsrItems& Changed);

} // namespace zov
