// The import page's status change of the registered taxpayers without income this month to "非正常".

#include "frame/f_Guard.h"
#include "frame/f_ServiceAccess.h"
#include "income_import/f_FrmImportIncome.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"

namespace zov {

using rtl::IPtr;

namespace {

constexpr int32_t StatusAbnormal = 1;
const std::string Rule(51, '=');

// Callers use the result without a null test, so the check has to happen here through Required.
IPtr<host::ITaxNsrManager> NsrManager() {
    IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

} // namespace

// Works by exclusion: withIncome gathers the taxpayers found to have income, ReverseQuery then
// fills result from it, and those already abnormal are dropped at the end.
void TfrmImportIncome::CollectWithoutIncome(IPtr<host::INsrItems>& result) {
    IPtr<host::ITaxNsrManager> nsrs = NsrManager();
    IPtr<host::INsrItems> withIncome;
    nsrs->NewNsrList(withIncome);
    nsrs->NewNsrList(result);
    IPtr<host::IProgressView> progress = RequireUIService()->GetProgressView();
    progress->ShowBusy("正在查询本月无收入纳税人...");
    {
        // Bound to the inner block, so the busy display ends before the filtering below, and also
        // when a query throws.
        TScopeExit finish([&progress] { progress->Finish(); });
        const std::string period = RequireSBInfo()->GetCurrentPeriod();
        std::vector<IPtr<host::ITaxItemManager>> managers;
        IPtr<host::IReportManagerList> list;
        GetReportManagerList(list);
        // A null list gives no managers here; the two fetched separately below are still queried.
        for (int32_t i = 0; list && i < list->GetCount(); ++i) {
            IPtr<host::ITaxItemManager> m;
            list->GetManager(i, m);
            managers.push_back(m);
        }
        IPtr<host::ITaxItemManager> c;
        IPtr<host::ITaxItemManager> b;
        GetReportManagerC(c);
        GetReportManagerB(b);
        managers.push_back(c);
        managers.push_back(b);
        // The queries share one withIncome list, so income found by one manager is enough to keep
        // a taxpayer out of the result. Null managers are skipped.
        for (const IPtr<host::ITaxItemManager>& m : managers)
            if (m)
                m->QueryNsrsByIncome(withIncome.get(), false, period, host::NSR_INCOME_HAS, progress.get(), 0);
        nsrs->ReverseQuery(withIncome.get(), result.get(), progress.get());
    }
    // Runs from the end because Delete moves later entries down. With entries 1 and 2 of three
    // abnormal, it removes 2, then 1; counting up would skip the one that moved into place 1.
    for (int32_t i = result->GetCount() - 1; i >= 0; --i)
        if (result->GetNsr(i)->GetNSRZT() == StatusAbnormal)
            result->Delete(i);
}

void TfrmImportIncome::btnBatchXGNSRZTClick(vcl::TObject*) {
    IPtr<host::IUIService> ui = RequireUIService();
    IPtr<host::ITaxItemManager> items;
    Manager->GetItemManager(items);
    IPtr<host::ITaxItems> month;
    items->NewItems(month);
    items->QueryItems(month.get(), true, 1, nullptr, nullptr, 0);
    // Without this stop, a month with no records would make the registered taxpayers look as if
    // they had no income and offer them for the change.
    if (month->GetCount() == 0) {
        ui->ShowInfo("本操作适用于：速录宝导入代扣代缴系统后，将本月无收入纳税人状态批量改为“非正常“的情形。\r\n"
                     "代扣代缴系统本月无数据，请先录入收入数据。");
        return;
    }
    IPtr<host::INsrItems> result;
    CollectWithoutIncome(result);
    if (result->GetCount() == 0) {
        ui->ShowInfo("不存在无收入纳税人。");
        return;
    }
    std::string report = Rule + "\r\n如下纳税人本月无收入，确定将状态改为“非正常“吗？\r\n" + Rule + "\r\n";
    for (int32_t i = 0; i < result->GetCount(); ++i) {
        IPtr<host::INsrItem> nsr = result->GetNsr(i);
        report += rtl::Format("第%d个：姓名[%s]，证照号码[%s]。", {i + 1, nsr->GetXM(), nsr->GetZZHM()}) + "\r\n";
    }
    report += rtl::Format("共%d个纳税人。", {result->GetCount()});
    // An answer other than 1, the first button, leaves the statuses as they were.
    if (ui->AskText(report, "继续;取消", "结果") != 1)
        return;
    // The new status is first set on the listed items; the single SaveNsrs call below then passes
    // the whole list on for saving.
    for (int32_t i = 0; i < result->GetCount(); ++i)
        result->GetNsr(i)->SetNSRZT(StatusAbnormal);
    IPtr<host::ITaxNsrManager> nsrs = NsrManager();
    nsrs->SaveNsrs(result.get(), "SAVETYPE=UPDATE;", ui->GetProgressView().get(), 0);
    IPtr<host::IErrorInfo> errors;
    nsrs->GetErrorInfo(errors);
    ShowErrorInfo(errors);
}

} // namespace zov
