/*
 * Runs one host session around a module loaded with dlopen and reports what passes between them.
 * The constructor brings up the data folder, service library, installation, main frame and shared
 * module state, in that order, and the destructor takes them down with the module first.
 * LoadModule must come before OpenTool, which looks up a menu entry's export and calls it. Dialog
 * answers, log lines, frame messages and shell calls pile up in the host's records; Flush prints
 * those not yet printed, using one FSeen counter for each source. Picture reads the same host
 * state for snapshots and for the desk window.
 */
#include "apps/zovhost/HostSession.h"
#include "host/ServiceLibrary.h"
#include "host/driver/ToolDriver.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "host/usage/UsageRecords.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/Shell.h"

#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace zovhost {

namespace {

using TGetServiceClass = void* (*)(const char*, std::string&);
using TServicesFinal = void (*)();
using TServicesInit = void (*)(const char*);
using TSetServiceFactory = void (*)(intptr_t);
using TSetAppHandle = void (*)(win::HWND);
using TWindowExport = void (*)(win::HWND, int32_t, const char* const*);
using TViewDetailExport = int32_t (*)(win::HWND, int32_t, const char* const*);
using TWebExport = void (*)(win::HWND, intptr_t, intptr_t);

// The host's code of the module's sub-application.
const char* const SubAppCode = "ZOVTOOLS";
// The value that the host's menu passes on to ModuleFormShowProc.
constexpr int32_t MenuArg = 1;

// What the tool forms send the main frame (their numbers are the module's; the host knows them by number).
constexpr win::UINT WM_TOOL_CLOSE = 0x500;
constexpr win::UINT WM_TOOL_HELP = 0x510;
// These two arrive as the code inside a WM_COPYDATA notice, not as message numbers, so NoticeName
// looks them up rather than MessageName.
constexpr win::UINT_PTR COPYDATA_TOOL_DESTROYED = 0x516;
constexpr win::UINT_PTR COPYDATA_TOOL_PAGESIZE = 0x531;

// Written by the signal handler and polled by the loops, hence atomic.
std::atomic<bool> GInterrupted{false};

// Restores the default action for both signals, so a second one of either kind kills the process
// without running destructors, and a temporary sample copy then stays on disk.
void OnInterrupt(int) {
    GInterrupted = true;
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

// The file of the shared library that holds the host's services: the module is told it as SERVICEDLL.
std::string HostServiceLibraryFile() {
    // Asks the dynamic loader which file holds the address of a function known to be in that
    // library. If the lookup fails the name is empty, and the module gets a bare "SERVICEDLL=".
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&host::StartServiceLibrary), &info) && info.dli_fname)
        return info.dli_fname;
    return {};
}

// The names are all five characters wide, "line " with its trailing space included, so that the
// messages line up in the output.
const char* LogKindText(host::TLogKind kind) {
    switch (kind) {
    case host::TLogKind::Enter:
        return "enter";
    case host::TLogKind::Leave:
        return "leave";
    case host::TLogKind::LogW:
    case host::TLogKind::Log:
        return "line ";
    case host::TLogKind::Trace:
        return "trace";
    }
    return "";
}

// A line of kind ask with caption Save, text Sure?, buttons Yes/No and answer Yes reads: ask
// [Save] Sure? {Yes/No} -> Yes. Picture and Flush share this, so notes and printed lines agree.
std::string UILineText(const host::TUILine& line) {
    std::string text = line.Kind + " [" + line.Caption + "] " + line.Text;
    if (!line.Buttons.empty())
        text += " {" + line.Buttons + "}";
    // The arrow is left out only for a fixed answer with no text; any other source shows it, even
    // before an empty answer.
    if (line.Source != host::TUIAnswerSource::Fixed || !line.AnswerText.empty())
        text += " -> " + line.AnswerText;
    if (line.Source == host::TUIAnswerSource::Default)
        text += " (no answer queued)";
    else if (line.Source == host::TUIAnswerSource::Invalid)
        text += " (the queued answer names no button)";
    return text;
}

