#pragma once
// Fresh folders for tests, removed afterwards; shared by the tests of every folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace rtltest {

// A fresh folder under the system's temporary folder ("<prefix>.XXXXXX"), removed with all in it when the object
// goes: for fixtures with another base and for single tests.
class TTempDir {
public:
    explicit TTempDir(const std::string& prefix = "zovtest") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("no temporary folder " + tmpl);
        FFolder = tmpl;
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // The folder without, and with, the separator at its end.
    const std::string& Folder() const { return FFolder; }
    std::string Dir() const { return FFolder + "/"; }
    std::string Path(const std::string& name) const { return Dir() + name; }

private:
    std::string FFolder;
};

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        FTemp = std::make_unique<TTempDir>("rtltest");
        FDir = FTemp->Dir();
    }
    void TearDown() override { FTemp.reset(); }

    std::string Path(const std::string& name) const { return FDir + name; }
    const std::string& Dir() const { return FDir; }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Spit(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Names in the folder, to see that nothing was left behind.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(FDir), {}));
    }

private:
    std::unique_ptr<TTempDir> FTemp;
    std::string FDir;
};

} // namespace rtltest
