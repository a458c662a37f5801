#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace gdi {

namespace {

// A stock object: made once, never deleted.
template <class T>
struct TStock : T {
    template <class... Args>
    explicit TStock(Args&&... args) : T(std::forward<Args>(args)...) {
        this->Stock = true;
    }
};

void AddRef(HGDIOBJ obj) {
    if (obj && !obj->Stock)
        ++obj->SelectCount;
}
void DropRef(HGDIOBJ obj) {
    if (obj && !obj->Stock)
        --obj->SelectCount;
}

uint32_t Mix(int rop2, uint32_t pen, uint32_t dst) {
    switch (rop2) {
    case R2_BLACK:
        return 0;
    case R2_NOT:
        return ~dst & 0x00FFFFFF;
    case R2_XORPEN:
        return (pen ^ dst) & 0x00FFFFFF;
    case R2_MASKPEN:
        return pen & dst & 0x00FFFFFF;
    case R2_NOTXORPEN:
        return ~(pen ^ dst) & 0x00FFFFFF;
    case R2_NOP:
        return dst;
    case R2_MERGEPEN:
        return (pen | dst) & 0x00FFFFFF;
    case R2_WHITE:
        return 0x00FFFFFF;
    default:
        return pen;
    }
}

uint32_t PatternPixel(HBRUSH brush, int32_t x, int32_t y) {
    if (brush->Style != BS_PATTERN || brush->Pattern.empty())
        return ColorToPixel(brush->Color);
    const int32_t px = ((x % brush->PatternWidth) + brush->PatternWidth) % brush->PatternWidth;
    const int32_t py = ((y % brush->PatternHeight) + brush->PatternHeight) % brush->PatternHeight;
    return brush->Pattern[static_cast<size_t>(py) * brush->PatternWidth + px] & 0x00FFFFFF;
}

// Ternary raster operation over whole pixels: bit i of the operation code is the result for P, S, D = bits of i.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    if (code == 0xCC)
        return s;
    if (code == 0xF0)
        return p;
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1 << i))
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}
bool RopUsesSource(uint8_t code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}

// Dash patterns of one-pixel pens, in pixels on, off, on, ...
std::span<const int> DashPattern(int style) {
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return {};
    }
}

// Plots one point of a line: a dash-pattern pixel of a one-pixel pen, or a square of the pen's width.
void PenPoint(HDC dc, int32_t x, int32_t y) {
    const HPEN pen = dc->State.Pen;
    const uint32_t color = ColorToPixel(pen->Color);
    if (pen->Width <= 1) {
        const auto pattern = DashPattern(pen->Style);
        if (pattern.empty()) {
            dc->Plot(x, y, color);
            return;
        }
        int total = 0;
        for (int v : pattern)
            total += v;
        int pos = dc->StylePos++ % total;
        size_t seg = 0;
        while (pos >= pattern[seg])
            pos -= pattern[seg++];
        if (seg % 2 == 0)
            dc->Plot(x, y, color);
        else if (dc->State.BkMode == OPAQUE)
            dc->Plot(x, y, ColorToPixel(dc->State.BkColor));
        return;
    }
    const int32_t x0 = x - pen->Width / 2;
    const int32_t y0 = y - pen->Width / 2;
    for (int32_t yy = y0; yy < y0 + pen->Width; ++yy)
        for (int32_t xx = x0; xx < x0 + pen->Width; ++xx)
            dc->Plot(xx, yy, color);
}

