#include "host/taxitems/TaxItemStore.h"

#include "host/tax/TaxTables.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace host {

namespace {

bool IsCurrency(const rtl::TPropInfo& p) {
    return p.Kind() == rtl::tkFloat && p.PropType->Name == "Currency";
}

std::string FieldsToJson(const TTaxItem& item) {
    nlohmann::json fields = nlohmann::json::object();
    for (const rtl::TPropInfo* prop : item.ClassInfo().Properties()) {
        if (IsCurrency(*prop))
            fields[prop->Name] = rtl::GetCurrProp(item, prop).raw();
        else if (prop->Kind() == rtl::tkInteger)
            fields[prop->Name] = rtl::GetOrdProp(item, prop);
        else
            fields[prop->Name] = rtl::GetStrProp(item, prop);
    }
    return fields.dump();
}

void FieldsFromJson(TTaxItem& item, const std::string& text) {
    const nlohmann::json fields = nlohmann::json::parse(text, nullptr, false);
    if (!fields.is_object())
        throw EHostDatabaseError("收入信息数据已损坏。");
    for (const rtl::TPropInfo* prop : item.ClassInfo().Properties()) {
        auto it = fields.find(prop->Name);
        if (it == fields.end())
            continue;
        if (IsCurrency(*prop) && it->is_number_integer())
            rtl::SetCurrProp(item, prop, rtl::Currency::FromRaw(it->get<int64_t>()));
        else if (prop->Kind() == rtl::tkInteger && it->is_number_integer())
            rtl::SetOrdProp(item, prop, it->get<int64_t>());
        else if (it->is_string())
            item.SetFieldValue(*prop, it->get<std::string>());
    }
}

int64_t Agent() {
    return CurrentAgentId();
}

std::vector<TDBValue> RowValues(TTaxItem& item) {
    return {item.GetItemCode(), PeriodKey(item.GetPeriod()), item.GetZZLX(),      item.GetZZHM(),    Agent(),
            item.GetXM(),       item.GetTax().raw(),         item.GetSRE().raw(), FieldsToJson(item)};
}

const char* const InsertRow = "INSERT INTO TaxItems (ItemCode, Period, ZZLX, ZZHM, AgentId, XM, YNSE, SRE, Fields) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const DeleteByKey =
    "DELETE FROM TaxItems WHERE ItemCode = ? AND Period = ? AND ZZLX = ? AND ZZHM = ? AND AgentId = ?";

// PeriodKey as the number yyyymm; -1 when the text has fewer than six digits.
int PeriodKeyNumber(std::string_view period) {
    int key = 0, digits = 0;
    for (char c : period)
        if (c >= '0' && c <= '9' && digits < 6) {
            key = key * 10 + (c - '0');
            ++digits;
        }
    return digits == 6 ? key : -1;
}

} // namespace

void EnsureTaxItemTables(THostDatabase& db) {
    // Every tax calculation of a linked item comes here, and each statement outside a transaction locks and checks
    // the file: the tables are made sure of once for each connection.
    static std::atomic<uint64_t> ensured{0};
    if (ensured == db.Serial())
        return;
    db.Exec("CREATE TABLE IF NOT EXISTS TaxItems (ID INTEGER PRIMARY KEY AUTOINCREMENT, ItemCode TEXT NOT NULL, "
            "Period TEXT NOT NULL, ZZLX TEXT NOT NULL, ZZHM TEXT NOT NULL, AgentId INTEGER NOT NULL DEFAULT 0, "
            "XM TEXT NOT NULL DEFAULT '', YNSE INTEGER NOT NULL DEFAULT 0, SRE INTEGER NOT NULL DEFAULT 0, "
            "Fields TEXT NOT NULL)");
    db.Exec("CREATE INDEX IF NOT EXISTS TaxItemsKey ON TaxItems (AgentId, ItemCode, Period, ZZLX, ZZHM)");
    db.Exec("CREATE TABLE IF NOT EXISTS TaxpayerWithholding (AgentId INTEGER NOT NULL, ZZLX TEXT NOT NULL, "
            "ZZHM TEXT NOT NULL, RZYF TEXT NOT NULL DEFAULT '', ZXFJKC INTEGER NOT NULL DEFAULT 0, "
            "PRIMARY KEY (AgentId, ZZLX, ZZHM))");
    if (sqlite3_get_autocommit(db.Handle())) // tables made in a transaction may still be rolled back
        ensured = db.Serial();
}

