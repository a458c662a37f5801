// An end-to-end wage import (match the file to the rules, open it, evaluate every target, merge, let the host
// check every record) of a 20,000-row workbook with 14 mapped targets, four of them formulas, on one thread,
// against opening the same workbook and reading every cell alone; the same import where every row fails the
// host's check, one that merges into the month's earlier import, a payroll-like workbook (texts, dates, blanks) in
// both package layouts, and a linked wage item's calculation against the tax engine's own.

#include "frame/f_Units.h"
#include "host/ServiceClasses.h"
#include "host/ServiceLibrary.h"
#include "host/excel/ExcelService.h"
#include "host/sysinfo/Installation.h"
#include "host/tax/TaxEngine.h"
#include "income_import/f_SLBImportManager.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/hostapi/TaxNsr.h"

#include "bench/PayrollWorkbook.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Rows = 20000;
const char* const Titles[] = {"工号",   "姓名",   "身份证号", "应发工资", "补贴",   "养老保险", "医疗保险", "失业保险",
                              "公积金", "其他一", "其他二",   "免税所得", "捐赠额", "减免额",   "备注"};
constexpr int Cols = sizeof(Titles) / sizeof(Titles[0]);

std::string gWorkbook;
std::string gFailingWorkbook; // every row's relief below zero, which the host's check refuses
std::string gPayroll[2];      // the payroll in the normal and the repaired layout
std::string gRuleFile;
double gReadSeconds = 0;
double gImportSeconds = 0;
double gFailingSeconds = 0;
double gMergeSeconds = 0;
double gPayrollSeconds[2] = {};
int gImported = 0;

// A valid 18-digit resident number for each row: one birth date a thousand rows, the row as sequence number.
std::string ResidentId(int row) {
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    char body[18];
    std::snprintf(body, sizeof body, "110101198%d%02d%02d%03d", 0 + row / 12000, 1 + (row / 1000) % 12,
                  1 + (row / 1000) % 28, row % 1000);
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (body[i] - '0') * weights[i];
    return std::string(body, 17) + checks[sum % 11];
}

// Written in a child process so that the writer's memory does not count toward the import's peak.
void MakeWorkbook(const std::string& path, bool failing) {
    const pid_t pid = fork();
    if (pid == 0) {
        lxw_workbook* wb = workbook_new(path.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "工资表");
        for (int c = 0; c < Cols; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), Titles[c], nullptr);
        const char* names[] = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十"};
        for (int r = 1; r <= Rows; ++r) {
            lxw_row_t row = lxw_row_t(r);
            worksheet_write_string(ws, row, 0, std::string("G").append(std::to_string(r)).c_str(), nullptr);
            worksheet_write_string(ws, row, 1, names[r % 8], nullptr);
            worksheet_write_string(ws, row, 2, ResidentId(r - 1).c_str(), nullptr);
            worksheet_write_number(ws, row, 3, 6000 + (r % 500) * 10.25, nullptr);
            for (int c = 4; c < 14; ++c)
                worksheet_write_number(ws, row, lxw_col_t(c), (r % 7) * 1.5 + c, nullptr);
            if (failing)
                worksheet_write_number(ws, row, 13, -5, nullptr);
            worksheet_write_string(ws, row, 14, "本月", nullptr);
        }
        _exit(workbook_close(wb) == LXW_NO_ERROR ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
}

// The spreadsheet service keeps a workbook let go unedited for the next opening of the unchanged file: a new
// modification time makes every measured run read its file.
void Touch(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now());
}

void WriteRules(const std::string& fileName, int32_t importMode) {
    const zovbench::TTarget targets[] = {
        {"GH", "f1.【工号】", 0},
        {"XM", "f1.【姓名】", 0},
        {"ZZHM", "f1.【身份证号】", 0},
        {"SRE_CJ", "f1.【应发工资】", 1},
        {"SRE", "f1.【应发工资】+f1.【补贴】", 1},
        {"YLBX", "f1.【养老保险】", 1},
        {"YLOBX", "f1.【医疗保险】", 1},
        {"SYBX", "f1.【失业保险】", 1},
        {"ZFGJJ", "f1.【公积金】", 1},
        {"QTQTFY", "f1.【其他一】+f1.【其他二】", 1},
        {"MSSD", "f1.【免税所得】*1", 1},
        {"ZYKCJZE", "f1.【捐赠额】", 1},
        {"JMSE", "f1.【减免额】-1", 1},
        {"BZ", "f1.【备注】", 0},
    };
    zovbench::WriteRules(fileName, Titles, targets, importMode);
}

