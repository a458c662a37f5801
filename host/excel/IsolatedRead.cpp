#include "host/excel/IsolatedRead.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define ZOV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOV_ADDRESS_SANITIZER 1
#endif
#endif

namespace host::excel {

namespace {

constexpr const char* DamagedReason = "读取工作簿时出错，文件已损坏。";

// The workbook as bytes: numbers in the machine's own order, since only a child of this process writes them.
class TWriter {
public:
    std::string Out;
    template <class T>
    void Put(T value) {
        Out.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(std::string_view text) {
        Put(uint32_t(text.size()));
        Out.append(text);
    }
};

class TReader {
public:
    explicit TReader(std::string_view in) : FIn(in) {}
    template <class T>
    T Get() {
        T value;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }
    std::string_view Text() { return Take(Get<uint32_t>()); }
    // A count of items of at least itemSize bytes each, checked against what is left.
    uint32_t Count(size_t itemSize) {
        const uint32_t n = Get<uint32_t>();
        if (n > (FIn.size() - FPos) / itemSize)
            throw rtl::Exception(DamagedReason);
        return n;
    }
    bool AtEnd() const { return FPos == FIn.size(); }

private:
    std::string_view Take(size_t n) {
        if (n > FIn.size() - FPos)
            throw rtl::Exception(DamagedReason);
        FPos += n;
        return FIn.substr(FPos - n, n);
    }
    std::string_view FIn;
    size_t FPos = 0;
};

std::string Serialise(uint32_t note, const TWorkbookData& book) {
    TWriter w;
    size_t cells = 0;
    for (const TSheetData& sheet : book.Sheets)
        for (const TRowData& row : sheet.Rows)
            cells += row.size() + 1;
    size_t chars = 0;
    for (uint32_t i = 0; i < book.TextCount(); ++i)
        chars += book.Text(i).size() + 4;
    w.Out.reserve(64 + cells * 15 + chars);
    w.Put(note);
    w.Put(book.ActiveSheet);
    w.Put(uint32_t(book.TextCount()));
    for (uint32_t i = 0; i < book.TextCount(); ++i)
        w.Put(book.Text(i));
    w.Put(uint32_t(book.StyleCount()));
    for (uint16_t i = 0; i < book.StyleCount(); ++i) {
        w.Put(book.Style(i).Show);
        w.Put(book.Style(i).FillColor);
    }
    w.Put(uint32_t(book.Sheets.size()));
    for (const TSheetData& sheet : book.Sheets) {
        w.Put(std::string_view(sheet.Name));
        w.Put(sheet.TemplateFirstRow);
        w.Put(sheet.TemplateLastRow);
        w.Put(uint32_t(sheet.Rows.size()));
        for (const TRowData& row : sheet.Rows) {
            w.Put(uint32_t(row.size()));
            for (const TCellData& cell : row) {
                w.Put(cell.Number);
                w.Put(cell.Text);
                w.Put(cell.Kind);
                w.Put(cell.Style);
            }
        }
        w.Put(uint32_t(sheet.Merges.size()));
        for (const TMergeRange& m : sheet.Merges)
            for (int32_t v : {m.FirstRow, m.FirstCol, m.LastRow, m.LastCol})
                w.Put(v);
        w.Put(uint32_t(sheet.ColumnWidths.size()));
        for (const auto& [col, width] : sheet.ColumnWidths) {
            w.Put(col);
            w.Put(width);
        }
    }
    return std::move(w.Out);
}

uint32_t Deserialise(std::string_view bytes, TWorkbookData& book) {
    TReader r(bytes);
    const uint32_t note = r.Get<uint32_t>();
    book.ActiveSheet = r.Get<int32_t>();
    const uint32_t base = uint32_t(book.TextCount());
    for (uint32_t i = 0, n = r.Count(4); i < n; ++i)
        book.AddText(ValidUtf8(r.Text()));
    std::vector<uint16_t> styles;
    for (uint32_t i = 0, n = r.Count(5); i < n; ++i) {
        TCellStyle style;
        style.Show = r.Get<TNumberShow>();
        style.FillColor = r.Get<int32_t>();
        styles.push_back(book.AddStyle(style));
    }
    for (uint32_t s = 0, sheets = r.Count(16); s < sheets; ++s) {
        TSheetData& sheet = book.AddSheet(ValidUtf8(r.Text()));
        sheet.TemplateFirstRow = r.Get<int32_t>();
        sheet.TemplateLastRow = r.Get<int32_t>();
        sheet.Rows.resize(r.Count(4));
        for (TRowData& row : sheet.Rows) {
            row.resize(r.Count(15));
            for (TCellData& cell : row) {
                cell.Number = r.Get<double>();
                cell.Text = r.Get<uint32_t>() + base;
                cell.Kind = r.Get<TCellKind>();
                const uint16_t style = r.Get<uint16_t>();
                if (style >= styles.size() || cell.Kind > TCellKind::Bool ||
                    (cell.Kind == TCellKind::Text && cell.Text >= book.TextCount()))
                    throw rtl::Exception(DamagedReason);
                cell.Style = styles[style];
            }
        }
        sheet.Merges.resize(r.Count(16));
        for (TMergeRange& m : sheet.Merges)
            m = {r.Get<int32_t>(), r.Get<int32_t>(), r.Get<int32_t>(), r.Get<int32_t>()};
        sheet.ColumnWidths.resize(r.Count(12));
        for (auto& [col, width] : sheet.ColumnWidths) {
            col = r.Get<int32_t>();
            width = r.Get<double>();
        }
        sheet.Changed();
    }
    if (!r.AtEnd())
        throw rtl::Exception(DamagedReason);
    return note;
}

#ifndef ZOV_ADDRESS_SANITIZER
// The address space the process has mapped, in bytes.
uint64_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * uint64_t(sysconf(_SC_PAGESIZE));
}
#endif

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(size_t(n));
    }
}

