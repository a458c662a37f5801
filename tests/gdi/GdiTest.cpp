#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

using namespace gdi;

namespace {

constexpr COLORREF Paper = RGB(1, 2, 3);

// A memory context over a width x height bitmap filled with Paper; frees both at the end of the test.
class Surface {
public:
    Surface(int32_t w, int32_t h) : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateBitmap(w, h)) {
        SelectObject(DC, Bitmap);
        HBRUSH b = CreateSolidBrush(Paper);
        FillRect(DC, {0, 0, w, h}, b);
        DeleteObject(b);
    }
    ~Surface() {
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    COLORREF At(int32_t x, int32_t y) const { return PixelToColor(Bitmap->Row(y)[x]); }
    // The painted pixels as a picture: '#' for not Paper.
    std::string Map() const {
        std::string s;
        for (int32_t y = 0; y < Bitmap->Height; ++y) {
            for (int32_t x = 0; x < Bitmap->Width; ++x)
                s += At(x, y) == Paper ? '.' : '#';
            s += '\n';
        }
        return s;
    }
    HDC DC;
    HBITMAP Bitmap;
};

// Selects an object for the scope of a test step and deletes it afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : FDC(dc), FObj(obj), FOld(SelectObject(dc, obj)) {}
    ~Selected() {
        SelectObject(FDC, FOld);
        DeleteObject(FObj);
    }

private:
    HDC FDC;
    HGDIOBJ FObj;
    HGDIOBJ FOld;
};

TEST(SystemColors, ResolveThroughOneTable) {
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(cl3DDkShadow), RGB(64, 64, 64));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 4278190095u);
    EXPECT_EQ(clNone, 536870911);
}

TEST(Lines, StopOneShortOfTheEndPoint) {
    struct Case {
        TPoint From, To;
        const char* Map;
    };
    const Case cases[] = {
        {{0, 1}, {4, 1}, ".....\n####.\n.....\n.....\n"}, {{4, 1}, {0, 1}, ".....\n.####\n.....\n.....\n"},
        {{2, 0}, {2, 4}, "..#..\n..#..\n..#..\n..#..\n"}, {{0, 0}, {3, 3}, "#....\n.#...\n..#..\n.....\n"},
        {{1, 1}, {1, 1}, ".....\n.....\n.....\n.....\n"},
    };
    for (const auto& c : cases) {
        Surface s(5, 4);
        MoveToEx(s.DC, c.From.X, c.From.Y);
        LineTo(s.DC, c.To.X, c.To.Y);
        EXPECT_EQ(s.Map(), c.Map) << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y;
    }
}

TEST(Lines, DottedPenLeavesGapsAndWidePenIsThick) {
    Surface s(8, 5);
    {
        Selected pen(s.DC, CreatePen(PS_DOT, 1, clRed));
        SetBkMode(s.DC, TRANSPARENT);
        MoveToEx(s.DC, 0, 0);
        LineTo(s.DC, 8, 0);
    }
    {
        Selected pen(s.DC, CreatePen(PS_SOLID, 3, clRed));
        MoveToEx(s.DC, 1, 3);
        LineTo(s.DC, 6, 3);
    }
    EXPECT_EQ(s.Map(), "###...##\n"
                       "........\n"
                       "#######.\n"
                       "#######.\n"
                       "#######.\n");
}

