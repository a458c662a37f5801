#include "platform/vcl/ButtonControls.h"

#include "platform/gdi/Text.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"

#include <algorithm>

namespace vcl {

namespace {

const TResourceClasses<TCheckBox, TRadioButton> Registered;

// The system's check box and radio circle are 13 pixels square.
constexpr int32_t BoxSize = 13;
constexpr int32_t CaptionGap = 4;

void DrawTick(gdi::TCanvas& c, int32_t left, int32_t top, TColor color) {
    // A check mark three pixels thick: down from (2, 5) to (4, 7), then up to (9, 2).
    for (int32_t t = 0; t < 3; ++t) {
        for (int32_t x = 2; x <= 4; ++x)
            c.SetPixel(left + x, top + x + 3 + t, color);
        for (int32_t x = 5; x <= 9; ++x)
            c.SetPixel(left + x, top + 11 - x + t, color);
    }
}

void DrawBox(gdi::TCanvas& c, TRect box, TCheckBoxState state, bool enabled, bool pressed) {
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(!enabled || pressed || state == cbGrayed ? gdi::clBtnFace : gdi::clWindow);
    c.FillRect(box);
    TRect edge = box;
    gdi::DrawEdge(c.Handle(), &edge, gdi::EDGE_SUNKEN, gdi::BF_RECT);
    if (state != cbUnchecked)
        DrawTick(c, box.Left, box.Top, !enabled || state == cbGrayed ? gdi::clBtnShadow : gdi::clWindowText);
}

// A circle by the distance of each pixel's centre from the box's centre: the ring in the shadow colour, the
// inside filled, a dot of radius 2 when checked.
void DrawCircle(gdi::TCanvas& c, TRect box, bool checked, bool enabled, bool pressed) {
    const double r = BoxSize / 2.0;
    const TColor fill = !enabled || pressed ? gdi::clBtnFace : gdi::clWindow;
    const TColor dot = enabled ? gdi::clWindowText : gdi::clGrayText;
    for (int32_t y = 0; y < BoxSize; ++y)
        for (int32_t x = 0; x < BoxSize; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            const double d2 = dx * dx + dy * dy;
            if (d2 > r * r)
                continue;
            TColor color = d2 > (r - 1.5) * (r - 1.5) ? gdi::clBtnShadow : fill;
            if (checked && d2 <= 2.5 * 2.5)
                color = dot;
            c.SetPixel(box.Left + x, box.Top + y, color);
        }
}

// The dotted rectangle the system draws around the caption of the focused control.
void DrawFocusRect(gdi::TCanvas& c, const TRect& r) {
    for (int32_t x = r.Left; x < r.Right; x += 2) {
        c.SetPixel(x, r.Top, gdi::clWindowText);
        c.SetPixel(x, r.Bottom - 1, gdi::clWindowText);
    }
    for (int32_t y = r.Top; y < r.Bottom; y += 2) {
        c.SetPixel(r.Left, y, gdi::clWindowText);
        c.SetPixel(r.Right - 1, y, gdi::clWindowText);
    }
}

} // namespace

// ---- TButtonControl

RTL_PUBLISHED(TButtonControl) {}

VCL_MESSAGES(TButtonControl) {
    table.Add(win::WM_KEYUP, &TButtonControl::WMKeyUp);
}

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner) {
    // The click comes from UserClick, not from the generic mouse-up click.
    FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

void TButtonControl::SetPressed(bool value) {
    if (FPressed != value)
        FPressed = value, Invalidate();
}

void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    if (CanFocus() && GetParentForm(this))
        SetFocus();
    SetPressed(true);
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const bool click = button == mbLeft && FPressed && Enabled() && gdi::PtInRect(ClientRect(), {x, y});
    if (button == mbLeft)
        SetPressed(false);
    if (click)
        UserClick();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TButtonControl::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == VK_SPACE && Enabled())
        SetPressed(true);
}

