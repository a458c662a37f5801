#pragma once
// What every tool form and dialog keeps of the host when it is created, and the hook of its Tavrix edits.

#include "platform/hostapi/ModuleLib.h"
#include "platform/vcl/Forms.h"

#include <functional>
#include <string>

namespace zov {

struct THostContext {
    std::string NoticeFuncCode;
    win::HWND AppHandle = nullptr;
    win::HWND MainFrameHandle = nullptr;
    std::string AppPath;
    std::string SubAppPath;
    std::string SubAppCode;
    std::string FuncCode;
    host::TSubAppInfo* SubAppInfo = nullptr;
    host::TSubAppParamList* SubAppConfig = nullptr;
    void* UserInfo = nullptr;
    void* CompanyInfo = nullptr;

    // Reads the host's application, frame, paths, function code, sub-application and user and company records.
    void LoadHostContext();
};

// The host's skin on a form of the module: the system font and the module's background, bar (the form's tool or
// title bar, when it has one) in barColor, then the host's scheme over the form's controls.
void ApplyHostSkin(vcl::TForm& form, vcl::TControl* bar = nullptr, host::TColor barColor = 0);

// Gives every Tavrix edit owned by owner that has no enter handler onEnter; true when owner has any Tavrix edit.
bool HookTavrixEdits(vcl::TComponent& owner, const std::function<void(vcl::TObject*)>& onEnter);

} // namespace zov
