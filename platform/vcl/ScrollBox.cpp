/*
 * Scrolls the child controls of a window by moving them, and draws and drives its own scroll bars
 * outside the client area. TControlScrollBar holds range and position and turns each change of
 * position into a ScrollBy of the control; TScrollingWinControl measures its children, decides
 * which bars show, reserves room for them and handles mouse and wheel. UpdateScrollBars is the
 * centre: changes of range, visibility or alignment lead to it, and it ends by bringing both
 * positions back into range. The children's coordinates are already shifted by the positions, so
 * both must change together.
 */
#include "platform/vcl/ScrollBox.h"

#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Resources.h"

#include <algorithm>

namespace vcl {

using namespace detail;

namespace {

const TResourceClasses<TScrollBox> Registered;

// Both the width of a bar and the length of its arrow buttons, which makes the buttons square.
constexpr int32_t Bar = TControlScrollBar::Thickness;
// Lines a wheel notch scrolls, as the system's default.
constexpr int32_t WheelLines = 3;
// Keeps the thumb large enough to grab when the range is very long; a track shorter than this
// limits it further.
constexpr int32_t MinThumb = 8;

enum class TArrow { Up, Down, Left, Right };

// A solid triangle of four rows (or columns) centred in r.
void DrawArrow(gdi::TCanvas& c, const TRect& r, TArrow arrow, TColor color) {
    c.Brush().SetColor(color);
    const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // Each turn draws one line of the triangle, 1, 3, 5 and then 7 pixels wide. For Up with its
    // centre at (8, 8), i = 0 fills x = 8 in row 6 and i = 3 fills x = 5 to 11 in row 9.
    for (int32_t i = 0; i < 4; ++i) {
        switch (arrow) {
        case TArrow::Up:
            c.FillRect({cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i});
            break;
        case TArrow::Down:
            c.FillRect({cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i});
            break;
        case TArrow::Left:
            c.FillRect({cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1});
            break;
        case TArrow::Right:
            c.FillRect({cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1});
            break;
        }
    }
}

// Changes the canvas brush and does not put it back, so whatever is painted next has to set its
// own colour, as DrawArrow does.
void RaisedFace(gdi::TCanvas& c, TRect r) {
    c.Brush().SetColor(gdi::clBtnFace);
    c.FillRect(r);
    gdi::DrawEdge(c.Handle(), &r, gdi::EDGE_RAISED, gdi::BF_RECT);
}

} // namespace

// ---- TControlScrollBar

RTL_PUBLISHED(TControlScrollBar) {
    reg.Integer("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8)
        .TypeName("TScrollBarInc");
    reg.Integer("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0);
    reg.Integer("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0);
    reg.Enum("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);
}

// The client size along the bar. It shrinks when the other bar appears, so thumb, limit and page
// step all change with it.
int32_t TControlScrollBar::PageSize() const {
    return FKind == sbHorizontal ? FControl.ClientWidth() : FControl.ClientHeight();
}

// A range of 500 on a page of 300 can scroll by 200. A hidden bar gives 0, so the next SetPosition
// moves the children back to their unscrolled places.
int32_t TControlScrollBar::MaxPosition() const {
    return IsScrollBarVisible() ? std::max(FRange - PageSize(), 0) : 0;
}

void TControlScrollBar::SetPosition(int32_t value) {
    // During loading the value is stored as it is, since range and children may not be read yet.
    // The children are not moved for it: their coordinates in the form count as already scrolled.
    if (FControl.Loading()) {
        FPosition = value;
        return;
    }
    value = std::clamp(value, 0, MaxPosition());
    // Children move against the position: going from 10 to 34 gives -24, which shifts them up or
    // left by 24.
    const int32_t delta = FPosition - value;
    if (delta == 0)
        return;
    // Stored before the children move. UpdateScrollBars adds the position to their coordinates,
    // and if realigning calls it with the old value it would measure a wrong range.
    FPosition = value;
    if (FKind == sbHorizontal)
        FControl.ScrollBy(delta, 0);
    else
        FControl.ScrollBy(0, delta);
    FControl.Invalidate();
}

void TControlScrollBar::SetRange(int32_t value) {
    // A range set by hand ends automatic measuring; otherwise UpdateScrollBars would overwrite it
    // at once with the extent of the children.
    FControl.FAutoScroll = false;
    FRange = std::max(value, 0);
    FControl.UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value) {
    FVisible = value;
    FControl.UpdateScrollBars();
}

// Gives the thumb's place along the bar, counted from the bar's start with the first arrow button
// included. Say the page is 200, the track 160 and the range 400: the thumb is 160 * 200 / 400 =
// 80 long, and at position 100 of 200 it starts 40 past the button. A length of 0 means there is
// no thumb to draw.
void TControlScrollBar::ThumbBounds(int32_t& start, int32_t& length) const {
    const int32_t page = PageSize();
    const int32_t track = page - 2 * Bar;
    start = Bar;
    length = 0;
    if (track <= 0 || FRange <= 0)
        return;
    // The products are taken in 64 bits so that a long range cannot overflow them. The inner
    // std::min keeps the lower bound from passing the upper one on a short track, which std::clamp
    // does not allow.
    length =
        std::clamp(static_cast<int32_t>(static_cast<int64_t>(track) * page / FRange), std::min(MinThumb, track), track);
    const int32_t max = MaxPosition();
    if (max > 0)
        start += static_cast<int32_t>(static_cast<int64_t>(track - length) * FPosition / max);
}

// ---- TScrollingWinControl

RTL_PUBLISHED(TScrollingWinControl) {
    reg.Enum("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, true);
    // The bars have no setter; a form reaches their properties by path, as in
    // "VertScrollBar.Range".
    reg.Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar);
    reg.Object("VertScrollBar", &TScrollingWinControl::VertScrollBar);
}

VCL_MESSAGES(TScrollingWinControl) {
    table.Add(WM_NCCALCSIZE, &TScrollingWinControl::WMNCCalcSizeScroll);
    table.Add(WM_NCPAINT, &TScrollingWinControl::WMNCPaintScroll);
    table.Add(WM_MOUSEWHEEL, &TScrollingWinControl::WMMouseWheel);
}

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner), FHorzScrollBar(std::make_unique<TControlScrollBar>(*this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(*this, sbVertical)) {}

// Turning it off keeps the ranges last measured; turning it on measures the children again.
void TScrollingWinControl::SetAutoScroll(bool value) {
    FAutoScroll = value;
    UpdateScrollBars();
}

// Moves the hidden children too, so they are in the right place when shown. Alignment is held back
// until all of them have moved.
void TScrollingWinControl::ScrollBy(int32_t dx, int32_t dy) {
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    EnableAlign();
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
    TWinControl::AlignControls(control, rect);
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
    // FUpdating stops the method from entering itself: SetPosition below moves the children, and
    // the alignment that follows can come back here through AlignControls.
    if (FUpdating || Loading() || ComponentState().Contains(csDestroying))
        return;
    FUpdating = true;
    TControlScrollBar& h = *FHorzScrollBar;
    TControlScrollBar& v = *FVertScrollBar;
    if (FAutoScroll) {
        int32_t right = 0, bottom = 0;
        for (int i = 0; i < ControlCount(); ++i)
            if (TControl* c = Controls(i); c->Visible()) {
                // Adding the position undoes the scrolling: a child at Left -30 with width 100
                // under position 30 reaches to 100, the same as before it was scrolled. Without it
                // the range would shrink while scrolling.
                right = std::max(right, c->Left() + c->Width() + h.FPosition);
                bottom = std::max(bottom, c->Top() + c->Height() + v.FPosition);
            }
        h.FRange = right;
        v.FRange = bottom;
    }
    // One bar takes room from the other's page: decide twice.
    const int32_t inner = 2 * (FrameWidth() + BorderWidth());
    bool showH = false, showV = false;
    for (int pass = 0; pass < 2; ++pass) {
        // Measured from the outer size, since the client size still reflects the bars shown so
        // far. Say both sides are 100, a bar takes 16, and the ranges are 120 across and 95 down:
        // the first pass shows just the horizontal bar, the second finds 95 > 84 and adds the
        // vertical one.
        showV = v.FVisible && v.FRange > Height() - inner - (showH ? Bar : 0);
        showH = h.FVisible && h.FRange > Width() - inner - (showV ? Bar : 0);
    }
    if (showH != h.FShown || showV != v.FShown) {
        h.FShown = showH;
        v.FShown = showV;
        UpdateClientInset();
        Invalidate();
    }
    // Setting the position to itself applies the new limit: if the range has shrunk and 200 is now
    // beyond a limit of 150, the children move back by 50.
    h.SetPosition(h.FPosition);
    v.SetPosition(v.FPosition);
    FUpdating = false;
}

// Takes the frame, the border and the visible bars off the window rectangle, leaving the client
// area. std::max keeps the rectangle from turning inside out when the window is smaller than a
// bar.
void TScrollingWinControl::WMNCCalcSizeScroll(TMessage& msg) {
    auto* r = reinterpret_cast<TRect*>(msg.LParam);
    const int32_t inset = FrameWidth() + BorderWidth();
    *r = gdi::InflateRect(*r, -inset, -inset);
    if (FVertScrollBar->IsScrollBarVisible())
        r->Right = std::max(r->Left, r->Right - Bar);
    if (FHorzScrollBar->IsScrollBarVisible())
        r->Bottom = std::max(r->Top, r->Bottom - Bar);
}

void TScrollingWinControl::WMNCPaintScroll(TMessage& msg) {
    auto* dc = reinterpret_cast<gdi::HDC>(msg.WParam);
    if (!dc)
        return;
    if (FrameWidth() > 0) {
        TRect r{0, 0, Width(), Height()};
        gdi::DrawEdge(dc, &r, gdi::EDGE_SUNKEN, gdi::BF_RECT);
    }
    const TPoint o = ClientOrigin();
    const int32_t cw = ClientWidth(), ch = ClientHeight();
    // The bars lie just past the right and bottom edges of the client area, in the room
    // WMNCCalcSizeScroll took off.
    if (FVertScrollBar->IsScrollBarVisible())
        PaintBar(dc, *FVertScrollBar, gdi::Bounds(o.X + cw, o.Y, Bar, ch));
    if (FHorzScrollBar->IsScrollBarVisible())
        PaintBar(dc, *FHorzScrollBar, gdi::Bounds(o.X, o.Y + ch, cw, Bar));
    if (FVertScrollBar->IsScrollBarVisible() && FHorzScrollBar->IsScrollBarVisible()) {
        gdi::HBRUSH face = gdi::CreateSolidBrush(gdi::clBtnFace);
        gdi::FillRect(dc, gdi::Bounds(o.X + cw, o.Y + ch, Bar, Bar), face);
        gdi::DeleteObject(face);
    }
}

void TScrollingWinControl::PaintBar(gdi::HDC dc, const TControlScrollBar& bar, TRect r) {
    gdi::TCanvas c(dc);
    c.Brush().SetColor(gdi::clScrollBar);
    c.FillRect(r);
    const bool vertical = bar.Kind() == sbVertical;
    const TRect first =
        vertical ? TRect{r.Left, r.Top, r.Right, r.Top + Bar} : TRect{r.Left, r.Top, r.Left + Bar, r.Bottom};
    const TRect last =
        vertical ? TRect{r.Left, r.Bottom - Bar, r.Right, r.Bottom} : TRect{r.Right - Bar, r.Top, r.Right, r.Bottom};
    const TColor arrow = Enabled() ? gdi::clBtnText : gdi::clGrayText;
    RaisedFace(c, first);
    DrawArrow(c, first, vertical ? TArrow::Up : TArrow::Left, arrow);
    RaisedFace(c, last);
    DrawArrow(c, last, vertical ? TArrow::Down : TArrow::Right, arrow);
    int32_t start = 0, length = 0;
    bar.ThumbBounds(start, length);
    if (length > 0)
        RaisedFace(c, vertical ? TRect{r.Left, r.Top + start, r.Right, r.Top + start + length}
                               : TRect{r.Left + start, r.Top, r.Left + start + length, r.Bottom});
}

// Returns true when the message is used up and must not reach the normal handling. Points are
// measured from the client area, so a bar begins at cw or ch and positions left of or above the
// client area are negative.
bool TScrollingWinControl::BarMouse(TMessage& msg) {
    const TPoint p = PointOf(msg.LParam);
    const int32_t cw = ClientWidth(), ch = ClientHeight();
    TControlScrollBar* bar = nullptr;
    int32_t along = 0;
    if (FVertScrollBar->IsScrollBarVisible() && p.X >= cw && p.X < cw + Bar && p.Y >= 0 && p.Y < ch)
        bar = FVertScrollBar.get(), along = p.Y;
    else if (FHorzScrollBar->IsScrollBarVisible() && p.Y >= ch && p.Y < ch + Bar && p.X >= 0 && p.X < cw)
        bar = FHorzScrollBar.get(), along = p.X;
    const bool outside = p.X < 0 || p.Y < 0 || p.X >= cw || p.Y >= ch;

    // A running drag takes every mouse message wherever the pointer is, until the button is
    // released.
    if (FDragBar) {
        const int32_t a = FDragBar->Kind() == sbVertical ? p.Y : p.X;
        if (msg.Msg == WM_MOUSEMOVE) {
            int32_t start = 0, length = 0;
            FDragBar->ThumbBounds(start, length);
            // The reverse of ThumbBounds: with 80 pixels of free track and a limit of 200, moving
            // the pointer by 20 scrolls by 50. SetPosition cuts off what goes past either end.
            const int32_t room = FDragBar->PageSize() - 2 * Bar - length;
            if (room > 0)
                FDragBar->SetPosition(FDragPosition + static_cast<int32_t>(static_cast<int64_t>(a - FDragFrom) *
                                                                           FDragBar->MaxPosition() / room));
        } else if (msg.Msg == WM_LBUTTONUP) {
            FDragBar = nullptr;
            SetMouseCapture(false);
        }
        return true;
    }
    if (!bar)
        // The corner between two bars and the frame take the mouse too.
        return outside;
    // A double click counts as another press, so quick clicks on an arrow each scroll. Other
    // messages over the bar are swallowed.
    if (!Enabled() || (msg.Msg != WM_LBUTTONDOWN && msg.Msg != WM_LBUTTONDBLCLK))
        return true;
    const int32_t length = bar->PageSize();
    if (along < Bar)
        bar->SetPosition(bar->Position() - bar->Increment());
    else if (along >= length - Bar)
        bar->SetPosition(bar->Position() + bar->Increment());
    else {
        int32_t start = 0, thumb = 0;
        bar->ThumbBounds(start, thumb);
        if (along < start)
            bar->SetPosition(bar->Position() - length);
        else if (along >= start + thumb)
            bar->SetPosition(bar->Position() + length);
        else {
            // Position and pointer are kept from the moment of the press, and each move is worked
            // out from them, so rounding does not add up during the drag.
            FDragBar = bar;
            FDragFrom = along;
            FDragPosition = bar->Position();
            SetMouseCapture(true);
        }
    }
    return true;
}

void TScrollingWinControl::WMMouseWheel(TMessage& msg) {
    // The high word is signed: 0xFF88 is -120, one notch towards the user. With an increment of 8
    // that scrolls 3 * 8 = 24 forward. The horizontal bar gets the wheel when no vertical one is
    // showing.
    const auto delta = static_cast<int16_t>((msg.WParam >> 16) & 0xFFFF);
    TControlScrollBar* bar = FVertScrollBar->IsScrollBarVisible()   ? FVertScrollBar.get()
                             : FHorzScrollBar->IsScrollBarVisible() ? FHorzScrollBar.get()
                                                                    : nullptr;
    if (bar && Enabled())
        bar->SetPosition(bar->Position() - delta / 120 * WheelLines * bar->Increment());
    msg.Result = 0;
}

void TScrollingWinControl::WndProc(TMessage& msg) {
    // The bars see mouse messages first; what BarMouse does not take goes on to TWinControl.
    if (IsMouseMessage(msg.Msg) && BarMouse(msg))
        return;
    TWinControl::WndProc(msg);
}

// ---- TScrollBox

RTL_PUBLISHED(TScrollBox) {
    reg.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, bsSingle).TypeName("TBorderStyle");
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 185, 41);
    UpdateClientInset();
}

void TScrollBox::SetBorderStyle(TFormBorderStyle value) {
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    // The client area is worked out again before Realign, so the children are aligned to the new
    // size.
    UpdateClientInset();
    Realign();
    Invalidate();
}

} // namespace vcl
