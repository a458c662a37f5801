#include "host/excel/IsolatedRead.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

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

// The workbook as bytes: numbers in the machine's own order, since only a child of this process writes them. One
// pass with a TSizer measures what a TWriter then writes straight into memory the parent maps, so that a million
// cells cost a million small copies and nothing passes through a pipe.
class TSizer {
public:
    size_t Size = 0;
    template <class T>
    void Put(T) {
        Size += sizeof(T);
    }
    void Put(std::string_view text) { Size += sizeof(uint32_t) + text.size(); }
};

class TWriter {
public:
    explicit TWriter(char* out) : FAt(out) {}
    template <class T>
    void Put(T value) {
        std::memcpy(FAt, &value, sizeof value);
        FAt += sizeof value;
    }
    void Put(std::string_view text) {
        Put(uint32_t(text.size()));
        std::memcpy(FAt, text.data(), text.size());
        FAt += text.size();
    }

private:
    char* FAt;
};

class TReader {
public:
    explicit TReader(std::string_view in) : FIn(in) {}
    template <class T>
    T Get() {
        T value;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }
    std::string_view Text() {
        const uint32_t n = Get<uint32_t>();
        return {Take(n), n};
    }
    // A count of items of at least itemSize bytes each, checked against what is left.
    uint32_t Count(size_t itemSize) {
        const uint32_t n = Get<uint32_t>();
        if (n > (FIn.size() - FPos) / itemSize)
            throw rtl::Exception(DamagedReason);
        return n;
    }
    bool AtEnd() const { return FPos == FIn.size(); }
    const char* Take(size_t n) {
        if (n > FIn.size() - FPos)
            throw rtl::Exception(DamagedReason);
        FPos += n;
        return FIn.data() + FPos - n;
    }

private:
    std::string_view FIn;
    size_t FPos = 0;
};

// A cell's bytes: its number, text, kind and style, in this order.
constexpr size_t CellBytes = sizeof(double) + sizeof(uint32_t) + sizeof(TCellKind) + sizeof(uint16_t);

template <class W>
void Serialise(W& w, uint32_t note, const TWorkbookData& book) {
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
}

uint32_t Deserialise(std::string_view bytes, TWorkbookData& book) {
    TReader r(bytes);
    const uint32_t note = r.Get<uint32_t>();
    book.ActiveSheet = r.Get<int32_t>();
    const uint32_t base = uint32_t(book.TextCount());
    for (uint32_t i = 0, n = r.Count(4); i < n; ++i) {
        const std::string_view text = r.Text();
        if (rtl::IsValidUtf8(text))
            book.AddText(text);
        else
            book.AddText(ValidUtf8(text));
    }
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
        const size_t texts = book.TextCount();
        for (TRowData& row : sheet.Rows) {
            row.resize(r.Count(CellBytes));
            // the row's bytes are checked at once: a cell is read without a check of its own
            const char* in = r.Take(row.size() * CellBytes);
            for (TCellData& cell : row) {
                uint16_t style = 0;
                std::memcpy(&cell.Number, in, 8);
                std::memcpy(&cell.Text, in + 8, 4);
                std::memcpy(&cell.Kind, in + 12, 1);
                std::memcpy(&style, in + 13, 2);
                in += CellBytes;
                cell.Text += base;
                if (style >= styles.size() || cell.Kind > TCellKind::Bool ||
                    (cell.Kind == TCellKind::Text && cell.Text >= texts))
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

// A file descriptor closed with its holder.
class TFd {
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    void Close() {
        if (FFd >= 0)
            close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

// The workbook's bytes go into the memory file cells, and the answer into the pipe fd: "O" and the size of the
// bytes, or "E" and the reason the read failed.
[[noreturn]] void RunChild(int fd, int cells, const std::function<uint32_t(TWorkbookData&)>& read,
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
    const std::string tooLarge = std::string("E") + "工作簿太大，无法读取。";
    std::string answer;
    // Outside the try block, so that _exit leaves it as it is: freeing it would only cost time.
    TWorkbookData book;
    try {
        const uint32_t note = read(book);
        TSizer sizer;
        Serialise(sizer, note, book);
        void* out = MAP_FAILED;
        if (ftruncate(cells, off_t(sizer.Size)) == 0)
            out = mmap(nullptr, sizer.Size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, cells, 0);
        if (out == MAP_FAILED) {
            answer = tooLarge;
        } else {
            TWriter writer(static_cast<char*>(out));
            Serialise(writer, note, book);
            answer = "O";
            answer.append(reinterpret_cast<const char*>(&sizer.Size), sizeof sizer.Size);
        }
    } catch (const std::bad_alloc&) {
        answer = tooLarge;
    } catch (const std::exception& e) {
        answer = std::string("E") + e.what();
    }
    WriteAll(fd, answer);
    // The parent reads the workbook while this process ends.
    close(fd);
    _exit(0);
}

// The workbook bytes of size bytes that the child left in the memory file cells.
uint32_t TakeCells(int cells, size_t size, TWorkbookData& book) {
    struct stat st {};
    if (size == 0 || fstat(cells, &st) != 0 || uint64_t(st.st_size) < size)
        throw rtl::Exception(DamagedReason);
    void* in = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, cells, 0);
    if (in == MAP_FAILED)
        throw rtl::Exception("工作簿太大，无法读取。");
    struct TUnmap {
        void* At;
        size_t Size;
        ~TUnmap() { munmap(At, Size); }
    } unmap{in, size};
    return Deserialise(std::string_view(static_cast<const char*>(in), size), book);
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
    TFd answers(fds[0]), answerEnd(fds[1]), cells(memfd_create("zov-workbook", MFD_CLOEXEC));
    const pid_t pid = cells.Get() >= 0 ? fork() : -1;
    if (pid < 0)
        throw rtl::Exception("无法启动读取工作簿的进程。");
    if (pid == 0) {
        answers.Close();
        RunChild(answerEnd.Get(), cells.Get(), read, limit);
    }
    answerEnd.Close();
    std::string in;
    bool overran = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (char buf[4096];;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{answers.Get(), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            overran = true;
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(answers.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        in.append(buf, size_t(n));
    }
    answers.Close();
    // A whole answer is the child's last act; its workbook is read while the child's exit frees its memory.
    uint32_t note = 0;
    std::optional<rtl::Exception> failure;
    if (overran)
        failure.emplace("读取工作簿超时。");
    else if (in.starts_with('E'))
        failure.emplace(in.substr(1));
    else if (!in.starts_with('O') || in.size() != 1 + sizeof(size_t))
        failure.emplace(DamagedReason);
    else
        try {
            size_t size = 0;
            std::memcpy(&size, in.data() + 1, sizeof size);
            note = TakeCells(cells.Get(), size, book);
        } catch (const rtl::Exception& e) {
            failure = e;
        }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!failure && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        failure.emplace(DamagedReason);
    if (failure)
        throw *failure;
    return note;
}

} // namespace host::excel
