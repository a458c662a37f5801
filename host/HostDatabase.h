#pragma once
// The stand-in host's own database (host.db of an installation; ":memory:" in unit tests). Every host service
// keeps its tables here and passes values only as bound parameters.

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

RTL_DECLARE_EXCEPTION(EHostDatabaseError, rtl::Exception);

// A bound value or a column read back: NULL, integer, real or text.
using TDBValue = std::variant<std::monostate, int64_t, double, std::string>;

class THostDatabase {
public:
    // Opens (and creates) the file; raises EHostDatabaseError with SQLite's reason.
    explicit THostDatabase(const std::string& fileName);
    ~THostDatabase();
    THostDatabase(const THostDatabase&) = delete;
    THostDatabase& operator=(const THostDatabase&) = delete;

    const std::string& FileName() const { return FFileName; }
    sqlite3* Handle() const { return FDb; }

    // Runs a statement with bound parameters ("?" placeholders); answers the number of changed rows.
    int64_t Exec(const std::string& sql, const std::vector<TDBValue>& params = {});
    // Runs a query and hands each row's columns to onRow.
    void Query(const std::string& sql, const std::vector<TDBValue>& params,
               const std::function<void(const std::vector<TDBValue>& row)>& onRow);
    // The first column of the first row, if any.
    std::optional<TDBValue> QueryValue(const std::string& sql, const std::vector<TDBValue>& params = {});
    // Runs work in one transaction: committed when it returns, rolled back when it raises.
    void Transaction(const std::function<void()>& work);
    int64_t LastInsertRowId() const;
    // Rows changed through this connection since it opened: what was read stays true while this does not move.
    int64_t TotalChanges() const;
    // Tells this connection from any other opened in the process, even one at the same address later.
    uint64_t Serial() const { return FSerial; }

private:
    void Bind(sqlite3_stmt* stmt, const std::vector<TDBValue>& params);
    [[noreturn]] void Fail(const std::string& sql) const;

    std::string FFileName;
    sqlite3* FDb = nullptr;
    int FTransactionDepth = 0;
    uint64_t FSerial = 0;
};

// The database of the running installation; nothing until one is set.
THostDatabase* CurrentHostDatabase();
void SetCurrentHostDatabase(std::shared_ptr<THostDatabase> db);

// Text of a value as read back (NULL gives the empty text).
std::string DBValueText(const TDBValue& value);

} // namespace host
