#include "frame/f_ToolExports.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolRegistry.h"
#include "platform/hostapi/ModuleLib.h"
#include "platform/hostapi/RDCJ.h"
#include "platform/rtl/Strings.h"
#include "platform/win/Shell.h"
#include "platform/win/Window.h"

#include <iterator>

namespace zov {

namespace {

const TToolExport Exports[] = {
    {"ShowPLXXXGProc", "0301080002", "工具箱-数据批量修改", "工具箱-数据批量修改"},
    {"ShowSetIncome", "0301080003", "工具箱-个税速录宝-收入信息导入规则", "工具箱-个税速录宝-收入信息导入规则"},
    {"ShowImportIncome", "0402010004", "工具箱-个税速录宝-收入信息导入", "工具箱-个税速录宝-收入信息导入"},
    {"ShowBHSFSQ", "0301080004", "工具箱-不含税反算器", "工具箱-不含税反算器"},
    {"ShowSFZHMZHProc", "0301080005", "工具箱-身份证号验证转换", "工具箱-身份证号验证转换"},
    {"ShowSJQL", "0301080007", "工具箱-数据清理", "工具箱-数据清理"},
    {"ShowViewDetailDlg", "0301080009", "工具箱-全年一次性奖金筹划", "工具箱-全年一次性奖金筹划"},
    {"ShowTaxChanger", "", "", "换证工具"},
    {"ShowSBDYTX", "0402010002", "工具箱-申报提醒订阅", "工具箱-申报提醒订阅"},
};

const char* const HYName = "ShowHY";
const char* const HYUsageCode = "0402010003";
const char* const HYUsageCaption = "工具箱-衡苑";

std::string& SiteUrl() {
    static std::string url = DefaultTaxInfoSiteUrl();
    return url;
}

// A missing service is logged by its accessor and leaves the tool to open without a record.
void RecordToolUse(const char* code, const char* caption) {
    rtl::IPtr<host::IRDCJManager> usage;
    GetRDCJManager(usage);
    if (usage)
        usage->RecordUse(code, caption);
}

void OpenToolForm(const TToolExport& e, win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    if (*e.UsageCode)
        RecordToolUse(e.UsageCode, e.UsageCaption);
    win::SetApplicationHandle(appHandle);
    TToolCall call{arg, paramRef && *paramRef ? *paramRef : ""};
    TToolFormClass formClass = FindToolForm(e.Name, e.Title);
    vcl::TForm* form = formClass.Create(call);
    try {
        host::ModuleFormShowProc(reinterpret_cast<void*>(static_cast<intptr_t>(arg)), form, call.ParamText, 0, 0, 0, 1);
    } catch (...) {
        // The host never took the form: nothing else would free it.
        if (formClass.Free)
            formClass.Free(form);
        throw;
    }
}

// The frame that every window export shares: what the class library raises is logged under the export's name
// and does not reach the host; other exceptions do.
void RunToolExport(const char* name, win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    const TToolExport* e = FindToolExport(name);
    LogEnter(name);
    try {
        OpenToolForm(*e, appHandle, arg, paramRef);
    } catch (const rtl::Exception& ex) {
        LogMessage(std::string("[") + name + "]" + ex.Message());
    }
    LogLeave(name);
}

} // namespace

const TToolExport* ToolExports(std::size_t& count) {
    count = std::size(Exports);
    return Exports;
}

const TToolExport* FindToolExport(const std::string& name) {
    for (const TToolExport& e : Exports)
        if (name == e.Name)
            return &e;
    return nullptr;
}

const std::string& TaxInfoSiteUrl() {
    return SiteUrl();
}

void SetTaxInfoSiteUrl(const std::string& url) {
    SiteUrl() = url;
}

std::string DefaultTaxInfoSiteUrl() {
    return "https://tax-info.example.cn/?utm_campaign=toolbox&utm_medium=client&utm_source=zovtoolsview";
}

bool IsWebAddress(const std::string& url) {
    std::string lower = rtl::LowerCase(url);
    std::string::size_type hostAt;
    if (lower.rfind("https://", 0) == 0)
        hostAt = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostAt = 7;
    else
        return false;
    if (hostAt >= url.size() || url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#')
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace zov

using namespace zov;

void ShowPLXXXGProc(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowPLXXXGProc", appHandle, arg, paramRef);
}

void ShowSetIncome(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowSetIncome", appHandle, arg, paramRef);
}

void ShowImportIncome(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowImportIncome", appHandle, arg, paramRef);
}

void ShowBHSFSQ(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowBHSFSQ", appHandle, arg, paramRef);
}

void ShowSFZHMZHProc(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowSFZHMZHProc", appHandle, arg, paramRef);
}

void ShowSJQL(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowSJQL", appHandle, arg, paramRef);
}

void ShowTaxChanger(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowTaxChanger", appHandle, arg, paramRef);
}

int32_t ShowViewDetailDlg(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowViewDetailDlg", appHandle, arg, paramRef);
    return 0;
}

void ShowSBDYTX(win::HWND appHandle, int32_t arg, const char* const* paramRef) {
    RunToolExport("ShowSBDYTX", appHandle, arg, paramRef);
}

// Guarded like the window exports, so that a failing record or browser start does not reach the host; only a
// web address goes to the shell, so a changed setting cannot start a program or open a local file.
void ShowHY(win::HWND ownerWindow, intptr_t, intptr_t) {
    try {
        RecordToolUse(HYUsageCode, HYUsageCaption);
        const std::string& url = TaxInfoSiteUrl();
        if (!IsWebAddress(url))
            throw rtl::Exception("税务信息网站地址不是网址：" + url);
        if (win::ShellExecute(ownerWindow, "open", url, "", "", win::SW_SHOWNORMAL) <= 32)
            throw rtl::Exception("无法打开税务信息网站：" + url);
    } catch (const rtl::Exception& ex) {
        LogMessage(std::string("[") + HYName + "]" + ex.Message());
    }
}
