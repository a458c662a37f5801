#include "platform/gdi/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_GLYPH_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace gdi {

namespace {

const char* const CjkFamily = "WenQuanYi Micro Hei";

// The faces the original's forms name, and what stands in for them here.
std::string MapFaceName(const std::string& face) {
    static const std::map<std::string, std::string> map = {
        {"宋体", CjkFamily},
        {"新宋体", CjkFamily},
        {"SimSun", CjkFamily},
        {"NSimSun", CjkFamily},
        {"微软雅黑", CjkFamily},
        {"Microsoft YaHei", CjkFamily},
        {"黑体", CjkFamily},
        {"SimHei", CjkFamily},
        {"楷体", CjkFamily},
        {"楷体_GB2312", CjkFamily},
        {"仿宋", CjkFamily},
        {"仿宋_GB2312", CjkFamily},
        {"Tahoma", "DejaVu Sans"},
        {"Arial", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Microsoft Sans Serif", "DejaVu Sans"},
        {"Segoe UI", "DejaVu Sans"},
        {"System", "DejaVu Sans"},
        {"Marlett", "DejaVu Sans"},
        {"Courier New", "DejaVu Sans Mono"},
        {"Courier", "DejaVu Sans Mono"},
        {"Fixedsys", "DejaVu Sans Mono"},
        {"Times New Roman", "DejaVu Serif"},
    };
    const auto it = map.find(face.empty() ? DefaultFontName() : face);
    return it != map.end() ? it->second : face;
}

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? len : 1;
    }
    return out;
}

struct TFace {
    FT_Face Face = nullptr;
    bool SynthBold = false;
    bool SynthItalic = false;
};

// A character as one font run at one pixel size and one transform gives it: a grid repaints the same few hundred
// characters on every paint, and hinting and rendering a glyph costs far more than blending its pixels.
struct TGlyphKey {
    FT_Face Main;
    FT_Face Fallback;
    int32_t Em;
    char32_t Ch;
    FT_Fixed Xx, Xy, Yx, Yy; // the transform (all 0 for the untransformed load that gives the advance)
    bool Render;
    bool operator==(const TGlyphKey&) const = default;
};

struct TGlyphKeyHash {
    size_t operator()(const TGlyphKey& k) const {
        size_t h = std::hash<const void*>()(k.Main) ^ (std::hash<const void*>()(k.Fallback) << 1);
        for (long long v : {(long long)k.Em, (long long)k.Ch, (long long)k.Xx, (long long)k.Xy, (long long)k.Yx,
                            (long long)k.Yy, (long long)k.Render})
            h = h * 1000003u ^ std::hash<long long>()(v);
        return h;
    }
};

struct TGlyph {
    bool Loaded = false; // false where FreeType could not load or render it
    FT_Pos AdvanceX = 0; // 26.6
    int32_t Left = 0, Top = 0;
    unsigned Width = 0, Rows = 0;
    std::vector<unsigned char> Coverage; // Rows x Width
};

// One FreeType library and the faces opened so far; FreeType objects are not thread-safe, so every text operation
// holds the engine's lock.
class TFontEngine {
public:
    static TFontEngine& Get() {
        static TFontEngine engine;
        return engine;
    }
    std::mutex Lock;

    TFace Open(const std::string& face, bool bold, bool italic) {
        const auto key = std::make_tuple(MapFaceName(face), bold, italic);
        if (auto it = FFaces.find(key); it != FFaces.end())
            return it->second;
        TFace f;
        int index = 0;
        const std::string file = Match(std::get<0>(key), bold, italic, &index, &f.SynthBold, &f.SynthItalic);
        if (file.empty() || FT_New_Face(FLibrary, file.c_str(), index, &f.Face) != 0)
            f.Face = nullptr;
        FFaces[key] = f;
        return f;
    }

