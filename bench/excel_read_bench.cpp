// Opening a 50,000-row, 20-column workbook (numbers and Chinese text) and reading every cell's text, against
// openpyxl's read-only mode reading the same file when Debian's python3-openpyxl is installed.

#include "host/excel/ExcelService.h"
#include "host/excel/IsolatedRead.h"
#include "host/excel/WorkbookReaders.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Rows = 50000;
constexpr int Cols = 20;

std::string gWorkbook;
double gOpenAndReadSeconds = 0; // per run of BM_OpenAndReadEveryCell

// Written in a child process so that the writer's memory does not count toward the reader's peak.
void MakeWorkbook(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        lxw_workbook* wb = workbook_new(path.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "工资表");
        const char* names[] = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十"};
        for (int c = 0; c < Cols; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), ("项目" + std::to_string(c + 1)).c_str(), nullptr);
        for (int r = 1; r <= Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                if (c % 4 == 1)
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                           (std::string(names[(r + c) % 8]) + "部门" + std::to_string(r % 97)).c_str(),
                                           nullptr);
                else
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), r * 1.25 + c, nullptr);
            }
        _exit(workbook_close(wb) == LXW_NO_ERROR ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
}

void BM_OpenAndReadEveryCell(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto service = host::SharedExcelService();
        service->Reset();
        if (!service->OpenFile(gWorkbook)) {
            state.SkipWithError(service->GetLastError().c_str());
            return;
        }
        auto cells = service->GetActiveSheet()->GetCells();
        const int rows = cells->RowCount(), cols = cells->ColCount();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                bytes += cells->GetCell(c, r)->GetText().size();
        benchmark::DoNotOptimize(bytes);
        service->Reset();
        gOpenAndReadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["cells"] = double(Rows + 1) * Cols;
}
BENCHMARK(BM_OpenAndReadEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading alone, to tell the parser's share from the cells'.
void BM_OpenOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto service = host::SharedExcelService();
        if (!service->OpenFile(gWorkbook)) {
            state.SkipWithError(service->GetLastError().c_str());
            return;
        }
        // A workbook still in use is not kept for the next open: every iteration reads the file.
        auto sheet = service->GetActiveSheet();
        service->Reset();
    }
}
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// The workbook as the reader makes it, read once.
const host::excel::TWorkbookData& ReadBook() {
    static const host::excel::TWorkbookData book = [] {
        host::excel::TWorkbookData read;
        host::excel::ReadXlsx(gWorkbook, read);
        return read;
    }();
    return book;
}

// What reading in a child process costs beyond the reading itself: a workbook read already is copied in the child
// and handed back to this process. BM_CopyOnly is the copy alone; the difference is the isolation's share of an
// open.
void BM_HandOver(benchmark::State& state) {
    const host::excel::TWorkbookData& source = ReadBook();
    for (auto _ : state) {
        host::excel::TWorkbookData book;
        host::excel::ReadIsolated(
            [&](host::excel::TWorkbookData& into) {
                into = source;
                return 0u;
            },
            book);
        benchmark::DoNotOptimize(book.Sheets.data());
    }
}
BENCHMARK(BM_HandOver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyOnly(benchmark::State& state) {
    const host::excel::TWorkbookData& source = ReadBook();
    for (auto _ : state) {
        host::excel::TWorkbookData book = source;
        benchmark::DoNotOptimize(book.Sheets.data());
    }
}
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// openpyxl's time and peak memory for the same reading, or nothing when python3-openpyxl is missing.
bool TimeOpenpyxl(double& seconds, long& peakKb) {
    const char* python = "/usr/bin/python3";
    if (access(python, X_OK) != 0)
        return false;
    std::string script = "import sys, openpyxl\n"
                         "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                         "n = 0\n"
                         "for row in wb.active.iter_rows(values_only=True):\n"
                         "    for v in row:\n"
                         "        n += len('' if v is None else str(v))\n"
                         "print(n)\n";
    std::string arg0 = python, arg1 = "-c", file = gWorkbook;
    char* argv[] = {arg0.data(), arg1.data(), script.data(), file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, python, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto dir = std::filesystem::temp_directory_path() / ("excel_read_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    gWorkbook = (dir / "payroll_50000x20.xlsx").string();
    MakeWorkbook(gWorkbook);

    // openpyxl first, while this process is still small: the child starts as a copy of it, and its peak counts
    // from there
    double theirs = 0;
    long theirPeak = 0;
    const bool compared = TimeOpenpyxl(theirs, theirPeak);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double ours = gOpenAndReadSeconds; // the last run's
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("ours: %.2f s per open and read, peak memory %.1f MB\n", ours, self.ru_maxrss / 1024.0);
    if (compared)
        std::printf("openpyxl (read-only): %.2f s, peak memory %.1f MB; ours/openpyxl = %.2f\n", theirs,
                    theirPeak / 1024.0, ours / theirs);
    else
        std::printf("openpyxl: not installed for /usr/bin/python3, not compared\n");
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
