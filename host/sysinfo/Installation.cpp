#include "host/sysinfo/Installation.h"

#include "platform/rtl/Files.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace host {

namespace {

const char* const InstallationFolders[] = {"bitmaps", "images", "tools", "templates", "reports", "config", "temp"};

const char* const Schema = R"(
CREATE TABLE IF NOT EXISTS HostConfig(
    Scope TEXT NOT NULL, Section TEXT NOT NULL COLLATE NOCASE, Ident TEXT NOT NULL COLLATE NOCASE,
    Value TEXT NOT NULL DEFAULT '', PRIMARY KEY (Scope, Section, Ident));
CREATE TABLE IF NOT EXISTS Company(
    AgentId INTEGER PRIMARY KEY, Name TEXT NOT NULL, TaxNo TEXT NOT NULL DEFAULT '', Folder TEXT NOT NULL,
    CurrentPeriod TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS Declaration(
    AgentId INTEGER NOT NULL, ReportCode TEXT NOT NULL, Period TEXT NOT NULL,
    PRIMARY KEY (AgentId, ReportCode, Period));
)";

const char* ScopeName(TConfigScope scope) {
    return scope == TConfigScope::System ? "SYS" : "USER";
}

// Scripts are the installation's own files, run as they are; values from users never reach them.
void RunScript(THostDatabase& db, const std::string& sql, const std::string& name) {
    char* message = nullptr;
    if (sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        throw EHostInstallationError("安装脚本[" + name + "]执行失败：" + reason);
    }
}

void BuildDatabase(const std::string& dbFile, const std::string& setupDir, const char* schema) {
    std::vector<std::filesystem::path> scripts;
    std::error_code ec;
    if (std::filesystem::is_directory(setupDir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(setupDir))
            if (entry.is_regular_file() && entry.path().extension() == ".sql")
                scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    // Built under another name and renamed into place, so that a failed script leaves no half-made database.
    std::string building = dbFile + ".~new";
    std::filesystem::remove(building, ec);
    try {
        {
            THostDatabase db(building);
            db.Transaction([&] {
                if (*schema)
                    RunScript(db, schema, "schema");
                for (const auto& script : scripts)
                    RunScript(db, rtl::ReadFileBytes(script.string()), script.filename().string());
            });
        }
        std::filesystem::rename(building, dbFile);
    } catch (...) {
        std::filesystem::remove(building, ec);
        throw;
    }
}

bool IsPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

std::mutex& CurrentLock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<THostInstallation>& Current() {
    static std::shared_ptr<THostInstallation> installation;
    return installation;
}

} // namespace

void BuildDatabaseFromScripts(const std::string& dbFile, const std::string& setupDir) {
    BuildDatabase(dbFile, setupDir, "");
}

bool IsPeriodText(const std::string& text) {
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int month = (text[4] - '0') * 10 + (text[5] - '0');
    return month >= 1 && month <= 12;
}

THostInstallation::THostInstallation(const std::string& dir, const std::string& dbFile) {
    if (dir.empty() || !rtl::DirectoryExists(dir))
        throw EHostInstallationError("安装目录[" + dir + "]不存在。");
    FBaseFolder = rtl::IncludeTrailingPathDelimiter(rtl::ExpandFileName(dir));
    for (const char* folder : InstallationFolders)
        if (!rtl::ForceDirectories(FBaseFolder + folder))
            throw EHostInstallationError("无法创建目录[" + FBaseFolder + folder + "]。");
    std::string file = dbFile.empty() ? FBaseFolder + "host.db" : dbFile;
    if (dbFile.empty() && !rtl::FileExists(file))
        BuildDatabase(file, FBaseFolder + "setup", Schema);
    FDatabase = std::make_shared<THostDatabase>(file);
    FDatabase->Transaction([&] { RunScript(*FDatabase, Schema, "schema"); });
}

std::string THostInstallation::Folder(const std::string& name) const {
    return FBaseFolder + name + rtl::PathDelim;
}

std::string THostInstallation::ReadConfig(TConfigScope scope, const std::string& section, const std::string& key,
                                          const std::string& defaultValue) const {
    auto value = FDatabase->QueryValue("SELECT Value FROM HostConfig WHERE Scope = ? AND Section = ? AND Ident = ?",
                                       {ScopeName(scope), section, key});
    return value ? DBValueText(*value) : defaultValue;
}

void THostInstallation::WriteConfig(TConfigScope scope, const std::string& section, const std::string& key,
                                    const std::string& value) {
    FDatabase->Exec("INSERT INTO HostConfig(Scope, Section, Ident, Value) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT(Scope, Section, Ident) DO UPDATE SET Value = excluded.Value",
                    {ScopeName(scope), section, key, value});
    std::lock_guard guard(FPeriodLock);
    FPeriod.reset();
}

int32_t THostInstallation::AgentId() const {
    std::lock_guard guard(FAgentLock);
    const int64_t changes = FDatabase->TotalChanges();
    if (FAgentId && FAgentIdChanges == changes)
        return *FAgentId;
    std::string chosen = ReadConfig(TConfigScope::System, "Company", "AgentId", "");
    std::optional<TDBValue> id;
    if (!chosen.empty())
        id = FDatabase->QueryValue("SELECT AgentId FROM Company WHERE AgentId = ?", {chosen});
    if (!id)
        id = FDatabase->QueryValue("SELECT MIN(AgentId) FROM Company");
    if (!id || !std::holds_alternative<int64_t>(*id))
        throw EHostInstallationError("安装中没有扣缴义务人。");
    FAgentId = static_cast<int32_t>(std::get<int64_t>(*id));
    FAgentIdChanges = changes;
    return *FAgentId;
}

std::string THostInstallation::AgentText(const char* column) const {
    auto value = FDatabase->QueryValue(std::string("SELECT ") + column + " FROM Company WHERE AgentId = ?",
                                       {static_cast<int64_t>(AgentId())});
    return value ? DBValueText(*value) : std::string();
}

std::string THostInstallation::AgentName() const {
    return AgentText("Name");
}

std::string THostInstallation::AgentFolder() const {
    std::string folder = AgentText("Folder");
    // The name becomes part of paths under the rule and data folders: it may not climb out of them.
    if (!IsPlainFolderName(folder))
        throw EHostInstallationError("扣缴义务人的目录名[" + folder + "]不正确。");
    return folder;
}

std::string THostInstallation::CurrentPeriod() const {
    std::lock_guard guard(FPeriodLock);
    if (!FPeriod)
        FPeriod = AgentText("CurrentPeriod");
    return *FPeriod;
}

void THostInstallation::SetCurrentPeriod(const std::string& period) {
    if (!IsPeriodText(period))
        throw EHostInstallationError("所属期[" + period + "]不正确。");
    FDatabase->Exec("UPDATE Company SET CurrentPeriod = ? WHERE AgentId = ?",
                    {period, static_cast<int64_t>(AgentId())});
    std::lock_guard guard(FPeriodLock);
    FPeriod.reset();
}

bool THostInstallation::IsDeclared(const std::string& reportCode, const std::string& period) const {
    // Callers name the current period by an empty text or by 0.
    std::string p = period.empty() || period == "0" ? CurrentPeriod() : period;
    return FDatabase
        ->QueryValue("SELECT 1 FROM Declaration WHERE AgentId = ? AND ReportCode = ? AND Period = ?",
                     {static_cast<int64_t>(AgentId()), reportCode, p})
        .has_value();
}

void THostInstallation::SetDeclared(const std::string& reportCode, const std::string& period, bool declared) {
    std::vector<TDBValue> key{static_cast<int64_t>(AgentId()), reportCode, period};
    if (declared)
        FDatabase->Exec("INSERT OR IGNORE INTO Declaration(AgentId, ReportCode, Period) VALUES (?, ?, ?)", key);
    else
        FDatabase->Exec("DELETE FROM Declaration WHERE AgentId = ? AND ReportCode = ? AND Period = ?", key);
}

void OpenInstallation(const std::string& dir, const std::string& dbFile) {
    auto installation = std::make_shared<THostInstallation>(dir, dbFile);
    SetCurrentHostDatabase(installation->Database());
    std::lock_guard lock(CurrentLock());
    Current() = std::move(installation);
}

void CloseInstallation() {
    std::shared_ptr<THostInstallation> closing;
    {
        std::lock_guard lock(CurrentLock());
        closing = std::move(Current());
    }
    SetCurrentHostDatabase(nullptr);
}

bool HasInstallation() {
    std::lock_guard lock(CurrentLock());
    return Current() != nullptr;
}

std::shared_ptr<THostInstallation> CurrentInstallation() {
    std::lock_guard lock(CurrentLock());
    if (!Current())
        throw EHostInstallationError("模拟宿主没有打开安装目录。");
    return Current();
}

std::shared_ptr<THostInstallation> OpenedInstallation() {
    std::lock_guard lock(CurrentLock());
    return Current();
}

} // namespace host