    // The file and face index fontconfig chooses; where the file lacks the style asked for, fontconfig's own rules
    // ask for an emboldened or slanted rendering, which the flags report.
    std::string Match(const std::string& family, bool bold, bool italic, int* index, bool* embolden, bool* slant) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        std::string file;
        *index = 0;
        *embolden = false;
        *slant = false;
        if (match) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
                file = reinterpret_cast<const char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, index);
            FcBool b = FcFalse;
            *embolden = bold && FcPatternGetBool(match, FC_EMBOLDEN, 0, &b) == FcResultMatch && b;
            FcMatrix* m = nullptr;
            *slant = italic && FcPatternGetMatrix(match, FC_MATRIX, 0, &m) == FcResultMatch && m && m->xy != 0;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        return file;
    }

private:
    TFontEngine() {
        FcInit();
        FT_Init_FreeType(&FLibrary);
    }
    ~TFontEngine() {
        for (auto& [key, f] : FFaces)
            if (f.Face)
                FT_Done_Face(f.Face);
        FT_Done_FreeType(FLibrary);
        FcFini();
    }
    FT_Library FLibrary = nullptr;
    std::map<std::tuple<std::string, bool, bool>, TFace> FFaces;

public:
    // Faces stay open for the process, so their glyphs stay valid; the bound only keeps rotated or unusually many
    // sizes of text from growing the cache without end.
    std::unordered_map<TGlyphKey, TGlyph, TGlyphKeyHash> Glyphs;
    static constexpr size_t MaxGlyphs = 50000;
};

// A selected font made ready: its face, the fallback face for missing characters, the pixel size and metrics.
struct TFontRun {
    TFace Main;
    TFace Fallback;
    int32_t Em = 12;
    TEXTMETRIC Metrics;
    double Angle = 0; // radians, counter-clockwise
    const LOGFONT* LogFont = nullptr;