// Bresenham from a to b in device coordinates, b itself not drawn.
void DeviceLine(HDC dc, TPoint a, TPoint b) {
    const int32_t dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
    const int32_t sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int32_t err = dx - dy;
    int32_t x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        PenPoint(dc, x, y);
        const int32_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

bool HasPen(HDC dc) {
    return dc->State.Pen && dc->State.Pen->Style != PS_NULL;
}
bool HasBrush(HDC dc) {
    return dc->State.Brush && dc->State.Brush->Style != BS_NULL;
}

// Fills a device rectangle with the brush through the context's mix mode.
void FillMixed(HDC dc, TRect r) {
    const TRect c = IntersectRect(r, dc->ClipDevice());
    for (int32_t y = c.Top; y < c.Bottom; ++y)
        for (int32_t x = c.Left; x < c.Right; ++x)
            dc->Plot(x, y, PatternPixel(dc->State.Brush, x, y));
}

// The device pixel range that a signed extent at a position covers: -w at x covers x-w+1..x.
struct TSpan {
    int32_t Start; // first pixel, in the direction of travel
    int32_t Step;  // +1 or -1
    int32_t Count;
};
TSpan SpanOf(int32_t pos, int32_t extent) {
    return {pos, extent < 0 ? -1 : 1, std::abs(extent)};
}

// Copies the source rectangle's pixels out first, so that a context may blit onto itself.
struct TSourceSnapshot {
    TRect Area; // device coordinates of the source bitmap covered
    std::vector<uint32_t> Pixels;
    bool Get(int32_t x, int32_t y, uint32_t& out) const {
        if (!PtInRect(Area, {x, y}))
            return false;
        out = Pixels[static_cast<size_t>(y - Area.Top) * Area.Width() + (x - Area.Left)];
        return true;
    }
};
TSourceSnapshot Snapshot(HDC src, TSpan xs, TSpan ys) {
    TSourceSnapshot s;
    const int32_t x1 = xs.Start + xs.Step * (xs.Count - 1), y1 = ys.Start + ys.Step * (ys.Count - 1);
    TRect want{std::min(xs.Start, x1), std::min(ys.Start, y1), std::max(xs.Start, x1) + 1, std::max(ys.Start, y1) + 1};
    s.Area = IntersectRect(want, Rect(0, 0, src->Bitmap->Width, src->Bitmap->Height));
    s.Pixels.resize(static_cast<size_t>(s.Area.Width()) * std::max(s.Area.Height(), 0));
    for (int32_t y = s.Area.Top; y < s.Area.Bottom; ++y)
        std::memcpy(&s.Pixels[static_cast<size_t>(y - s.Area.Top) * s.Area.Width()], src->Bitmap->Row(y) + s.Area.Left,
                    sizeof(uint32_t) * s.Area.Width());
    return s;
}

// Walks the destination of a stretch: fn(dstX, dstY, srcX, srcY) in device coordinates, destination clipped.
template <class Fn>
void ForEachStretched(HDC dst, TPoint d, int32_t w, int32_t h, TPoint s, int32_t sw, int32_t sh, Fn fn) {
    const TSpan dx = SpanOf(d.X, w), dy = SpanOf(d.Y, h), sx = SpanOf(s.X, sw), sy = SpanOf(s.Y, sh);
    const TRect clip = dst->ClipDevice();
    for (int32_t i = 0; i < dy.Count; ++i) {
        const int32_t y = dy.Start + dy.Step * i;
        if (y < clip.Top || y >= clip.Bottom)
            continue;
        const int32_t j = static_cast<int32_t>((2 * int64_t(i) + 1) * sy.Count / (2 * int64_t(dy.Count)));
        for (int32_t k = 0; k < dx.Count; ++k) {
            const int32_t x = dx.Start + dx.Step * k;
            if (x < clip.Left || x >= clip.Right)
                continue;
            const int32_t m = static_cast<int32_t>((2 * int64_t(k) + 1) * sx.Count / (2 * int64_t(dx.Count)));
            fn(x, y, sx.Start + sx.Step * m, sy.Start + sy.Step * j);
        }
    }
}

} // namespace

TBitmapObject::TBitmapObject(int32_t width, int32_t height, bool bottomUp)
    : TGdiObject(TObjectKind::Bitmap), Width(width), Height(height), BottomUp(bottomUp),
      FPixels(static_cast<size_t>(width) * height, 0) {}

TDC::TDC() {
    State.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    State.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    State.Font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    Bitmap = GetStockBitmap();
}

TDC::~TDC() {
    DropRef(State.Pen);
    DropRef(State.Brush);
    DropRef(State.Font);
    for (const auto& s : Saved) {
        DropRef(s.Pen);
        DropRef(s.Brush);
        DropRef(s.Font);
    }
    DropRef(Bitmap);
}

