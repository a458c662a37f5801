/*
 * Gives the multi-line edit its lines as a string list, plus word wrap and a drawn vertical scroll
 * bar. The list turns an index into an entry of Layout, whose offsets point into Text, edits a
 * copy of the text there and hands the whole back through SetText. WMNCCalcSize takes the bar's
 * strip off the client area, and PaintFrame draws in that strip, placing the thumb from FTopLine.
 */
#include "platform/vcl/Edits.h"

#include "platform/rtl/StringList.h"
#include "platform/vcl/EditsInternal.h"

#include <algorithm>

namespace vcl {

// A memo's lines as a string list: every read lays the text out afresh, every change edits the text.
class TMemoStrings : public rtl::TStrings {
public:
    explicit TMemoStrings(TCustomMemo& memo) : FMemo(memo) {}

    // An empty last line is not counted: "a\r\n" laid out as "a" and "" gives 1. Layout must
    // return at least one line, as back() is called unchecked.
    int Count() const override {
        const std::vector<TEditLine> lines = FMemo.Layout();
        auto n = static_cast<int>(lines.size());
        if (lines.back().Length == 0)
            --n;
        return n;
    }
    std::string Get(int index) const override {
        const TEditLine line = At(index);
        return FMemo.Text().substr(static_cast<size_t>(line.Start), static_cast<size_t>(line.Length));
    }
    // Only Length characters are replaced, so the line's own break stays.
    void Put(int index, const std::string& s) override {
        const TEditLine line = At(index);
        Replace(line.Start, line.Length, s);
    }
    // As the system's memo: before an existing line "s\r\n"; at the end after a last line that is not empty
    // "\r\n" + s.
    void Insert(int index, const std::string& s) override {
        const std::vector<TEditLine> lines = FMemo.Layout();
        if (index < 0 || index > static_cast<int>(lines.size()))
            Error("List index out of bounds (%d)", index);
        // Tested against the laid-out lines, not Count, so the uncounted empty last line is a
        // valid place: inserting "b" at 1 into "a\r\n" gives "a\r\nb\r\n", while into "a" it gives
        // "a\r\nb".
        if (index < static_cast<int>(lines.size())) {
            Replace(lines[static_cast<size_t>(index)].Start, 0, s + "\r\n");
            return;
        }
        const TEditLine& last = lines.back();
        if (last.Length > 0)
            Replace(last.Start + last.Length, 0, "\r\n" + s);
    }
    void Delete(int index) override {
        const TEditLine line = At(index);
        // Break takes the line's own break along; deleting the last line of "a\r\nb" leaves
        // "a\r\n", which counts as one line.
        Replace(line.Start, line.Length + line.Break, {});
    }
    void Clear() override { FMemo.SetText({}); }

private:
    TEditLine At(int index) const {
        if (index < 0 || index >= Count())
            Error("List index out of bounds (%d)", index);
        return FMemo.Layout()[static_cast<size_t>(index)];
    }
    // Line entries taken from Layout before this call are stale afterwards, since their offsets
    // belong to the old text.
    void Replace(int32_t start, int32_t length, const std::string& s) {
        std::string t = FMemo.Text();
        t.replace(static_cast<size_t>(start), static_cast<size_t>(length), s);
        FMemo.SetText(t);
    }
    TCustomMemo& FMemo;
};

RTL_PUBLISHED(TCustomMemo) {}

VCL_MESSAGES(TCustomMemo) {
    table.Add(WM_NCCALCSIZE, &TCustomMemo::WMNCCalcSize);
}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(*this)) {
    FMultiLine = true;
    FWordWrap = true;
    FWantReturns = true;
    SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    // A new wrap renumbers the lines, so the old top line means nothing; ScrollToCaret then starts
    // from the first.
    FTopLine = 0;
    ScrollToCaret();
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    UpdateClientInset();
    Invalidate();
}

void TCustomMemo::WMNCCalcSize(TMessage& msg) {
    // Dispatch stops at the first handler found, so the inherited one must be called here.
    TCustomEdit::WMNCCalcSize(msg);
    if (VerticalBar()) {
        auto* r = reinterpret_cast<TRect*>(msg.LParam);
        // A rectangle narrower than the bar ends up with no width instead of a negative one.
        r->Right = std::max(r->Left, r->Right - ScrollBarSize);
    }
}

// The vertical bar: two arrow buttons and a thumb that shows which part of the lines is in view. (A horizontal
// bar is not drawn: the memos of the screens wrap their lines.)
void TCustomMemo::PaintFrame(gdi::HDC dc) {
    TCustomEdit::PaintFrame(dc);
    if (!VerticalBar())
        return;
    const int32_t f = FrameWidth();
    const TRect bar{Width() - f - ScrollBarSize, f, Width() - f, Height() - f};
    if (bar.Height() <= 0)
        return;
    gdi::TCanvas c(dc);
    c.Brush().SetColor(gdi::cl3DLight);
    c.FillRect(bar);
    const int32_t button = std::min(ScrollBarSize, bar.Height() / 2);
    const TRect up{bar.Left, bar.Top, bar.Right, bar.Top + button};
    const TRect down{bar.Left, bar.Bottom - button, bar.Right, bar.Bottom};
    c.Pen().SetColor(Enabled() ? gdi::clBtnText : gdi::clGrayText);
    for (const TRect& b : {up, down}) {
        c.Brush().SetColor(gdi::clBtnFace);
        c.FillRect(b);
        TRect edge = b;
        gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_RECT);
        // The arrow: four rows of a triangle, pointing away from the track.
        const int32_t cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
        const bool isUp = b.Top == up.Top;
        // Row 0 is the one-pixel tip and row 3 is seven pixels wide; LineTo leaves out its end
        // point, hence the + 1.
        for (int32_t row = 0; row < 4; ++row) {
            const int32_t y = isUp ? cy - 2 + row : cy + 1 - row;
            c.MoveTo(cx - row, y);
            c.LineTo(cx + row + 1, y);
        }
    }
    const int32_t lines = static_cast<int32_t>(Layout().size());
    const int32_t shown = std::max(TextArea().Height() / LineHeight(), 1);
    const int32_t track = down.Top - up.Bottom;
    // With all lines in view there is nothing to scroll, and lines - shown below would divide by
    // zero or less.
    if (lines <= shown || track < 8 || !Enabled())
        return;
    // The thumb's share of the track is the visible share of the lines, at least 8 pixels. With a
    // track of 100, 40 lines and 10 shown it is 25 high; FTopLine 30, the last full page, puts it
    // 75 down, flush with the lower button.
    const int32_t thumb = std::max(track * shown / lines, 8);
    const int32_t top = up.Bottom + (track - thumb) * FTopLine / (lines - shown);
    TRect t{bar.Left, top, bar.Right, top + thumb};
    c.Brush().SetColor(gdi::clBtnFace);
    c.FillRect(t);
    gdi::DrawEdge(dc, &t, gdi::EDGE_RAISED, gdi::BF_RECT);
}

RTL_PUBLISHED(TMemo) {
    PublishEditProperties(reg);
    reg.Enum("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle, bsSingle).TypeName("TBorderStyle");
    reg.Enum("Ctl3D", &TMemo::Ctl3D, &TMemo::SetCtl3D, true);
    reg.Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ssNone);
    reg.Enum("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true);
    reg.Enum("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false);
    reg.Enum("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
}

} // namespace vcl
