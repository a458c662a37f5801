// zovhost: the stand-in host on the command line. It starts the host on an installation folder, loads the
// module as the host does, opens a tool by its export name and runs a script against it, printing everything
// the tool showed the user and told the host.
//
//   zovhost [--data DIR] [--agent ID] [--out DIR] [--module FILE] [--param TEXT] EXPORT [SCRIPT]
//   zovhost [options] --script SCRIPT
//
// Without a script the tool is opened and one snapshot saved.

#include "apps/zovhost/HostSession.h"
#include "apps/zovhost/Script.h"
#include "platform/rtl/Exceptions.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

void Usage() {
    std::cerr << "usage: zovhost [--data DIR] [--agent ID] [--out DIR] [--module FILE] [--param TEXT] EXPORT [SCRIPT]\n"
                 "       zovhost [options] --script SCRIPT\n";
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the script " + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    zovhost::TSessionOptions options;
    options.SampleFolder = std::filesystem::path(ZOV_SOURCE_DIR) / "samples";
    options.ModuleFile = std::filesystem::path(ZOV_BINARY_DIR) / "libzovToolsView.so";
    options.OutFolder = "zovhost-out";
    std::string exportName, scriptFile, param;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--data")
                options.DataFolder = value();
            else if (arg == "--out")
                options.OutFolder = value();
            else if (arg == "--module")
                options.ModuleFile = value();
            else if (arg == "--agent")
                options.AgentId = value();
            else if (arg == "--param")
                param = value();
            else if (arg == "--script")
                scriptFile = value();
            else if (arg.rfind("--", 0) == 0)
                throw std::invalid_argument("unknown option " + arg);
            else if (exportName.empty() && scriptFile.empty())
                exportName = arg;
            else if (scriptFile.empty())
                scriptFile = arg;
            else
                throw std::invalid_argument("too many arguments");
        } catch (const std::invalid_argument& e) {
            std::cerr << "zovhost: " << e.what() << "\n";
            Usage();
            return 2;
        }
    }
    if (exportName.empty() && scriptFile.empty()) {
        Usage();
        return 2;
    }

    try {
        std::vector<zovhost::TScriptCommand> commands;
        if (!scriptFile.empty())
            commands = zovhost::ParseScript(ReadFile(scriptFile));
        else
            commands = zovhost::ParseScript("snap " + exportName + ".png");

        int failed = 0;
        {
            zovhost::THostSession session(options, std::cout);
            session.LoadModule();
            if (!exportName.empty()) {
                std::cout << "> open " << exportName << (param.empty() ? "" : " " + param) << "\n";
                if (!session.OpenTool(exportName, param))
                    ++failed;
            }
            failed += zovhost::RunScript(session, commands, std::cout);
            session.PrintUsage();
        }
        std::cout << "snapshots and the host log: " << std::filesystem::absolute(options.OutFolder).string() << "\n";
        if (failed)
            std::cout << failed << " command(s) could not be carried out\n";
        return failed ? 1 : 0;
    } catch (const zovhost::EScriptError& e) {
        std::cerr << "zovhost: " << e.what() << "\n";
        return 2;
    } catch (const rtl::Exception& e) {
        std::cerr << "zovhost: " << e.Message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zovhost: " << e.what() << "\n";
        return 1;
    }
}
