/*
 * Moves the imported income records on to the host's item store and answers the list operations on
 * them. The hand-over passes FItems through a registration step into a scratch list, checks that
 * list into a second one and saves only the second. Deleting takes records out of FItems and
 * FExceptionItems together, while both queries refill the shared FQueryItems, so each query
 * replaces the result of the one before. Each step runs inside Guarded, which gets false or -1 as
 * its failure value.
 */
#include "income_import/f_SLBImportManagerInternal.h"

#include "frame/f_ParamStr.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "ui/f_NsrBatchReg.h"

namespace zov {

using rtl::IPtr;

namespace {} // namespace

bool TSLBImportManager::Verify(host::ITaxItems* source, host::ITaxItems* valid, host::IProgressView* progress) {
    return zov::Guarded(
        "TSLBImportManager.Verify", FErrorInfo.get(),
        [&] {
            IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
            THandOverCheck check;
            // ImportRows applies the same CheckImportToDKDJ to a row before merging it, so a rule
            // changed there acts on both the Excel import and this hand-over.
            check.CheckOwn = [this](host::ITaxItem* record, std::string& reason) {
                return CheckImportToDKDJ(record, reason);
            };
            check.Progress = view.get();
            return VerifyHandOver(source, valid, *FItemManager, *FErrorInfo, check);
        },
        false);
}

// A result of 0 means the steps ran through, not that records were stored: an empty valid list
// skips the save, and a refused save leaves the host's messages in FErrorInfo. Callers need
// FErrorInfo as well as the result.
int32_t TSLBImportManager::ImportToDKDJ() {
    return Guarded("ImportToDKDJ", -1, [this] {
        FErrorInfo->Clear();
        IPtr<host::ISBInfo> sb;
        GetSBInfo(sb);
        if (sb->IsDeclared("SB0603", "0")) {
            AddMessage(rtl::Format("发放月份[%s]已经申报，不能导入。", {sb->GetCurrentPeriod()}));
            return -1;
        }
        IPtr<host::ITaxItems> linked, valid;
        FItemManager->NewItems(linked);
        FItemManager->NewItems(valid);
        // The registration tells the user itself why the hand-over stops.
        if (!InitTaxRelateNSR(FItems.get(), linked.get()))
            return -1;
        IPtr<host::IUIService> ui;
        GetUIService(ui);
        IPtr<host::IProgressView> view = ProgressViewOrDefault(ui->GetProgressView());
        view->ShowBusy({});
        // Each SetSubRange needs one EndSubRange. If Verify refuses, this closes the 0 to 20
        // range; on the full path that range is ended by hand and this closes 21 to 100.
        TScopeExit finish([&view] {
            view->EndSubRange();
            view->Finish();
        });
        view->SetSubRange(0, 20);
        if (!Verify(linked.get(), valid.get(), view.get()))
            return -1;
        view->EndSubRange();
        view->SetSubRange(21, 100);
        if (valid->GetCount() > 0) {
            std::string options = InsertOption;
            if (FItemManager->SaveItems(valid.get(), options, view.get()) != 0) {
                IPtr<host::IErrorInfo> hostErrors;
                FItemManager->GetErrorInfo(hostErrors);
                FErrorInfo->Assign(hostErrors.get());
            } else {
                AddMessage(rtl::Format("成功导入代扣代缴%d条记录。", {valid->GetCount()}));
            }
        }
        return 0;
    });
}

int32_t TSLBImportManager::Delete(host::ITaxItems* records, host::IProgressView* progress) {
    return Guarded("Delete", -1, [this, records, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        // The count is read once and the index walks up, so records has to be a list other than
        // FItems. With FItems holding A and B, deleting A at step 0 would move B to index 0, and
        // step 1 would miss it.
        int32_t count = records->GetCount();
        view->Start("删除数据...", count, "进度");
        {
            // The inner block ends the progress display before the success message is added.
            TScopeExit finish([&view] { view->Finish(); });
            for (int32_t i = 0; i < count; ++i) {
                view->SetStep(i);
                view->ProcessMessages();
                IPtr<host::ITaxItem> record;
                records->GetTaxItem(i, record);
                if (!record)
                    continue;
                int32_t index = FItems->IndexOf(record.get());
                if (index < 0)
                    continue;
                int32_t marked = FExceptionItems->IndexOf(record.get());
                if (marked >= 0)
                    FExceptionItems->Delete(marked);
                FItems->Delete(index);
            }
        }
        FModified = true;
        AddMessage("删除成功！");
        return 0;
    });
}

int32_t TSLBImportManager::QueryObject(host::IQueryCondition* condition, host::IProgressView* progress) {
    return Guarded("QueryObject", -1, [this, condition, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        FQueryItems->Clear();
        int32_t count = FItems->GetCount();
        view->Start("正在查询", count, "进度");
        TScopeExit finish([&view] { view->Finish(); });
        std::string gh = condition->GetGH(), xm = condition->GetXM(), zzhm = condition->GetZZHM();
        // An empty filter lets every record through; a filter such as 12 becomes the pattern *12*,
        // which asks for the text anywhere in the value. A record must pass all three filters.
        auto passes = [](const std::string& filter, const std::string& value) {
            return filter.empty() || MatchFilterText(value, "*" + filter + "*");
        };
        for (int32_t i = 0; i < count; ++i) {
            view->SetStep(i);
            view->ProcessMessages();
            IPtr<host::ITaxItem> record;
            FItems->GetTaxItem(i, record);
            if (passes(gh, record->GetGH()) && passes(xm, record->GetXM()) && passes(zzhm, record->GetZZHM()))
                FQueryItems->AddTaxItem(record.get());
        }
        return 0;
    });
}

int32_t TSLBImportManager::QueryExceptionObject(host::IProgressView* progress) {
    return Guarded("QueryExceptionObject", -1, [this, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        view->Start("正在查询...", 100, "进度");
        TScopeExit finish([&view] { view->Finish(); });
        FQueryItems->Clear();
        for (int32_t i = 0; i < FExceptionItems->GetCount(); ++i) {
            IPtr<host::ITaxItem> record;
            FExceptionItems->GetTaxItem(i, record);
            FQueryItems->AddTaxItem(record.get());
        }
        return 0;
    });
}

} // namespace zov
