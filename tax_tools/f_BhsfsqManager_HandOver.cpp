// The reverse calculator's hand-over of its rows to the host's withholding records.

#include "tax_tools/f_BhsfsqManagerInternal.h"

#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "ui/f_NsrBatchReg.h"

namespace zov {

namespace {

// Carries the calculator's rows into the host's withholding records and takes the saved ones off
// the list. SaveToDKDJ is the button's entry: it calls the virtual ImportToDKDJ, which links
// taxpayers, runs Verify and passes the accepted rows to SaveImportable. The labour kind first
// asks whether to add or replace, and hands the month's stored items down through FReplaced, which
// SaveImportable deletes before inserting and restores if the insert fails. Every step reports
// through FErrorInfo, from which SaveToDKDJ shows the outcome.
constexpr const char* DeleteOption = "SAVETYPE=DELETE;";

// A successful save leaves the host's report file of its counts; the module tells its own count instead, so the
// file would only be left behind in the temporary folder.
void DropSaverReport(host::ITaxItemManager& manager) {
    rtl::IPtr<host::IErrorInfo> errors;
    manager.GetErrorInfo(errors);
    if (errors && errors->GetLevel() == host::ERROR_LEVEL_REPORT_FILE && rtl::FileExists(errors->GetText()))
        rtl::DeleteFile(errors->GetText());
}

} // namespace

// The kind's own check is passed in as a callback, so an override of CheckItemForVerify takes
// part. Calculation is switched off here, and false is the answer given when the check itself
// breaks off.
bool TBhsfsqMgr::Verify(host::ITaxItems* list, host::ITaxItems* importable) {
    return Guarded(
        "TBhsfsqMgr.Verify", FErrorInfo.get(),
        [&] {
            THandOverCheck check;
            check.CheckOwn = [this](host::ITaxItem* item, std::string& text) { return CheckItemForVerify(item, text); };
            check.Calculate = false;
            return VerifyHandOver(list, importable, *FItemManager, *FErrorInfo, check);
        },
        false);
}

void TBhsfsqMgr::CopySaverErrors() {
    rtl::IPtr<host::IErrorInfo> errors;
    FItemManager->GetErrorInfo(errors);
    // Replaces what the collector held with the host's errors, whereas RestoreReplaced adds its
    // text to them.
    FErrorInfo->Assign(errors.get());
}

// The stored items were deleted for a save that then failed: they go back, so that a failed replacement loses
// nothing of the month.
void TBhsfsqMgr::RestoreReplaced(host::IProgressView* progress) {
    std::string options = InsertOption;
    if (FItemManager->SaveItems(FReplaced.get(), options, progress) == 0) {
        DropSaverReport(*FItemManager);
        return;
    }
    // The items are now neither stored nor restored, so the host's reasons go to the log as well
    // as to the user.
    rtl::IPtr<host::IErrorInfo> errors;
    FItemManager->GetErrorInfo(errors);
    const std::string text = "[TBhsfsqMgr.ImportToDKDJ]" + (errors ? errors->GetAllText() : std::string());
    LogMessage(text);
    FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, text);
}

bool TBhsfsqMgr::SaveImportable(host::ITaxItems* importable, host::IProgressView* progress) {
    // False for a null or an empty list, in which case the save is a plain insert with nothing to
    // undo.
    const bool replacing = FReplaced && FReplaced->GetCount() > 0;
    if (replacing) {
        std::string options = DeleteOption;
        if (FItemManager->SaveItems(FReplaced.get(), options, progress) != 0) {
            CopySaverErrors();
            // If the deletion fails, the new rows are not inserted and no restoring is attempted.
            return false;
        }
    }
    std::string options = InsertOption;
    if (FItemManager->SaveItems(importable, options, progress) == 0) {
        DropSaverReport(*FItemManager);
        return true;
    }
    // Must come before RestoreReplaced, which runs another save through the same manager: the
    // reason to keep is that of the failed insert.
    CopySaverErrors();
    if (replacing)
        RestoreReplaced(progress);
    return false;
}

