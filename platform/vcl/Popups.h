#pragma once
// Popups: windows that lie above every form (drop-down lists, menus, the calendar of a date field).
//
// A popup has no parent: its Left and Top are screen coordinates. Screen() keeps the open popups in the order they
// were opened (PopupCount, Popups), so that whoever paints the screen draws the forms first and the popups over
// them at their screen positions (TScreen::PaintPopups; a form's PaintToBitmap adds the popups of its controls).
// While a popup is open:
// - a mouse-down on any other control of the process closes it first; a mouse-down on the control that owns the
//   popup only closes it (the press that closes a drop-down does not open it again) and goes no further;
// - the keys of the control that owns it go to it (PopupKeyDown) once the owner's OnKeyDown handler has left them,
//   and the character that an Enter or Esc taken by it would type is dropped;
// - the wheel over the owner or the popup scrolls it (PopupWheel);
// - the owner losing the focus, its form hiding, or the owner being freed closes it.
// Input reaches a popup like any window: mouse messages to its Handle in its client coordinates.

#include "platform/vcl/Controls.h"

namespace vcl {

class TPopupWindow : public TCustomControl {
    RTL_DECLARE_PUBLISHED(TPopupWindow, TCustomControl);
    VCL_DECLARE_MESSAGES(TPopupWindow, TCustomControl);

public:
    explicit TPopupWindow(TComponent* owner);
    ~TPopupWindow() override;

    // The control whose popup this is (may be none, for a menu popped up by code).
    TControl* PopupOwner() const { return FPopupOwner; }
    void SetPopupOwner(TControl* value);

    // Shows the popup with its top-left corner at the screen point, moved to the other side of the point where it
    // would leave the screen.
    void PopupAt(int32_t x, int32_t y);
    // Shows it under the control's bounds (over them when there is no room below), left edges aligned.
    void DropDownUnder(const TControl* control);
    void ClosePopup();
    bool IsOpen() const { return FOpen; }

    // A key of the owner: true when the popup took it.
    virtual bool PopupKeyDown(uint16_t key, TShiftState shift);
    // The wheel: delta in the window system's units (120 a notch, positive away from the user).
    virtual void PopupWheel(int32_t delta);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    // After the popup has left the screen.
    virtual void Closed() {}
    void WMMouseWheel(TMessage& msg);

private:
    void Open(int32_t x, int32_t y);
    TControl* FPopupOwner = nullptr;
    bool FOpen = false;
};

// The open popup that control owns, or nullptr.
TPopupWindow* PopupOf(const TControl* control);

} // namespace vcl
