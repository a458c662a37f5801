#pragma once
// Input from a person at a desk, on a picture of the host's windows (a window on the desktop that shows it):
// the mouse at points of the picture and the keys as they go down and up, delivered as the system delivers them.
//
// - The mouse goes to the topmost window under the point that takes input, in its client coordinates. While a
//   button is held the window it went down on keeps the mouse (the system's capture), also outside it.
// - A second press soon after the first at the same place is the double click (WM_LBUTTONDBLCLK).
// - The wheel goes to the deepest windowed control under the point (a list, a tree, a dropped combo's owner).
// - Keys go down to the active form (which previews them and passes them to its focused control) and up to the
//   focused control; keys that type a control character (Enter, Esc, Tab, Back, Ctrl+letter) send it as WM_CHAR.
//   Typed text (from the desktop's keyboard layout or input method) goes to the focused control as WM_CHAR, one
//   code point a message. The key-state table follows the keys, so controls see Shift, Ctrl and Alt held.

#include "host/driver/PopupPicture.h"
#include "platform/gdi/Types.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {
class TCustomForm;
class TWinControl;
} // namespace vcl

namespace host {

enum class TDeskButton { Left, Right, Middle };

class TDeskInput {
public:
    // The topmost window under a point of the picture that takes input, placed as the picture shows it; Window
    // nullptr for none (the frame's bare background, a window behind a modal dialog).
    using THitTest = std::function<TPlacedWindow(gdi::TPoint)>;
    // The form that takes the keys; nullptr for none.
    using TActiveForm = std::function<vcl::TCustomForm*()>;

    TDeskInput(THitTest hitTest, TActiveForm activeForm);

    void MouseMove(gdi::TPoint p);
    // doubleClick: the desktop counts this press as the second of a double click.
    void MouseDown(gdi::TPoint p, TDeskButton button, bool doubleClick);
    void MouseUp(gdi::TPoint p, TDeskButton button);
    // delta: 120 a notch, positive away from the user.
    void Wheel(gdi::TPoint p, int32_t delta);

    void KeyDown(uint16_t key);
    void KeyUp(uint16_t key);
    void Text(const std::string& utf8);

    // The desk window lost the keyboard: every key is up, the capture and the open popups end.
    void Deactivate();

private:
    struct TTarget {
        win::HWND Window = nullptr;
        // The picture point of the window's client origin.
        gdi::TPoint Origin;
    };
    TTarget Target(gdi::TPoint p);
    void SendMouse(win::UINT msg, gdi::TPoint p);
    win::WPARAM MouseKeys() const;

    THitTest FHitTest;
    TActiveForm FActiveForm;
    // The window that has the mouse while a button is held.
    TTarget FCapture;
    int FButtonsDown = 0;
};

} // namespace host
