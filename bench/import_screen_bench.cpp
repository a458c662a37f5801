// The wage import page with a month of 20,000 imported records: filling the grid and painting its first page,
// a sort by a money column, and a select-all, each with the repaint that follows, against painting the empty grid.
// Sorting is timed as the header click sorts: the host's limit (10,000 rows by default) keeps the click itself from
// sorting a grid this large.

#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/sysinfo/Installation.h"
#include "income_import/f_FrmImportIncome.h"
#include "platform/hostapi/TaxItem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Rows = 20000;
// The money column 应发工资.
constexpr vt::TColumnIndex MoneyColumn = 4;

zov::TfrmImportIncome* gForm = nullptr;
double gEmptyMs = 0, gFillMs = 0, gSortMs = 0, gSelectMs = 0;

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void AddRecords(zov::TfrmImportIncome& form) {
    rtl::IPtr<host::ITaxItems> items;
    rtl::IPtr<host::ITaxItemManager> manager;
    form.Manager->GetItems(items);
    form.Manager->GetItemManager(manager);
    for (int i = 0; i < Rows; ++i) {
        rtl::IPtr<host::ITaxItem> item;
        manager->NewItem(item, "0101");
        char gh[16];
        std::snprintf(gh, sizeof gh, "%05d", i);
        item->SetGH(gh);
        item->SetXM("职工" + std::to_string(i));
        item->SetZZHM("1101011980010" + std::to_string(10000 + i));
        // A spread of wages that the sort has to reorder.
        item->SetSRE(rtl::Currency(3000 + (i * 7919) % 40000));
        items->AddTaxItem(item.get());
    }
}

template <class F>
double Timed(benchmark::State& state, F&& work) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        gForm->PaintToBitmap();
        const double ms = Ms(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++runs;
    }
    return runs ? total / runs : 0;
}

void PaintEmptyGrid(benchmark::State& state) {
    gForm->vstInfoList->Clear();
    gEmptyMs = Timed(state, [] { gForm->vstInfoList->Invalidate(); });
}

void FillAndPaintFirstPage(benchmark::State& state) {
    gFillMs = Timed(state, [] { gForm->btnSearchClick(nullptr); });
}

void SortByMoney(benchmark::State& state) {
    gForm->btnSearchClick(nullptr);
    vt::TSortDirection direction = vt::sdAscending;
    gSortMs = Timed(state, [&direction] {
        gForm->SortGrid(MoneyColumn, direction);
        direction = direction == vt::sdAscending ? vt::sdDescending : vt::sdAscending;
    });
}

void SelectAll(benchmark::State& state) {
    gForm->btnSearchClick(nullptr);
    bool on = true;
    gSelectMs = Timed(state, [&on] {
        gForm->chkSelAll->SetChecked(on);
        on = !on;
    });
}

BENCHMARK(PaintEmptyGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FillAndPaintFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SortByMoney)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SelectAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    const fs::path dir = fs::temp_directory_path() / ("import_screen_bench." + std::to_string(getpid()));
    fs::create_directories(dir / "inst/setup");
    fs::copy(fs::path(ZOV_SOURCE_DIR) / "samples/setup", dir / "inst/setup", fs::copy_options::recursive);

    host::StartServiceLibrary();
    zov::InitializeModuleUnits();
    host::OpenInstallation((dir / "inst").string());
    gForm = zov::CreateToolForm<zov::TfrmImportIncome>(nullptr);
    gForm->SetBounds(0, 0, 900, 530);
    AddRecords(*gForm);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto ratio = [](double ms) { return gEmptyMs > 0 ? ms / gEmptyMs : 0.0; };
    std::printf("%d records: empty grid painted %.2f ms; fill + first page %.2f ms (x%.1f); sort by 应发工资 "
                "%.2f ms (x%.1f); select-all %.2f ms (x%.1f)\n",
                Rows, gEmptyMs, gFillMs, ratio(gFillMs), gSortMs, ratio(gSortMs), gSelectMs, ratio(gSelectMs));
    benchmark::Shutdown();

    delete gForm;
    host::CloseInstallation();
    zov::FinalizeModuleUnits();
    host::StopServiceLibrary();
    fs::remove_all(dir);
    return 0;
}
