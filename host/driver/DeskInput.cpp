/*
 * Turns points of the picture and key codes into window messages, keeping the key-state table in
 * step. The first button press stores the window under it in FCapture, and until FButtonsDown is
 * back at zero Target answers with that window instead of asking the hit test. Key and button
 * states are changed before the message goes out, because MouseKeys and the controls' handlers
 * read them. Deactivate clears both the table and the capture, since the releases may then go to
 * another window.
 */
#include "host/driver/DeskInput.h"
#include "host/driver/ToolDriver.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Messages.h"

namespace host {

namespace {

constexpr win::WPARAM MK_LBUTTON = 0x0001;
constexpr win::WPARAM MK_RBUTTON = 0x0002;
constexpr win::WPARAM MK_SHIFT = 0x0004;
constexpr win::WPARAM MK_CONTROL = 0x0008;
constexpr win::WPARAM MK_MBUTTON = 0x0010;
constexpr uint16_t VK_RBUTTON = 0x02;
constexpr uint16_t VK_MBUTTON = 0x04;

// GetKeyState sets the high bit of its result for a key that is down, which makes the value
// negative.
bool Held(uint16_t key) {
    return win::GetKeyState(key) < 0;
}

// X goes into the low word and Y into the high word. A captured mouse can lie left of or above the
// window, so the coordinates are cut to 16 bits first: (-3, 5) becomes 0x0005FFFD.
win::LPARAM PointParam(gdi::TPoint p) {
    return static_cast<win::LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(p.Y)) << 16) |
                                    static_cast<uint16_t>(p.X));
}

uint16_t ButtonKey(TDeskButton b) {
    return b == TDeskButton::Left ? win::VK_LBUTTON : b == TDeskButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// The character a key types by itself, without the keyboard layout: the control characters.
uint32_t ControlChar(uint16_t key) {
    // Alt is tested before Ctrl, so Ctrl+Alt with a letter gives no character either.
    if (Held(win::VK_MENU))
        return 0;
    // Ctrl+A gives 1 and Ctrl+Z gives 26; Ctrl with another key, Enter included, gives none.
    if (Held(win::VK_CONTROL))
        return key >= 'A' && key <= 'Z' ? static_cast<uint32_t>(key - 'A' + 1) : 0;
    switch (key) {
    case win::VK_RETURN:
        return '\r';
    case win::VK_ESCAPE:
        return 0x1B;
    case win::VK_TAB:
        return '\t';
    case win::VK_BACK:
        return '\b';
    default:
        return 0;
    }
}

vcl::TWinControl* Focused(vcl::TCustomForm& form) {
    vcl::TWinControl* focused = form.ActiveControl();
    return focused ? focused : &form;
}

// The deepest windowed control under a client point of window.
vcl::TWinControl* WindowedAt(vcl::TWinControl& window, gdi::TPoint p) {
    vcl::TWinControl* found = &window;
    for (vcl::TControl* child = window.ControlAtPos(p, false); child;) {
        const gdi::TPoint o = child->ClientOrigin();
        // Moves the point into the child's client coordinates: for a child at (20, 10) with a
        // client origin of (2, 2), (50, 40) becomes (28, 28).
        p = {p.X - child->Left() - o.X, p.Y - child->Top() - o.Y};
        auto* w = dynamic_cast<vcl::TWinControl*>(child);
        // A control without a window has no handle to send to, so the window that holds it stays
        // the target.
        if (!w)
            break;
        found = w;
        child = w->ControlAtPos(p, false);
    }
    return found;
}

} // namespace

TDeskInput::TDeskInput(THitTest hitTest, TActiveForm activeForm)
    : FHitTest(std::move(hitTest)), FActiveForm(std::move(activeForm)) {}

TDeskInput::TTarget TDeskInput::Target(gdi::TPoint p) {
    // The capture may be empty: after a press on the bare background, moves and releases go
    // nowhere until the button is up.
    if (FButtonsDown > 0)
        return FCapture;
    const TPlacedWindow hit = FHitTest(p);
    if (!hit.Window)
        return {};
    const gdi::TPoint inset = hit.Window->ClientOrigin();
    // The hit gives the window's corner and messages count from its client area: a window at (100,
    // 50) with an inset of (4, 23) has its origin at (104, 73), so picture point (110, 80) is sent
    // as (6, 7).
    return {hit.Window->Handle(), {hit.X + inset.X, hit.Y + inset.Y}};
}

win::WPARAM TDeskInput::MouseKeys() const {
    win::WPARAM keys = 0;
    if (Held(win::VK_LBUTTON))
        keys |= MK_LBUTTON;
    if (Held(VK_RBUTTON))
        keys |= MK_RBUTTON;
    if (Held(VK_MBUTTON))
        keys |= MK_MBUTTON;
    if (Held(win::VK_SHIFT))
        keys |= MK_SHIFT;
    if (Held(win::VK_CONTROL))
        keys |= MK_CONTROL;
    return keys;
}

