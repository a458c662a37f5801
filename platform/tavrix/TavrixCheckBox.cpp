#include "platform/tavrix/TavrixCheckBox.h"

#include "platform/vcl/Resources.h"

namespace tavrix {

namespace {
const vcl::TResourceClasses<TTavrixCheckBox, TTavrixRadioButton> Registered;
} // namespace

RTL_PUBLISHED(TTavrixCheckBox) {}

RTL_PUBLISHED(TTavrixRadioButton) {}

} // namespace tavrix
