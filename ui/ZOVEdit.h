#pragma once
// The module's flat single-line edit for text, numbers, percentages and money. It draws its own frame (coloured by
// hover, focus and enabled state, with chosen sides left out), centres its text line, turns Enter into Tab, and in
// its numeric styles takes only digits and one decimal point: the plain number while focused, the decorated one
// ("%" after, "￥" before) once the focus leaves.

#include "platform/rtl/Currency.h"
#include "platform/vcl/Edits.h"

#include <string>

namespace zov {

using vcl::TObject;

enum TInputStyle { ISText, ISPercent, ISNumber, IsCurrency };
RTL_ENUM_NAMES(TInputStyle, "ISText", "ISPercent", "ISNumber", "IsCurrency")
enum TSideLine { SL_LEFT, SL_RIGHT, SL_TOP, SL_BUTTOM };
RTL_ENUM_NAMES(TSideLine, "SL_LEFT", "SL_RIGHT", "SL_TOP", "SL_BUTTOM")
using TSideLines = rtl::TSet<TSideLine>;

class TZOVEdit : public vcl::TCustomEdit {
    RTL_DECLARE_PUBLISHED(TZOVEdit, vcl::TCustomEdit);
    VCL_DECLARE_MESSAGES(TZOVEdit, vcl::TCustomEdit);

public:
    explicit TZOVEdit(vcl::TComponent* owner);

    gdi::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(gdi::TColor value);
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t value) { FBorderWidth = value; }
    gdi::TColor DisableColor() const { return FDisableColor; }
    void SetDisableColor(gdi::TColor value);
    gdi::TColor UnfocusedColor() const { return FUnfocusedColor; }
    void SetUnfocusedColor(gdi::TColor value);
    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t value);
    TInputStyle InputStyle() const { return FInputStyle; }
    void SetInputStyle(TInputStyle value);
    int32_t DecimalLength() const { return FDecimalLength; }
    void SetDecimalLength(int32_t value);
    double Value() const { return FValue; }
    void SetValue(double value);
    TSideLines SideLines() const { return FSideLines; }
    void SetSideLines(TSideLines value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool value) { FTabOnEnter = value; }

    // Money without a detour through double: the shown number read exactly (false when it is no number), and an
    // amount shown with DecimalLength decimals. Only the numeric styles hold a number.
    bool TryGetCurrencyValue(rtl::Currency& value) const;
    void SetCurrencyValue(rtl::Currency value);

    // The text form of a number in the current style and decimals.
    std::string FormatValue(double value) const;

    bool Highlighted() const { return FHighlight; }

    vcl::TNotifyEvent OnMouseMoveIn;
    vcl::TNotifyEvent OnMouseMoveOut;

    void SetParent(vcl::TWinControl* value) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    virtual void CentreTextLine();
    void KeyPress(char& key) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int32_t x, int32_t y) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    void Paint() override;
    void CMMouseEnter(vcl::TMessage& msg);
    void CMMouseLeave(vcl::TMessage& msg);
    void CMTextChanged(vcl::TMessage& msg);

private:
    bool Numeric() const { return FInputStyle != ISText; }
    bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }
    // The number of the shown text (decoration dropped); false when it is none.
    bool ReadNumber(double& value) const;
    void FocusLost();

    gdi::TColor FBorderColor = 0x008080;
    int32_t FBorderWidth = 1;
    gdi::TColor FDisableColor = gdi::clBackground;
    gdi::TColor FUnfocusedColor = gdi::clBackground;
    int32_t FMargin = 0;
    TInputStyle FInputStyle = ISText;
    int32_t FDecimalLength = 0;
    double FValue = 0;
    TSideLines FSideLines{SL_LEFT, SL_RIGHT, SL_TOP, SL_BUTTOM};
    bool FTabOnEnter = true;
    bool FHighlight = false;
    bool FSelectLatch = false;
};

} // namespace zov