std::string PeriodKey(const std::string& period) {
    std::string key;
    for (char c : period)
        if (c >= '0' && c <= '9' && key.size() < 6)
            key += c;
    return key;
}

TStoreCounts StoreItems(THostDatabase& db, const std::vector<TTaxItem*>& items, bool replaceByKey) {
    EnsureTaxItemTables(db);
    TStoreCounts counts;
    std::vector<int64_t> ids;
    db.Transaction([&] {
        for (TTaxItem* item : items) {
            std::vector<TDBValue> values = RowValues(*item);
            bool replaced = false;
            if (replaceByKey)
                replaced = db.Exec(DeleteByKey, {values[0], values[1], values[2], values[3], values[4]}) > 0;
            else if (item->StoredID() != 0) {
                values.push_back(item->StoredID());
                if (db.Exec("UPDATE TaxItems SET ItemCode = ?, Period = ?, ZZLX = ?, ZZHM = ?, AgentId = ?, XM = ?, "
                            "YNSE = ?, SRE = ?, Fields = ? WHERE ID = ?",
                            values) > 0) {
                    ++counts.Updated;
                    ids.push_back(item->StoredID());
                    continue;
                }
                values.pop_back();
            }
            db.Exec(InsertRow, values);
            ids.push_back(db.LastInsertRowId());
            ++(replaced ? counts.Updated : counts.Inserted);
        }
    });
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->SetStoredID(ids[i]);
    return counts;
}

TStoreCounts DeleteItems(THostDatabase& db, const std::vector<TTaxItem*>& items) {
    EnsureTaxItemTables(db);
    TStoreCounts counts;
    db.Transaction([&] {
        for (TTaxItem* item : items) {
            if (item->StoredID() != 0)
                counts.Deleted += static_cast<int>(
                    db.Exec("DELETE FROM TaxItems WHERE ID = ? AND AgentId = ?", {item->StoredID(), Agent()}));
            else
                counts.Deleted +=
                    static_cast<int>(db.Exec(DeleteByKey, {item->GetItemCode(), PeriodKey(item->GetPeriod()),
                                                           item->GetZZLX(), item->GetZZHM(), Agent()}));
        }
    });
    for (TTaxItem* item : items)
        item->SetStoredID(0);
    return counts;
}

std::vector<rtl::IPtr<TTaxItem>> LoadItems(THostDatabase& db, const TItemSelection& selection) {
    EnsureTaxItemTables(db);
    std::string sql = "SELECT ID, Fields FROM TaxItems WHERE AgentId = ? AND ItemCode = ?";
    std::vector<TDBValue> params{Agent(), selection.ItemCode};
    const auto narrow = [&](const std::string& value, const char* condition, std::string bound) {
        if (!value.empty()) {
            sql += condition;
            params.emplace_back(std::move(bound));
        }
    };
    narrow(selection.PeriodFrom, " AND Period >= ?", PeriodKey(selection.PeriodFrom));
    narrow(selection.PeriodTo, " AND Period <= ?", PeriodKey(selection.PeriodTo));
    narrow(selection.ZZLX, " AND ZZLX = ?", selection.ZZLX);
    narrow(selection.ZZHM, " AND ZZHM = ?", selection.ZZHM);
    sql += " ORDER BY ID";
    std::vector<rtl::IPtr<TTaxItem>> items;
    db.Query(sql, params, [&](const std::vector<TDBValue>& row) {
        rtl::IPtr<TTaxItem> item = NewTaxItem(selection.ItemCode);
        FieldsFromJson(*item, DBValueText(row[1]));
        item->SetStoredID(std::get<int64_t>(row[0]));
        items.push_back(std::move(item));
    });
    return items;
}

std::vector<TPersonIncome> PersonsWithIncome(THostDatabase& db, const std::string& itemCode,
                                             const std::string& period) {
    EnsureTaxItemTables(db);
    std::vector<TPersonIncome> persons;
    db.Query("SELECT ZZLX, ZZHM, SUM(YNSE) FROM TaxItems WHERE AgentId = ? AND ItemCode = ? AND Period = ? "
             "GROUP BY ZZLX, ZZHM ORDER BY MIN(ID)",
             {Agent(), itemCode, PeriodKey(period)}, [&](const std::vector<TDBValue>& row) {
                 const int64_t* tax = std::get_if<int64_t>(&row[2]);
                 persons.push_back({DBValueText(row[0]), DBValueText(row[1]), rtl::Currency::FromRaw(tax ? *tax : 0)});
             });
    return persons;
}

