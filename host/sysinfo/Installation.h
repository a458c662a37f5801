#pragma once
// One installation of the stand-in host: a base folder with its sub-folders and its database host.db, which
// holds the configuration, the withholding agent and its declarations (and the other services' tables).
//
// A new installation folder may carry SQL scripts in setup/; when host.db does not exist yet it is built from
// them, in the order of their names, and only put in place when every script ran.

#include "host/HostDatabase.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace host {

RTL_DECLARE_EXCEPTION(EHostInstallationError, rtl::Exception);

// The system configuration (ISysInfo.ReadSysConfig) and the user's (ReadConfig and WriteConfig).
enum class TConfigScope { System, User };

class THostInstallation {
public:
    // Opens the folder dir, creating its sub-folders; dbFile empty: dir/host.db (built from dir/setup/ when
    // missing); ":memory:" for unit tests. Raises EHostInstallationError.
    explicit THostInstallation(const std::string& dir, const std::string& dbFile = {});

    // With its trailing separator.
    const std::string& BaseFolder() const { return FBaseFolder; }
    // BaseFolder + name + separator.
    std::string Folder(const std::string& name) const;
    const std::shared_ptr<THostDatabase>& Database() const { return FDatabase; }

    std::string ReadConfig(TConfigScope scope, const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    void WriteConfig(TConfigScope scope, const std::string& section, const std::string& key, const std::string& value);

    // The withholding agent that is open: the one that the host configuration "Company"/"AgentId" names, else
    // the first. Raises when the installation has none.
    int32_t AgentId() const;
    std::string AgentName() const;
    // Checked to be one plain folder name.
    std::string AgentFolder() const;
    std::string CurrentPeriod() const;
    // Raises for a text that is not a period "yyyymm".
    void SetCurrentPeriod(const std::string& period);
    bool IsDeclared(const std::string& reportCode, const std::string& period) const;
    void SetDeclared(const std::string& reportCode, const std::string& period, bool declared);

private:
    std::string AgentText(const char* column) const;

    std::string FBaseFolder;
    std::shared_ptr<THostDatabase> FDatabase;
    // Every new income item asks for the period, so it is read once and kept until the configuration or the
    // period changes through this object.
    mutable std::mutex FPeriodLock;
    mutable std::optional<std::string> FPeriod;
    // Every tax calculation of a linked item asks for the agent: kept while no row changes through the database
    // (a configuration written included).
    mutable std::mutex FAgentLock;
    mutable std::optional<int32_t> FAgentId;
    mutable int64_t FAgentIdChanges = -1;
};

// Builds the database file dbFile from the .sql scripts of setupDir (none when it is missing), in the order of
// their names in one transaction; the file is only put in place when every script ran. Raises
// EHostInstallationError.
void BuildDatabaseFromScripts(const std::string& dbFile, const std::string& setupDir);

// True for "yyyymm" with a month 01 to 12.
bool IsPeriodText(const std::string& text);

// The installation that the host runs on; opening one also makes its database the current host database.
void OpenInstallation(const std::string& dir, const std::string& dbFile = {});
void CloseInstallation();
bool HasInstallation();
// Raises EHostInstallationError when none is open.
std::shared_ptr<THostInstallation> CurrentInstallation();
// The open installation; nothing when none is.
std::shared_ptr<THostInstallation> OpenedInstallation();

} // namespace host
