/*
 * Replaces a taxpayer's ID number with an 18-digit one through the host and words the outcome for
 * reports. SFZConvert first asks SFZConvertRefusal, and only an unopposed number reaches the
 * host's change call. Both answer with text, where an empty string means no objection or success.
 */
#include "taxpayer_tools/f_SFZConvert.h"

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace zov {

std::string ResidentIDCode() {
    return RequireZZLXDict()->ResidentIDCode();
}

std::string SFZConvertRefusal(host::ITaxNsrManager& manager, host::INsrItem& nsr, const std::string& number18) {
    std::string reason;
    // Only -1 refuses; a number whose check digit alone is wrong goes on to the duplicate test.
    if (RequireBaseFuncs()->CheckIDCard(number18, reason) == -1)
        return reason;
    rtl::IPtr<host::INsrItem> holder;
    manager.FindNsr(ResidentIDCode(), number18, holder);
    // The copy on a screen is not the registered object: the record id tells whether the holder is this taxpayer.
    if (holder && holder->GetNsrID() != nsr.GetNsrID())
        return "18位身份证在系统中已经存在。";
    return {};
}

std::string SFZConvert(host::ITaxNsrManager& manager, host::INsrItem& nsr, const std::string& number18) {
    if (std::string refusal = SFZConvertRefusal(manager, nsr, number18); !refusal.empty())
        return refusal;
    if (manager.ChangeZZHM(&nsr, ResidentIDCode(), number18) == 0)
        return {};
    rtl::IPtr<host::IErrorInfo> errors;
    manager.GetErrorInfo(errors);
    const std::string text = errors ? rtl::Trim(errors->GetAllText()) : std::string();
    // Blank error text must be replaced, since an empty answer would tell the caller that the
    // conversion succeeded.
    return text.empty() ? std::string("转换失败。") : text;
}

std::string SFZReportLine(const std::string& name, const std::string& number, const std::string& outcome) {
    // The outcome is appended after formatting, so a percent sign in a host message is not taken
    // for a placeholder.
    return rtl::Format("[姓名:%s 身份证号：%s] ", {name, number}) + outcome + "\r\n";
}

std::string SFZFailureLine(host::INsrItem& nsr, const std::string& reason) {
    return SFZReportLine(nsr.GetXM(), nsr.GetZZHM(), "转换失败。原因：" + reason);
}

} // namespace zov
