#pragma once
// Scrolling containers: TScrollingWinControl with its two TControlScrollBar bars, and TScrollBox.
//
// As in the class library, scrolling moves the children: a position that grows by n moves every child n pixels up
// (or left), so a child's Left and Top are always relative to what is shown. With AutoScroll the range of a bar is
// the children's extent (their farthest right or bottom edge plus the position), and a bar shows only while its
// range exceeds the client area. The bars lie outside the client area, inside the border, 17 pixels thick; their
// points are the scroll box's own, in client coordinates beyond the client's right or bottom edge.
//
// The mouse on a bar: an arrow scrolls by Increment, the track beside the thumb by a page (the client's extent),
// dragging the thumb follows the mouse. The wheel (WM_MOUSEWHEEL, 120 a notch) scrolls three increments a notch,
// up for a positive delta, on the vertical bar when it shows, else on the horizontal one.

#include "platform/vcl/Forms.h"

#include <memory>

namespace vcl {

enum TScrollBarKind { sbHorizontal, sbVertical };
RTL_ENUM_NAMES(TScrollBarKind, "sbHorizontal", "sbVertical")

class TScrollingWinControl;

class TControlScrollBar : public TPersistent {
    RTL_DECLARE_PUBLISHED(TControlScrollBar, TPersistent);

public:
    static constexpr int32_t Thickness = 17;

    TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind) : FControl(control), FKind(kind) {}
    TScrollBarKind Kind() const { return FKind; }
    int32_t Increment() const { return FIncrement; }
    void SetIncrement(int32_t value) { FIncrement = value; }
    int32_t Position() const { return FPosition; }
    // Cut to 0 .. Range minus the client's extent; the children move by the change. While the control is read the
    // position is only noted: the range may follow it.
    void SetPosition(int32_t value);
    int32_t Range() const { return FRange; }
    // A range set by hand ends AutoScroll.
    void SetRange(int32_t value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Shown: visible and with more range than the client shows.
    bool IsScrollBarVisible() const { return FVisible && FShown; }
    // The largest position.
    int32_t MaxPosition() const;
    // The bar's thumb along the track, in client coordinates of the bar's axis: its start and its length.
    void ThumbBounds(int32_t& start, int32_t& length) const;

private:
    friend class TScrollingWinControl;
    // The client's extent along the bar's axis.
    int32_t PageSize() const;
    TScrollingWinControl& FControl;
    TScrollBarKind FKind;
    int32_t FIncrement = 8;
    int32_t FPosition = 0;
    int32_t FRange = 0;
    bool FVisible = true;
    bool FShown = false;
};

class TScrollingWinControl : public TWinControl {
    RTL_DECLARE_PUBLISHED(TScrollingWinControl, TWinControl);
    VCL_DECLARE_MESSAGES(TScrollingWinControl, TWinControl);

public:
    explicit TScrollingWinControl(TComponent* owner);
    TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
    TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);
    // Moves every child by (dx, dy).
    void ScrollBy(int32_t dx, int32_t dy);

    void WndProc(TMessage& msg) override;

protected:
    friend class TControlScrollBar;
    void AlignControls(TControl* control, TRect& rect) override;
    // The ranges from the children (with AutoScroll), which bars show, and positions kept within the ranges.
    void UpdateScrollBars();
    virtual int32_t FrameWidth() const { return 0; }
    void WMNCCalcSizeScroll(TMessage& msg);
    void WMNCPaintScroll(TMessage& msg);
    void WMMouseWheel(TMessage& msg);

private:
    bool BarMouse(TMessage& msg);
    void PaintBar(gdi::HDC dc, const TControlScrollBar& bar, TRect r);
    std::unique_ptr<TControlScrollBar> FHorzScrollBar;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
    bool FAutoScroll = true;
    bool FUpdating = false;
    // The bar whose thumb is dragged, where the drag began and the position then.
    TControlScrollBar* FDragBar = nullptr;
    int32_t FDragFrom = 0;
    int32_t FDragPosition = 0;
};

class TScrollBox : public TScrollingWinControl {
    RTL_DECLARE_PUBLISHED(TScrollBox, TScrollingWinControl);

public:
    explicit TScrollBox(TComponent* owner);
    // bsSingle (the default) draws a sunken 2-pixel frame; bsNone none.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);

protected:
    int32_t FrameWidth() const override { return FBorderStyle == bsNone ? 0 : 2; }

private:
    TFormBorderStyle FBorderStyle = bsSingle;
};

} // namespace vcl
