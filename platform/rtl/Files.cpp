#include "platform/rtl/Files.h"

#include "platform/rtl/FileShare.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rtl {

namespace {

bool IsDelim(char c) {
    return c == '/' || c == '\\';
}

// 0-based position of the last character of s that is a separator (or '.' when withDot), npos when none.
std::size_t LastDelimiter(std::string_view s, bool withDot) {
    for (std::size_t i = s.size(); i-- > 0;)
        if (IsDelim(s[i]) || (withDot && s[i] == '.'))
            return i;
    return std::string_view::npos;
}

fs::path NativeFsPath(std::string_view path) {
    return fs::path(ToNativePath(path));
}

[[noreturn]] void RaiseCreateError(const std::string& fileName, const std::string& reason) {
    throw EFCreateError("Cannot create file \"" + ExpandFileName(fileName) + "\". " + reason);
}

std::string TempNameFor(const std::string& dir, const std::string& name) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    // Part of the name is enough to see whose temporary file it is, and keeps a long name within the limit.
    std::string temp = dir;
    temp.append("/.").append(name, 0, std::min<std::size_t>(name.size(), 64));
    for (unsigned long part : {static_cast<unsigned long>(getpid()), static_cast<unsigned long>(salt),
                               static_cast<unsigned long>(counter.fetch_add(1))})
        temp.append(".").append(std::to_string(part));
    temp.append(".tmp");
    return temp;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file that writing to path reaches: symbolic links are followed, relative ones from their own folder, to a
// name that is not a link (and may not exist yet: a dangling link creates its target). err is ELOOP for a cycle.
std::string FinalLinkTarget(std::string path, int& err) {
    // The system's own limit of links in one lookup.
    constexpr int maxLinks = 40;
    for (int hops = 0; hops <= maxLinks; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code ec;
        fs::path link = fs::read_symlink(fs::path(path), ec);
        if (ec) {
            err = ec.value();
            return path;
        }
        path = link.is_absolute() ? link.string() : (fs::path(path).parent_path() / link).string();
    }
    err = ELOOP;
    return path;
}

void SyncFolder(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename has happened; a folder that cannot be flushed does not undo it.
        (void)fsync(fd);
        close(fd);
    }
}

} // namespace

namespace detail {
void (*BeforeAtomicRename)(const std::string& tempName, const std::string& target) = nullptr;
} // namespace detail

std::string ToNativePath(std::string_view path) {
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

bool IsPathDelimiter(std::string_view s, int index) {
    return index >= 1 && static_cast<std::size_t>(index) <= s.size() && IsDelim(s[index - 1]);
}

bool FileExists(std::string_view fileName) {
    std::error_code ec;
    return !fileName.empty() && fs::is_regular_file(NativeFsPath(fileName), ec);
}

bool DirectoryExists(std::string_view dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(NativeFsPath(dir), ec);
}

bool ForceDirectories(std::string_view dir) {
    std::string path = ExcludeTrailingPathDelimiter(ToNativePath(dir));
    if (dir.empty())
        throw Exception("Unable to create directory");
    if (path.empty() || DirectoryExists(path))
        return true;
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    return DirectoryExists(path);
}

bool DeleteFile(std::string_view fileName) {
    return unlink(ToNativePath(fileName).c_str()) == 0;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
    std::string from = ToNativePath(oldName), to = ToNativePath(newName);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(fs::path(to), ec)))
        return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(std::string_view existingName, std::string_view newName, bool failIfExists) {
    if (failIfExists && FileExists(newName))
        return false;
    try {
        AtomicWriteFile(newName, ReadFileBytes(existingName));
        return true;
    } catch (const EFileStreamError&) {
        return false;
    }
}

std::string ExtractFilePath(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName, false);
    return i == std::string_view::npos ? std::string() : std::string(fileName.substr(0, i + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName, false);
    if (i == std::string_view::npos)
        return {};
    // The root keeps its separator, and so does a doubled one.
    if (i > 0 && !IsDelim(fileName[i - 1]))
        return std::string(fileName.substr(0, i));
    return std::string(fileName.substr(0, i + 1));
}