// Unknown codes get a general word; Flush prints the number beside it, so nothing is lost.
std::string NoticeName(win::UINT_PTR code) {
    if (code == COPYDATA_TOOL_DESTROYED)
        return "tool destroyed";
    if (code == COPYDATA_TOOL_PAGESIZE)
        return "page size";
    return "notice";
}

std::string MessageName(win::UINT msg) {
    if (msg == WM_TOOL_HELP)
        return "help asked (F1)";
    if (msg == win::WM_NCACTIVATE)
        return "tool activated";
    return "message";
}

// Takes the lowest four bits each time and puts their digit in front: 1296 yields 0, 1, 5 and so
// "0x510". The test comes after the first digit, so 0 gives "0x0" rather than a bare prefix.
std::string Hex(uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    return "0x" + text;
}

} // namespace

TSampleCopy::TSampleCopy(const std::filesystem::path& samples) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zovhost-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X characters in pattern, so
    // pattern must be a writable buffer and is read only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for the sample installation");
    FFolder = pattern;
    // A copy that fails halfway is removed here, because the destructor does not run when the
    // constructor throws. The error_code form of remove_all keeps a failed removal from replacing
    // the original exception.
    try {
        std::filesystem::copy(samples, FFolder, std::filesystem::copy_options::recursive);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
        throw;
    }
}

TSampleCopy::~TSampleCopy() {
    // Removal failures are dropped, since an exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

void WatchInterrupts() {
    signal(SIGINT, &OnInterrupt);
    signal(SIGTERM, &OnInterrupt);
}

bool Interrupted() {
    return GInterrupted;
}

THostSession::THostSession(const TSessionOptions& options, std::ostream& out) : FOptions(options), FOut(out) {
    if (FOptions.DataFolder.empty()) {
        FSampleCopy = std::make_unique<TSampleCopy>(FOptions.SampleFolder);
        FDataFolder = FSampleCopy->Folder();
        FOut << "data: a fresh copy of the sample installation in " << FDataFolder.string() << "\n";
    } else {
        FDataFolder = FOptions.DataFolder;
        FOut << "data: " << FDataFolder.string() << "\n";
    }
    // The output folder must exist before the service library is given a log file in it. A folder
    // that is already there is no error.
    std::filesystem::create_directories(FOptions.OutFolder);
    host::StartServiceLibrary(FOptions.OutFolder / "host.log");
    host::OpenInstallation(FDataFolder.string());
    auto installation = host::CurrentInstallation();
    // Written before the agent's name and period are read below, both for the printed line and for
    // the menu bar's title.
    if (!FOptions.AgentId.empty())
        installation->WriteConfig(host::TConfigScope::System, "Company", "AgentId", FOptions.AgentId);
    FOut << "host: " << installation->AgentName() << ", pay period " << installation->CurrentPeriod() << "\n";

    FMainFrame = std::make_unique<host::TMainFrame>();
    // The toolbox menu opens a tool as the host's menu does, without a parameter text.
    FMenuBar = std::make_unique<TToolMenuBar>(installation->AgentName() + "  所属期 " + installation->CurrentPeriod(),
                                              [this](const TToolMenuEntry& e) {
                                                  FOut << "> open " << e.Export << " (toolbox menu)\n";
                                                  OpenTool(e.Export, "");
                                              });
    host::TModuleLibState& state = host::ModuleLibState();
    state.MainFrame = FMainFrame->Handle();
    state.AppPath = installation->BaseFolder();
    state.CurSubAppCode = SubAppCode;
    // The account database behind "UxAccountMainCon", which the filing-reminder page reads.
    host::OpenInstallationConnections(installation->BaseFolder());
    // A stand-in host opens no browser; what the module asked the shell for is printed.
    win::SetShellExecuteLaunches(false);
    // The shell record and the UI script belong to the process, not to this object. They are
    // emptied because the FSeen counters start at 0, and older entries would be printed as this
    // session's.
    win::ClearShellExecuteCalls();
    host::UIScript().Clear();
}

// The module goes first, while the services and the main frame it was given still exist. Flush
// then prints what unloading caused, which needs the log and the frame, so it comes before both
// are taken down. FSampleCopy is destroyed after this body, so the temporary folder is removed
// only once the installation is closed.
THostSession::~THostSession() {
    UnloadModule();
    Flush();
    host::StopServiceLibrary();
    host::CloseInstallation();
    FMainFrame.reset();
    FMenuBar.reset();
    host::ResetModuleLibState();
    host::UIScript().Clear();
    win::ClearShellExecuteCalls();
}

void THostSession::LoadModule() {
    const std::string file = FOptions.ModuleFile.string();
    // RTLD_NOW makes an unresolved symbol fail here, with a message, rather than in the middle of
    // a later call. RTLD_LOCAL keeps the module's symbols out of the global scope, so its exports
    // are reached through this handle.
    FModule = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FModule)
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    FOut << "module: " << file << "\n";
    host::ModuleLibState().AddSubApp(SubAppCode, file, (FDataFolder / "tools").string() + "/");

    auto setApp = reinterpret_cast<TSetAppHandle>(dlsym(FModule, "SetAppHandle_50F165E61988"));
    auto setFactory = reinterpret_cast<TSetServiceFactory>(dlsym(FModule, "SetServiceFactory_50F165E61988"));
    auto init = reinterpret_cast<TServicesInit>(dlsym(FModule, "ServicesInit_50F165E61988"));
    auto getClass = reinterpret_cast<TGetServiceClass>(dlsym(FModule, "GetServiceClass_50F165E61988"));
    // All four are checked before the first is called, so a module lacking one is never half set
    // up. FModule is already set, so the session's destructor still unloads it.
    if (!setApp || !setFactory || !init || !getClass)
        throw std::runtime_error("the module lacks its service exports");
    setApp(FMainFrame->Handle());
    setFactory(0);
    const std::string params = "SERVICEDLL=" + HostServiceLibraryFile();
    init(params.c_str());
    FOut << "service exports: SetAppHandle, SetServiceFactory, ServicesInit(\"" << params << "\") called\n";
    std::string err;
    void* service = getClass("zovToolsView", err);
    // The module registers no service class: the not-registered answer is the expected one.
    FOut << "service exports: GetServiceClass(\"zovToolsView\") answers "
         << (service ? "a service class" : "no service class, as expected (" + err + ")") << "\n";
    Flush();
}

