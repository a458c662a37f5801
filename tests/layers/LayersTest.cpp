// The module's place in the build: it reaches the host only through the contract (platform/hostapi) and the
// host's ModuleLib, never the host's own library, its databases or its spreadsheet readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::array ModuleFolders = {"frame", "ui", "income_import", "tax_tools", "taxpayer_tools"};

std::string Run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

std::vector<std::string> NeededLibraries(const std::string& library) {
    const std::string dynamic = Run("readelf -d '" + library + "' 2>/dev/null");
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    std::vector<std::string> names;
    for (std::sregex_iterator it(dynamic.begin(), dynamic.end(), needed), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

TEST(Layers, ModuleNeedsNoHostLibraryDatabaseOrSpreadsheetReader) {
    const std::string module = std::string(ZOV_BINARY_DIR) + "/libzovToolsView.so";
    ASSERT_TRUE(fs::exists(module));
    const std::vector<std::string> needed = NeededLibraries(module);
    ASSERT_FALSE(needed.empty()) << "readelf read nothing from " << module;
    // The contract's own library is allowed: the module imports ModuleLib by name, as the original did.
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libModuleLib.so"), needed.end());
    for (const std::string& name : needed)
        for (const char* barred : {"zov_host", "sqlite", "orcus", "ixion", "freexl", "xlsxwriter"})
            EXPECT_EQ(name.find(barred), std::string::npos) << "the module needs " << name;
}

TEST(Layers, NoModuleSourceIncludesTheHost) {
    const std::regex hostInclude(R"(^\s*#\s*include\s*[<"]host/)");
    int read = 0;
    for (const char* folder : ModuleFolders) {
        const fs::path dir = fs::path(ZOV_SOURCE_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp")
                continue;
            ++read;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                EXPECT_FALSE(std::regex_search(line, hostInclude)) << entry.path().string() << ":" << number;
        }
    }
    EXPECT_GT(read, 0);
}

} // namespace
