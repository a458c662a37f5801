#pragma once
// What the control units share: the mouse capture and hover state and the mouse-message helpers.

#include "platform/vcl/Controls.h"

namespace vcl::detail {

inline TControl* GCaptureControl = nullptr;
inline TControl* GMouseControl = nullptr;

inline constexpr const char* WindowClassName = "TVclControl";

// The character (Enter or Esc) whose key-down an open popup took: the WM_CHAR it types next is dropped.
inline uint32_t GSwallowChar = 0;

// Before a mouse-down reaches target: closes every open popup that does not hold target. True when target lies in
// the owner of a popup so closed: the press only closes it and goes no further.
bool ClosePopupsForMouseDown(const TControl* target);
// A key of owner that its open popup takes: true when taken.
bool PopupTakesKey(const TControl* owner, uint16_t key, TShiftState shift);
// Pops up menu (a TPopupMenu with AutoPopup; any other component is left alone) for control at the screen point.
void ShowContextMenu(TComponent* menu, TControl* control, TPoint screen);

// The shift state of a key message: the keyboard's, with Alt for WM_SYSKEYDOWN.
inline TShiftState KeyShiftState(UINT msg) {
    TShiftState shift = KeyboardStateToShiftState();
    if (msg == win::WM_SYSKEYDOWN)
        shift.Include(ssAlt);
    return shift;
}

inline bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP;
}

inline TPoint PointOf(LPARAM lParam) {
    return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

inline LPARAM LParamOf(TPoint p) {
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(p.Y)) << 16) | static_cast<uint16_t>(p.X));
}

// The mouse message's point moved from control's client area into target's.
inline TPoint ToTarget(const TControl* control, const TControl* target, TPoint p) {
    const TPoint a = control->ClientToParent({0, 0}, nullptr);
    const TPoint b = target->ClientToParent({0, 0}, nullptr);
    return {p.X + a.X - b.X, p.Y + a.Y - b.Y};
}

inline bool IsDescendant(const TControl* control, const TControl* ancestor) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

// The deepest visible control at the point of control's client area. Children are clipped to their parent's client
// area: a point on a windowed control's frame or scroll bars belongs to that control.
inline TControl* DeepestAt(TControl* control, TPoint p, bool allowDisabled) {
    for (;;) {
        auto* w = dynamic_cast<TWinControl*>(control);
        TControl* child = w && gdi::PtInRect(w->ClientRect(), p) ? w->ControlAtPos(p, allowDisabled) : nullptr;
        if (!child)
            return control;
        const TPoint o = child->ClientOrigin();
        p = {p.X - child->Left() - o.X, p.Y - child->Top() - o.Y};
        control = child;
    }
}

} // namespace vcl::detail
