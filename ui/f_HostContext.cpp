/*
 * Copies the host's handles, paths, codes and records into a form's context, gives a form the
 * host's look, and attaches a shared enter handler to its Tavrix edits.
 */
#include "ui/f_HostContext.h"

#include "frame/f_MainFrame.h"
#include "platform/tavrix/TavrixEdit.h"

namespace zov {

// NoticeFuncCode is not read here and keeps its value.
void THostContext::LoadHostContext() {
    AppHandle = host::GetAppHandle();
    MainFrameHandle = host::GetMainFrameHandle();
    host::GetAppPath(AppPath);
    SubAppPath = GetModuleSubAppPath();
    SubAppCode = GetModuleSubAppCode();
    host::GetCurFuncCode(FuncCode);
    SubAppInfo = GetModuleSubAppInfo();
    SubAppConfig = GetModuleSubAppConfig();
    UserInfo = host::GetUserInfoVO();
    CompanyInfo = host::GetCompanyInfoVO();
}

void ApplyHostSkin(vcl::TForm& form, vcl::TControl* bar, host::TColor barColor) {
    form.Font()->SetCharset(static_cast<uint8_t>(host::giSysFontCharSet()));
    form.Font()->SetSize(host::giSysFontSize());
    form.Font()->SetColor(host::gclSysFontColor());
    form.SetColor(host::gclModuleBackColor());
    if (bar)
        bar->SetColor(barColor);
    host::SetSkinSchemeCtrls(&form);
}

// Looks at the components owner itself owns, not at those owned by its children. An edit that
// already has a handler keeps it but still counts, so the result tells whether edits exist, not
// whether one was hooked.
bool HookTavrixEdits(vcl::TComponent& owner, const std::function<void(vcl::TObject*)>& onEnter) {
    bool any = false;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        auto* edit = dynamic_cast<tavrix::TTavrixEdit*>(owner.Components(i));
        if (!edit)
            continue;
        any = true;
        if (!edit->OnEnter)
            edit->OnEnter = onEnter;
    }
    return any;
}

} // namespace zov