std::optional<TWageInput> StoredWageInput(const std::string& period, const std::string& zzlx, const std::string& zzhm) {
    THostDatabase* db = CurrentHostDatabase();
    if (!db || zzhm.empty())
        return std::nullopt;
    const auto items = LoadItems(*db, {ItemCodeZCGZXJ, period, period, zzlx, zzhm});
    if (items.empty())
        return std::nullopt;
    return static_cast<TTaxItemZCGZXJ&>(*items.back()).WageInput();
}

void SetWithholdingFacts(THostDatabase& db, const std::string& zzlx, const std::string& zzhm,
                         const TWithholdingFacts& facts) {
    EnsureTaxItemTables(db);
    db.Exec("INSERT OR REPLACE INTO TaxpayerWithholding (AgentId, ZZLX, ZZHM, RZYF, ZXFJKC) VALUES (?, ?, ?, ?, ?)",
            {Agent(), zzlx, zzhm, PeriodKey(facts.HireMonth), facts.ZXFJKC.raw()});
}

TWithholdingFacts WithholdingFactsOf(THostDatabase& db, const std::string& zzlx, const std::string& zzhm) {
    // Every tax calculation of a linked wage item reads the facts; they are kept while nothing changes through
    // the database.
    static std::mutex lock;
    static uint64_t serial = 0;
    static int64_t changes = -1;
    static std::map<std::tuple<int64_t, std::string, std::string>, TWithholdingFacts, std::less<>> known;
    EnsureTaxItemTables(db);
    const int64_t agent = Agent();
    std::lock_guard guard(lock);
    if (serial != db.Serial() || changes != db.TotalChanges()) {
        known.clear();
        serial = db.Serial();
        changes = db.TotalChanges();
    }
    if (auto it = known.find(std::forward_as_tuple(agent, zzlx, zzhm)); it != known.end())
        return it->second;
    TWithholdingFacts facts;
    db.Query("SELECT RZYF, ZXFJKC FROM TaxpayerWithholding WHERE AgentId = ? AND ZZLX = ? AND ZZHM = ?",
             {agent, zzlx, zzhm}, [&](const std::vector<TDBValue>& row) {
                 facts.HireMonth = DBValueText(row[0]);
                 const int64_t* amount = std::get_if<int64_t>(&row[1]);
                 facts.ZXFJKC = rtl::Currency::FromRaw(amount ? *amount : 0);
             });
    if (known.size() >= 100000)
        known.clear();
    known.emplace(std::make_tuple(agent, zzlx, zzhm), facts);
    return facts;
}

TEarlierMonths EarlierWageMonths(const std::string& period, const std::string& zzlx, const std::string& zzhm,
                                 const std::string& hireMonth) {
    // Every tax calculation of a linked wage item comes here: the months are worked as numbers yyyymm, and texts
    // are made only for a query of earlier months.
    const int key = PeriodNumber(period);
    const int january = key / 100 * 100 + 1;
    TEarlierMonths earlier;
    THostDatabase* db = CurrentHostDatabase();
    int first = key;
    if (db && !zzhm.empty() && key > january) {
        const std::string from = std::to_string(january), to = std::to_string(key - 1);
        for (const rtl::IPtr<TTaxItem>& item : LoadItems(*db, {ItemCodeZCGZXJ, from, to, zzlx, zzhm})) {
            const TWageInput in = static_cast<TTaxItemZCGZXJ&>(*item).WageInput();
            earlier.SRE += in.SRE;
            earlier.MSSD += in.MSSD;
            earlier.Deductions += WageDeductions(in);
            earlier.JMSE += in.JMSE;
            earlier.YNSE += item->GetTax();
            // Stored under its key, which the query kept within this year.
            first = std::min(first, PeriodKeyNumber(item->GetPeriod()));
        }
    }
    if (const int hired = PeriodKeyNumber(hireMonth); hired >= 0 && hired <= key)
        first = std::max(hired, january);
    earlier.Months = key % 100 - first % 100;
    return earlier;
}

} // namespace host