std::string ExtractFileName(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName, false);
    return std::string(i == std::string_view::npos ? fileName : fileName.substr(i + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    std::size_t i = LastDelimiter(fileName, true);
    return i != std::string_view::npos && fileName[i] == '.' ? std::string(fileName.substr(i)) : std::string();
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
    std::size_t i = LastDelimiter(fileName, true);
    if (i == std::string_view::npos || fileName[i] != '.')
        i = fileName.size();
    return std::string(fileName.substr(0, i)) + std::string(extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view s) {
    std::string result(s);
    if (result.empty() || !IsDelim(result.back()))
        result += PathDelim;
    return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view s) {
    std::string result(s);
    if (!result.empty() && IsDelim(result.back()))
        result.pop_back();
    return result;
}

std::string ExpandFileName(std::string_view fileName) {
    if (fileName.empty())
        return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(NativeFsPath(fileName), ec);
    if (ec)
        return ToNativePath(fileName);
    return absolute.lexically_normal().string();
}

std::string GetCurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

std::int64_t FileSize(std::string_view fileName) {
    struct stat st {};
    if (stat(ToNativePath(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

std::string SysErrorMessage(int errorCode) {
    return std::strerror(errorCode);
}

std::string ReadFileBytes(std::string_view fileName) {
    std::string path = ToNativePath(fileName);
    auto fail = [&](const std::string& reason) -> std::string {
        throw EFOpenError("Cannot open file \"" + ExpandFileName(path) + "\". " + reason);
    };
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(SysErrorMessage(errno));
    if (!detail::JoinFileShare(fd, detail::shareRead)) {
        close(fd);
        return fail(detail::kSharingViolation);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            close(fd);
            return fail(SysErrorMessage(err));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}

void AtomicWriteFile(std::string_view fileName, std::string_view bytes) {
    const std::string given = ToNativePath(fileName);
    if (ExtractFileName(given).empty())
        RaiseCreateError(given, SysErrorMessage(given.empty() ? ENOENT : EISDIR));
    // The rename replaces the link's final target, not the link; the temporary file lives beside that target so
    // that the rename stays on one file system.
    int linkError = 0;
    const std::string target = FinalLinkTarget(given, linkError);
    if (linkError != 0)
        RaiseCreateError(given, SysErrorMessage(linkError));
    const std::string name = ExtractFileName(target);
    // A bare name lives in the current folder.
    const std::string dir = target.find('/') == std::string::npos ? std::string(".") : ExtractFileDir(target);
    if (detail::FileWriteDenied(target))
        RaiseCreateError(given, detail::kSharingViolation);

    struct stat existing {};
    const bool hasExisting = stat(target.c_str(), &existing) == 0;
    if (hasExisting && S_ISDIR(existing.st_mode))
        RaiseCreateError(given, SysErrorMessage(EISDIR));
    // The rename would replace a file that opening it for writing would refuse; the effective ids decide, as
    // they do for that open (a privileged user writes a read-only file).
    if (hasExisting && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        RaiseCreateError(given, SysErrorMessage(errno));

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempNameFor(dir, name);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        RaiseCreateError(given, SysErrorMessage(errno));

    int err = 0;
    if (hasExisting && fchmod(fd, existing.st_mode & 07777) != 0)
        err = errno;
    if (err == 0 && !WriteAll(fd, bytes))
        err = errno;
    if (err == 0 && fsync(fd) != 0)
        err = errno;
    if (close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && detail::BeforeAtomicRename)
        detail::BeforeAtomicRename(temp, target);
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        unlink(temp.c_str());
        RaiseCreateError(given, SysErrorMessage(err));
    }
    SyncFolder(dir);
}

} // namespace rtl
