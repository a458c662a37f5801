#pragma once
// Failures that a test cannot cause in its own process without harm: a disk that fills up, a crash at a chosen
// point, another user. The body runs in a forked child, which ends with _exit, so that nothing of the parent's
// (buffered output, leak checks, the test framework's state) runs twice; the parent reads the child's answer from
// its exit status and looks at what it left on disk.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace zovtest {

// The child's exit codes that say what happened to it rather than what the body answered.
inline constexpr int ChildRaised = 120;            // the body let an exception escape
inline constexpr int ChildNoFork = -1;             // no child could be made
inline constexpr int ChildCrashed = 128 + SIGKILL; // the body was killed where a crash would be (CrashHere)
inline constexpr int ChildSetUpFailed = 122;       // the body could not bring about its failure (a file limit)

struct TChildAnswer {
    int Code;         // the body's answer; 128 + the signal when one killed the child; ChildNoFork
    std::string Said; // what the body put in its text (an error message, say), for the parent's assertions
};

// Runs body in a child process; what it answers and what it put in its text come back to the parent.
inline TChildAnswer RunInChild(const std::function<int(std::string& said)>& body) {
    int ends[2];
    if (pipe(ends) != 0)
        return {ChildNoFork, {}};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return {ChildNoFork, {}};
    }
    if (pid == 0) {
        close(ends[0]);
        int code = ChildRaised;
        std::string said;
        try {
            code = body(said);
        } catch (const std::exception& e) {
            said = e.what();
        } catch (...) {
        }
        for (std::size_t done = 0; done < said.size();) {
            const ssize_t n = write(ends[1], said.data() + done, said.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(code);
    }
    close(ends[1]);
    TChildAnswer answer{ChildNoFork, {}};
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        answer.Said.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    answer.Code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return answer;
}

// In a child: files can grow to bytes and no further; a write beyond fails with EFBIG, as on a full disk,
// instead of killing the process with SIGXFSZ.
inline bool LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child: lifts the limit again, as when the user has made room on the disk.
inline bool LiftFileSizeLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Ends the process at once, as a crash would: no destructors, no buffers flushed, no exit handlers.
[[noreturn]] inline void CrashHere() {
    kill(getpid(), SIGKILL);
    _exit(ChildCrashed);
}

} // namespace zovtest