TRect TDC::ClipDevice() const {
    const TRect all = Rect(0, 0, Bitmap->Width, Bitmap->Height);
    return State.HasClip ? IntersectRect(all, State.Clip) : all;
}

void TDC::Plot(int32_t x, int32_t y, uint32_t pixel) {
    if (!PtInRect(ClipDevice(), {x, y}))
        return;
    uint32_t& d = Bitmap->Row(y)[x];
    d = Mix(State.Rop2, pixel & 0x00FFFFFF, d);
}

void TDC::FillDevice(TRect r, HBRUSH brush) {
    const TRect c = IntersectRect(r, ClipDevice());
    for (int32_t y = c.Top; y < c.Bottom; ++y) {
        uint32_t* row = Bitmap->Row(y);
        for (int32_t x = c.Left; x < c.Right; ++x)
            row[x] = PatternPixel(brush, x, y);
    }
}

HPEN CreatePen(int style, int width, TColor color) {
    return new TPenObject(style, std::max(width, 1), ColorToRGB(color));
}

HBRUSH CreateSolidBrush(TColor color) {
    return new TBrushObject(BS_SOLID, ColorToRGB(color));
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
    if (!pattern || pattern->Width <= 0 || pattern->Height <= 0)
        return nullptr;
    auto* b = new TBrushObject(BS_PATTERN, 0);
    b->PatternWidth = pattern->Width;
    b->PatternHeight = pattern->Height;
    for (int32_t y = 0; y < pattern->Height; ++y)
        b->Pattern.insert(b->Pattern.end(), pattern->Row(y), pattern->Row(y) + pattern->Width);
    return b;
}

HFONT CreateFontIndirect(const LOGFONT& lf) {
    return new TFontObject(lf);
}

const std::string& DefaultFontName() {
    static const std::string name = "宋体";
    return name;
}

HGDIOBJ GetStockObject(int which) {
    switch (which) {
    case WHITE_BRUSH: {
        static TStock<TBrushObject> obj(BS_SOLID, 0xFFFFFF);
        return &obj;
    }
    case BLACK_BRUSH: {
        static TStock<TBrushObject> obj(BS_SOLID, 0);
        return &obj;
    }
    case NULL_BRUSH: {
        static TStock<TBrushObject> obj(BS_NULL, 0);
        return &obj;
    }
    case WHITE_PEN: {
        static TStock<TPenObject> obj(PS_SOLID, 1, 0xFFFFFF);
        return &obj;
    }
    case BLACK_PEN: {
        static TStock<TPenObject> obj(PS_SOLID, 1, 0);
        return &obj;
    }
    case NULL_PEN: {
        static TStock<TPenObject> obj(PS_NULL, 1, 0);
        return &obj;
    }
    case DEFAULT_GUI_FONT: {
        static TStock<TFontObject> obj([] {
            LOGFONT lf;
            lf.lfHeight = -12;
            lf.lfCharSet = GB2312_CHARSET;
            lf.lfFaceName = DefaultFontName();
            return lf;
        }());
        return &obj;
    }
    default:
        return nullptr;
    }
}

