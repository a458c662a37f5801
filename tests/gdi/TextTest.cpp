#include "platform/gdi/Text.h"
#include "platform/gdi/Images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace gdi;

namespace {

constexpr COLORREF Paper = RGB(255, 255, 255);

struct TextSurface {
    TextSurface(int32_t w, int32_t h, const std::string& face, int32_t height, int32_t escapement = 0)
        : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateBitmap(w, h)) {
        SelectObject(DC, Bitmap);
        HBRUSH b = CreateSolidBrush(Paper);
        FillRect(DC, {0, 0, w, h}, b);
        DeleteObject(b);
        LOGFONT lf;
        lf.lfHeight = height;
        lf.lfEscapement = escapement;
        lf.lfFaceName = face;
        Font = CreateFontIndirect(lf);
        SelectObject(DC, Font);
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, clBlack);
    }
    ~TextSurface() {
        DeleteDC(DC);
        DeleteObject(Bitmap);
        DeleteObject(Font);
    }
    // The smallest rectangle holding every pixel that is not paper.
    TRect Inked() const {
        TRect r{Bitmap->Width, Bitmap->Height, 0, 0};
        for (int32_t y = 0; y < Bitmap->Height; ++y)
            for (int32_t x = 0; x < Bitmap->Width; ++x)
                if (PixelToColor(Bitmap->Row(y)[x]) != Paper)
                    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
        return r;
    }
    HDC DC;
    HBITMAP Bitmap;
    HFONT Font;
};

TEST(Fonts, ChineseFacesMapToTheInstalledChineseFont) {
    for (const char* face : {"宋体", "微软雅黑", "黑体"})
        EXPECT_NE(ResolveFontFile(face).find("wqy"), std::string::npos) << face;
    EXPECT_NE(ResolveFontFile("Tahoma").find("DejaVu"), std::string::npos);
}

TEST(Text, ChineseCaptionInSongTiInksInsideItsExtent) {
    TextSurface s(120, 40, "宋体", -12);
    const std::string caption = "批量导入";
    TSize size;
    ASSERT_TRUE(GetTextExtentPoint32(s.DC, caption, &size));
    EXPECT_GE(size.cx, 4 * 10);
    EXPECT_GT(size.cy, 12);
    TextOut(s.DC, 10, 5, caption);
    const TRect ink = s.Inked();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 10);
    EXPECT_GE(ink.Top, 5);
    EXPECT_LE(ink.Right, 10 + size.cx + 1);
    EXPECT_LE(ink.Bottom, 5 + size.cy);
    EXPECT_GT(ink.Width(), size.cx / 2);
}

TEST(Text, MetricsFollowTheHeightAndBoldIsNotNarrower) {
    TextSurface small(10, 10, "Tahoma", -11), large(10, 10, "Tahoma", -22);
    TEXTMETRIC a, b;
    GetTextMetrics(small.DC, &a);
    GetTextMetrics(large.DC, &b);
    EXPECT_EQ(a.tmHeight, a.tmAscent + a.tmDescent);
    EXPECT_GT(b.tmHeight, a.tmHeight);
    TSize normal, bold;
    GetTextExtentPoint32(small.DC, "Hello", &normal);
    LOGFONT lf = small.Font->LogFont;
    lf.lfWeight = FW_BOLD;
    HFONT boldFont = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(small.DC, boldFont);
    GetTextExtentPoint32(small.DC, "Hello", &bold);
    SelectObject(small.DC, old);
    DeleteObject(boldFont);
    EXPECT_GE(bold.cx, normal.cx);
}

TEST(Text, ClippedOutputStaysInsideItsRectangle) {
    TextSurface s(80, 30, "Arial", -16);
    const TRect clip{5, 5, 20, 25};
    ExtTextOut(s.DC, 0, 5, ETO_CLIPPED, &clip, "WWWWWWWW");
    const TRect ink = s.Inked();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, clip.Left);
    EXPECT_LE(ink.Right, clip.Right);
}

TEST(Text, OpaqueModeFillsTheCellWithTheBackground) {
    TextSurface s(60, 30, "Arial", -12);
    SetBkMode(s.DC, OPAQUE);
    SetBkColor(s.DC, clRed);
    TextOut(s.DC, 2, 2, "a");
    EXPECT_EQ(PixelToColor(s.Bitmap->Row(2)[2]), RGB(255, 0, 0));
}