void TDeskInput::SendMouse(win::UINT msg, gdi::TPoint p) {
    const TTarget t = Target(p);
    if (!t.Window)
        return;
    win::SendMessage(t.Window, msg, MouseKeys(), PointParam({p.X - t.Origin.X, p.Y - t.Origin.Y}));
}

void TDeskInput::MouseMove(gdi::TPoint p) {
    SendMouse(vcl::WM_MOUSEMOVE, p);
}

void TDeskInput::MouseDown(gdi::TPoint p, TDeskButton button, bool doubleClick) {
    // Must come before the count goes up, as Target then returns FCapture itself. A second button
    // pressed meanwhile keeps the first one's window.
    if (FButtonsDown == 0)
        FCapture = Target(p);
    ++FButtonsDown;
    // Set before sending, so the message's key flags include the button just pressed.
    win::SetKeyState(ButtonKey(button), true);
    // The double click is told apart for the left button; the right and middle buttons send a
    // plain press.
    const win::UINT msg = button == TDeskButton::Left    ? (doubleClick ? vcl::WM_LBUTTONDBLCLK : vcl::WM_LBUTTONDOWN)
                          : button == TDeskButton::Right ? vcl::WM_RBUTTONDOWN
                                                         : vcl::WM_MBUTTONDOWN;
    SendMouse(msg, p);
}

void TDeskInput::MouseUp(gdi::TPoint p, TDeskButton button) {
    // A release without its press (the press went to another program's window) is the system's to drop.
    if (!Held(ButtonKey(button)))
        return;
    win::SetKeyState(ButtonKey(button), false);
    const win::UINT msg = button == TDeskButton::Left    ? vcl::WM_LBUTTONUP
                          : button == TDeskButton::Right ? vcl::WM_RBUTTONUP
                                                         : vcl::WM_MBUTTONUP;
    // Sent while the count still includes this button, so the release reaches the captured window
    // even when the mouse has left it.
    SendMouse(msg, p);
    // With two buttons down the first release keeps the capture and the second ends it. The test
    // for zero comes first because Deactivate may have reset the count while the message was
    // handled.
    if (FButtonsDown > 0 && --FButtonsDown == 0)
        FCapture = {};
}

void TDeskInput::Wheel(gdi::TPoint p, int32_t delta) {
    // Asks the hit test directly: the wheel goes to what lies under the mouse, also during a
    // capture.
    const TPlacedWindow hit = FHitTest(p);
    if (!hit.Window)
        return;
    const gdi::TPoint inset = hit.Window->ClientOrigin();
    vcl::TWinControl* target = WindowedAt(*hit.Window, {p.X - hit.X - inset.X, p.Y - hit.Y - inset.Y});
    // A turn of -120 becomes 0xFF88 in the high word, which leaves the low word free for the key
    // flags.
    const auto turn = static_cast<win::WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
    win::SendMessage(target->Handle(), vcl::WM_MOUSEWHEEL, turn | MouseKeys(), PointParam(p));
}

void TDeskInput::KeyDown(uint16_t key) {
    // Recorded even when no form takes the key, so later mouse messages still see a held Shift or
    // Ctrl.
    win::SetKeyState(key, true);
    vcl::TCustomForm* form = FActiveForm();
    if (!form)
        return;
    // The handles are taken now: the key may close the form that holds them.
    const win::HWND keyWindow = form->Handle();
    const win::HWND focused = Focused(*form)->Handle();
    win::SendMessage(keyWindow, win::WM_KEYDOWN, key, 0);
    // The character goes to the control that had the focus before the key went down, even if the
    // key has moved the focus since.
    if (const uint32_t c = ControlChar(key))
        win::SendMessage(focused, win::WM_CHAR, c, 0);
}

void TDeskInput::KeyUp(uint16_t key) {
    win::SetKeyState(key, false);
    if (vcl::TCustomForm* form = FActiveForm())
        win::SendMessage(Focused(*form)->Handle(), win::WM_KEYUP, key, 0);
}

void TDeskInput::Text(const std::string& utf8) {
    // With Ctrl or Alt held a key is a shortcut: what it typed came as its control character or not at all.
    if (Held(win::VK_CONTROL) || Held(win::VK_MENU))
        return;
    if (vcl::TCustomForm* form = FActiveForm())
        TypeInto(*form, utf8);
}

void TDeskInput::Deactivate() {
    // With the states cleared, a release that arrives later finds its button not held and MouseUp
    // drops it.
    win::ResetKeyStates();
    FButtonsDown = 0;
    FCapture = {};
    vcl::Screen().ClosePopups();
}

} // namespace host
