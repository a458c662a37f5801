#pragma once
// One run of the command-line host: the stand-in host started on an installation folder, its main frame, and
// the module loaded into it as the host loads it (dlopen, the service exports by name). Everything the module
// shows or tells the host is printed as it happens.

#include "apps/zovhost/Snapshot.h"
#include "apps/zovhost/ToolMenu.h"
#include "host/mainframe/MainFrame.h"
#include "platform/win/WinTypes.h"

namespace vcl {
class TCustomForm;
}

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

// A temporary copy of the sample installation, removed when the run ends, also on errors.
class TSampleCopy {
public:
    explicit TSampleCopy(const std::filesystem::path& samples);
    ~TSampleCopy();
    TSampleCopy(const TSampleCopy&) = delete;
    TSampleCopy& operator=(const TSampleCopy&) = delete;
    const std::filesystem::path& Folder() const { return FFolder; }

private:
    std::filesystem::path FFolder;
};

// Ctrl+C and termination end the run between two commands, so that the temporary copy is removed; a second
// Ctrl+C ends the program at once.
void WatchInterrupts();
bool Interrupted();

class THostSession {
public:
    THostSession(const TSessionOptions& options, std::ostream& out);
    ~THostSession();
    THostSession(const THostSession&) = delete;
    THostSession& operator=(const THostSession&) = delete;

    // Loads the module and calls its service exports, printing their answers.
    void LoadModule();
    // Calls the toolbox export Name with the menu parameter text Param, the host's current function code set to
    // the menu entry's; false when the module has no such export.
    bool OpenTool(const std::string& name, const std::string& param);
    // The tool's form on the host's tool page; nullptr when none is open.
    vcl::TCustomForm* ToolForm() const;
    // The form that takes input: the newest modal dialog, else the tool's form.
    vcl::TCustomForm* TopForm() const;
    // Closes the topmost window as a user's close button does: a dialog's title-bar button (WM_CLOSE), the tool
    // page's close button (the host's WM_TOOL_CLOSE). False when nothing is open.
    bool CloseTopWindow();
    // Pumps the main thread's messages for about ms milliseconds.
    void Wait(int ms);
    // What the main frame shows now: its title bar, the tool page, the open dialogs (Snapshot.h).
    TFramePicture Picture() const;
    // Saves the picture as PNG; answers the file written.
    std::filesystem::path Snap(const std::string& fileName);
    // The frame's new size, title bar included: the tool page and the tool's window on it take the rest.
    void Resize(int32_t width, int32_t height);
    // The usage records in host.db, one a line.
    void PrintUsage();
    // Prints what happened since the last call: dialogs, log lines, notices to the main frame, shell calls.
    void Flush();

    const std::filesystem::path& DataFolder() const { return FDataFolder; }
    bool ToolWindowOpen() const { return ToolForm() != nullptr; }

private:
    void UnloadModule();

    TSessionOptions FOptions;
    std::ostream& FOut;
    std::unique_ptr<TSampleCopy> FSampleCopy;
    std::filesystem::path FDataFolder;
    std::unique_ptr<host::TMainFrame> FMainFrame;
    std::unique_ptr<TToolMenuBar> FMenuBar;
    void* FModule = nullptr;
    // The title of the tool opened last.
    std::string FToolTitle;
    std::size_t FSeenUI = 0, FSeenLog = 0, FSeenCopyData = 0, FSeenMessages = 0, FSeenShell = 0;
};

} // namespace zovhost