TEST(DrawText, CalcRectWrapsWordsAndAlignsLines) {
    TextSurface s(200, 100, "Arial", -12);
    TEXTMETRIC tm;
    GetTextMetrics(s.DC, &tm);
    TRect r{0, 0, 60, 0};
    const int32_t h = DrawText(s.DC, "one two three four", &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 2 * tm.tmHeight);
    EXPECT_EQ(r.Bottom, h);
    EXPECT_LE(r.Right, 60);
    TRect single{0, 0, 200, 0};
    EXPECT_EQ(DrawText(s.DC, "one two three four", &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    EXPECT_GT(single.Right, 60);
    // The mnemonic marker is not drawn, a doubled one is.
    TRect a{0, 0, 200, 0}, b{0, 0, 200, 0}, c{0, 0, 200, 0};
    DrawText(s.DC, "&File", &a, DT_SINGLELINE | DT_CALCRECT);
    DrawText(s.DC, "File", &b, DT_SINGLELINE | DT_CALCRECT);
    DrawText(s.DC, "&File", &c, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(a.Right, b.Right);
    EXPECT_GT(c.Right, b.Right);
}

TEST(DrawText, RightAlignedAndVerticallyCentredSingleLine) {
    TextSurface s(100, 40, "Arial", -12);
    TRect r{0, 0, 100, 40};
    DrawText(s.DC, "Tax", &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    const TRect ink = s.Inked();
    EXPECT_GT(ink.Left, 70);
    EXPECT_LE(ink.Right, 100);
    EXPECT_GT(ink.Top, 8);
    EXPECT_LT(ink.Bottom, 32);
}

TEST(Text, EscapementTurnsTheBaseline) {
    TextSurface s(60, 120, "Arial", -14, 900);
    SetTextAlign(s.DC, TA_BASELINE);
    TextOut(s.DC, 30, 110, "Rotated");
    const TRect ink = s.Inked();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_LE(ink.Bottom, 112);
}

// Glyphs are kept once drawn: a style drawn after another must still show its own glyph, whichever came first.
// One character on its baseline, so that only the glyph itself tells two styles apart.
TEST(Text, EachStyleKeepsItsOwnGlyphsWhateverWasDrawnBefore) {
    struct Style {
        const char* Face;
        int32_t Height, Weight, Escapement;
    };
    struct Pair {
        Style A, B;
        const char* Text;
    };
    const Pair pairs[] = {
        {{"Arial", -13, FW_NORMAL, 0}, {"Arial", -13, FW_BOLD, 0}, "g"},
        {{"Arial", -13, FW_NORMAL, 0}, {"Arial", -19, FW_NORMAL, 0}, "g"},
        {{"宋体", -12, FW_NORMAL, 0}, {"宋体", -12, FW_NORMAL, 900}, "税"},
        {{"Arial", -12, FW_NORMAL, 0}, {"Courier New", -12, FW_NORMAL, 0}, "g"},
    };
    auto draw = [](const Style& st, const char* text) {
        TextSurface s(90, 90, st.Face, st.Height, st.Escapement);
        LOGFONT lf = s.Font->LogFont;
        lf.lfWeight = st.Weight;
        HFONT f = CreateFontIndirect(lf);
        HGDIOBJ old = SelectObject(s.DC, f);
        SetTextAlign(s.DC, TA_BASELINE);
        TextOut(s.DC, 30, 60, text);
        SelectObject(s.DC, old);
        DeleteObject(f);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < s.Bitmap->Height; ++y)
            pixels.insert(pixels.end(), s.Bitmap->Row(y), s.Bitmap->Row(y) + s.Bitmap->Width);
        return pixels;
    };
    for (const Pair& p : pairs) {
        const auto a1 = draw(p.A, p.Text), b1 = draw(p.B, p.Text), a2 = draw(p.A, p.Text), b2 = draw(p.B, p.Text);
        EXPECT_NE(a1, b1) << p.B.Face << " " << p.B.Height;
        EXPECT_EQ(a1, a2) << p.A.Face << " " << p.A.Height;
        EXPECT_EQ(b1, b2) << p.B.Face << " " << p.B.Height;
    }
}

} // namespace

namespace {

// Faces, styles and a turned caption, to be looked at.
TEST(Text, ArtefactOfFacesAndStyles) {
    TextSurface s(360, 200, "宋体", -12);
    struct Line {
        const char* Face;
        int32_t Height;
        int32_t Weight;
        bool Italic, Underline;
        const char* Text;
    };
    const Line lines[] = {
        {"宋体", -12, FW_NORMAL, false, false, "宋体 批量导入 登记 不登记 Tax 123"},
        {"微软雅黑", -14, FW_BOLD, false, false, "微软雅黑 粗体 导入明细报表"},
        {"黑体", -16, FW_NORMAL, true, true, "黑体 斜体 下划线"},
        {"Tahoma", -11, FW_NORMAL, false, false, "Tahoma 8: The quick brown fox 0123456789"},
        {"Verdana", -11, FW_BOLD, false, false, "Verdana bold: 保存对应关系"},
    };
    int32_t y = 4;
    for (const auto& l : lines) {
        LOGFONT lf;
        lf.lfHeight = l.Height;
        lf.lfWeight = l.Weight;
        lf.lfItalic = l.Italic;
        lf.lfUnderline = l.Underline;
        lf.lfFaceName = l.Face;
        HFONT f = CreateFontIndirect(lf);
        HGDIOBJ old = SelectObject(s.DC, f);
        TextOut(s.DC, 4, y, l.Text);
        TSize size;
        GetTextExtentPoint32(s.DC, l.Text, &size);
        y += size.cy + 4;
        SelectObject(s.DC, old);
        DeleteObject(f);
    }
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfEscapement = 900;
    lf.lfFaceName = "Verdana";
    HFONT turned = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(s.DC, turned);
    SetTextAlign(s.DC, TA_BASELINE);
    TextOut(s.DC, 345, 195, "Docked caption");
    SelectObject(s.DC, old);
    DeleteObject(turned);
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    WritePng(ImageFromBitmap(s.Bitmap), dir / "text_samples.png");
    EXPECT_FALSE(s.Inked().IsEmpty());
}

} // namespace
