#include "ui/f_CustomDlg.h"

#include "platform/vcl/Resources.h"

#include "LinkResources_zov_ui.h"

namespace zov {

namespace {
const vcl::TResourceClasses<Tfrm_CustomDlg> Registered;
} // namespace

RTL_PUBLISHED(Tfrm_CustomDlg) {
    using F = Tfrm_CustomDlg;
    reg.Field("pnlTop", &F::pnlTop);
    reg.Field("lbBusinessName", &F::lbBusinessName);
    reg.Field("Bevel1", &F::Bevel1);
    reg.Field("lblFooter", &F::lblFooter);
    reg.Field("sBtnClose", &F::sBtnClose);
    reg.Method("FormCreate", &F::FormCreate);
    reg.Method("FormClose", &F::FormClose);
    reg.Method("FormKeyDown", &F::FormKeyDown);
}

Tfrm_CustomDlg::Tfrm_CustomDlg(vcl::TComponent* owner) : TForm(owner) {
    LinkResources_zov_ui();
    vcl::ReadComponentResource(*this, "f_CustomDlg");
}

Tfrm_CustomDlg::~Tfrm_CustomDlg() {
    DoDestroy();
}

void Tfrm_CustomDlg::FormCreate(vcl::TObject*) {
    LoadHostContext();
    NoticeFuncCode = FuncCode;
    ApplySkin();
    HookImeEdits();
}

void Tfrm_CustomDlg::ApplySkin() {
    ApplyHostSkin(*this, pnlTop, host::gclTopBarColor());
}

void Tfrm_CustomDlg::HookImeEdits() {
    if (HookTavrixEdits(*this, [this](vcl::TObject* sender) { ImeEditEnter(sender); }))
        FImeName.clear();
}

void Tfrm_CustomDlg::ImeEditEnter(vcl::TObject* sender) {
    std::string ime;
    host::GetUserConfigParam("RunParameter", "SysIME", "-请选择-", ime);
    ApplyEditIme(sender, ime);
}

void ApplyEditIme(vcl::TObject* sender, const std::string& configuredIme) {
    auto* edit = dynamic_cast<tavrix::TTavrixEdit*>(sender);
    if (!edit)
        return;
    if (edit->ImeMode() == tavrix::imOpen || edit->ImeMode() == tavrix::imChinese) {
        edit->SetImeMode(tavrix::imOpen);
        edit->SetImeName(configuredIme);
    } else {
        edit->SetImeMode(tavrix::imClose);
        edit->SetImeName("英语");
    }
}

void Tfrm_CustomDlg::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    // A modal dialog is hidden and its caller frees it.
}

void Tfrm_CustomDlg::FormKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    if (key == VK_F1)
        SendToMainFrame(WM_TOOL_HELP);
}

void Tfrm_CustomDlg::WndProc(vcl::TMessage& msg) {
    if (msg.Msg == WM_TOOL_RESKIN) {
        ApplySkin();
        HookImeEdits();
        return;
    }
    TForm::WndProc(msg);
}

} // namespace zov
