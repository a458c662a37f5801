/*
 * Reads one ID number through the host's services and keeps the list of registered taxpayers
 * waiting for an 18-digit number. Check and OfferPending are separate steps: the first only reads,
 * the second may add to FPending. ConvertPending then works through that list, using SFZConvert
 * for each taxpayer and removing those that succeed. The host's manager is fetched anew for each
 * operation, while FPending lives as long as the object.
 */
#include "taxpayer_tools/f_SFZCheckManager.h"

#include "frame/f_Guard.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "taxpayer_tools/f_SFZConvert.h"
#include "ui/f_HandOver.h"

namespace zov {

// The middle group is the birth date, six digits in a 15-digit number and eight in an 18-digit
// one, so the second hyphen moves when the sixteenth character arrives. "123456789012345" becomes
// " 123456-789012-345", and with a further "6" it becomes " 123456-78901234-56". Characters after
// the eighteenth are not shown, and empty text gives a single space.
std::string GroupedIDText(const std::string& text) {
    const int n = rtl::Length(text);
    std::string shown = " ";
    if (n <= 6)
        shown += rtl::Copy(text, 1, 6);
    else if (n <= 12)
        shown += rtl::Copy(text, 1, 6) + "-" + rtl::Copy(text, 7, 6);
    else if (n <= 15)
        shown += rtl::Copy(text, 1, 6) + "-" + rtl::Copy(text, 7, 6) + "-" + rtl::Copy(text, 13, 3);
    else
        shown += rtl::Copy(text, 1, 6) + "-" + rtl::Copy(text, 7, 8) + "-" + rtl::Copy(text, 15, 4);
    return shown;
}

TSFZCheckManager::TSFZCheckManager() {
    NsrManager()->NewNsrList(FPending);
    // The other methods use FPending without a null test, so an object without a list must not
    // come into being.
    if (!FPending)
        throw rtl::Exception("创建纳税人列表失败！");
}

rtl::IPtr<host::ITaxNsrManager> TSFZCheckManager::NsrManager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

TSFZCheckResult TSFZCheckManager::Check(const std::string& number) {
    rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    TSFZCheckResult result;
    std::string reason;
    result.Answer = funcs->CheckIDCard(number, reason);
    // An invalid number leaves with the other fields at their defaults, as nothing can be read
    // from it.
    if (!result.Valid())
        return result;
    if (rtl::Length(number) == 18) {
        result.OtherCaption = "15位身份证号码：";
        funcs->IDCard18To15(number, result.OtherNumber);
    } else {
        result.OtherCaption = "18位身份证号码：";
        funcs->IDCard15To18(number, result.OtherNumber);
    }
    funcs->IDCardBirthday(number, result.Birthday);
    result.Sex = funcs->IDCardSex(number);
    rtl::IPtr<host::IXBCodeDict> sexes;
    GetXBDict(sexes);
    // A missing dictionary costs only its name, which stays empty; the rest of the result still
    // stands.
    if (sexes)
        result.SexName = sexes->NameByCode(std::to_string(result.Sex));
    rtl::IPtr<host::IZoneCodeDict> zones;
    GetZoneDict(zones);
    if (zones)
        result.ZoneName = zones->NameByCode(number);
    return result;
}

// Looks the number up among the registered taxpayers and queues the one found, testing for a
// duplicate before testing for room. A number already waiting in a full list thus answers
// ofAlreadyPending, not ofFull.
TSFZCheckManager::TOffer TSFZCheckManager::OfferPending(const std::string& number) {
    if (rtl::Length(number) != 15)
        return ofNone;
    rtl::IPtr<host::INsrItems> registered;
    NsrManager()->GetNsrList(registered);
    const std::string resident = ResidentIDCode();
    rtl::IPtr<host::INsrItem> nsr = registered ? registered->GetNsr(registered->IndexOfZZ(resident, number)) : nullptr;
    // Measures the number held by the record itself, not the typed one, so a taxpayer who already
    // has 18 digits is not queued.
    if (!nsr || rtl::Length(nsr->GetZZHM()) == 18)
        return ofNone;
    if (FPending->IndexOfZZ(resident, nsr->GetZZHM()) >= 0)
        return ofAlreadyPending;
    if (FPending->GetCount() >= MaxPending)
        return ofFull;
    FPending->AddNsr(nsr.get());
    return ofAdded;
}

void TSFZCheckManager::RemovePending(int32_t index) {
    if (index >= 0 && index < FPending->GetCount())
        FPending->Delete(index);
}

void TSFZCheckManager::ClearPending() {
    FPending->Clear();
}

std::string TSFZCheckManager::QuestionText() {
    return rtl::Format("下列号码在%s中已存在，是否将其转换成18位身份证号码？", {RequireSysInfo()->GetSystemName()});
}

int32_t TSFZCheckManager::ConvertPending() {
    return Guarded(
        "TSFZCheckManager.ConvertPending", nullptr,
        [&]() -> int32_t {
            rtl::IPtr<host::ITaxNsrManager> manager = NsrManager();
            rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
            rtl::IPtr<host::IUIService> ui = RequireUIService();
            std::string report = ReportHeading("纳税人身份证信息转换结果：", 66);
            const int32_t count = FPending->GetCount();
            int32_t converted = 0;
            {
                rtl::IPtr<host::IProgressView> view = ui->GetProgressView();
                if (view)
                    view->Start("转换纳税人身份证信息", count, "进度");
                // Closes the progress view when this block is left, also by an exception, and in
                // any case before the report is shown.
                TScopeExit finish([&view] {
                    if (view)
                        view->Finish();
                });
                // Deleting entry i shifts only the entries after it, so going backwards skips
                // none. With three pending, i runs 2, 1, 0 while the step shown runs 1, 2, 3.
                for (int32_t i = count - 1, step = 1; i >= 0; --i, ++step) {
                    if (view) {
                        view->SetStep(step);
                        view->ProcessMessages();
                    }
                    rtl::IPtr<host::INsrItem> nsr = FPending->GetNsr(i);
                    std::string number18;
                    // The outcome is not tested here, because SFZConvert has the host check
                    // number18 before it changes anything.
                    funcs->IDCard15To18(nsr->GetZZHM(), number18);
                    const std::string failure = SFZConvert(*manager, *nsr, number18);
                    if (failure.empty()) {
                        FPending->Delete(i);
                        ++converted;
                    } else {
                        report += SFZFailureLine(*nsr, failure);
                    }
                }
            }
            // Failed taxpayers are the ones still listed, so an empty list means there is nothing
            // to report.
            if (FPending->GetCount() > 0)
                ui->AskText(report, "关闭", "纳税人身份证信息转换结果");
            return converted;
        },
        0);
}

} // namespace zov
