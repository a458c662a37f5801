#pragma once
// A file in a folder of the harness process's own under the temporary folder, for readers that take a path.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zovfuzz {

inline std::string FolderOfProcess() {
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("zovfuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return folder;
}

inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FolderOfProcess() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

} // namespace zovfuzz
