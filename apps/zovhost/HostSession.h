#pragma once
// One run of the command-line host: the stand-in host started on an installation folder, its main frame, and
// the module loaded into it as the host loads it (dlopen, the service exports by name). Everything the module
// shows or tells the host is printed as it happens.

#include "host/mainframe/MainFrame.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace zovhost {

struct TSessionOptions {
    // Empty: a fresh copy of the bundled sample installation.
    std::filesystem::path DataFolder;
    std::filesystem::path SampleFolder;
    std::filesystem::path ModuleFile;
    // Where snapshots go.
    std::filesystem::path OutFolder;
    // The withholding agent to open ("2": the sample's current-year agent); empty: the installation's own.
    std::string AgentId;
};

class THostSession {
public:
    THostSession(const TSessionOptions& options, std::ostream& out);
    ~THostSession();
    THostSession(const THostSession&) = delete;
    THostSession& operator=(const THostSession&) = delete;

    // Loads the module and calls its service exports, printing their answers.
    void LoadModule();
    // Calls the toolbox export Name with the menu parameter text Param; false when the module has no such export.
    bool OpenTool(const std::string& name, const std::string& param);
    // Pumps the main thread's messages for about ms milliseconds.
    void Wait(int ms);
    // Saves the main frame's tool page as PNG; answers the file written.
    std::filesystem::path Snap(const std::string& fileName);
    // The usage records in host.db, one a line.
    void PrintUsage();
    // Prints what happened since the last call: dialogs, log lines, notices to the main frame, shell calls.
    void Flush();

    const std::filesystem::path& DataFolder() const { return FDataFolder; }
    bool ToolWindowOpen() const;
    const std::string& OpenToolName() const { return FToolName; }

private:
    void UnloadModule();

    TSessionOptions FOptions;
    std::ostream& FOut;
    std::filesystem::path FDataFolder;
    bool FOwnsDataFolder = false;
    std::unique_ptr<host::TMainFrame> FMainFrame;
    void* FModule = nullptr;
    std::string FToolName;
    std::size_t FSeenUI = 0, FSeenLog = 0, FSeenCopyData = 0, FSeenMessages = 0, FSeenShell = 0;
};

} // namespace zovhost
