#pragma once
// The check box and radio button of the Tavrix package: the class library's controls under the package's class
// names, so that form resources name them; the screens set their caption, state and background colour.

#include "platform/vcl/ButtonControls.h"

namespace tavrix {

class TTavrixCheckBox : public vcl::TCheckBox {
    RTL_DECLARE_PUBLISHED(TTavrixCheckBox, vcl::TCheckBox);

public:
    explicit TTavrixCheckBox(vcl::TComponent* owner) : TCheckBox(owner) {}
};

class TTavrixRadioButton : public vcl::TRadioButton {
    RTL_DECLARE_PUBLISHED(TTavrixRadioButton, vcl::TRadioButton);

public:
    explicit TTavrixRadioButton(vcl::TComponent* owner) : TRadioButton(owner) {}
};

} // namespace tavrix
