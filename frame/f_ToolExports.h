#pragma once
// The module's toolbox exports: each entry of the host's toolbox menu calls one of them. The window exports
// record the use, make the tool's form and hand it to the host's main frame; ShowHY opens the tax-information
// site in the browser.

#include "frame/f_ServiceExports.h"

#include <cstdint>
#include <string>

// ParamRef refers to the menu entry's zero-terminated parameter text; Arg goes back to the host unchanged.
ZOV_EXPORT void ShowPLXXXGProc(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowSetIncome(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowImportIncome(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowBHSFSQ(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowSFZHMZHProc(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowSJQL(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowTaxChanger(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
// Answers 0, also after a failure.
ZOV_EXPORT int32_t ShowViewDetailDlg(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
ZOV_EXPORT void ShowSBDYTX(win::HWND AppHandle, int32_t Arg, const char* const* ParamRef);
// Only OwnerWindow is used.
ZOV_EXPORT void ShowHY(win::HWND OwnerWindow, intptr_t Unused1, intptr_t Unused2);

namespace zov {

// One window export: its name, its usage code and caption (empty: no usage record) and the class of its form.
struct TToolExport {
    const char* Name;
    const char* UsageCode;
    const char* UsageCaption;
    // The tool as the user knows it, for messages.
    const char* Title;
};

// The window exports, in the host's menu order.
const TToolExport* ToolExports(std::size_t& Count);
// Nothing when Name is no window export.
const TToolExport* FindToolExport(const std::string& Name);

// The address that ShowHY opens; only an http or https address is opened.
const std::string& TaxInfoSiteUrl();
void SetTaxInfoSiteUrl(const std::string& Url);
std::string DefaultTaxInfoSiteUrl();
// "http://" or "https://" (any case) followed by a host, with no blanks or control characters.
bool IsWebAddress(const std::string& Url);

} // namespace zov
