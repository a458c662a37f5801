#include "ui/ZOVEdit.h"

#include "platform/rtl/Format.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Messages.h"

#include <algorithm>

namespace zov {

namespace {

const vcl::TResourceClasses<TZOVEdit> Registered;
const std::string YuanSign = "￥";
// The edit hands at most this many bytes of its text to the value reading.
constexpr size_t MaxReadBytes = 254;
// Fixed-point formatting takes no more decimals than a double can carry.
constexpr int32_t MaxDecimals = 18;

} // namespace

RTL_PUBLISHED(TZOVEdit) {
    using E = TZOVEdit;
    reg.Integer("BorderColor", &E::BorderColor, &E::SetBorderColor, 0x008080).TypeName("TColor");
    reg.Integer("BorderWidth", &E::BorderWidth, &E::SetBorderWidth, 1);
    reg.Integer("DisableColor", &E::DisableColor, &E::SetDisableColor, gdi::clBackground).TypeName("TColor");
    reg.Integer("UnfocusedColor", &E::UnfocusedColor, &E::SetUnfocusedColor, gdi::clBackground).TypeName("TColor");
    reg.Integer("Margin", &E::Margin, &E::SetMargin, 1);
    reg.Event("OnMouseMoveIn", &E::OnMouseMoveIn, &E::OnMouseMoveIn, "TNotifyEvent");
    reg.Event("OnMouseMoveOut", &E::OnMouseMoveOut, &E::OnMouseMoveOut, "TNotifyEvent");
    reg.Enum("InputStyle", &E::InputStyle, &E::SetInputStyle, ISText);
    reg.Integer("DecimalLength", &E::DecimalLength, &E::SetDecimalLength, 0);
    reg.Float("Value", &E::Value, &E::SetValue);
    reg.Set("SideLines", &E::SideLines, &E::SetSideLines, TSideLines{SL_LEFT, SL_RIGHT, SL_TOP, SL_BUTTOM});
    reg.Enum("TabOnEnter", &E::TabOnEnter, &E::SetTabOnEnter, true);
    vcl::PublishEditProperties(reg);
}

VCL_MESSAGES(TZOVEdit) {
    table.Add(vcl::CM_MOUSEENTER, &TZOVEdit::CMMouseEnter);
    table.Add(vcl::CM_MOUSELEAVE, &TZOVEdit::CMMouseLeave);
    table.Add(vcl::CM_TEXTCHANGED, &TZOVEdit::CMTextChanged);
}

// The edit draws its own frame inside the client area, so the window has none.
TZOVEdit::TZOVEdit(vcl::TComponent* owner) : TCustomEdit(owner) {
    SetBorderStyle(vcl::bsNone);
    SetCtl3D(false);
    SetMargin(1);
    SetBounds(Left(), Top(), 120, 21);
}

void TZOVEdit::SetBorderColor(gdi::TColor value) {
    FBorderColor = value;
    if (!Designing())
        Invalidate();
}

void TZOVEdit::SetDisableColor(gdi::TColor value) {
    FDisableColor = value;
    if (!Designing())
        Invalidate();
}

void TZOVEdit::SetUnfocusedColor(gdi::TColor value) {
    FUnfocusedColor = value;
    if (!Designing())
        Invalidate();
}

void TZOVEdit::SetMargin(int32_t value) {
    if (value == FMargin)
        return;
    FMargin = value;
    Perform(vcl::EM_SETMARGINS, vcl::EC_LEFTMARGIN, static_cast<vcl::LPARAM>(value & 0xFFFF));
}

void TZOVEdit::SetSideLines(TSideLines value) {
    FSideLines = value;
    Invalidate();
}

std::string TZOVEdit::FormatValue(double value) const {
    const int32_t decimals = std::clamp(FDecimalLength, 0, MaxDecimals);
    const std::string number = rtl::Format("%." + std::to_string(decimals) + "f", {value});
    switch (FInputStyle) {
    case ISPercent:
        return number + "%";
    case IsCurrency:
        return YuanSign + number;
    default:
        return number;
    }
}

void TZOVEdit::SetInputStyle(TInputStyle value) {
    if (value == FInputStyle)
        return;
    FInputStyle = value;
    SetText(value == ISText ? std::string() : FormatValue(FValue));
}

void TZOVEdit::SetDecimalLength(int32_t value) {
    if (value == FDecimalLength)
        return;
    FDecimalLength = value;
    SetValue(FValue);
}

void TZOVEdit::SetValue(double value) {
    if (!Numeric())
        return;
    FValue = value;
    SetText(FormatValue(value));
}

void TZOVEdit::SetCurrencyValue(rtl::Currency value) {
    if (!Numeric())
        return;
    const int32_t decimals = std::clamp(FDecimalLength, 0, 4);
    std::string number = rtl::CurrToStrF(value, rtl::ffFixed, decimals);
    if (FInputStyle == ISPercent)
        number += "%";
    else if (FInputStyle == IsCurrency)
        number = YuanSign + number;
    FValue = value.ToDouble();
    SetText(number);
}

namespace {

// The number part of an edit's text: empty is "0", the style's decoration goes.
std::string NumberText(std::string text, TInputStyle style) {
    if (text.size() > MaxReadBytes)
        text.resize(MaxReadBytes);
    if (style == ISPercent && !text.empty() && text.back() == '%')
        text.pop_back();
    else if (style == IsCurrency && text.starts_with(YuanSign))
        text.erase(0, YuanSign.size());
    return text.empty() ? "0" : text;
}

} // namespace

bool TZOVEdit::ReadNumber(double& value) const {
    return rtl::TryStrToFloat(NumberText(Text(), FInputStyle), value);
}

bool TZOVEdit::TryGetCurrencyValue(rtl::Currency& value) const {
    return Numeric() && rtl::TryStrToCurr(NumberText(Text(), FInputStyle), value);
}

// The value is read before the edit's own handling tells OnChange, so the handler sees the new number.
void TZOVEdit::CMTextChanged(vcl::TMessage& msg) {
    // Text that is no number (a lone point, something pasted) leaves the value as it was.
    if (double v = 0; Numeric() && ReadNumber(v))
        FValue = v;
    TCustomEdit::CMTextChanged(msg);
}

void TZOVEdit::SetParent(vcl::TWinControl* value) {
    TCustomEdit::SetParent(value);
    if (value)
        CentreTextLine();
}

void TZOVEdit::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TCustomEdit::SetBounds(left, top, width, height);
    CentreTextLine();
}

