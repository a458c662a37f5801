// Peak memory of a wage import against reading the same workbook alone, each in a fresh process: the payroll
// workbook of N rows (100,000 unless given) in both package layouts. Goals: the import's peak at most 1.3x the
// plain read's, the repaired layout's import at most 1.2x the normal layout's.
//   import_peak [rows]                      every measure, with the ratios
//   import_peak --child read|import FILE    one measure; prints the process' ru_maxrss in KiB

#include "bench/PayrollWorkbook.h"
#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/excel/ExcelService.h"
#include "host/sysinfo/Installation.h"
#include "income_import/f_SLBImportManager.h"
#include "platform/hostapi/TaxItem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long PeakKb() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return self.ru_maxrss;
}

// Opens the workbook and reads every cell's text, as the import's own reading does.
bool ReadAlone(const std::string& workbook) {
    auto service = host::SharedExcelService();
    if (!service->OpenFile(workbook)) {
        std::fprintf(stderr, "%s\n", service->GetLastError().c_str());
        return false;
    }
    auto cells = service->GetActiveSheet()->GetCells();
    size_t bytes = 0;
    for (int r = 0; r < cells->RowCount(); ++r)
        for (int c = 0; c < cells->ColCount(); ++c)
            bytes += cells->GetCell(c, r)->GetText().size();
    std::printf("%zu text bytes\n", bytes);
    service->Reset();
    return true;
}

// The whole import: match the file to the rules, open it, evaluate every target, let the host check every record.
bool Import(const std::string& workbook) {
    const fs::path inst = fs::path(workbook).parent_path() / "inst";
    host::StartServiceLibrary();
    zov::InitializeModuleUnits();
    host::OpenInstallation(inst.string());
    bool ok = false;
    {
        auto engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        engine->Init(0, nullptr);
        zovbench::WritePayrollRules(engine->RuleFileName());
        engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>(); // one that reads the rules at its start
        engine->Init(0, nullptr);
        rtl::IPtr<host::IStringList> files;
        engine->GetExcelFiles(files);
        files->Clear();
        files->Add(workbook);
        ok = engine->VerifyFileMatchRues() == 0 && engine->ImportFromExcel(nullptr) == 0;
        rtl::IPtr<host::IErrorInfo> errors;
        engine->GetErrorInfo(errors);
        rtl::IPtr<host::ITaxItems> items;
        engine->GetItems(items);
        if (!ok)
            std::fprintf(stderr, "%s\n", errors->GetAllText().c_str());
        else
            std::printf("%d rows imported\n", items->GetCount());
        fs::remove(errors->GetText()); // the report file
    }
    host::CloseInstallation();
    zov::FinalizeModuleUnits();
    host::StopServiceLibrary();
    return ok;
}

// The peak of one measure in a new process of this program, in KiB; 0 when it failed.
long Measure(const char* what, const std::string& workbook) {
    std::string self = fs::read_symlink("/proc/self/exe").string(), child = "--child", mode = what, file = workbook;
    char* argv[] = {self.data(), child.data(), mode.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0)
        return 0;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        const bool ok = std::strcmp(argv[2], "read") == 0 ? ReadAlone(argv[3]) : Import(argv[3]);
        std::printf("peak %ld KiB\n", PeakKb());
        return ok ? 0 : 1;
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const fs::path dir = fs::temp_directory_path() / ("import_peak." + std::to_string(getpid()));
    fs::create_directories(dir / "inst/setup");
    fs::copy(fs::path(ZOV_SOURCE_DIR) / "samples/setup", dir / "inst/setup", fs::copy_options::recursive);
    long peaks[2][2] = {}; // [layout][read, import]
    for (const auto layout : {zovbench::TPackageLayout::Normal, zovbench::TPackageLayout::Repaired}) {
        const size_t l = size_t(layout);
        const std::string workbook = (dir / (l == 0 ? "payroll.xlsx" : "payroll_repaired.xlsx")).string();
        if (!zovbench::MakePayrollWorkbook(workbook, rows, layout)) {
            std::fprintf(stderr, "could not write %s\n", workbook.c_str());
            return 1;
        }
        peaks[l][0] = Measure("read", workbook);
        peaks[l][1] = Measure("import", workbook);
    }
    fs::remove_all(dir);
    const auto mb = [](long kb) { return kb / 1024.0; };
    const auto ratio = [](long a, long b) { return b > 0 ? double(a) / double(b) : 0.0; };
    std::printf("%d rows, peak memory (MB): read %.1f, import %.1f (%.2fx the read); repaired layout: read %.1f, "
                "import %.1f (%.2fx its read, %.2fx the normal layout's import)\n",
                rows, mb(peaks[0][0]), mb(peaks[0][1]), ratio(peaks[0][1], peaks[0][0]), mb(peaks[1][0]),
                mb(peaks[1][1]), ratio(peaks[1][1], peaks[1][0]), ratio(peaks[1][1], peaks[0][1]));
    return peaks[0][0] && peaks[0][1] && peaks[1][0] && peaks[1][1] ? 0 : 1;
}