bool DeleteObject(HGDIOBJ obj) {
    if (!obj)
        return false;
    if (obj->Stock)
        return true;
    if (obj->SelectCount > 0)
        return false;
    delete obj;
    return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    if (!dc || !obj)
        return nullptr;
    auto swap = [&](auto& slot, auto* next) -> HGDIOBJ {
        HGDIOBJ old = slot;
        AddRef(next);
        DropRef(old);
        slot = next;
        return old;
    };
    switch (obj->Kind) {
    case TObjectKind::Pen:
        return swap(dc->State.Pen, static_cast<HPEN>(obj));
    case TObjectKind::Brush:
        return swap(dc->State.Brush, static_cast<HBRUSH>(obj));
    case TObjectKind::Font:
        return swap(dc->State.Font, static_cast<HFONT>(obj));
    case TObjectKind::Bitmap:
        // A bitmap lives in one context at a time.
        if (obj != dc->Bitmap && !obj->Stock && obj->SelectCount > 0)
            return nullptr;
        return swap(dc->Bitmap, static_cast<HBITMAP>(obj));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, TObjectKind kind) {
    switch (kind) {
    case TObjectKind::Pen:
        return dc->State.Pen;
    case TObjectKind::Brush:
        return dc->State.Brush;
    case TObjectKind::Font:
        return dc->State.Font;
    case TObjectKind::Bitmap:
        return dc->Bitmap;
    }
    return nullptr;
}

HBITMAP CreateBitmap(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    return new TBitmapObject(width, height, false);
}

HBITMAP GetStockBitmap() {
    static TStock<TBitmapObject> bmp(1, 1, false);
    return &bmp;
}

HBITMAP CreateCompatibleBitmap(HDC, int32_t width, int32_t height) {
    return CreateBitmap(width, height);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER& info, void** bits) {
    if (info.biBitCount != 32 || info.biWidth <= 0 || info.biHeight == 0)
        return nullptr;
    auto* b = new TBitmapObject(info.biWidth, std::abs(info.biHeight), info.biHeight > 0);
    if (bits)
        *bits = b->Bits();
    return b;
}

bool GetObject(HBITMAP bitmap, BITMAP* out) {
    if (!bitmap || !out)
        return false;
    out->bmWidth = bitmap->Width;
    out->bmHeight = bitmap->Height;
    out->bmWidthBytes = bitmap->Width * 4;
    out->bmBitsPixel = 32;
    out->bmBits = bitmap->Bits();
    return true;
}

bool GetObject(HFONT font, LOGFONT* out) {
    if (!font || !out)
        return false;
    *out = font->LogFont;
    return true;
}

HDC CreateCompatibleDC(HDC) {
    return new TDC();
}

bool DeleteDC(HDC dc) {
    delete dc;
    return dc != nullptr;
}

int SaveDC(HDC dc) {
    dc->Saved.push_back(dc->State);
    AddRef(dc->State.Pen);
    AddRef(dc->State.Brush);
    AddRef(dc->State.Font);
    return static_cast<int>(dc->Saved.size());
}

bool RestoreDC(HDC dc, int index) {
    const int count = static_cast<int>(dc->Saved.size());
    const int target = index < 0 ? count + index + 1 : index;
    if (target < 1 || target > count)
        return false;
    while (static_cast<int>(dc->Saved.size()) >= target) {
        DropRef(dc->State.Pen);
        DropRef(dc->State.Brush);
        DropRef(dc->State.Font);
        dc->State = dc->Saved.back();
        dc->Saved.pop_back();
    }
    return true;
}

bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, TPoint* old) {
    if (old)
        *old = dc->State.ViewportOrg;
    dc->State.ViewportOrg = {x, y};
    return true;
}

bool OffsetViewportOrgEx(HDC dc, int32_t dx, int32_t dy, TPoint* old) {
    return SetViewportOrgEx(dc, dc->State.ViewportOrg.X + dx, dc->State.ViewportOrg.Y + dy, old);
}

bool GetViewportOrgEx(HDC dc, TPoint* out) {
    *out = dc->State.ViewportOrg;
    return true;
}

bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, TPoint* old) {
    if (old)
        *old = dc->State.WindowOrg;
    dc->State.WindowOrg = {x, y};
    return true;
}

bool GetWindowOrgEx(HDC dc, TPoint* out) {
    *out = dc->State.WindowOrg;
    return true;
}

int IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const TPoint a = dc->ToDevice({left, top}), b = dc->ToDevice({right, bottom});
    const TRect r{a.X, a.Y, b.X, b.Y};
    dc->State.Clip = dc->State.HasClip ? IntersectRect(dc->State.Clip, r) : (r.IsEmpty() ? TRect{} : r);
    dc->State.HasClip = true;
    return dc->State.Clip.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int SelectClipRect(HDC dc, const TRect* deviceRect) {
    dc->State.HasClip = deviceRect != nullptr;
    dc->State.Clip = deviceRect ? (deviceRect->IsEmpty() ? TRect{} : *deviceRect) : TRect{};
    return dc->ClipDevice().IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC dc, TRect* out) {
    const TRect c = dc->ClipDevice();
    if (c.IsEmpty()) {
        *out = {};
        return NULLREGION;
    }
    const TPoint a = dc->ToLogical({c.Left, c.Top}), b = dc->ToLogical({c.Right, c.Bottom});
    *out = {a.X, a.Y, b.X, b.Y};
    return SIMPLEREGION;
}