// Does nothing without a module, so the destructor can call it after a failed load. ServicesFinal
// is optional and has to run before dlclose, which may unmap its code. Clearing FModule makes
// OpenTool refuse further calls.
void THostSession::UnloadModule() {
    if (!FModule)
        return;
    if (auto final = reinterpret_cast<TServicesFinal>(dlsym(FModule, "ServicesFinal_50F165E61988")))
        final();
    dlclose(FModule);
    FModule = nullptr;
}

bool THostSession::OpenTool(const std::string& name, const std::string& param) {
    const TToolMenuEntry* menu = FindToolMenuEntry(name);
    // The name must be both in the menu table and exported by the module; with no module loaded
    // every name is refused. The table check also keeps OpenTool from calling exports that are not
    // tools.
    void* entry = FModule && menu ? dlsym(FModule, name.c_str()) : nullptr;
    if (!entry) {
        FOut << "  the module has no toolbox export " << name << "; the exports are " << ToolMenuNames() << "\n";
        return false;
    }
    // The host's menu sets the function it runs before it calls the module.
    host::ModuleLibState().CurFuncCode = menu->FuncCode;
    // Taken before the call so that a new window can be told from earlier ones: 2 before and 3
    // after means that this tool reached the host.
    const std::size_t shownBefore = host::ModuleLibState().ShownForms.size();
    const char* paramText = param.c_str();
    win::HWND app = FMainFrame->Handle();
    // The exports have three different signatures, and dlsym knows nothing of them. Each cast must
    // match the function it calls, so a new export with another signature needs its own branch.
    if (name == "ShowHY") {
        reinterpret_cast<TWebExport>(entry)(app, 0, 0);
    } else if (name == "ShowViewDetailDlg") {
        int32_t answer = reinterpret_cast<TViewDetailExport>(entry)(app, MenuArg, &paramText);
        FOut << "  " << name << " answered " << answer << "\n";
    } else {
        reinterpret_cast<TWindowExport>(entry)(app, MenuArg, &paramText);
    }
    // Prints what the call caused before the summary lines below, so the output keeps the order of
    // events.
    Flush();
    FToolTitle = menu->Title;
    if (host::ModuleLibState().ShownForms.size() > shownBefore)
        FOut << "  the host received the tool window of " << FToolTitle << "\n";
    else if (name != "ShowHY")
        FOut << "  no tool window opened: " << FToolTitle << " is not built yet\n";
    // True says that the export was found and called, not that a window opened.
    return true;
}

