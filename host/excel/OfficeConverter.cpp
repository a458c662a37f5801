#include "host/excel/OfficeConverter.h"

#include "platform/rtl/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace host::excel {

namespace fs = std::filesystem;

namespace {

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty())
            continue;
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A file URL for the profile folder; bytes outside the unreserved set are percent-encoded.
std::string FileUrl(const fs::path& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

class TSpawnSetup {
public:
    TSpawnSetup() {
        posix_spawnattr_init(&FAttr);
        posix_spawn_file_actions_init(&FActions);
        // its own process group, so that a time-out stops soffice.bin that the launcher starts as well
        posix_spawnattr_setflags(&FAttr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&FAttr, 0);
        for (int fd : {0, 1, 2})
            posix_spawn_file_actions_addopen(&FActions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&FActions);
        posix_spawnattr_destroy(&FAttr);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;
    const posix_spawnattr_t* Attr() const { return &FAttr; }
    const posix_spawn_file_actions_t* Actions() const { return &FActions; }

private:
    posix_spawnattr_t FAttr;
    posix_spawn_file_actions_t FActions;
};

// Waits for the child until the limit; answers its wait status, or stops the whole group and raises.
int WaitWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (auto pause = std::chrono::milliseconds(2);; pause = std::min(pause * 2, std::chrono::milliseconds(50))) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            throw rtl::Exception("等待LibreOffice转换程序失败：" + rtl::SysErrorMessage(errno));
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            throw EOfficeTimeout("LibreOffice转换超时（" + std::to_string(limit.count() / 1000) + "秒）");
        }
        std::this_thread::sleep_for(pause);
    }
}

// The user profiles of this process's conversions, in one folder created at the first conversion and removed at
// exit. A profile serves one conversion at a time (a second soffice started on a profile in use hands its work to
// the first, or fails on the profile's lock) and is then kept for the next one: LibreOffice's first start in a new
// profile fills it, which costs a good part of a small conversion. Conversions running at once take a profile each.
class TProfilePool {
public:
    static TProfilePool& Instance() {
        static TProfilePool pool;
        return pool;
    }
    size_t Acquire() {
        const std::lock_guard lock(FLock);
        if (!FFolder)
            FFolder.emplace();
        for (size_t i = 0; i < FBusy.size(); ++i)
            if (!FBusy[i]) {
                FBusy[i] = true;
                return i;
            }
        FBusy.push_back(true);
        return FBusy.size() - 1;
    }
    // A profile whose soffice failed or was stopped may be half written or still locked: the next conversion on
    // that slot starts from a new one.
    void Release(size_t slot, bool sound) {
        const std::lock_guard lock(FLock);
        if (!sound) {
            std::error_code ec;
            fs::remove_all(PathOf(slot), ec);
        }
        FBusy[slot] = false;
    }
    fs::path PathOf(size_t slot) const { return FFolder->Path() / ("profile" + std::to_string(slot)); }

private:
    std::mutex FLock;
    std::optional<TTempFolder> FFolder;
    std::vector<bool> FBusy;
};

class TProfileLease {
public:
    TProfileLease() : FSlot(TProfilePool::Instance().Acquire()) {}
    ~TProfileLease() { TProfilePool::Instance().Release(FSlot, FSound); }
    TProfileLease(const TProfileLease&) = delete;
    TProfileLease& operator=(const TProfileLease&) = delete;
    fs::path Path() const { return TProfilePool::Instance().PathOf(FSlot); }
    void Sound() { FSound = true; }

private:
    size_t FSlot;
    bool FSound = false;
};

} // namespace

TTempFolder::TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zov-excel-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw rtl::Exception("无法创建临时文件夹：" + rtl::SysErrorMessage(errno));
    FPath = pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

std::string OfficeProgram() {
    for (const char* name : {"soffice", "libreoffice"})
        if (std::string found = FindOnPath(name); !found.empty())
            return found;
    return {};
}

fs::path ConvertWithOffice(const std::string& office, const fs::path& source, const std::string& extension,
                           const std::string& filter, const TTempFolder& folder, std::chrono::milliseconds limit) {
    // a plain name of our own: nothing of the user's file name reaches the converter's command line
    const fs::path work = folder.Path() / "convert";
    fs::create_directories(work / "out");
    const fs::path input = work / ("input" + source.extension().string());
    std::error_code ec;
    fs::copy_file(source, input, fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw rtl::Exception("无法复制文件：" + ec.message());
    TProfileLease profile;
    std::vector<std::string> args = {office,         "-env:UserInstallation=" + FileUrl(profile.Path()),
                                     "--headless",   "--norestore",
                                     "--convert-to", extension + ":" + filter,
                                     "--outdir",     (work / "out").string(),
                                     input.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const TSpawnSetup setup;
    pid_t pid = 0;
    if (posix_spawn(&pid, office.c_str(), setup.Actions(), setup.Attr(), argv.data(), environ) != 0)
        throw rtl::Exception("无法启动LibreOffice转换程序。");
    const int status = WaitWithin(pid, limit);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw rtl::Exception("LibreOffice转换失败。");
    // soffice also ends well when it could not load the file: only the result tells
    const fs::path result = work / "out" / ("input." + extension);
    if (!fs::is_regular_file(result, ec) || fs::file_size(result, ec) == 0)
        throw rtl::Exception("LibreOffice未能转换该文件。");
    profile.Sound();
    return result;
}

} // namespace host::excel