COLORREF SetTextColor(HDC dc, TColor color) {
    return std::exchange(dc->State.TextColor, ColorToRGB(color));
}
COLORREF GetTextColor(HDC dc) {
    return dc->State.TextColor;
}
COLORREF SetBkColor(HDC dc, TColor color) {
    return std::exchange(dc->State.BkColor, ColorToRGB(color));
}
COLORREF GetBkColor(HDC dc) {
    return dc->State.BkColor;
}
int SetBkMode(HDC dc, int mode) {
    return std::exchange(dc->State.BkMode, mode);
}
int GetBkMode(HDC dc) {
    return dc->State.BkMode;
}
int SetROP2(HDC dc, int mode) {
    return std::exchange(dc->State.Rop2, mode);
}
uint32_t SetTextAlign(HDC dc, uint32_t align) {
    return std::exchange(dc->State.TextAlign, align);
}

COLORREF SetPixel(HDC dc, int32_t x, int32_t y, TColor color) {
    const TPoint d = dc->ToDevice({x, y});
    if (!PtInRect(dc->ClipDevice(), d))
        return CLR_INVALID;
    const COLORREF rgb = ColorToRGB(color);
    dc->Bitmap->Row(d.Y)[d.X] = ColorToPixel(rgb);
    return rgb;
}

COLORREF GetPixel(HDC dc, int32_t x, int32_t y) {
    const TPoint d = dc->ToDevice({x, y});
    if (!PtInRect(dc->ClipDevice(), d))
        return CLR_INVALID;
    return PixelToColor(dc->Bitmap->Row(d.Y)[d.X]);
}

bool MoveToEx(HDC dc, int32_t x, int32_t y, TPoint* old) {
    if (old)
        *old = dc->State.Pos;
    dc->State.Pos = {x, y};
    dc->StylePos = 0;
    return true;
}

bool LineTo(HDC dc, int32_t x, int32_t y) {
    if (HasPen(dc))
        DeviceLine(dc, dc->ToDevice(dc->State.Pos), dc->ToDevice({x, y}));
    dc->State.Pos = {x, y};
    return true;
}

bool Polyline(HDC dc, std::span<const TPoint> points) {
    if (points.size() < 2)
        return false;
    const TPoint saved = dc->State.Pos;
    MoveToEx(dc, points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(dc, points[i].X, points[i].Y);
    dc->State.Pos = saved;
    return true;
}

bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return true;
    const TPoint a = dc->ToDevice({left, top}), b = dc->ToDevice({right, bottom});
    if (!HasPen(dc)) {
        // Without a pen GDI leaves out the last column and row as well.
        if (HasBrush(dc))
            FillMixed(dc, {a.X, a.Y, b.X - 1, b.Y - 1});
        return true;
    }
    if (HasBrush(dc))
        FillMixed(dc, {a.X + 1, a.Y + 1, b.X - 1, b.Y - 1});
    const TPoint saved = dc->State.Pos;
    const TPoint corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
    Polyline(dc, corners);
    if (right - left == 1 && bottom - top == 1)
        PenPoint(dc, b.X - 1, b.Y - 1);
    dc->State.Pos = saved;
    return true;
}

bool FillRect(HDC dc, const TRect& r, HBRUSH brush) {
    if (!brush)
        return false;
    if (brush->Style == BS_NULL)
        return true;
    const TPoint a = dc->ToDevice({r.Left, r.Top}), b = dc->ToDevice({r.Right, r.Bottom});
    dc->FillDevice({a.X, a.Y, b.X, b.Y}, brush);
    return true;
}

bool FrameRect(HDC dc, const TRect& r, HBRUSH brush) {
    if (!brush || r.IsEmpty())
        return false;
    FillRect(dc, {r.Left, r.Top, r.Right, r.Top + 1}, brush);
    FillRect(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, brush);
    FillRect(dc, {r.Left, r.Top, r.Left + 1, r.Bottom}, brush);
    FillRect(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, brush);
    return true;
}