void BM_ReadAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Touch(gWorkbook);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        auto service = host::SharedExcelService();
        service->Reset();
        if (!service->OpenFile(gWorkbook)) {
            state.SkipWithError(service->GetLastError().c_str());
            return;
        }
        auto cells = service->GetActiveSheet()->GetCells();
        size_t bytes = 0;
        for (int r = 0; r < cells->RowCount(); ++r)
            for (int c = 0; c < cells->ColCount(); ++c)
                bytes += cells->GetCell(c, r)->GetText().size();
        benchmark::DoNotOptimize(bytes);
        service->Reset();
        gReadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
}
BENCHMARK(BM_ReadAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// One import of the file by a new engine; the seconds it took, or -1 with the engine's errors in the state.
double ImportOnce(benchmark::State& state, const std::string& workbook,
                  rtl::IPtr<zov::TZCGZXJSLBImportManager> engine = nullptr) {
    if (!engine) {
        engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
    }
    Touch(workbook);
    const auto started = std::chrono::steady_clock::now();
    rtl::IPtr<host::IStringList> files;
    engine->GetExcelFiles(files);
    files->Clear();
    files->Add(workbook);
    if (engine->VerifyFileMatchRues() != 0 || engine->ImportFromExcel(nullptr) != 0) {
        rtl::IPtr<host::IErrorInfo> errors;
        engine->GetErrorInfo(errors);
        state.SkipWithError(errors->GetAllText().c_str());
        return -1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rtl::IPtr<host::ITaxItems> items;
    engine->GetItems(items);
    gImported = items->GetCount();
    rtl::IPtr<host::IErrorInfo> errors;
    engine->GetErrorInfo(errors);
    fs::remove(errors->GetText()); // the report file
    return seconds;
}

void BM_Import(benchmark::State& state) {
    WriteRules(gRuleFile, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
        state.ResumeTiming();
        gImportSeconds = ImportOnce(state, gWorkbook, engine);
        state.PauseTiming();
        engine = nullptr;
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportEveryRowFails(benchmark::State& state) {
    WriteRules(gRuleFile, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
        state.ResumeTiming();
        gFailingSeconds = ImportOnce(state, gFailingWorkbook, engine);
        state.PauseTiming();
        rtl::IPtr<host::ITaxItems> marked;
        engine->GetExceptionItems(marked);
        if (marked->GetCount() != Rows)
            state.SkipWithError("not every row failed the check");
        engine = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportEveryRowFails)->Unit(benchmark::kMillisecond)->Iterations(3);

// The month's second import of the same people, merged into the first (import mode 1: AccumulateItem).
void BM_ImportMergesIntoTheMonth(benchmark::State& state) {
    WriteRules(gRuleFile, 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
        ImportOnce(state, gWorkbook, engine);
        state.ResumeTiming();
        gMergeSeconds = ImportOnce(state, gWorkbook, engine);
        state.PauseTiming();
        engine = nullptr;
        state.ResumeTiming();
    }
    WriteRules(gRuleFile, 0);
}
BENCHMARK(BM_ImportMergesIntoTheMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The payroll in the layout the argument names (0 normal, 1 repaired).
void BM_ImportPayroll(benchmark::State& state) {
    const size_t layout = size_t(state.range(0));
    zovbench::WritePayrollRules(gRuleFile);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
        state.ResumeTiming();
        gPayrollSeconds[layout] = ImportOnce(state, gPayroll[layout], engine);
        state.PauseTiming();
        if (gImported != Rows)
            state.SkipWithError("not every payroll row was imported");
        engine = nullptr;
        state.ResumeTiming();
    }
    WriteRules(gRuleFile, 0);
}
BENCHMARK(BM_ImportPayroll)->ArgName("repaired")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

host::TWageInput WageInput() {
    host::TWageInput in;
    in.SRE = rtl::StrToCurr("18000");
    in.YLBX = rtl::StrToCurr("800");
    in.ZFGJJ = rtl::StrToCurr("1000");
    return in;
}

void BM_EngineCalcWage(benchmark::State& state) {
    const host::TWageInput in = WageInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::CalcWage(in, "202001", false));
}
BENCHMARK(BM_EngineCalcWage);

// A wage item linked to a resident taxpayer, calculated by the host's item.
void BM_LinkedWageCalculate(benchmark::State& state) {
    rtl::IPtr<host::ITaxNsrManager> nsrs =
        rtl::As<host::ITaxNsrManager>(host::CreateServiceInstance(host::ITaxNsrManager::IID));
    rtl::IPtr<host::INsrItem> nsr;
    nsrs->NewNsr(nsr);
    nsr->SetXM("张三");
    nsr->SetGJ("156");
    auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
    engine->Init(0, nullptr);
    rtl::IPtr<host::ITaxItem> item;
    engine->NewItem(item);
    rtl::IPtr<host::ITaxItemZCGZXJ> wage = rtl::As<host::ITaxItemZCGZXJ>(item);
    const host::TWageInput in = WageInput();
    wage->SetPeriod("202001");
    wage->SetSRE(in.SRE);
    wage->SetYLBX(in.YLBX);
    wage->SetZFGJJ(in.ZFGJJ);
    item->SetNsr(nsr.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(item->Calculate(0));
}
BENCHMARK(BM_LinkedWageCalculate);

} // namespace

int main(int argc, char** argv) {
    const fs::path dir = fs::temp_directory_path() / std::string("import_bench.").append(std::to_string(getpid()));
    fs::create_directories(dir / "inst/setup");
    fs::copy(fs::path(ZOV_SOURCE_DIR) / "samples/setup", dir / "inst/setup", fs::copy_options::recursive);
    gWorkbook = (dir / "wages_20000.xlsx").string();
    MakeWorkbook(gWorkbook, false);
    gFailingWorkbook = (dir / "failing_20000.xlsx").string();
    MakeWorkbook(gFailingWorkbook, true);
    for (const auto layout : {zovbench::TPackageLayout::Normal, zovbench::TPackageLayout::Repaired}) {
        std::string& path = gPayroll[size_t(layout)];
        path =
            (dir / (layout == zovbench::TPackageLayout::Normal ? "payroll_20000.xlsx" : "payroll_repaired_20000.xlsx"))
                .string();
        if (!zovbench::MakePayrollWorkbook(path, Rows, layout))
            std::fprintf(stderr, "could not write %s\n", path.c_str());
    }

    host::StartServiceLibrary();
    zov::InitializeModuleUnits();
    host::OpenInstallation((dir / "inst").string());
    {
        auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
        gRuleFile = engine->RuleFileName();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("read alone: %.3f s; import: %.3f s (%.0f rows/s); import/read = %.2f; every row failing: %.3f s, "
                "failing/good = %.2f; merging into the month: %.3f s; payroll: %.3f s, repaired layout %.3f s (%.2fx); "
                "peak memory %.1f MB\n",
                gReadSeconds, gImportSeconds, gImportSeconds > 0 ? Rows / gImportSeconds : 0.0,
                gReadSeconds > 0 ? gImportSeconds / gReadSeconds : 0.0, gFailingSeconds,
                gImportSeconds > 0 ? gFailingSeconds / gImportSeconds : 0.0, gMergeSeconds, gPayrollSeconds[0],
                gPayrollSeconds[1], gPayrollSeconds[0] > 0 ? gPayrollSeconds[1] / gPayrollSeconds[0] : 0.0,
                self.ru_maxrss / 1024.0);
    benchmark::Shutdown();

    host::CloseInstallation();
    zov::FinalizeModuleUnits();
    host::StopServiceLibrary();
    fs::remove_all(dir);
    return 0;
}
