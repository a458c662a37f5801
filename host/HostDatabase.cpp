#include "host/HostDatabase.h"

#include <sqlite3.h>

#include <atomic>

namespace host {

namespace {
std::shared_ptr<THostDatabase>& Current() {
    static std::shared_ptr<THostDatabase> db;
    return db;
}

struct TStatement {
    sqlite3_stmt* Stmt = nullptr;
    ~TStatement() { sqlite3_finalize(Stmt); }
};
} // namespace

THostDatabase::THostDatabase(const std::string& fileName) : FFileName(fileName) {
    static std::atomic<uint64_t> serials{0};
    FSerial = ++serials;
    if (sqlite3_open_v2(fileName.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string reason = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EHostDatabaseError("无法打开数据库[" + fileName + "]：" + reason);
    }
    sqlite3_busy_timeout(FDb, 5000);
    Exec("PRAGMA foreign_keys = ON");
}

THostDatabase::~THostDatabase() {
    sqlite3_close(FDb);
}

void THostDatabase::Fail(const std::string& sql) const {
    throw EHostDatabaseError(std::string(sqlite3_errmsg(FDb)) + " [" + sql + "]");
}

void THostDatabase::Bind(sqlite3_stmt* stmt, const std::vector<TDBValue>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        const TDBValue& v = params[i];
        int rc;
        if (std::holds_alternative<int64_t>(v))
            rc = sqlite3_bind_int64(stmt, index, std::get<int64_t>(v));
        else if (std::holds_alternative<double>(v))
            rc = sqlite3_bind_double(stmt, index, std::get<double>(v));
        else if (std::holds_alternative<std::string>(v)) {
            const std::string& s = std::get<std::string>(v);
            rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK)
            Fail(sqlite3_sql(stmt));
    }
}

int64_t THostDatabase::Exec(const std::string& sql, const std::vector<TDBValue>& params) {
    int64_t changes = 0;
    Query(sql, params, [](const std::vector<TDBValue>&) {});
    changes = sqlite3_changes64(FDb);
    return changes;
}

void THostDatabase::Query(const std::string& sql, const std::vector<TDBValue>& params,
                          const std::function<void(const std::vector<TDBValue>& row)>& onRow) {
    TStatement s;
    if (sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &s.Stmt, nullptr) != SQLITE_OK)
        Fail(sql);
    Bind(s.Stmt, params);
    std::vector<TDBValue> row;
    while (true) {
        int rc = sqlite3_step(s.Stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            Fail(sql);
        int n = sqlite3_column_count(s.Stmt);
        row.assign(static_cast<size_t>(n), TDBValue());
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(s.Stmt, c)) {
            case SQLITE_INTEGER:
                row[c] = static_cast<int64_t>(sqlite3_column_int64(s.Stmt, c));
                break;
            case SQLITE_FLOAT:
                row[c] = sqlite3_column_double(s.Stmt, c);
                break;
            case SQLITE_NULL:
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.Stmt, c));
                row[c] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.Stmt, c)));
            }
            }
        }
        onRow(row);
    }
}

std::optional<TDBValue> THostDatabase::QueryValue(const std::string& sql, const std::vector<TDBValue>& params) {
    std::optional<TDBValue> value;
    Query(sql, params, [&](const std::vector<TDBValue>& row) {
        if (!value && !row.empty())
            value = row[0];
    });
    return value;
}

void THostDatabase::Transaction(const std::function<void()>& work) {
    // Nested calls join the outer transaction through a savepoint, so an inner failure undoes only its own part.
    const bool outermost = sqlite3_get_autocommit(FDb) != 0;
    const std::string name = "sp" + std::to_string(FTransactionDepth);
    Exec("SAVEPOINT " + name);
    ++FTransactionDepth;
    try {
        work();
        Exec("RELEASE " + name);
    } catch (...) {
        --FTransactionDepth;
        if (outermost) {
            // Also when the commit itself failed (a full disk): left open, the transaction would take in every
            // later statement and none would be saved. SQLite may have rolled it back already.
            if (sqlite3_get_autocommit(FDb) == 0)
                sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            Exec("ROLLBACK TO " + name);
            Exec("RELEASE " + name);
        }
        throw;
    }
    --FTransactionDepth;
}

int64_t THostDatabase::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(FDb);
}

int64_t THostDatabase::TotalChanges() const {
    return sqlite3_total_changes64(FDb);
}

THostDatabase* CurrentHostDatabase() {
    return Current().get();
}

void SetCurrentHostDatabase(std::shared_ptr<THostDatabase> db) {
    Current() = std::move(db);
}

std::string DBValueText(const TDBValue& value) {
    if (std::holds_alternative<int64_t>(value))
        return std::to_string(std::get<int64_t>(value));
    if (std::holds_alternative<double>(value)) {
        char buf[32];
        snprintf(buf, sizeof buf, "%.15g", std::get<double>(value));
        return buf;
    }
    if (std::holds_alternative<std::string>(value))
        return std::get<std::string>(value);
    return {};
}

} // namespace host
