#pragma once
// The open popups (dropped lists, menus, calendars) in a picture of the screen that draws its windows where it
// likes: each popup is drawn beside the window that holds its owner as it lies beside it on the screen.

#include "platform/gdi/Gdi.h"

#include <vector>

namespace vcl {
class TWinControl;
}

namespace host {

// A window as the picture shows it: the window's top-left corner at (X, Y) of the picture.
struct TPlacedWindow {
    vcl::TWinControl* Window = nullptr;
    int32_t X = 0, Y = 0;
};

// Paints every open popup into dc, the first opened first. A popup whose owner lies on none of the windows (a menu
// popped up by code) is placed as by the first window; with no window, at its screen position.
void PaintPopups(gdi::HDC dc, const std::vector<TPlacedWindow>& windows);

} // namespace host
