#pragma once
// Input as a script driver delivers it: window messages to a control's (or popup's) handle, mouse points in its
// client coordinates.

#include "platform/vcl/Controls.h"
#include "platform/win/Window.h"

namespace testing_input {

inline vcl::LPARAM Pos(gdi::TPoint p) {
    return static_cast<vcl::LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(p.Y)) << 16) |
                                    static_cast<uint16_t>(p.X));
}

inline gdi::TPoint Centre(const gdi::TRect& r) {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Left button down and up at the point.
inline void Click(vcl::TWinControl& target, gdi::TPoint p) {
    win::SendMessage(target.Handle(), vcl::WM_LBUTTONDOWN, 0, Pos(p));
    win::SendMessage(target.Handle(), vcl::WM_LBUTTONUP, 0, Pos(p));
}

} // namespace testing_input