namespace {

// The pixels the outline's lines cover (as DeviceLine draws them, every vertex included), as a mask over box.
std::vector<bool> OutlineMask(const std::vector<TPoint>& d, const TRect& box) {
    std::vector<bool> mask(static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height()));
    auto mark = [&](int32_t x, int32_t y) {
        mask[static_cast<size_t>(y - box.Top) * static_cast<size_t>(box.Width()) + static_cast<size_t>(x - box.Left)] =
            true;
    };
    for (size_t i = 0; i < d.size(); ++i) {
        const TPoint a = d[i], b = d[(i + 1) % d.size()];
        const int32_t dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
        const int32_t sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
        int32_t err = dx - dy, x = a.X, y = a.Y;
        for (;;) {
            mark(x, y);
            if (x == b.X && y == b.Y)
                break;
            const int32_t e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    }
    return mask;
}

} // namespace

// The brush fills the pixels whose centres lie inside (so that shapes sharing an edge neither overlap nor leave a
// gap, and a pen-less shape leaves out its last column and row as GDI does). With a pen, the fill also reaches the
// outline wherever the line steps left pixels between it and the centre-sampled interior, so that a small triangle
// drawn with pen and brush comes out closed and solid.
bool Polygon(HDC dc, std::span<const TPoint> points) {
    if (points.size() < 2)
        return false;
    if (HasBrush(dc) && points.size() >= 3) {
        std::vector<TPoint> d;
        for (const auto& p : points)
            d.push_back(dc->ToDevice(p));
        TRect box{d[0].X, d[0].Y, d[0].X + 1, d[0].Y + 1};
        for (const auto& p : d)
            box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X + 1),
                   std::max(box.Bottom, p.Y + 1)};
        const TRect clip = dc->ClipDevice();
        const bool pen = HasPen(dc);
        const std::vector<bool> outline = pen ? OutlineMask(d, box) : std::vector<bool>{};
        auto onOutline = [&](int32_t x, int32_t y) {
            return outline[static_cast<size_t>(y - box.Top) * static_cast<size_t>(box.Width()) +
                           static_cast<size_t>(x - box.Left)];
        };
        std::vector<double> xs;
        for (int32_t y = std::max(box.Top, clip.Top); y < std::min(box.Bottom, clip.Bottom); ++y) {
            const double yc = y + 0.5;
            xs.clear();
            for (size_t i = 0; i < d.size(); ++i) {
                const TPoint p = d[i], q = d[(i + 1) % d.size()];
                if ((p.Y <= yc) != (q.Y <= yc))
                    xs.push_back(p.X + (yc - p.Y) * (q.X - p.X) / double(q.Y - p.Y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                const int32_t x0 = static_cast<int32_t>(std::ceil(xs[i] - 0.5));
                const int32_t x1 = static_cast<int32_t>(std::ceil(xs[i + 1] - 0.5));
                FillMixed(dc, {x0, y, x1, y + 1});
            }
            if (!pen)
                continue;
            // A run of pixels between two outline pixels of the row that the interior reaches is filled whole.
            for (int32_t x = box.Left; x < box.Right;) {
                if (onOutline(x, y)) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < box.Right && !onOutline(end, y))
                    ++end;
                bool reached = false;
                for (size_t i = 0; i + 1 < xs.size() && !reached; i += 2)
                    reached = xs[i] < end && xs[i + 1] > x;
                if (reached && x > box.Left && end < box.Right)
                    FillMixed(dc, {x, y, end, y + 1});
                x = end;
            }
        }
    }
    if (HasPen(dc)) {
        std::vector<TPoint> closed(points.begin(), points.end());
        closed.push_back(points[0]);
        Polyline(dc, closed);
    }
    return true;
}