TEST(Rectangles, PenOutlinesAndClearPenFillsOneLess) {
    Surface s(6, 6);
    {
        Selected brush(s.DC, CreateSolidBrush(clBlue));
        Rectangle(s.DC, 0, 0, 4, 4);
    }
    EXPECT_EQ(s.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(s.At(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(s.At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(s.At(4, 4), Paper);

    Surface clear(6, 6);
    SelectObject(clear.DC, GetStockObject(NULL_PEN));
    Selected brush(clear.DC, CreateSolidBrush(clBlue));
    Rectangle(clear.DC, 1, 1, 5, 5);
    EXPECT_EQ(clear.Map(), "......\n"
                           ".###..\n"
                           ".###..\n"
                           ".###..\n"
                           "......\n"
                           "......\n");
}

TEST(Rectangles, FillAndFrameCoverLeftToRightMinusOne) {
    Surface s(5, 5);
    HBRUSH b = CreateSolidBrush(clRed);
    FrameRect(s.DC, {0, 0, 5, 4}, b);
    FillRect(s.DC, {2, 1, 3, 3}, b);
    DeleteObject(b);
    EXPECT_EQ(s.Map(), "#####\n"
                       "#.#.#\n"
                       "#.#.#\n"
                       "#####\n"
                       ".....\n");
}

TEST(Polygons, FillByPixelCentresAndOutlineWithThePen) {
    Surface s(6, 6);
    SelectObject(s.DC, GetStockObject(NULL_PEN));
    {
        Selected brush(s.DC, CreateSolidBrush(clRed));
        const TPoint square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
        Polygon(s.DC, square);
    }
    EXPECT_EQ(s.Map(), "......\n"
                       ".###..\n"
                       ".###..\n"
                       ".###..\n"
                       "......\n"
                       "......\n");
    // Bands sharing an edge neither overlap nor leave a gap.
    Surface t(6, 4);
    SelectObject(t.DC, GetStockObject(NULL_PEN));
    {
        Selected brush(t.DC, CreateSolidBrush(clRed));
        const TPoint a[] = {{0, 0}, {4, 0}, {2, 4}, {0, 4}};
        Polygon(t.DC, a);
    }
    {
        Selected brush(t.DC, CreateSolidBrush(clBlue));
        const TPoint b[] = {{4, 0}, {6, 0}, {6, 4}, {2, 4}};
        Polygon(t.DC, b);
    }
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_NE(t.At(x, y), Paper) << x << "," << y;
    SelectObject(t.DC, GetStockObject(BLACK_PEN));
    const TPoint tri[] = {{0, 0}, {3, 0}, {0, 3}};
    SelectObject(t.DC, GetStockObject(NULL_BRUSH));
    Polygon(t.DC, tri);
    EXPECT_EQ(t.At(3, 0), RGB(0, 0, 0)); // the closed outline reaches every vertex
    EXPECT_EQ(t.At(0, 3), RGB(0, 0, 0));
}

// Scroll-bar arrows: a small triangle drawn with pen and brush of one colour is closed and has no holes where the
// outline's steps leave pixels outside the centre-sampled interior.
TEST(Polygons, SmallTrianglesWithPenAndBrushAreSolid) {
    struct Case {
        const char* Name;
        std::vector<TPoint> Points;
        const char* Map;
    };
    const Case cases[] = {
        {"down",
         {{1, 1}, {7, 1}, {4, 5}},
         ".........\n"
         ".#######.\n"
         "..#####..\n"
         "...####..\n"
         "...###...\n"
         "....#....\n"
         ".........\n"},
        {"up",
         {{1, 5}, {7, 5}, {4, 1}},
         ".........\n"
         "....#....\n"
         "...###...\n"
         "..#####..\n"
         ".######..\n"
         ".#######.\n"
         ".........\n"},
        {"right",
         {{1, 1}, {1, 7}, {5, 4}},
         ".........\n"
         ".#.......\n"
         ".##......\n"
         ".####....\n"
         ".#####...\n"
         ".####....\n"
         ".###.....\n"
         ".#.......\n"
         ".........\n"},
    };
    for (const Case& c : cases) {
        const auto h = static_cast<int32_t>(std::strlen(c.Map) / 10); // rows of nine pixels and a line break
        Surface s(9, h);
        Selected pen(s.DC, CreatePen(PS_SOLID, 1, clBlack));
        Selected brush(s.DC, CreateSolidBrush(clBlack));
        Polygon(s.DC, c.Points);
        EXPECT_EQ(s.Map(), c.Map) << c.Name;
    }
}

TEST(Pixels, OutsideTheClipAnswerInvalid) {
    Surface s(4, 4);
    EXPECT_EQ(SetPixel(s.DC, 1, 1, clRed), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(s.DC, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(s.DC, 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(s.DC, -1, 0, clRed), CLR_INVALID);
    IntersectClipRect(s.DC, 2, 2, 4, 4);
    EXPECT_EQ(GetPixel(s.DC, 1, 1), CLR_INVALID);
}

TEST(State, OriginClipAndSavedStates) {
    Surface s(8, 8);
    HBRUSH red = CreateSolidBrush(clRed);
    const int saved = SaveDC(s.DC);
    SetViewportOrgEx(s.DC, 2, 3);
    IntersectClipRect(s.DC, 0, 0, 3, 2);
    TRect box;
    EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(0, 0, 3, 2));
    FillRect(s.DC, {-5, -5, 50, 50}, red);
    EXPECT_TRUE(RestoreDC(s.DC, saved));
    EXPECT_EQ(GetClipBox(s.DC, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(0, 0, 8, 8));
    EXPECT_EQ(s.Map(), "........\n"
                       "........\n"
                       "........\n"
                       "..###...\n"
                       "..###...\n"
                       "........\n"
                       "........\n"
                       "........\n");
    EXPECT_FALSE(RestoreDC(s.DC, -1));
    EXPECT_FALSE(RestoreDC(s.DC, 3));
    IntersectClipRect(s.DC, 5, 5, 3, 3);
    EXPECT_EQ(GetClipBox(s.DC, &box), NULLREGION);
    DeleteObject(red);
}

TEST(State, RestoreBringsBackTheObjectsAndTheyStaySafeToDelete) {
    Surface s(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, clRed);
    HGDIOBJ old = SelectObject(s.DC, pen);
    SaveDC(s.DC);
    SelectObject(s.DC, old);
    EXPECT_FALSE(DeleteObject(pen)); // the saved state still holds it
    RestoreDC(s.DC, -1);
    EXPECT_EQ(GetCurrentObject(s.DC, TObjectKind::Pen), pen);
    SelectObject(s.DC, old);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Blits, CopyOntoItselfAndMirrorWithNegativeExtents) {
    Surface s(6, 2);
    SetPixel(s.DC, 0, 0, clRed);
    SetPixel(s.DC, 1, 0, clLime);
    SetPixel(s.DC, 2, 0, clBlue);
    BitBlt(s.DC, 1, 0, 3, 1, s.DC, 0, 0, SRCCOPY); // overlapping: reads the pixels as they were
    EXPECT_EQ(s.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.At(2, 0), RGB(0, 255, 0));
    EXPECT_EQ(s.At(3, 0), RGB(0, 0, 255));

    Surface m(6, 2);
    SetPixel(m.DC, 0, 0, clRed);
    SetPixel(m.DC, 1, 0, clLime);
    SetPixel(m.DC, 2, 0, clBlue);
    // -3 at x = 5 covers 3..5, mirrored.
    StretchBlt(m.DC, 5, 0, -3, 1, m.DC, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(m.At(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(m.At(5, 0), RGB(255, 0, 0));
    // Upside down: -1 high at y = 1 covers row 1.
    StretchBlt(m.DC, 0, 1, 3, -1, m.DC, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(m.At(0, 1), RGB(255, 0, 0));
}

TEST(Blits, StretchIsNearestNeighbourAndPatternOpsUseTheBrush) {
    Surface src(2, 1), dst(4, 2);
    SetPixel(src.DC, 0, 0, clRed);
    SetPixel(src.DC, 1, 0, clBlue);
    StretchBlt(dst.DC, 0, 0, 4, 2, src.DC, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(0, 0, 255));
    Selected brush(dst.DC, CreateSolidBrush(clLime));
    BitBlt(dst.DC, 0, 0, 1, 1, nullptr, 0, 0, PATCOPY);
    EXPECT_EQ(dst.At(0, 0), RGB(0, 255, 0));
    BitBlt(dst.DC, 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 255));
}

TEST(Blits, AlphaBlendConstantAndPerPixel) {
    Surface src(1, 1), dst(2, 1);
    src.Bitmap->Row(0)[0] = 0xFFFF0000; // opaque red
    SetPixel(dst.DC, 0, 0, clBlue);
    SetPixel(dst.DC, 1, 0, clBlue);
    BLENDFUNCTION half;
    half.SourceConstantAlpha = 128;
    EXPECT_TRUE(AlphaBlend(dst.DC, 0, 0, 1, 1, src.DC, 0, 0, 1, 1, half));
    EXPECT_EQ(dst.At(0, 0), RGB(128, 0, 127));
    src.Bitmap->Row(0)[0] = 0x40400000; // a quarter red, premultiplied
    BLENDFUNCTION perPixel;
    perPixel.AlphaFormat = AC_SRC_ALPHA;
    EXPECT_TRUE(AlphaBlend(dst.DC, 1, 0, 1, 1, src.DC, 0, 0, 1, 1, perPixel));
    EXPECT_EQ(dst.At(1, 0), RGB(64, 0, 191));
    EXPECT_FALSE(AlphaBlend(dst.DC, 1, 0, -1, 1, src.DC, 0, 0, 1, 1, perPixel));
}

TEST(DibSections, BottomUpRowsAreStoredLastFirst) {
    BITMAPINFOHEADER info;
    info.biWidth = 2;
    info.biHeight = 3;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, info, &bits);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, dib);
    SetPixel(dc, 0, 2, clRed);
    EXPECT_EQ(static_cast<uint32_t*>(bits)[0] & 0xFFFFFF, 0xFF0000u);
    info.biBitCount = 24;
    EXPECT_EQ(CreateDIBSection(nullptr, info, &bits), nullptr);
    EXPECT_FALSE(DeleteObject(dib)); // selected
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(dib));
}

TEST(Edges, RaisedAndSunkenUseTheSystemPairs) {
    Surface s(4, 4);
    TRect r{0, 0, 4, 4};
    DrawEdge(s.DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(r, Rect(2, 2, 2, 2));
    EXPECT_EQ(s.At(0, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(s.At(3, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(s.At(1, 1), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(s.At(2, 2), ColorToRGB(cl3DLight));
}

} // namespace

namespace {

TEST(Brushes, PatternTilesFromTheDeviceOrigin) {
    HBITMAP pattern = CreateBitmap(2, 1);
    pattern->Row(0)[0] = ColorToPixel(RGB(255, 0, 0));
    pattern->Row(0)[1] = ColorToPixel(RGB(0, 0, 255));
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern); // the brush keeps its own copy
    Surface s(5, 1);
    FillRect(s.DC, {1, 0, 5, 1}, brush);
    EXPECT_EQ(s.At(0, 0), Paper);
    EXPECT_EQ(s.At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(s.At(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.At(4, 0), RGB(255, 0, 0));
    DeleteObject(brush);
}

} // namespace