void TButtonControl::WMKeyUp(TMessage& msg) {
    auto key = static_cast<uint16_t>(msg.WParam);
    if (OnKeyUp)
        OnKeyUp(this, key, {});
    msg.Result = key == 0 ? 0 : 1;
    if (key != VK_SPACE || !FPressed)
        return;
    SetPressed(false);
    if (Enabled())
        UserClick();
}

void TButtonControl::DoEnter() {
    Invalidate();
    TCustomControl::DoEnter();
}

void TButtonControl::DoExit() {
    // A Space held while the focus leaves clicks nothing.
    SetPressed(false);
    Invalidate();
    TCustomControl::DoExit();
}

void TButtonControl::PaintButton(bool radio, TCheckBoxState state, TAlignment alignment) {
    gdi::TCanvas& c = Canvas();
    const TRect r = ClientRect();
    const int32_t top = (r.Height() - BoxSize) / 2;
    const bool boxLeft = alignment != taLeftJustify;
    const int32_t boxX = boxLeft ? 0 : r.Right - BoxSize;
    const TRect box = gdi::Bounds(boxX, top, BoxSize, BoxSize);
    if (radio)
        DrawCircle(c, box, state == cbChecked, Enabled(), FPressed);
    else
        DrawBox(c, box, state, Enabled(), FPressed);

    TRect text = boxLeft ? TRect{BoxSize + CaptionGap, 0, r.Right, r.Bottom} : TRect{0, 0, boxX - CaptionGap, r.Bottom};
    c.Font().Assign(*Font());
    if (!Enabled())
        c.Font().SetColor(gdi::clGrayText);
    c.Brush().SetStyle(gdi::bsClear);
    c.DrawText(Caption(), &text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    c.Brush().SetStyle(gdi::bsSolid);
    if (!Focused())
        return;
    const int32_t w = std::min(c.TextWidth(Caption()), text.Width());
    const int32_t h = std::min(c.TextHeight(Caption().empty() ? std::string("M") : Caption()), r.Height());
    const int32_t y = (r.Height() - h) / 2;
    DrawFocusRect(c, {text.Left - 1, std::max(y - 1, 0), text.Left + w + 1, std::min(y + h + 1, r.Bottom)});
}

// ---- TCustomCheckBox

RTL_PUBLISHED(TCustomCheckBox) {
    reg.Enum("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment, taRightJustify)
        .TypeName("TLeftRight");
    reg.Enum("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed, false);
    // The state is what a resource keeps; Checked is read for resources written with it.
    reg.Enum("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Stored([](const TCustomCheckBox&) {
        return false;
    });
    reg.Enum("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, cbUnchecked);
    reg.Enum("TabStop", &TCustomCheckBox::TabStop, &TCustomCheckBox::SetTabStop, true);
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetState(TCheckBoxState value) {
    if (FState == value)
        return;
    FState = value;
    Invalidate();
    if (!ClicksDisabled())
        Click();
}

void TCustomCheckBox::SetAllowGrayed(bool value) {
    FAllowGrayed = value;
}

void TCustomCheckBox::SetAlignment(TAlignment value) {
    if (FAlignment != value)
        FAlignment = value, Invalidate();
}

void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TCustomCheckBox::Paint() {
    PaintButton(false, FState, FAlignment);
}

RTL_PUBLISHED(TCheckBox) {}

// ---- TRadioButton

RTL_PUBLISHED(TRadioButton) {
    reg.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify).TypeName("TLeftRight");
    reg.Enum("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 113, 17);
    SetTabStop(false);
}

void TRadioButton::SetChecked(bool value) {
    if (FChecked == value)
        return;
    FChecked = value;
    SetTabStop(value);
    Invalidate();
    if (!value)
        return;
    TurnSiblingsOff();
    if (!ClicksDisabled())
        Click();
}

void TRadioButton::TurnSiblingsOff() {
    if (!Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
            sibling->SetChecked(false);
}

void TRadioButton::SetAlignment(TAlignment value) {
    if (FAlignment != value)
        FAlignment = value, Invalidate();
}

void TRadioButton::Paint() {
    PaintButton(true, FChecked ? cbChecked : cbUnchecked, FAlignment);
}

} // namespace vcl
