// The reverse calculator's window with 10,000 wage rows: one cell edited through the cell editor (the value
// stored, the row recalculated by the host, the grid painted), and a mode switch that recalculates every row,
// against the manager's own ExecuteClacAll on the same rows. Goals: an edit under 16 ms; the switch within twice
// ExecuteClacAll.

#include "tax_tools/f_BhsfsqMgr.h"
#include "tax_tools/f_FSQEditor.h"

#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/sysinfo/Installation.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "platform/gdi/Graphics.h"
#include "platform/hostapi/TaxItem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 10000;

// The host with one installation in memory (pay period 201812), the module's units, and the window with its rows.
class TScreenRun {
public:
    TScreenRun() {
        host::StartServiceLibrary();
        zov::InitializeModuleUnits();
        std::string tmpl = (std::filesystem::temp_directory_path() / "bhsfsqbench.XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        FDir = tmpl;
        host::OpenInstallation(FDir, ":memory:");
        host::CurrentInstallation()->Database()->Exec(
            "INSERT INTO Company(AgentId, Name, Folder, CurrentPeriod) VALUES (1, '测试单位', 'agent1', '201812')", {});
        host::SetCurrentPeriodSource([] { return std::string("201812"); });
        Form.reset(zov::CreateToolForm<zov::TfrmBhsfsqMgr>(nullptr));
        Form->SetBounds(0, 0, 900, 560);
        Form->Show();
        zov::TBhsfsqMgr& mgr = *Form->Mgr();
        for (int i = 0; i < Rows; ++i) {
            rtl::IPtr<host::ITaxItem> item;
            mgr.NewItem(item);
            item->SetXM("员工" + std::to_string(i));
            item->SetZZHM("11010519680918807X");
            item->SetAfterTaxIncome(rtl::Currency::FromRaw((3000 + (i * 37) % 50000) * 10000LL + (i % 100) * 100));
            mgr.GetItems()->AddTaxItem(item.get());
        }
        mgr.ExecuteClacAll();
        Form->RefreshList();
    }
    ~TScreenRun() {
        Form.reset();
        vcl::Application().ProcessMessages();
        host::SetCurrentPeriodSource({});
        host::CloseInstallation();
        zov::FinalizeModuleUnits();
        host::StopServiceLibrary();
        std::filesystem::remove_all(FDir);
    }
    std::unique_ptr<zov::TfrmBhsfsqMgr> Form;

private:
    std::string FDir;
};

TScreenRun& Run() {
    static TScreenRun run;
    return run;
}

void BM_EditOneCellRecalcAndPaint(benchmark::State& state) {
    zov::TfrmBhsfsqMgr& form = *Run().Form;
    vt::TVirtualStringTree& tree = *form.vstInfoList;
    gdi::TBitmap canvas(tree.Width(), tree.Height());
    vt::PVirtualNode node = tree.GetFirst();
    tree.SetSelected(node, true);
    tree.SetFocusedNode(node);
    int i = 0;
    for (auto _ : state) {
        tree.SetFocusedColumn(5);
        if (!tree.EditNode(node, 5)) {
            state.SkipWithError("the cell does not open");
            break;
        }
        auto* editor = dynamic_cast<zov::TFSQEditor*>(tree.EditLink());
        editor->Edit()->SetText(std::to_string(5000 + (i++ % 2000)));
        tree.EndEditNode();
        tree.PaintTo(canvas.Canvas().Handle(), 0, 0);
        vcl::Application().ProcessMessages();
    }
}
BENCHMARK(BM_EditOneCellRecalcAndPaint)->Unit(benchmark::kMillisecond);

void BM_ModeSwitchRecalcAll(benchmark::State& state) {
    zov::TfrmBhsfsqMgr& form = *Run().Form;
    bool netPay = false;
    for (auto _ : state) {
        netPay = !netPay;
        (netPay ? form.rbFsxmSfgz : form.rbFsxmBhssr)->SetChecked(true);
    }
    form.rbFsxmBhssr->SetChecked(true);
}
BENCHMARK(BM_ModeSwitchRecalcAll)->Unit(benchmark::kMillisecond);

void BM_ManagerExecuteClacAll(benchmark::State& state) {
    zov::TBhsfsqMgr& mgr = *Run().Form->Mgr();
    for (auto _ : state)
        mgr.ExecuteClacAll();
}
BENCHMARK(BM_ManagerExecuteClacAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
