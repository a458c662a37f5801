/*
 * Screens income records before they go to the host and builds the texts that tell the user what
 * was refused. VerifyHandOver puts each record through the caller's own rule and then the host's
 * check, collects the refusals under ReportHeading, and lets the user decide when only some
 * records passed. AddReportFile passes a finished text on through a temporary file named in the
 * error collector.
 */
#include "ui/f_HandOver.h"

#include "frame/f_BusinessObject.h"
#include "frame/f_Guard.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

namespace zov {

rtl::IPtr<host::ITaxItems> NewTaxItems(host::ITaxItemManager& Manager) {
    rtl::IPtr<host::ITaxItems> items;
    Manager.NewItems(items);
    if (!items)
        throw rtl::Exception("创建收入信息列表失败！");
    return items;
}

// A width of 3 and the title "A" give "===", "A" and "===", each ended by CR LF. RuleWidth must
// not be negative, because the cast to size_t would turn it into a huge length.
std::string ReportHeading(const std::string& Title, int32_t RuleWidth) {
    const std::string rule(static_cast<std::size_t>(RuleWidth), '=');
    return rule + "\r\n" + Title + "\r\n" + rule + "\r\n";
}

void AddReportFile(const std::string& Text, host::IErrorInfo& Errors) {
    const std::string fileName = RequireBaseFuncs()->GetTempFileName(".~tmp");
    try {
        SaveStringToFile(std::string(rtl::Utf8Bom) + Text, fileName);
    } catch (const rtl::Exception&) {
        // Nobody learns the name, so nobody would delete the host's empty file.
        rtl::DeleteFile(fileName);
        throw;
    }
    // Reached only when the write succeeded, so a failed file is not named in the collector.
    Errors.Add(host::ERROR_LEVEL_REPORT_FILE, fileName);
}

bool VerifyHandOver(host::ITaxItems* Source, host::ITaxItems* Passed, host::ITaxItemManager& Manager,
                    host::IErrorInfo& Errors, const THandOverCheck& Check) {
    Passed->Clear();
    std::string report = ReportHeading("如下收入信息不能导入代扣代缴。");
    const int32_t count = Source->GetCount();
    {
        host::IProgressView* view = Check.Progress;
        // Finishes the progress view when the block ends, after an exception too, and so before
        // the dialogs below open.
        TScopeExit finish([view] {
            if (view)
                view->Finish();
        });
        if (view) {
            view->Start("校验导入信息", 100, "进度");
            view->SetStepCount(count);
        }
        for (int32_t i = 0; i < count; ++i) {
            if (view) {
                view->SetStep(i);
                view->ProcessMessages();
            }
            rtl::IPtr<host::ITaxItem> item;
            Source->GetTaxItem(i, item);
            if (!item)
                continue;
            std::string reason;
            if (Check.CheckOwn && !Check.CheckOwn(item.get(), reason)) {
                report += rtl::Format("第%d条数据错误，原因：%s", {i + 1, reason}) + "\r\n";
                continue;
            }
            // Set before Calculate and CheckItem, so both run with the option in place and the
            // records in Passed carry it.
            item->SetOptions(InsertOption);
            if (Check.Calculate)
                item->Calculate(0);
            std::string fieldCodes;
            // -1 means refused. The host's error object supplies the text when there is one,
            // otherwise reason as CheckItem left it.
            if (Manager.CheckItem(item.get(), fieldCodes, reason) == -1) {
                rtl::IPtr<host::IErrorInfo> hostErrors;
                Manager.GetErrorInfo(hostErrors);
                report += rtl::Format("[%s]不能导入代扣代缴，原因：%s",
                                      {item->GetXM(), hostErrors ? hostErrors->GetText() : reason}) +
                          "\r\n";
                continue;
            }
            Passed->AddTaxItem(item.get());
        }
    }
    const int32_t passed = Passed->GetCount();
    // An empty Source ends here too: 0 of 0 passed, so the answer is true without a dialog.
    if (passed == count)
        return true;
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    if (passed > 0) {
        report += "\r\n" + rtl::Format("共有[%d]条信息校验通过，是否继续导入？", {passed});
        // 1 stands for the first button, "继续"; any other answer counts as cancelling.
        if (ui->AskText(report, "继续;取消", "结果") == 1)
            return true;
        Errors.Add(host::ERROR_LEVEL_MESSAGE, "用户取消了继续导入。");
        return false;
    }
    report += "\r\n所有的数据校验都没有通过，无法继续导入。";
    ui->AskText(report, "确定", "结果");
    // The user has just read why; the screen is to show nothing further.
    Errors.Add(host::ERROR_LEVEL_MESSAGE, "");
    return false;
}

} // namespace zov
