#pragma once
// What the income items need from the rest of the stand-in host: the taxpayer manager, the home country and the
// current pay period.

#include "platform/hostapi/TaxNsr.h"

#include <cstdint>
#include <functional>
#include <string>

namespace host {

// The running factory's taxpayer manager, or else a new one over the running installation's database; raises
// when the host has none.
rtl::IPtr<ITaxNsrManager> ItemsTaxNsrManager();

// True for a taxpayer whose nationality is given and is not the home country's.
bool IsForeignTaxpayer(INsrItem* nsr);

// The host's current pay period "yyyymm": the source set (unit tests), else the open installation's, else the
// current month.
void SetCurrentPeriodSource(std::function<std::string()> source);
std::string CurrentTaxPeriod();

// The withholding agent whose items are worked on: the open installation's, else 0 (unit tests without one).
int64_t CurrentAgentId();

} // namespace host