void TZOVEdit::CentreTextLine() {
    gdi::TBitmap probe(1, 1);
    probe.Canvas().Font().Assign(*Font());
    const int32_t h = probe.Canvas().TextHeight("0");
    gdi::TRect r = ClientRect();
    // The edit has no 3-D frame, which would take 8 instead of 6.
    r.Top = (Height() - h - 6) / 2;
    Perform(vcl::EM_SETRECT, 0, reinterpret_cast<vcl::LPARAM>(&r));
}

void TZOVEdit::KeyPress(char& key) {
    TCustomEdit::KeyPress(key);
    if (key == '\r' && FTabOnEnter) {
        win::PostMessage(Handle(), win::WM_KEYDOWN, vcl::VK_TAB, 0);
        key = 0;
        return;
    }
    if (!Numeric() || key == 0)
        return;
    const bool digit = key >= '0' && key <= '9';
    const bool point = key == '.' && Text().find('.') == std::string::npos;
    if (!digit && !point && key != '\b')
        key = 0;
}

void TZOVEdit::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int32_t x, int32_t y) {
    TCustomEdit::MouseUp(button, shift, x, y);
    if (button == vcl::mbLeft && !FSelectLatch) {
        SelectAll();
        FSelectLatch = true;
    }
}

void TZOVEdit::CMMouseEnter(vcl::TMessage& msg) {
    FHighlight = true;
    if (Designing())
        return;
    TCustomEdit::CMMouseEnter(msg);
    Invalidate();
    if (OnMouseMoveIn)
        OnMouseMoveIn(this);
}

void TZOVEdit::CMMouseLeave(vcl::TMessage& msg) {
    if (!Focused())
        FHighlight = false;
    if (Designing())
        return;
    TCustomEdit::CMMouseLeave(msg);
    Invalidate();
    if (OnMouseMoveOut)
        OnMouseMoveOut(this);
}

void TZOVEdit::DoEnter() {
    if (Numeric()) {
        const std::string plain =
            rtl::Format("%." + std::to_string(std::clamp(FDecimalLength, 0, MaxDecimals)) + "f", {FValue});
        SetText(plain);
    }
    FHighlight = true;
    if (AutoSelect())
        SelectAll();
    if (Designing())
        return;
    TCustomEdit::DoEnter();
    Invalidate();
}

void TZOVEdit::DoExit() {
    TCustomEdit::DoExit();
    FocusLost();
    FHighlight = false;
    FSelectLatch = false;
    if (!Designing())
        Invalidate();
}

void TZOVEdit::FocusLost() {
    if (!Numeric())
        return;
    double v = 0;
    // Text that is no number goes back to the value last read rather than raising out of the focus change.
    if (!rtl::TryStrToFloat(Text().empty() ? std::string("0") : Text(), v)) {
        SetText(FormatValue(FValue));
        return;
    }
    if (FInputStyle == ISPercent || FInputStyle == IsCurrency)
        v = rtl::StrToFloat(rtl::FloatToStrF(v, rtl::ffGeneral, 15, 0));
    FValue = v;
    SetText(FormatValue(v));
}

// The frame goes over the edit's own painting.
void TZOVEdit::Paint() {
    TCustomEdit::Paint();
    gdi::TCanvas& c = Canvas();
    const gdi::TRect client = ClientRect();
    c.Brush().SetStyle(gdi::bsClear);
    c.Pen().SetWidth(FBorderWidth);
    c.Pen().SetColor(!Enabled() ? FDisableColor : FHighlight ? FBorderColor : FUnfocusedColor);
    c.Rectangle(client);
    c.Pen().SetColor(Color());
    if (!FSideLines.Contains(SL_LEFT)) {
        c.MoveTo(client.Left, client.Top + 1);
        c.LineTo(client.Left, client.Bottom - 1);
    }
    if (!FSideLines.Contains(SL_RIGHT)) {
        c.MoveTo(client.Right - 1, client.Top + 1);
        c.LineTo(client.Right - 1, client.Bottom - 1);
    }
    if (!FSideLines.Contains(SL_TOP)) {
        c.MoveTo(client.Left, client.Top);
        c.LineTo(client.Right, client.Top);
    }
    if (!FSideLines.Contains(SL_BUTTOM)) {
        c.MoveTo(client.Left, client.Bottom - 1);
        c.LineTo(client.Right, client.Bottom - 1);
    }
    c.Brush().SetStyle(gdi::bsSolid);
    c.Pen().SetWidth(1);
}

} // namespace zov
