#pragma once
// TModalSpeedButton of the Tavrix package: a speed button that ends its modal form. A click sets the parent
// form's ModalResult to the button's (when it has one) before OnClick runs, so a handler may still change it.
// Its face takes Color, and DownColor while it is pressed.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"

namespace tavrix {

class TModalSpeedButton : public vcl::TSpeedButton {
    RTL_DECLARE_PUBLISHED(TModalSpeedButton, vcl::TSpeedButton);

public:
    explicit TModalSpeedButton(vcl::TComponent* owner);
    vcl::TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(vcl::TModalResult value) { FModalResult = value; }
    gdi::TColor DownColor() const { return FDownColor; }
    void SetDownColor(gdi::TColor value);
    void Click() override;

protected:
    gdi::TColor FaceColor(bool down) const override { return down ? FDownColor : Color(); }

private:
    vcl::TModalResult FModalResult = vcl::mrNone;
    gdi::TColor FDownColor = gdi::clBtnFace;
};

} // namespace tavrix
