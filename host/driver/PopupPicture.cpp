/*
 * Goes through the screen's popups and paints them at their screen position, moved by the same
 * distance as the window their owner belongs to.
 */
#include "host/driver/PopupPicture.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Popups.h"

namespace host {

namespace {

bool IsInside(const vcl::TControl* control, const vcl::TControl* ancestor) {
    for (const vcl::TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

// How far the picture moves what lies on the screen beside the placed window.
gdi::TPoint Shift(const TPlacedWindow& placed) {
    const gdi::TPoint client = placed.Window->ClientToScreen({0, 0});
    const gdi::TPoint inset = placed.Window->ClientOrigin();
    // A window whose corner is at (100, 200) on the screen and at (10, 10) in the picture gives
    // (-90, -190): its popup at (120, 250) is painted at (30, 60).
    return {placed.X - (client.X - inset.X), placed.Y - (client.Y - inset.Y)};
}

} // namespace

void PaintPopups(gdi::HDC dc, const std::vector<TPlacedWindow>& windows) {
    const vcl::TScreen& screen = vcl::Screen();
    for (int i = 0; i < screen.PopupCount(); ++i) {
        vcl::TPopupWindow* popup = screen.Popups(i);
        gdi::TPoint shift = windows.empty() ? gdi::TPoint{0, 0} : Shift(windows.front());
        // The first window that holds the owner decides; with no match the shift set above stays.
        for (const TPlacedWindow& w : windows)
            if (IsInside(popup->PopupOwner(), w.Window)) {
                shift = Shift(w);
                break;
            }
        popup->PaintTo(dc, popup->Left() + shift.X, popup->Top() + shift.Y);
    }
}

} // namespace host
