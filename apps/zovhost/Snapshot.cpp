/*
 * Draws the host's frame into a bitmap of fixed size and writes it as a PNG. SaveFramePicture
 * works from back to front, since later drawing covers earlier: the title bar, the page (the real
 * tool page, or a list of notes when no form is embedded), the dialogs, then the popups.
 * PaintDialogs gives back where each dialog went, and PaintPopups takes those places.
 */
#include "apps/zovhost/Snapshot.h"
#include "host/driver/PopupPicture.h"
#include "host/modulelib/ModuleLibState.h"
#include "platform/gdi/Graphics.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

namespace zovhost {

namespace {

constexpr int32_t Width = 900;
constexpr int32_t Height = 560;
// Leaves 560 - 36 = 524 pixels for the page. TToolMenuBar::BarHeight has the same value, but
// nothing ties the two together.
constexpr int32_t TitleHeight = 36;
constexpr int32_t LineHeight = 22;
constexpr gdi::TColor White = 0xFFFFFF;
constexpr gdi::TColor Grey = 0x606060;

void Text(gdi::TCanvas& canvas, int32_t x, int32_t y, const std::string& text, gdi::TColor color, int32_t size) {
    canvas.Font().SetName("WenQuanYi Micro Hei");
    canvas.Font().SetSize(size);
    canvas.Font().SetColor(color);
    canvas.TextRect(gdi::Rect(x, y, Width - 10, y + LineHeight + 4), x, y, text);
}

// Answers where they were drawn.
std::vector<host::TPlacedWindow> PaintDialogs(const TFramePicture& picture, gdi::TCanvas& canvas) {
    std::vector<host::TPlacedWindow> placed;
    for (vcl::TCustomForm* dialog : picture.Dialogs) {
        int32_t x = dialog->Left(), y = TitleHeight + dialog->Top();
        const vcl::TPosition p = dialog->Position();
        if (p == vcl::poScreenCenter || p == vcl::poDesktopCenter || p == vcl::poMainFormCenter ||
            p == vcl::poOwnerFormCenter) {
            // A dialog of 400 by 300 lands at x = (900 - 400) / 2 = 250 and y = 36 + (524 - 300) /
            // 2 = 148.
            x = (Width - dialog->Width()) / 2;
            y = TitleHeight + (Height - TitleHeight - dialog->Height()) / 2;
        }
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A dialog larger than the page starts at its top left corner and is cut
        // off at the right or bottom.
        x = std::clamp(x, 0, std::max(Width - dialog->Width(), 0));
        y = std::clamp(y, TitleHeight, std::max(Height - dialog->Height(), TitleHeight));
        dialog->PaintTo(canvas.Handle(), x, y);
        placed.push_back({dialog, x, y});
    }
    return placed;
}

} // namespace

void SaveFramePicture(const TFramePicture& picture, const std::filesystem::path& file) {
    const host::TModuleLibState& host = host::ModuleLibState();
    gdi::TBitmap bitmap(Width, Height);
    gdi::TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetStyle(gdi::bsSolid);

    canvas.Brush().SetColor(host.TopBarColor);
    canvas.FillRect(gdi::Rect(0, 0, Width, TitleHeight));
    canvas.Brush().SetStyle(gdi::bsClear);
    Text(canvas, 12, 8, picture.Title, White, 11);

    // The tool's own window on the page, once the module gave the host one that is still open.
    if (host::EmbeddedForm()) {
        host::ToolPage().PaintTo(canvas.Handle(), 0, TitleHeight);
        std::vector<host::TPlacedWindow> placed = PaintDialogs(picture, canvas);
        // The page goes first, as the lowest window, so that popups owned by the tool's own
        // controls have a place to refer to.
        placed.insert(placed.begin(), {&host::ToolPage(), 0, TitleHeight});
        host::PaintPopups(canvas.Handle(), placed);
        bitmap.SaveToPng(file);
        return;
    }

    // Solid again, because the clear style set for the title text would leave the fills without
    // colour.
    canvas.Brush().SetStyle(gdi::bsSolid);
    canvas.Brush().SetColor(host.ModuleBackColor);
    canvas.FillRect(gdi::Rect(0, TitleHeight, Width, Height));
    canvas.Brush().SetColor(host.ModuleToolBarColor);
    canvas.FillRect(gdi::Rect(0, TitleHeight, Width, TitleHeight + 30));
    canvas.Brush().SetStyle(gdi::bsClear);

    int32_t y = TitleHeight + 6;
    Text(canvas, 12, y, picture.ToolName.empty() ? "没有打开的工具窗口" : "工具窗口：" + picture.ToolName, 0, 10);
    y += 40;
    // Here y is 36 + 6 + 40 = 82, so (560 - 82 - 10) / 22 = 21 lines fit. Of 30 notes the first 9
    // are skipped.
    const std::size_t fit = static_cast<std::size_t>((Height - y - 10) / LineHeight);
    const std::size_t first = picture.Notes.size() > fit ? picture.Notes.size() - fit : 0;
    for (std::size_t i = first; i < picture.Notes.size(); ++i, y += LineHeight)
        Text(canvas, 12, y, picture.Notes[i], Grey, 9);
    host::PaintPopups(canvas.Handle(), PaintDialogs(picture, canvas));
    bitmap.SaveToPng(file);
}

} // namespace zovhost