    explicit TFontRun(HDC dc) {
        LogFont = &dc->State.Font->LogFont;
        const bool bold = LogFont->lfWeight >= 600, italic = LogFont->lfItalic != 0;
        auto& engine = TFontEngine::Get();
        Main = engine.Open(LogFont->lfFaceName, bold, italic);
        Fallback = engine.Open(CjkFamily, bold, italic);
        if (!Main.Face)
            Main = Fallback;
        Angle = LogFont->lfEscapement / 10.0 * M_PI / 180.0;
        if (!Main.Face)
            return;
        const FT_Face f = Main.Face;
        const int32_t h = LogFont->lfHeight;
        if (h < 0)
            Em = -h;
        else if (h > 0)
            Em = std::max<int32_t>(
                1, static_cast<int32_t>(std::lround(double(h) * f->units_per_EM / double(f->ascender - f->descender))));
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(Em));
        Metrics.tmAscent = static_cast<int32_t>((f->size->metrics.ascender + 63) >> 6);
        Metrics.tmDescent = static_cast<int32_t>((-f->size->metrics.descender + 63) >> 6);
        Metrics.tmHeight = Metrics.tmAscent + Metrics.tmDescent;
        Metrics.tmInternalLeading = std::max(0, Metrics.tmHeight - Em);
        Metrics.tmMaxCharWidth = static_cast<int32_t>((f->size->metrics.max_advance + 63) >> 6);
        Metrics.tmWeight = LogFont->lfWeight;
        Metrics.tmItalic = LogFont->lfItalic;
        Metrics.tmUnderlined = LogFont->lfUnderline;
        Metrics.tmStruckOut = LogFont->lfStrikeOut;
        Metrics.tmPitchAndFamily = LogFont->lfPitchAndFamily;
        Metrics.tmCharSet = LogFont->lfCharSet;
        Metrics.tmAveCharWidth = Advance(U'x');
    }

    // A character's glyph (untransformed unless a matrix is given), loaded once and kept by the engine.
    const TGlyph& Glyph(char32_t ch, const FT_Matrix* matrix, bool render) {
        auto& cache = TFontEngine::Get().Glyphs;
        const TGlyphKey key{Main.Face,
                            Fallback.Face,
                            Em,
                            ch,
                            matrix ? matrix->xx : 0,
                            matrix ? matrix->xy : 0,
                            matrix ? matrix->yx : 0,
                            matrix ? matrix->yy : 0,
                            render};
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
        if (cache.size() >= TFontEngine::MaxGlyphs)
            cache.clear();
        TGlyph& g = cache[key];
        if (FT_GlyphSlot slot = Load(ch, matrix, render)) {
            g.Loaded = true;
            g.AdvanceX = slot->advance.x;
            if (render) {
                const FT_Bitmap& bm = slot->bitmap;
                g.Left = slot->bitmap_left;
                g.Top = slot->bitmap_top;
                g.Width = bm.width;
                g.Rows = bm.rows;
                g.Coverage.resize(size_t(bm.width) * bm.rows);
                for (unsigned row = 0; row < bm.rows; ++row)
                    std::memcpy(g.Coverage.data() + size_t(row) * bm.width,
                                bm.buffer + row * static_cast<unsigned>(bm.pitch), bm.width);
            }
        }
        return g;
    }

    // Loads a character's glyph into its face's slot (untransformed unless a matrix is given).
    FT_GlyphSlot Load(char32_t ch, const FT_Matrix* matrix, bool render) {
        TFace face = Main;
        FT_UInt index = FT_Get_Char_Index(Main.Face, ch);
        if (index == 0 && Fallback.Face && Fallback.Face != Main.Face) {
            const FT_UInt fb = FT_Get_Char_Index(Fallback.Face, ch);
            if (fb != 0) {
                face = Fallback;
                index = fb;
            }
        }
        FT_Set_Pixel_Sizes(face.Face, 0, static_cast<FT_UInt>(Em));
        FT_Matrix shear{0x10000, face.SynthItalic ? 0x3400 : 0, 0, 0x10000};
        FT_Matrix m = shear;
        if (matrix) {
            m = *matrix;
            FT_Matrix_Multiply(&shear, &m);
        }
        FT_Set_Transform(face.Face, &m, nullptr);
        if (FT_Load_Glyph(face.Face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            return nullptr;
        FT_GlyphSlot slot = face.Face->glyph;
        if (face.SynthBold)
            FT_GlyphSlot_Embolden(slot);
        if (render && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return nullptr;
        return slot;
    }

    int32_t Advance(char32_t ch) {
        if (!Main.Face || ch < 0x20)
            return 0;
        const TGlyph& g = Glyph(ch, nullptr, false);
        return g.Loaded ? static_cast<int32_t>((g.AdvanceX + 32) >> 6) : 0;
    }

    int32_t Width(const std::u32string& text) {
        int32_t w = 0;
        for (char32_t ch : text)
            w += Advance(ch);
        return w;
    }
};

void BlendPixel(HDC dc, int32_t x, int32_t y, uint32_t color, uint32_t coverage) {
    if (coverage == 0 || !PtInRect(dc->ClipDevice(), {x, y}))
        return;
    uint32_t& d = dc->Bitmap->Row(y)[x];
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (color >> shift) & 0xFF, t = (d >> shift) & 0xFF;
        out |= ((s * coverage + t * (255 - coverage) + 127) / 255) << shift;
    }
    d = out;
}

// Draws the text with its baseline origin at device point (ox, oy).
void DrawRun(HDC dc, TFontRun& run, const std::u32string& text, double ox, double oy) {
    const double c = std::cos(run.Angle), s = std::sin(run.Angle);
    const FT_Matrix rot{
        static_cast<FT_Fixed>(std::lround(c * 0x10000)), static_cast<FT_Fixed>(std::lround(-s * 0x10000)),
        static_cast<FT_Fixed>(std::lround(s * 0x10000)), static_cast<FT_Fixed>(std::lround(c * 0x10000))};
    const uint32_t color = ColorToPixel(dc->State.TextColor);
    int32_t pen = 0;
    for (char32_t ch : text) {
        const int32_t advance = run.Advance(ch);
        if (ch >= 0x20) {
            const int32_t gx = static_cast<int32_t>(std::lround(ox + pen * c));
            const int32_t gy = static_cast<int32_t>(std::lround(oy - pen * s));
            const TGlyph& g = run.Glyph(ch, &rot, true);
            if (g.Loaded)
                for (unsigned row = 0; row < g.Rows; ++row)
                    for (unsigned col = 0; col < g.Width; ++col)
                        BlendPixel(dc, gx + g.Left + static_cast<int32_t>(col), gy - g.Top + static_cast<int32_t>(row),
                                   color, g.Coverage[size_t(row) * g.Width + col]);
        }
        pen += advance;
    }
    if (run.Angle == 0 && (run.LogFont->lfUnderline || run.LogFont->lfStrikeOut)) {
        const int32_t thick = std::max(1, run.Em / 14);
        TBrushObject brush(BS_SOLID, dc->State.TextColor);
        const auto x0 = static_cast<int32_t>(std::lround(ox)), y0 = static_cast<int32_t>(std::lround(oy));
        if (run.LogFont->lfUnderline)
            dc->FillDevice({x0, y0 + 1, x0 + pen, y0 + 1 + thick}, &brush);
        if (run.LogFont->lfStrikeOut) {
            const int32_t y = y0 - run.Metrics.tmAscent / 3;
            dc->FillDevice({x0, y, x0 + pen, y + thick}, &brush);
        }
    }
}

// Draws one line; the caller holds the engine's lock.
void Output(HDC dc, TFontRun& run, int32_t x, int32_t y, uint32_t options, const TRect* rect,
            const std::u32string& text) {
    const int32_t width = run.Width(text);
    const TDCState saved = dc->State;
    if (rect && (options & ETO_OPAQUE)) {
        TBrushObject bk(BS_SOLID, dc->State.BkColor);
        const TPoint a = dc->ToDevice({rect->Left, rect->Top}), b = dc->ToDevice({rect->Right, rect->Bottom});
        dc->FillDevice({a.X, a.Y, b.X, b.Y}, &bk);
    }
    if (rect && (options & ETO_CLIPPED))
        IntersectClipRect(dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    const TPoint ref = dc->ToDevice({x, y});
    const double c = std::cos(run.Angle), s = std::sin(run.Angle);
    const uint32_t align = dc->State.TextAlign;
    double along = 0, down = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        along = -width / 2.0;
    else if (align & TA_RIGHT)
        along = -width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        down = 0;
    else if (align & TA_BOTTOM)
        down = -run.Metrics.tmDescent;
    else
        down = run.Metrics.tmAscent;
    const double ox = ref.X + along * c + down * s, oy = ref.Y - along * s + down * c;
    if (dc->State.BkMode == OPAQUE && run.Angle == 0) {
        TBrushObject bk(BS_SOLID, dc->State.BkColor);
        const auto left = static_cast<int32_t>(std::lround(ox)), base = static_cast<int32_t>(std::lround(oy));
        dc->FillDevice({left, base - run.Metrics.tmAscent, left + width, base + run.Metrics.tmDescent}, &bk);
    }
    DrawRun(dc, run, text, ox, oy);
    dc->State.HasClip = saved.HasClip;
    dc->State.Clip = saved.Clip;
}

// Removes mnemonic markers: "&&" stands for "&", a single "&" is dropped.
std::u32string StripPrefix(const std::u32string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'&' && i + 1 < s.size())
            ++i;
        else if (s[i] == U'&')
            continue;
        out.push_back(s[i]);
    }
    return out;
}

