#include "platform/tavrix/TavrixComboBox.h"

#include "platform/vcl/Resources.h"

namespace tavrix {

namespace {
const vcl::TResourceClasses<TTavrixComboBox> Registered;
}

RTL_PUBLISHED(TTavrixComboBox) {
    using C = TTavrixComboBox;
    reg.Integer("SelectBorderColor", &C::SelectBorderColor, &C::SetSelectBorderColor, 0x800000).TypeName("TColor");
    reg.Integer("SelectButtonColor", &C::SelectButtonColor, &C::SetSelectButtonColor, 0xC78D8D).TypeName("TColor");
    reg.Integer("UnSelectBorderColor", &C::UnSelectBorderColor, &C::SetUnSelectBorderColor, 0x808080)
        .TypeName("TColor");
    reg.Integer("UnSelectButtonColor", &C::UnSelectButtonColor, &C::SetUnSelectButtonColor, 0xDEBCBC)
        .TypeName("TColor");
}

VCL_MESSAGES(TTavrixComboBox) {
    table.Add(vcl::CM_MOUSEENTER, &TTavrixComboBox::CMMouseEnter);
    table.Add(vcl::CM_MOUSELEAVE, &TTavrixComboBox::CMMouseLeave);
}

TTavrixComboBox::TTavrixComboBox(vcl::TComponent* owner) : TCustomComboBox(owner) {}

void TTavrixComboBox::SetColour(gdi::TColor& field, gdi::TColor value) {
    if (field == value)
        return;
    field = value;
    Invalidate();
}

bool TTavrixComboBox::Selected() const {
    return Enabled() && (FHover || Focused() || DroppedDown());
}

void TTavrixComboBox::CMMouseEnter(vcl::TMessage& msg) {
    TCustomComboBox::CMMouseEnter(msg);
    FHover = true;
    Invalidate();
}

void TTavrixComboBox::CMMouseLeave(vcl::TMessage& msg) {
    TCustomComboBox::CMMouseLeave(msg);
    FHover = false;
    Invalidate();
}

void TTavrixComboBox::Paint() {
    TCustomComboBox::Paint();
    gdi::TCanvas& c = Canvas();
    const bool selected = Selected();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(selected ? FSelectBorderColor : FUnSelectBorderColor);
    c.FrameRect(ClientRect());
    const gdi::TRect button = ButtonRect();
    // The flat button reaches the frame: one pixel in from it on three sides.
    const gdi::TRect flat{button.Left, 1, ClientRect().Right - 1, ClientRect().Bottom - 1};
    PaintButton(c, flat, selected ? FSelectButtonColor : FUnSelectButtonColor,
                Enabled() ? gdi::clBtnText : gdi::clGrayText);
}

} // namespace tavrix
