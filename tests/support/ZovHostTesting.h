#pragma once
// The command-line host as a clerk runs it: a separate program, started without a shell, on an installation
// folder; and a fixture that runs scripts on a copy of the sample installation and reads the host's data after.

#include "host/sysinfo/Installation.h"
#include "host/taxpayers/TaxNsrManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace rtltest {

// Runs zovhost with args (the program's own name not among them), its output and errors into outFile; its exit
// code, -1 when it did not start or did not end by itself.
inline int RunZovHost(std::vector<std::string> args, const std::string& outFile) {
    const std::string program = std::string(ZOV_BINARY_DIR) + "/apps/zovhost/zovhost";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh copy of the sample installation in data/ for every test (agent 1, pay period 201806), scripts run on it
// in place.
class SampleHostTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::copy(std::filesystem::path(ZOV_SOURCE_DIR) / "samples", Data(),
                              std::filesystem::copy_options::recursive);
    }
    std::string Data() const { return Path("data"); }

    // Runs the script on the installation copy; the exit code, the output and errors in Output.
    int Run(const std::string& script) {
        Spit(Path("script.zov"), script);
        const std::string outFile = Path("output.txt");
        const int code = RunZovHost({"--data", Data(), "--out", Path("out"), "--script", Path("script.zov")}, outFile);
        Output = Slurp(outFile);
        return code;
    }
    bool Shows(const std::string& part) const { return Output.find(part) != std::string::npos; }

    // The agent's stored items of 201806 in the order given: "code name tax gross" a row, in raw Currency units.
    std::vector<std::string> StoredItems(const std::string& orderBy = "ID") {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(Path("data/host.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT ItemCode || ' ' || XM || ' ' || YNSE || ' ' || SRE FROM TaxItems "
                                "WHERE AgentId = 1 AND Period = '201806' ORDER BY " +
                                orderBy;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    // Whether a taxpayer is registered with this resident ID number, and the name of that taxpayer (empty when
    // none).
    bool Registered(const std::string& number) { return Taxpayer(number).has_value(); }
    std::string Holder(const std::string& number) { return Taxpayer(number).value_or(std::string()); }

    std::string Output;

private:
    std::optional<std::string> Taxpayer(const std::string& number) {
        host::THostInstallation installation(Data());
        auto manager = rtl::MakeIntf<host::TTaxNsrManager>(installation.Database().get());
        rtl::IPtr<host::INsrItem> nsr;
        manager->FindNsr("201", number, nsr);
        return nsr ? std::optional<std::string>(nsr->GetXM()) : std::nullopt;
    }
};

} // namespace rtltest