bool IsIdeographic(char32_t ch) {
    return ch >= 0x2E80;
}

struct TLayout {
    TFontRun& Run;
    bool ExpandTabs;
    int32_t TabWidth() const { return 8 * std::max(1, Run.Metrics.tmAveCharWidth); }
    int32_t Width(const std::u32string& line) {
        int32_t w = 0;
        for (char32_t ch : line)
            w = ch == U'\t' ? (ExpandTabs ? (w / TabWidth() + 1) * TabWidth() : w) : w + Run.Advance(ch);
        return w;
    }
};

// Splits a paragraph into lines no wider than maxWidth, breaking at spaces and between ideographs; a word wider
// than the line stays whole.
std::vector<std::u32string> WrapParagraph(TLayout& layout, const std::u32string& para, int32_t maxWidth) {
    std::vector<std::u32string> tokens;
    for (size_t i = 0; i < para.size();) {
        size_t j = i + 1;
        if (para[i] != U' ' && !IsIdeographic(para[i]))
            while (j < para.size() && para[j] != U' ' && !IsIdeographic(para[j]))
                ++j;
        tokens.push_back(para.substr(i, j - i));
        i = j;
    }
    std::vector<std::u32string> lines;
    std::u32string line;
    for (const auto& tok : tokens) {
        if (!line.empty() && tok != U" " && layout.Width(line + tok) > maxWidth) {
            while (!line.empty() && line.back() == U' ')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        }
        if (line.empty() && tok == U" " && !lines.empty())
            continue;
        line += tok;
    }
    lines.push_back(line);
    return lines;
}

} // namespace

