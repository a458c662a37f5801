// zovhost: the stand-in host on the command line. It starts the host on an installation folder, loads the
// module as the host does, opens a tool by its export name and runs a script against it, printing everything
// the tool showed the user and told the host.
//
//   zovhost [--data DIR] [--agent ID] [--out DIR] [--module FILE] [--param TEXT] EXPORT [SCRIPT]
//   zovhost [options] --script SCRIPT
//   zovhost --window [options] [EXPORT] [--script SCRIPT]
//
// Without a script the tool is opened and one snapshot saved. With --window the main frame opens on the desktop,
// its toolbox menu offering the ten tools; a script given runs against it at a pace a person can follow, and the
// window stays until it is closed.

#include "apps/zovhost/FrameWindow.h"
#include "apps/zovhost/HostSession.h"
#include "apps/zovhost/Script.h"
#include "apps/zovhost/ToolMenu.h"
#include "platform/rtl/Exceptions.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// A script run in the window waits this long after each command, so that a person can follow it.
constexpr int ScriptPaceMs = 500;

const char* const UsageText =
    "usage: zovhost [--data DIR] [--agent ID] [--out DIR] [--module FILE] [--param TEXT] EXPORT [SCRIPT]\n"
    "       zovhost [options] --script SCRIPT\n"
    "       zovhost --window [options] [EXPORT] [--script SCRIPT]\n"
    "       zovhost --help\n";

void Help() {
    std::cout
        << UsageText
        << "\nThe stand-in host loads the module, opens a tool by its export and runs the script against it.\n"
           "\noptions:\n"
           "  --data DIR     the installation folder (default: a fresh copy of the samples, removed at the end)\n"
           "  --agent ID     open the installation as the withholding agent ID (default: the installation's own)\n"
           "  --out DIR      where snapshots and the host log go (default: zovhost-out)\n"
           "  --module FILE  the module to load (default: the build's libzovToolsView.so)\n"
           "  --param TEXT   the menu parameter text handed to the export\n"
           "  --script FILE  the script to run (UTF-8)\n"
           "  --window       open the main frame on the desktop (its toolbox button opens the tools) and run until\n"
           "                 it is closed; a script runs in it first, one command every half second\n"
           "  --help         this text\n"
           "\nscript commands:\n"
        << zovhost::ScriptVerbs() << "\nexports:\n";
    std::size_t count = 0;
    const zovhost::TToolMenuEntry* menu = zovhost::ToolMenu(count);
    for (std::size_t i = 0; i < count; ++i)
        std::cout << "  " << menu[i].Export << std::string(20 - std::string(menu[i].Export).size(), ' ')
                  << menu[i].Title << "\n";
}

std::string ReadScript(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw std::invalid_argument("the script " + file + " is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::invalid_argument("cannot read the script " + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Snapshots and the log are written at the end of long runs: a folder that takes no file is told at once.
void CheckOutFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path probe = folder / ".zovhost-probe";
    if (!ec && std::ofstream(probe).good()) {
        std::filesystem::remove(probe, ec);
        return;
    }
    throw std::invalid_argument("cannot write to the output folder " + folder.string() +
                                (ec ? ": " + ec.message() : std::string()));
}

} // namespace

int main(int argc, char** argv) {
    zovhost::TSessionOptions options;
    options.SampleFolder = std::filesystem::path(ZOV_SOURCE_DIR) / "samples";
    options.ModuleFile = std::filesystem::path(ZOV_BINARY_DIR) / "libzovToolsView.so";
    options.OutFolder = "zovhost-out";
    std::string exportName, scriptFile, param;
    bool window = false;
    std::vector<zovhost::TScriptCommand> commands;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--help" || arg == "-h") {
                Help();
                return 0;
            } else if (arg == "--data") {
                options.DataFolder = value();
            } else if (arg == "--out") {
                options.OutFolder = value();
            } else if (arg == "--module") {
                options.ModuleFile = value();
            } else if (arg == "--agent") {
                options.AgentId = value();
            } else if (arg == "--param") {
                param = value();
            } else if (arg == "--window") {
                window = true;
            } else if (arg == "--script") {
                scriptFile = value();
            } else if (arg.rfind('-', 0) == 0) {
                throw std::invalid_argument("unknown option " + arg);
            } else if (exportName.empty() && scriptFile.empty()) {
                if (!zovhost::FindToolMenuEntry(arg))
                    throw std::invalid_argument("no export " + arg + "; the exports are " + zovhost::ToolMenuNames());
                exportName = arg;
            } else if (scriptFile.empty()) {
                scriptFile = arg;
            } else {
                throw std::invalid_argument("too many arguments");
            }
        }
        if (exportName.empty() && scriptFile.empty() && !window)
            throw std::invalid_argument("name an export or a script");
        if (!scriptFile.empty())
            commands = zovhost::ParseScript(ReadScript(scriptFile));
        else if (!window)
            commands = zovhost::ParseScript("snap " + exportName + ".png");
        CheckOutFolder(options.OutFolder);
    } catch (const std::invalid_argument& e) {
        std::cerr << "zovhost: " << e.what() << "\n" << UsageText;
        return 2;
    } catch (const zovhost::EScriptError& e) {
        std::cerr << "zovhost: " << e.what() << "\n";
        return 2;
    }

    zovhost::WatchInterrupts();
    try {
        int failed = 0;
        {
            zovhost::THostSession session(options, std::cout);
            session.LoadModule();
            std::unique_ptr<zovhost::TFrameWindow> desk;
            if (window)
                desk = std::make_unique<zovhost::TFrameWindow>(session);
            if (!exportName.empty()) {
                std::cout << "> open " << exportName << (param.empty() ? "" : " " + param) << "\n";
                if (!session.OpenTool(exportName, param))
                    ++failed;
            }
            std::function<void()> pace;
            if (desk)
                pace = [&desk] { desk->Pump(ScriptPaceMs); };
            failed += zovhost::RunScript(session, commands, std::cout, pace);
            if (desk) {
                std::cout << "the main frame is on the desktop: close its window to end\n" << std::flush;
                desk->Run();
                desk.reset();
            }
            session.PrintUsage();
        }
        std::cout << "snapshots and the host log: " << std::filesystem::absolute(options.OutFolder).string() << "\n";
        if (failed)
            std::cout << failed << " command(s) could not be carried out\n";
        return zovhost::Interrupted() ? 130 : failed ? 1 : 0;
    } catch (const rtl::Exception& e) {
        std::cerr << "zovhost: " << e.Message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zovhost: " << e.what() << "\n";
        return 1;
    }
}
