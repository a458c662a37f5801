#include "platform/tavrix/ModalSpeedButton.h"

#include "platform/vcl/Resources.h"

namespace tavrix {

namespace {
const vcl::TResourceClasses<TModalSpeedButton> Registered;
} // namespace

RTL_PUBLISHED(TModalSpeedButton) {
    reg.Integer("DownColor", &TModalSpeedButton::DownColor, &TModalSpeedButton::SetDownColor, gdi::clBtnFace)
        .TypeName("TColor");
    reg.Integer("ModalResult", &TModalSpeedButton::ModalResult, &TModalSpeedButton::SetModalResult, vcl::mrNone)
        .TypeName("TModalResult");
}

TModalSpeedButton::TModalSpeedButton(vcl::TComponent* owner) : TSpeedButton(owner) {
    // A face of its own, not the parent's colour.
    SetColor(gdi::clBtnFace);
}

void TModalSpeedButton::SetDownColor(gdi::TColor value) {
    if (FDownColor != value)
        FDownColor = value, Invalidate();
}

void TModalSpeedButton::Click() {
    if (!Enabled())
        return;
    if (vcl::TCustomForm* form = vcl::GetParentForm(this); form && FModalResult != vcl::mrNone)
        form->SetModalResult(FModalResult);
    TSpeedButton::Click();
}

} // namespace tavrix