bool GetTextMetrics(HDC dc, TEXTMETRIC* out) {
    std::lock_guard lock(TFontEngine::Get().Lock);
    *out = TFontRun(dc).Metrics;
    return true;
}

bool GetTextExtentPoint32(HDC dc, const std::string& text, TSize* out) {
    std::lock_guard lock(TFontEngine::Get().Lock);
    TFontRun run(dc);
    *out = {run.Width(Decode(text)), run.Metrics.tmHeight};
    return true;
}

bool TextOut(HDC dc, int32_t x, int32_t y, const std::string& text) {
    return ExtTextOut(dc, x, y, 0, nullptr, text);
}

bool ExtTextOut(HDC dc, int32_t x, int32_t y, uint32_t options, const TRect* rect, const std::string& text) {
    std::lock_guard lock(TFontEngine::Get().Lock);
    TFontRun run(dc);
    Output(dc, run, x, y, options, rect, Decode(text));
    return true;
}

int32_t DrawText(HDC dc, const std::string& text, TRect* rect, uint32_t format) {
    std::lock_guard lock(TFontEngine::Get().Lock);
    TFontRun run(dc);
    TLayout layout{run, (format & DT_EXPANDTABS) != 0};
    const int32_t lineHeight = run.Metrics.tmHeight;
    std::u32string all = Decode(text);
    if (!(format & DT_NOPREFIX))
        all = StripPrefix(all);
    std::vector<std::u32string> paras(1);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == U'\r' || all[i] == U'\n') {
            if (all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n')
                ++i;
            if (!(format & DT_SINGLELINE))
                paras.emplace_back();
            continue;
        }
        paras.back().push_back(all[i]);
    }
    std::vector<std::u32string> lines;
    for (const auto& p : paras) {
        if (format & DT_WORDBREAK && !(format & DT_SINGLELINE))
            for (auto& l : WrapParagraph(layout, p, rect->Width()))
                lines.push_back(std::move(l));
        else
            lines.push_back(p);
    }
    const auto count = static_cast<int32_t>(lines.size());
    const int32_t height = count * lineHeight;
    if (format & DT_CALCRECT) {
        int32_t maxWidth = 0;
        for (const auto& l : lines)
            maxWidth = std::max(maxWidth, layout.Width(l));
        rect->Right = rect->Left + maxWidth;
        rect->Bottom = rect->Top + height;
        return height;
    }
    int32_t top = rect->Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = (rect->Top + rect->Bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->Bottom - lineHeight;
    }
    const uint32_t savedAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (int32_t i = 0; i < count; ++i) {
        std::u32string& line = lines[static_cast<size_t>(i)];
        const int32_t width = layout.Width(line);
        int32_t x = rect->Left;
        if (format & DT_CENTER)
            x = (rect->Left + rect->Right - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->Right - width;
        // Tabs were measured by their stops; drawn, they are blank.
        std::u32string shown;
        for (char32_t ch : line) {
            if (ch == U'\t') {
                const int32_t stop = layout.Width(shown + U'\t');
                while (layout.Width(shown) < stop && run.Advance(U' ') > 0)
                    shown.push_back(U' ');
            } else {
                shown.push_back(ch);
            }
        }
        Output(dc, run, x, top + i * lineHeight, (format & DT_NOCLIP) ? 0u : uint32_t(ETO_CLIPPED), rect, shown);
    }
    SetTextAlign(dc, savedAlign);
    if (format & DT_SINGLELINE && format & (DT_VCENTER | DT_BOTTOM))
        return top + lineHeight - rect->Top;
    return height;
}

std::string ResolveFontFile(const std::string& faceName) {
    auto& engine = TFontEngine::Get();
    std::lock_guard lock(engine.Lock);
    int index = 0;
    bool embolden = false, slant = false;
    return engine.Match(MapFaceName(faceName), false, false, &index, &embolden, &slant);
}

} // namespace gdi
