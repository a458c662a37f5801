// Laying out an edit's text in lines, finding positions by point, keeping the caret in view, and painting.

#include "platform/vcl/Edits.h"

#include "platform/vcl/EditsInternal.h"

#include <algorithm>

namespace vcl {

namespace {

// Bytes of a multi-byte UTF-8 character are all 0x80 or above, so looking at the first byte is
// enough.
bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

} // namespace

// The margins narrow the formatting rectangle at the sides only. Wide margins can bring the width
// to zero or below; Layout then does not wrap, and ScrollToCaret counts it as 1.
TRect TCustomEdit::TextArea() const {
    const TRect r = FormattingRect();
    return {r.Left + FLeftMargin, r.Top, r.Right - FRightMargin, r.Bottom};
}

int32_t TCustomEdit::LineHeight() const {
    TMeasure m(*this);
    return std::max(m.Height(), 1);
}

// A wrapped line breaks after a space or next to a Chinese character; a word wider than the line breaks where it
// overflows. Spaces never start a new line: they hang at the end of the one they follow.
std::vector<TEditLine> TCustomEdit::Layout() const {
    const std::string& t = Text();
    const auto size = static_cast<int32_t>(t.size());
    // Even an empty text gives one line. The callers index the result without testing for an empty
    // vector, so this has to stay true.
    if (!FMultiLine)
        return {{0, size, 0}};
    std::vector<TEditLine> lines;
    // Made only once wrapping needs it, then kept for the remaining paragraphs.
    std::optional<TMeasure> m;
    const int32_t width = TextArea().Width();
    int32_t start = 0;
    for (;;) {
        int32_t end = start;
        while (end < size && t[static_cast<size_t>(end)] != '\r' && t[static_cast<size_t>(end)] != '\n')
            ++end;
        // The break's length in bytes, kept outside Length. "ab\r\ncd" gives {0, 2, 2} and {4, 2,
        // 0}; a text ending in a break gets an empty last line where the caret can stand.
        int32_t brk = 0;
        if (end < size)
            brk = t.compare(static_cast<size_t>(end), 2, "\r\n") == 0 ? 2 : 1;
        int32_t lineStart = start;
        if (FWordWrap && width > 0) {
            if (!m)
                m.emplace(*this);
            int32_t pos = start, lastBreak = -1;
            while (pos < end) {
                const char c = t[static_cast<size_t>(pos)];
                const int32_t next = pos + rtl::CharByteLength(t, static_cast<size_t>(pos));
                // Any non-ASCII character allows a break before it, and the test after the
                // measuring allows one behind it.
                if (!IsAscii(c) && pos > lineStart)
                    lastBreak = pos;
                // The width includes the character at pos. With characters 10 wide and a width of
                // 50, "the cat" overflows at "a" (60); the last break is 4, so the lines are {0,
                // 4} and {4, 3}. Requiring pos > lineStart puts at least one character on each
                // line, without which a very narrow edit would loop forever.
                if (c != ' ' && pos > lineStart && m->Width(lineStart, next) > width) {
                    const int32_t at = lastBreak > lineStart ? lastBreak : pos;
                    lines.push_back({lineStart, at - lineStart, 0});
                    lineStart = at;
                    lastBreak = -1;
                    // pos stays where it is: the same character is measured again from the new
                    // line start, as it may overflow there too.
                    continue;
                }
                if (c == ' ' || !IsAscii(c))
                    lastBreak = next;
                pos = next;
            }
        }
        // Closes the paragraph. Lines ended by wrapping carry a break of 0 and touch the next
        // line's Start; only a real line break leaves a gap.
        lines.push_back({lineStart, end - lineStart, brk});
        if (brk == 0)
            break;
        start = end + brk;
    }
    return lines;
}

// Finds the last line that starts at or before pos. A position where a line was wrapped therefore
// belongs to the lower line: with lines {0, 4} and {4, 3}, position 4 is on the second.
int32_t TCustomEdit::LineOf(const std::vector<TEditLine>& lines, int32_t pos) const {
    int32_t i = 0;
    while (i + 1 < static_cast<int32_t>(lines.size()) && lines[static_cast<size_t>(i + 1)].Start <= pos)
        ++i;
    return i;
}

int32_t TCustomEdit::LineOffset(TMeasure& m, const TEditLine& line) const {
    const int32_t room = TextArea().Width() - m.Width(line.Start, line.Start + line.Length);
    if (room <= 0 || FAlignment == taLeftJustify)
        return 0;
    // The pixel taken off at the right leaves room for the caret behind the last character. With
    // an area of 100 and a text of 40 the offset is 59, and the caret stands at 99, still inside.
    return FAlignment == taRightJustify ? room - 1 : room / 2;
}

// The character boundary of the line nearest to x (relative to the text area, scrolling included).
int32_t TCustomEdit::PosAt(TMeasure& m, const TEditLine& line, int32_t x) const {
    const std::string& t = Text();
    const int32_t offset = LineOffset(m, line);
    int32_t best = line.Start, bestDistance = INT32_MAX;
    for (int32_t pos = line.Start;;) {
        const int32_t d = std::abs(offset + m.Width(line.Start, pos) - x);
        // A strict comparison, so the earlier boundary wins a tie: between boundaries at 0 and 10,
        // x = 5 gives the first and x = 6 the second.
        if (d < bestDistance) {
            best = pos;
            bestDistance = d;
        }
        if (pos >= line.Start + line.Length)
            break;
        pos += rtl::CharByteLength(t, static_cast<size_t>(pos));
    }
    return best;
}

int32_t TCustomEdit::PosFromPoint(int32_t x, int32_t y) const {
    TMeasure m(*this);
    const std::vector<TEditLine> lines = Layout();
    const TRect area = TextArea();
    const int32_t h = std::max(m.Height(), 1);
    const int32_t dy = y - area.Top;
    // Division rounds toward zero, so a point slightly above the area would count as the top row.
    // The explicit -1 picks the line above instead, which lets a drag past the upper edge scroll
    // the text.
    const int32_t row = (dy < 0 ? -1 : dy / h) + FTopLine;
    const int32_t i = std::clamp<int32_t>(row, 0, static_cast<int32_t>(lines.size()) - 1);
    return PosAt(m, lines[static_cast<size_t>(i)], x - area.Left + FScrollX);
}

void TCustomEdit::ScrollToCaret() {
    TMeasure m(*this);
    const std::vector<TEditLine> lines = Layout();
    const TRect area = TextArea();
    const int32_t i = LineOf(lines, FCaret);
    const TEditLine& line = lines[static_cast<size_t>(i)];
    const int32_t x = LineOffset(m, line) + m.Width(line.Start, FCaret);
    const int32_t w = std::max(area.Width(), 1);
    // The caret is one pixel wide and must fit whole: for x = 120 and w = 100 the scroll becomes
    // 21, which draws it at 99.
    if (x - FScrollX > w - 1)
        FScrollX = x - w + 1;
    if (x < FScrollX)
        FScrollX = x;
    FScrollX = std::max(FScrollX, 0);
    const int32_t shown = std::max(area.Height() / std::max(m.Height(), 1), 1);
    if (i < FTopLine)
        FTopLine = i;
    else if (i >= FTopLine + shown)
        FTopLine = i - shown + 1;
    FTopLine = std::clamp<int32_t>(FTopLine, 0, static_cast<int32_t>(lines.size()) - 1);
}

// The result is in client coordinates with the scrolling taken off, so it may lie outside the text
// area; Paint tests for that before drawing.
TPoint TCustomEdit::CaretPos() {
    TMeasure m(*this);
    const std::vector<TEditLine> lines = Layout();
    const TRect area = TextArea();
    const int32_t i = LineOf(lines, FCaret);
    const TEditLine& line = lines[static_cast<size_t>(i)];
    return {area.Left + LineOffset(m, line) + m.Width(line.Start, FCaret) - FScrollX,
            area.Top + (i - FTopLine) * m.Height()};
}

// The background, the shown lines with the selection highlighted (while focused, or always without
// HideSelection), and the caret while focused; a disabled edit writes in the grey text colour.
void TCustomEdit::Paint() {
    gdi::TCanvas& c = Canvas();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    c.Font().Assign(*Font());
    if (!Enabled())
        c.Font().SetColor(gdi::clGrayText);
    TMeasure m(*this, c);
    const TRect area = TextArea();
    const int32_t h = std::max(m.Height(), 1);
    const std::vector<TEditLine> lines = Layout();
    const bool focused = Focused() && Enabled();
    const bool showSelection = SelLength() > 0 && (focused || !FHideSelection);
    const int32_t selFrom = SelStart(), selTo = SelStart() + SelLength();
    for (auto i = static_cast<size_t>(FTopLine); i < lines.size(); ++i) {
        const int32_t y = area.Top + (static_cast<int32_t>(i) - FTopLine) * h;
        if (y >= area.Bottom)
            break;
        const TEditLine& line = lines[i];
        const int32_t x = area.Left + LineOffset(m, line) - FScrollX;
        const int32_t end = line.Start + line.Length;
        c.Brush().SetStyle(gdi::bsClear);
        c.TextRect(area, x, y, m.Shown(line.Start, end));
        if (!showSelection)
            continue;
        const int32_t a = std::max(selFrom, line.Start);
        // A selected line break shows as a little highlighted room after the line.
        const int32_t b = std::min(selTo, end);
        const bool breakSelected = line.Break > 0 && selFrom <= end && selTo > end;
        // An empty stretch is skipped unless the line break is selected; that is how a selected
        // empty line still gets its 4 pixels.
        if (a > b || (a == b && !breakSelected))
            continue;
        const int32_t xa = x + m.Width(line.Start, a);
        const int32_t xb = x + m.Width(line.Start, b) + (breakSelected ? 4 : 0);
        TRect band = {std::max(xa, area.Left), y, std::min(xb, area.Right), std::min(y + h, area.Bottom)};
        if (band.Right <= band.Left)
            continue;
        c.Brush().SetStyle(gdi::bsSolid);
        c.Brush().SetColor(gdi::clHighlight);
        c.FillRect(band);
        const gdi::TColor textColor = c.Font().Color();
        c.Font().SetColor(gdi::clHighlightText);
        c.Brush().SetStyle(gdi::bsClear);
        // Drawn from the unclipped xa, so the highlighted characters land exactly on those already
        // painted, even when the band was cut at the left edge.
        c.TextRect(band, xa, y, m.Shown(a, b));
        // The saved colour goes back at once, because the next line and the caret are painted with
        // it.
        c.Font().SetColor(textColor);
    }
    if (focused) {
        const TPoint p = CaretPos();
        if (p.X >= area.Left && p.X < area.Right && p.Y < area.Bottom) {
            c.Brush().SetStyle(gdi::bsSolid);
            c.Brush().SetColor(c.Font().Color());
            c.FillRect({p.X, std::max(p.Y, area.Top), p.X + 1, std::min(p.Y + h, area.Bottom)});
        }
    }
    c.Brush().SetStyle(gdi::bsSolid);
}

} // namespace vcl