vcl::TCustomForm* THostSession::ToolForm() const {
    return host::EmbeddedForm();
}

vcl::TCustomForm* THostSession::TopForm() const {
    return host::TopmostForm(ToolForm());
}

// A dialog goes before the tool because it is modal over it. True says that a window was asked to
// close; whether it did is not checked here.
bool THostSession::CloseTopWindow() {
    std::vector<vcl::TCustomForm*> dialogs = host::OpenModalForms();
    if (!dialogs.empty())
        win::SendMessage(dialogs.back()->Handle(), win::WM_CLOSE, 0, 0);
    else if (vcl::TCustomForm* tool = ToolForm())
        win::SendMessage(tool->Handle(), WM_TOOL_CLOSE, 0, 0);
    else
        return false;
    // The form frees itself from the loop.
    vcl::Application().ProcessMessages();
    Flush();
    return true;
}

// Reads the thread's queue directly and sleeps 5 ms when it is empty, so the wait takes little
// processor time. An interrupt ends it early; a long message handler can make it overrun, since
// the clock is read only between messages.
void THostSession::Wait(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    win::MSG msg;
    while (std::chrono::steady_clock::now() < until && !Interrupted()) {
        if (win::PeekMessage(msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(msg);
            win::DispatchMessage(msg);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Flush();
}

std::filesystem::path THostSession::Snap(const std::string& fileName) {
    std::filesystem::path rel(fileName);
    // "a/b.png" passes; an empty name, "/b.png" and "b.PNG" do not, since the extension is
    // compared exactly.
    if (rel.empty() || rel.is_absolute() || rel.extension() != ".png")
        throw std::runtime_error("a snapshot is a .png file named inside the output folder: " + fileName);
    // Looks at whole path components: "../b.png" and even "a/../b.png" are refused, while
    // "a..b.png" is an ordinary name.
    for (const auto& part : rel)
        if (part == "..")
            throw std::runtime_error("a snapshot is a .png file named inside the output folder: " + fileName);
    std::filesystem::path file = FOptions.OutFolder / rel;
    // The name may contain subfolders, which are created on demand.
    std::filesystem::create_directories(file.parent_path());

    SaveFramePicture(Picture(), file);
    return file;
}

// The result points to this session's menu bar and to the open dialogs' forms, so it is for use at
// once, not for keeping. Notes hold the log lines first and the dialog lines after them, not
// merged by time as Flush does.
TFramePicture THostSession::Picture() const {
    TFramePicture picture;
    picture.TitleBar = &FMenuBar->Bar();
    // FToolTitle keeps its text after the tool closes, so the form decides whether a name is
    // shown.
    picture.ToolName = ToolForm() ? FToolTitle : std::string();
    picture.Dialogs = host::OpenModalForms();
    for (const host::TLogLine& line : host::RunningServiceFactory()->Debugger().Lines())
        if (line.Kind == host::TLogKind::LogW || line.Kind == host::TLogKind::Log)
            picture.Notes.push_back(line.Msg);
    for (const host::TUILine& line : host::UIScript().Transcript())
        picture.Notes.push_back(UILineText(line));
    return picture;
}

void THostSession::Resize(int32_t width, int32_t height) {
    FMenuBar->SetWidth(width);
    // The page gets the height left below the bar, and 0 rather than a negative value when the
    // frame is shorter than the bar.
    host::ToolPage().SetBounds(0, 0, width, std::max(height - TToolMenuBar::BarHeight, 0));
}

// Without an open host database nothing is printed, not even the heading; an open one without
// records prints "(none)".
void THostSession::PrintUsage() {
    host::THostDatabase* db = host::CurrentHostDatabase();
    if (!db)
        return;
    FOut << "usage records in host.db:\n";
    auto records = host::ReadUsageRecords(*db);
    if (records.empty())
        FOut << "  (none)\n";
    for (const host::TUsageRecord& r : records)
        FOut << "  " << r.FuncCode << " " << r.FuncTitle << "\n";
}

void THostSession::Flush() {
    // Each source keeps its records in order; the running number puts them together as they happened.
    std::vector<std::pair<uint64_t, std::string>> lines;
    auto ui = host::UIScript().Transcript();
    // FSeenUI is an index into the whole transcript, so it holds only while the transcript grows
    // at its end. Clearing the list in mid-session without resetting the counter would hide new
    // lines until the list outgrew it. The other FSeen counters work the same way.
    for (; FSeenUI < ui.size(); ++FSeenUI)
        lines.emplace_back(ui[FSeenUI].Order, "  ui: " + UILineText(ui[FSeenUI]));
    if (auto factory = host::RunningServiceFactory()) {
        auto log = factory->Debugger().Lines();
        for (; FSeenLog < log.size(); ++FSeenLog)
            lines.emplace_back(log[FSeenLog].Order,
                               std::string("  log ") + LogKindText(log[FSeenLog].Kind) + " " + log[FSeenLog].Msg);
    }
    if (FMainFrame) {
        auto copies = FMainFrame->CopyData();
        for (; FSeenCopyData < copies.size(); ++FSeenCopyData) {
            const host::TFrameCopyData& c = copies[FSeenCopyData];
            std::string data = c.Data;
            // Drops one closing zero byte, which a sender may include with its text, so that it
            // does not reach the output.
            if (!data.empty() && data.back() == '\0')
                data.pop_back();
            lines.emplace_back(c.Order,
                               "  main frame: " + NoticeName(c.Code) + " (" + Hex(c.Code) + ") \"" + data + "\"");
        }
        auto messages = FMainFrame->Messages();
        for (; FSeenMessages < messages.size(); ++FSeenMessages) {
            // The notices are printed above; the main-thread calls are the module's own business.
            const host::TFrameMessage& m = messages[FSeenMessages];
            if (m.Msg != win::WM_COPYDATA && m.Msg != host::WM_RUN_IN_MAIN_THREAD)
                lines.emplace_back(m.Order, "  main frame: " + MessageName(m.Msg) + " (" + Hex(m.Msg) + ", " +
                                                std::to_string(m.WParam) + ", " + std::to_string(m.LParam) + ")");
        }
    }
    // Records numbered 5 from the dialogs, 3 from the log and 4 from the frame print as 3, 4, 5.
    // Being stable, the sort leaves equal numbers in the order they were collected.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& line : lines)
        FOut << line.second << "\n";
    // Shell calls are not merged by number; new ones follow the sorted lines, whenever they
    // happened since the last Flush.
    auto shell = win::ShellExecuteCalls();
    for (; FSeenShell < shell.size(); ++FSeenShell)
        FOut << "  shell: " << shell[FSeenShell].Operation << " " << shell[FSeenShell].File
             << " (recorded; this host starts no browser)\n";
    // A person at the desk window reads it as it happens.
    FOut.flush();
}

} // namespace zovhost