bool DrawEdge(HDC dc, TRect* r, uint32_t edge, uint32_t flags) {
    struct TBand {
        uint32_t Bit;
        int UpperLeft;
        int LowerRight;
    };
    // Outer band first, then the inner one, each in its pair of system colours.
    const TBand outer[] = {{BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                           {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}};
    const TBand inner[] = {{BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                           {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
    TRect rc = *r;
    auto band = [&](const TBand* pair) {
        for (int i = 0; i < 2; ++i) {
            if (!(edge & pair[i].Bit))
                continue;
            TBrushObject ul(BS_SOLID, GetSysColor(pair[i].UpperLeft)), lr(BS_SOLID, GetSysColor(pair[i].LowerRight));
            if (flags & BF_LEFT)
                FillRect(dc, {rc.Left, rc.Top, rc.Left + 1, rc.Bottom}, &ul);
            if (flags & BF_TOP)
                FillRect(dc, {rc.Left, rc.Top, rc.Right, rc.Top + 1}, &ul);
            if (flags & BF_RIGHT)
                FillRect(dc, {rc.Right - 1, rc.Top, rc.Right, rc.Bottom}, &lr);
            if (flags & BF_BOTTOM)
                FillRect(dc, {rc.Left, rc.Bottom - 1, rc.Right, rc.Bottom}, &lr);
            rc = {rc.Left + ((flags & BF_LEFT) ? 1 : 0), rc.Top + ((flags & BF_TOP) ? 1 : 0),
                  rc.Right - ((flags & BF_RIGHT) ? 1 : 0), rc.Bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
            return;
        }
    };
    if (flags & BF_FLAT) {
        TBrushObject shadow(BS_SOLID, GetSysColor(COLOR_BTNSHADOW));
        FrameRect(dc, rc, &shadow);
        rc = InflateRect(rc, -1, -1);
    } else {
        band(outer);
        band(inner);
    }
    if (flags & BF_MIDDLE) {
        TBrushObject face(BS_SOLID, GetSysColor(COLOR_BTNFACE));
        FillRect(dc, rc, &face);
    }
    if (flags & BF_ADJUST)
        *r = rc;
    return true;
}

bool BitBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy, uint32_t rop) {
    return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

bool StretchBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh, uint32_t rop) {
    const auto code = static_cast<uint8_t>(rop >> 16);
    const bool usesSource = RopUsesSource(code);
    if (w == 0 || h == 0 || (usesSource && (!src || sw == 0 || sh == 0)))
        return w == 0 || h == 0;
    const TPoint d = dst->ToDevice({x, y});
    const TPoint s = usesSource ? src->ToDevice({sx, sy}) : TPoint{};
    TSourceSnapshot snap;
    if (usesSource)
        snap = Snapshot(src, SpanOf(s.X, sw), SpanOf(s.Y, sh));
    const HBRUSH brush = dst->State.Brush;
    ForEachStretched(dst, d, w, h, s, usesSource ? sw : w, usesSource ? sh : h,
                     [&](int32_t dx, int32_t dy, int32_t px, int32_t py) {
                         uint32_t sp = 0;
                         if (usesSource && !snap.Get(px, py, sp))
                             return;
                         uint32_t& dp = dst->Bitmap->Row(dy)[dx];
                         dp = Rop3(code, brush ? PatternPixel(brush, dx, dy) : 0, sp, dp);
                     });
    return true;
}

bool AlphaBlend(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh, BLENDFUNCTION blend) {
    if (!src || w < 0 || h < 0 || sw < 0 || sh < 0)
        return false;
    if (w == 0 || h == 0 || sw == 0 || sh == 0)
        return true;
    const TPoint d = dst->ToDevice({x, y});
    const TPoint s = src->ToDevice({sx, sy});
    const TSourceSnapshot snap = Snapshot(src, SpanOf(s.X, sw), SpanOf(s.Y, sh));
    const uint32_t sca = blend.SourceConstantAlpha;
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    ForEachStretched(dst, d, w, h, s, sw, sh, [&](int32_t dx, int32_t dy, int32_t px, int32_t py) {
        uint32_t sp = 0;
        if (!snap.Get(px, py, sp))
            return;
        uint32_t& dp = dst->Bitmap->Row(dy)[dx];
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
            uint32_t v;
            if (perPixel) {
                const uint32_t sa = ((sp >> 24) * sca + 127) / 255;
                v = (sc * sca + 127) / 255 + (dc * (255 - sa) + 127) / 255;
            } else {
                v = (sc * sca + dc * (255 - sca) + 127) / 255;
            }
            out |= std::min(v, 255u) << shift;
        }
        dp = out;
    });
    return true;
}

} // namespace gdi
