#include "host/Debugger.h"

#include "platform/rtl/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace host {

namespace {
const char* KindTag(TLogKind kind) {
    switch (kind) {
    case TLogKind::Enter:
        return "ENTER";
    case TLogKind::Leave:
        return "LEAVE";
    case TLogKind::LogW:
        return "LOGW";
    case TLogKind::Log:
        return "LOG";
    case TLogKind::Trace:
        return "TRACE";
    }
    return "";
}

// Appends line to the file; 0, or the errno of the open, write or close that failed.
int AppendLine(const std::filesystem::path& file, std::string_view line) {
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int err = 0;
    while (!line.empty()) {
        const ssize_t n = write(fd, line.data(), line.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            break;
        }
        line.remove_prefix(static_cast<std::size_t>(n));
    }
    if (close(fd) != 0 && err == 0)
        err = errno;
    return err;
}
} // namespace

TDebugger::TDebugger(std::filesystem::path logFile) : FLogFile(std::move(logFile)) {}

bool TDebugger::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IDebugger>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

bool TDebugger::GetEnabled() {
    std::lock_guard lock(FLock);
    return FEnabled;
}

void TDebugger::SetEnabled(bool enabled) {
    std::lock_guard lock(FLock);
    FEnabled = enabled;
}

void TDebugger::Enter(const std::string& name, const std::string& extra) {
    Add(TLogKind::Enter, name, extra, 0);
}

void TDebugger::Leave(const std::string& name, const std::string& extra) {
    Add(TLogKind::Leave, name, extra, 0);
}

void TDebugger::WriteLogW(const std::string& msg, const std::string& extra, int32_t level) {
    Add(TLogKind::LogW, msg, extra, level);
}

void TDebugger::WriteLog(const char* msg, const char* extra, int32_t level) {
    Add(TLogKind::Log, msg ? msg : "", extra ? extra : "", level);
}

void TDebugger::WriteTrace(const char* msg, const char* extra, int32_t level) {
    Add(TLogKind::Trace, msg ? msg : "", extra ? extra : "", level);
}

std::vector<TLogLine> TDebugger::Lines() const {
    std::lock_guard lock(FLock);
    return FLines;
}

void TDebugger::ClearLines() {
    std::lock_guard lock(FLock);
    FLines.clear();
}

void TDebugger::Add(TLogKind kind, std::string msg, std::string extra, int32_t level) {
    std::lock_guard lock(FLock);
    if (!FLogFile.empty()) {
        // A log only grows: each line goes to the system at once, so a crash loses at most the line being written.
        const std::string line =
            std::string(KindTag(kind)) + '\t' + std::to_string(level) + '\t' + msg + '\t' + extra + '\n';
        const int err = AppendLine(FLogFile, line);
        // The lines stay in memory; the user is told once that the file no longer takes them, not at every line.
        if (err != 0 && !FLogFailed) {
            FLogFailed = true;
            std::fprintf(stderr, "调试日志写入失败：%s（%s）\n", FLogFile.c_str(), rtl::SysErrorMessage(err).c_str());
        }
    }
    FLines.push_back({kind, std::move(msg), std::move(extra), level});
}

} // namespace host
