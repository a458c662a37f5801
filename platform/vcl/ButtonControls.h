#pragma once
// Check boxes and radio buttons: TButtonControl (the windowed base that takes a click as the system's buttons
// do), TCustomCheckBox / TCheckBox and TRadioButton.
//
// A user's click is a left button pressed and released inside the control, or Space pressed and released while it
// has the focus; a disabled control ignores both. A click toggles a check box (unchecked, grayed when allowed,
// checked, unchecked again) and checks a radio button, which unchecks the other radio buttons of the same parent.
//
// OnClick fires as the class library fires it, also when the state is set from code: a check box on every change
// of its state, a radio button when it becomes checked (never when it is unchecked). Handlers that must not run
// are detached around such a set by the screens. While the control is read from a form resource no click fires.

#include "platform/vcl/Controls.h"

namespace vcl {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
RTL_ENUM_NAMES(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")

class TButtonControl : public TCustomControl {
    RTL_DECLARE_PUBLISHED(TButtonControl, TCustomControl);
    VCL_DECLARE_MESSAGES(TButtonControl, TCustomControl);

public:
    explicit TButtonControl(TComponent* owner);
    // Pressed by the mouse or Space and not yet released: the box is drawn pushed.
    bool Pressed() const { return FPressed; }

    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    // What a user's click does to the control.
    virtual void UserClick() = 0;
    // No OnClick while the control is being read.
    bool ClicksDisabled() const { return Loading(); }
    // The box (check) or circle (radio) and the caption beside it, left or right as the alignment says.
    void PaintButton(bool radio, TCheckBoxState state, TAlignment alignment);
    void WMKeyUp(TMessage& msg);

private:
    void SetPressed(bool value);
    bool FPressed = false;
};

class TCustomCheckBox : public TButtonControl {
    RTL_DECLARE_PUBLISHED(TCustomCheckBox, TButtonControl);

public:
    explicit TCustomCheckBox(TComponent* owner);
    TCheckBoxState State() const { return FState; }
    // Fires OnClick when the state changes.
    void SetState(TCheckBoxState value);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value);
    // taRightJustify (the default) puts the caption right of the box, taLeftJustify left of it.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // The next state of a user's click.
    void Toggle();

protected:
    void UserClick() override { Toggle(); }
    void Paint() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    RTL_DECLARE_PUBLISHED(TCheckBox, TCustomCheckBox);

public:
    explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

class TRadioButton : public TButtonControl {
    RTL_DECLARE_PUBLISHED(TRadioButton, TButtonControl);

public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return FChecked; }
    // Checking unchecks the siblings and then fires OnClick; unchecking fires nothing. A checked button is the
    // group's tab stop.
    void SetChecked(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void UserClick() override { SetChecked(true); }
    void Paint() override;

private:
    void TurnSiblingsOff();
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

} // namespace vcl