[[noreturn]] void RunChild(int fd, const std::function<uint32_t(TWorkbookData&)>& read,
                           std::chrono::milliseconds limit) {
    // A failure in the child ends the child alone, however the parent handles its own signals.
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGXCPU, SIGPIPE})
        signal(sig, SIG_DFL);
    const rlim_t seconds = rlim_t(std::chrono::ceil<std::chrono::seconds>(limit).count()) + 1;
    rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef ZOV_ADDRESS_SANITIZER
    // The address sanitizer reserves terabytes of shadow address space: under it, the time limit alone holds.
    rlimit space{};
    getrlimit(RLIMIT_AS, &space);
    const rlim_t wanted = rlim_t(MappedBytes() + IsolatedReadMemoryLimit);
    if (space.rlim_max == RLIM_INFINITY || wanted < space.rlim_max)
        space.rlim_cur = wanted;
    setrlimit(RLIMIT_AS, &space);
#endif
    std::string out;
    try {
        TWorkbookData book;
        const uint32_t note = read(book);
        out = "O" + Serialise(note, book);
    } catch (const std::bad_alloc&) {
        out = std::string("E") + "工作簿太大，无法读取。";
    } catch (const std::exception& e) {
        out = std::string("E") + e.what();
    }
    WriteAll(fd, out);
    _exit(0);
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    if (rtl::IsValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        const size_t len = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        if (len > 0 && i + len <= text.size() && rtl::IsValidUtf8(text.substr(i, len))) {
            out.append(text, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

uint32_t ReadIsolated(const std::function<uint32_t(TWorkbookData&)>& read, TWorkbookData& book,
                      std::chrono::milliseconds limit) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw rtl::Exception("无法启动读取工作簿的进程。");
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        throw rtl::Exception("无法启动读取工作簿的进程。");
    }
    if (pid == 0) {
        close(fds[0]);
        RunChild(fds[1], read, limit);
    }
    close(fds[1]);
    std::string in;
    bool overran = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (char buf[65536];;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            overran = true;
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        in.append(buf, size_t(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (overran)
        throw rtl::Exception("读取工作簿超时。");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.empty())
        throw rtl::Exception(DamagedReason);
    if (in[0] == 'E')
        throw rtl::Exception(in.substr(1));
    return Deserialise(std::string_view(in).substr(1), book);
}

} // namespace host::excel
