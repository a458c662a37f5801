// The planning manager's hand-over of the planned salaries and bonuses to the host's withholding records.

#include "tax_tools/f_SSCHManagerInternal.h"

#include "frame/f_BusinessObject.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "ui/f_NsrBatchReg.h"

namespace zov {

namespace {

rtl::IPtr<host::ITaxItemManager> ItemManager(void (*get)(rtl::IPtr<host::ITaxItemManager>&)) {
    rtl::IPtr<host::ITaxItemManager> manager;
    get(manager);
    if (!manager)
        throw rtl::Exception("获取收入项目管理接口失败！");
    return manager;
}

// The text of the report file that a host saver named as its last entry; the file is the caller's to delete.
std::string TakeSaverReport(host::ITaxItemManager& manager) {
    rtl::IPtr<host::IErrorInfo> errors;
    manager.GetErrorInfo(errors);
    if (!errors || errors->GetLevel() != host::ERROR_LEVEL_REPORT_FILE)
        return {};
    const std::string path = errors->GetText();
    if (!rtl::FileExists(path))
        return {};
    const std::string text = rtl::DecodeTextFile(LoadStringFromFile(path));
    rtl::DeleteFile(path);
    return text;
}

} // namespace

void TSSCHManager::BuildWageList(ISSCHItems* Items, rtl::IPtr<host::ITaxItems>& Wages) {
    if (!Wages)
        Wages = NewTaxItems(*ItemManager(&GetZCGZXJManager));
    for (int32_t i = 1; Items && i < Items->GetCount(); ++i) {
        rtl::IPtr<ISSCHItem> row;
        Items->GetItem(i, row);
        if (!row)
            continue;
        rtl::IPtr<host::ITaxItemZCGZXJ> wage;
        row->GetWageItem(wage);
        if (wage)
            Wages->AddTaxItem(wage.get());
    }
}

void TSSCHManager::LinkBonusItems(ISSCHItems* Items, host::ITaxItems* Wages, rtl::IPtr<host::ITaxItems>& Bonuses) {
    if (!Bonuses)
        Bonuses = NewTaxItems(*ItemManager(&GetQNYCXJJManager));
    for (int32_t i = 0; Items && Wages && i < Wages->GetCount(); ++i) {
        rtl::IPtr<host::ITaxItem> wage;
        Wages->GetTaxItem(i, wage);
        if (!wage)
            continue;
        rtl::IPtr<ISSCHItem> row;
        Items->GetItem(Items->IndexOfZZ(wage->GetZZLX(), wage->GetZZHM()), row);
        if (!row)
            continue;
        rtl::IPtr<host::ITaxItemQNYCXJJ> bonus;
        row->GetBonusItem(bonus);
        if (!bonus)
            continue;
        rtl::IPtr<host::INsrItem> nsr;
        wage->GetNsr(nsr);
        bonus->SetNsr(nsr.get());
        Bonuses->AddTaxItem(bonus.get());
    }
}

bool TSSCHManager::Verify(host::ITaxItems* Source, host::ITaxItems* Passed, host::ITaxItemManager* Manager) {
    return zov::Guarded(
        "TSSCHManager.Verify", FErrorInfo.get(),
        [&] { return VerifyHandOver(Source, Passed, *Manager, *FErrorInfo, THandOverCheck()); }, false);
}

int32_t TSSCHManager::ImportToDKDJ(ISSCHItems* Items, host::IProgressView* Progress) {
    return Guarded("ImportToDKDJ", [&]() -> int32_t {
        FErrorInfo->Clear();
        rtl::IPtr<host::ISBInfo> sb = RequireSBInfo();
        if (sb->IsDeclared("SB0603", "")) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE,
                            rtl::Format("发放月份[%s]已经申报，不能导入。", {sb->GetCurrentPeriod()}));
            return -1;
        }
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(rtl::IPtr<host::IProgressView>(Progress));
        progress->BeginTask("");
        TScopeExit taskEnd([&progress] { progress->EndTask(1); });
        progress->SetPhase(0);
        std::string options = InsertOption;
        rtl::IPtr<host::ITaxItemManager> wageManager = ItemManager(&GetZCGZXJManager);
        rtl::IPtr<host::ITaxItemManager> bonusManager = ItemManager(&GetQNYCXJJManager);
        rtl::IPtr<host::ITaxItems> wages = NewTaxItems(*wageManager);
        rtl::IPtr<host::ITaxItems> linkedWages = NewTaxItems(*wageManager);
        rtl::IPtr<host::ITaxItems> passedWages = NewTaxItems(*wageManager);
        rtl::IPtr<host::ITaxItems> bonuses = NewTaxItems(*bonusManager);
        rtl::IPtr<host::ITaxItems> passedBonuses = NewTaxItems(*bonusManager);

        BuildWageList(Items, wages);
        if (!InitTaxRelateNSR(wages.get(), linkedWages.get()))
            return -1;
        if (!Verify(linkedWages.get(), passedWages.get(), wageManager.get()))
            return -1;
        rtl::IPtr<host::IErrorInfo> saverErrors;
        if (wageManager->SaveItems(passedWages.get(), options, progress.get()) != 0) {
            // The host saves a list whole or not at all: no wage was saved, so no bonus may follow. The screen
            // shows the report, which must say that the wages failed and why, not that the bonuses went.
            wageManager->GetErrorInfo(saverErrors);
            FErrorInfo->Assign(saverErrors.get());
            AddReportFile(rtl::Format("正常工资薪金导入代扣代缴失败，原因：%s\r\n全年一次性奖金未导入代扣代缴。",
                                      {saverErrors ? rtl::Trim(saverErrors->GetAllText()) : std::string()}),
                          *FErrorInfo);
            return -1;
        }
        std::string report = TakeSaverReport(*wageManager) +
                             rtl::Format("正常工资薪金成功导入代扣代缴%d条记录。", {passedWages->GetCount()});
        progress->SetPhase(1);
        LinkBonusItems(Items, passedWages.get(), bonuses);
        if (!Verify(bonuses.get(), passedBonuses.get(), bonusManager.get()))
            return -1;
        options = InsertOption;
        if (bonusManager->SaveItems(passedBonuses.get(), options, progress.get()) != 0) {
            bonusManager->GetErrorInfo(saverErrors);
            FErrorInfo->Assign(saverErrors.get());
        } else {
            report += "\r\n\r\n" + TakeSaverReport(*bonusManager) +
                      rtl::Format("全年一次性奖金成功导入代扣代缴%d条记录。", {passedBonuses->GetCount()});
        }
        AddReportFile(report, *FErrorInfo);
        return 0;
    });
}

} // namespace zov
