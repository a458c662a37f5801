#pragma once
// The host database's table of income items: one row per item, keyed by withholding agent, income code, period,
// ID type and number; the item's fields are kept exactly (money as its count of ten-thousandths). Every function
// works on the items of the agent that is open (CurrentAgentId).

#include "host/HostDatabase.h"
#include "host/taxitems/TaxItem.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

void EnsureTaxItemTables(THostDatabase& db);

// The period's "yyyymm" part, by which items are stored and selected.
std::string PeriodKey(const std::string& period);

struct TItemSelection {
    std::string ItemCode;
    std::string PeriodFrom; // empty: open
    std::string PeriodTo;   // empty: open
    std::string ZZLX;       // empty: any
    std::string ZZHM;       // empty: any
};

struct TStoreCounts {
    int Inserted = 0;
    int Updated = 0;
    int Deleted = 0;
};

// Writes the items in one transaction. With replaceByKey a person's stored item of the same code and period is
// replaced; otherwise an item already stored (StoredID) is updated and a new one added. The items take their row
// ids once the transaction has committed.
TStoreCounts StoreItems(THostDatabase& db, const std::vector<TTaxItem*>& items, bool replaceByKey);
// Deletes the items (by row id, or by code, period and ID when not stored) in one transaction.
TStoreCounts DeleteItems(THostDatabase& db, const std::vector<TTaxItem*>& items);
// The stored items that the selection names, in the order they were stored.
std::vector<rtl::IPtr<TTaxItem>> LoadItems(THostDatabase& db, const TItemSelection& selection);

struct TPersonIncome {
    std::string ZZLX;
    std::string ZZHM;
    rtl::Currency Tax; // the sum of the person's YNSE
};
// Every person with items of the code in the period.
std::vector<TPersonIncome> PersonsWithIncome(THostDatabase& db, const std::string& itemCode, const std::string& period);

// The stored wage item of the person and period in the running installation's database, as engine input.
std::optional<TWageInput> StoredWageInput(const std::string& period, const std::string& zzlx, const std::string& zzhm);

// What the host keeps of a taxpayer for the cumulative method, per agent: the hire month ("yyyymm", empty when
// not known) and the monthly special additional deduction.
struct TWithholdingFacts {
    std::string HireMonth;
    rtl::Currency ZXFJKC;
};
void SetWithholdingFacts(THostDatabase& db, const std::string& zzlx, const std::string& zzhm,
                         const TWithholdingFacts& facts);
TWithholdingFacts WithholdingFactsOf(THostDatabase& db, const std::string& zzlx, const std::string& zzhm);

// The person's wage items stored for the months of the period's year before it, in the running installation's
// database, summed; the months employed run from the hire month, else from the first of those months. Nothing
// without a database.
TEarlierMonths EarlierWageMonths(const std::string& period, const std::string& zzlx, const std::string& zzhm,
                                 const std::string& hireMonth);

} // namespace host