int32_t TBhsfsqMgr::ImportToDKDJ(const rtl::IPtr<host::IProgressView>& progress) {
    return Guarded("TBhsfsqMgr.ImportToDKDJ", FErrorInfo.get(), [&]() -> int32_t {
        int32_t result = -1;
        FErrorInfo->Clear();
        rtl::IPtr<host::ISBInfo> sb = RequireSBInfo();
        if (sb->IsDeclared("SB0603", "")) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE,
                            rtl::Format("发放月份[%s]已经申报，不能导入。", {sb->GetCurrentPeriod()}));
        } else {
            rtl::IPtr<host::ITaxItems> linked = NewTaxItems(*FItemManager);
            rtl::IPtr<host::ITaxItems> importable = NewTaxItems(*FItemManager);
            // Linking runs first because Verify works on its result. If either answers false, the
            // method returns -1 with nothing saved or deleted.
            if (InitTaxRelateNSR(FItems.get(), linked.get()) && Verify(linked.get(), importable.get())) {
                const int32_t count = importable->GetCount();
                if (count > 0) {
                    rtl::IPtr<host::IProgressView> view = ProgressViewOrDefault(progress);
                    // The host saves all rows or none: after a failure every row stays for the user to correct.
                    if (SaveImportable(importable.get(), view.get())) {
                        FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, rtl::Format("成功导入代扣代缴%d条记录。", {count}));
                        for (int32_t i = 0; i < count; ++i) {
                            rtl::IPtr<host::ITaxItem> item;
                            importable->GetTaxItem(i, item);
                            // The index is looked up afresh for each item because every deletion
                            // shifts the rest: with rows A, B, C, removing A moves B from 1 to 0.
                            // An item not found in the list gives -1 and is passed over.
                            const int32_t index = item ? FItems->IndexOf(item.get()) : -1;
                            if (index >= 0)
                                FItems->Delete(index);
                        }
                    }
                }
                // Reached after a failed save too, so 0 does not prove that rows were stored; only
                // FErrorInfo tells.
                result = 0;
            }
        }
        return result;
    });
}

int32_t TBhsfsqMgr_LWBC::ImportToDKDJ(const rtl::IPtr<host::IProgressView>& progress) {
    rtl::IPtr<host::ITaxItemManager> manager = GetItemManager();
    rtl::IPtr<host::ISBInfo> sb = RequireSBInfo();
    const std::string period = sb->GetCurrentPeriod();
    rtl::IPtr<host::ITaxItemQuery> query;
    manager->NewItemQuery(query);
    if (!query)
        throw rtl::Exception("创建收入信息查询失败！");
    query->SetItemCode("0401");
    // Both ends are set to the same period, so the query covers the current month alone.
    query->SetPeriodFrom(period);
    query->SetPeriodTo(period);
    rtl::IPtr<host::ITaxItems> stored = NewTaxItems(*manager);
    manager->QueryItems(stored.get(), true, 0, query.get(), nullptr, 0);
    if (stored->GetCount() == 0)
        return TBhsfsqMgr::ImportToDKDJ(progress);
    const int32_t answer = RequireUIService()->AskYesNoCancel(rtl::Format(
        "%s所得月份已经存在劳务报酬数据，是否追加数据？\r\n选择[是]将追加数据，选择[否]将清除当前所得月份数据"
        "后再导入，请选择。",
        {period}));
    // 1 adds to the stored items and 2 replaces them; any other answer counts as a cancel.
    if (answer == 1)
        return TBhsfsqMgr::ImportToDKDJ(progress);
    if (answer != 2) {
        // The base method, which normally clears the collector, does not run on this path, so an
        // earlier outcome has to be removed here.
        GetErrorInfo()->Clear();
        GetErrorInfo()->Add(host::ERROR_LEVEL_MESSAGE, "用户取消了导入。");
        return -1;
    }
    // The month's items are deleted only together with saving the new ones, after the month, the taxpayers and
    // the rows have passed; a hand-over that stops earlier leaves them stored.
    FReplaced = stored;
    // Without this reset a later hand-over by the same manager, even one that only adds rows,
    // would delete these items again.
    TScopeExit forget([this] { FReplaced = nullptr; });
    return TBhsfsqMgr::ImportToDKDJ(progress);
}

void SaveToDKDJ(TBhsfsqMgr& mgr, IBhsfsqHandOverGrid& grid) {
    // Comes before everything else so that a value still being typed is part of the rows handed
    // over.
    grid.EndEditNode();
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    if (mgr.GetItems()->GetCount() == 0) {
        ui->ShowInfo("没有可以导入的数据。");
        return;
    }
    rtl::IPtr<host::ISBInfo> sb = RequireSBInfo();
    if (sb->IsDeclared("SB0603", sb->GetCurrentPeriod())) {
        ui->ShowInfo("已申报，不能导入数据。");
        return;
    }
    {
        grid.BeginUpdate();
        // Painting resumes however the hand-over ends.
        TScopeExit updateEnd([&grid] { grid.EndUpdate(); });
        // The return value is not used: success, refusal and failure are all told by the collector
        // read below.
        mgr.ImportToDKDJ(ui->GetProgressView());
        // Needed because saved rows have left the list; it runs while painting is still held back.
        grid.Rebuild();
    }
    rtl::IPtr<host::IErrorInfo> outcome = mgr.GetErrorInfo();
    const std::string text = outcome->GetText();
    // At this level the text is a file path, not a message, so it is opened in the viewer. The
    // file is deleted afterwards, even when there was no viewer to show it.
    if (outcome->GetLevel() == host::ERROR_LEVEL_REPORT_FILE) {
        if (text.empty())
            return;
        rtl::IPtr<host::IResultDialog> viewer = ui->GetResultDialog();
        if (viewer)
            viewer->ShowText(text, "保存;关闭", "结果");
        if (rtl::FileExists(text))
            rtl::DeleteFile(text);
    } else if (!text.empty()) {
        ui->ShowInfo(text);
    }
}

} // namespace zov
