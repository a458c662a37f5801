#include "apps/zovhost/Snapshot.h"
#include "host/modulelib/ModuleLibState.h"
#include "platform/gdi/Graphics.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

namespace zovhost {

namespace {

constexpr int32_t LineHeight = 22;
constexpr gdi::TColor Grey = 0x606060;

void Text(gdi::TCanvas& canvas, int32_t x, int32_t y, int32_t width, const std::string& text, gdi::TColor color,
          int32_t size) {
    canvas.Font().SetName("WenQuanYi Micro Hei");
    canvas.Font().SetSize(size);
    canvas.Font().SetColor(color);
    canvas.TextRect(gdi::Rect(x, y, width - 10, y + LineHeight + 4), x, y, text);
}

void PaintDialogs(const TFramePicture& picture, int32_t top, int32_t width, int32_t height, gdi::TCanvas& canvas,
                  TFrameLayout& layout) {
    for (vcl::TCustomForm* dialog : picture.Dialogs) {
        int32_t x = dialog->Left(), y = top + dialog->Top();
        const vcl::TPosition p = dialog->Position();
        if (p == vcl::poScreenCenter || p == vcl::poDesktopCenter || p == vcl::poMainFormCenter ||
            p == vcl::poOwnerFormCenter) {
            x = (width - dialog->Width()) / 2;
            y = top + (height - top - dialog->Height()) / 2;
        }
        x = std::clamp(x, 0, std::max(width - dialog->Width(), 0));
        y = std::clamp(y, top, std::max(height - dialog->Height(), top));
        dialog->PaintTo(canvas.Handle(), x, y);
        layout.Windows.push_back({dialog, x, y});
    }
}

// With no tool window the page tells what the host knows.
void PaintEmptyPage(const TFramePicture& picture, int32_t top, int32_t width, int32_t height, gdi::TCanvas& canvas) {
    const host::TModuleLibState& host = host::ModuleLibState();
    canvas.Brush().SetStyle(gdi::bsSolid);
    canvas.Brush().SetColor(host.ModuleBackColor);
    canvas.FillRect(gdi::Rect(0, top, width, height));
    canvas.Brush().SetColor(host.ModuleToolBarColor);
    canvas.FillRect(gdi::Rect(0, top, width, top + 30));
    canvas.Brush().SetStyle(gdi::bsClear);

    int32_t y = top + 6;
    Text(canvas, 12, y, width, picture.ToolName.empty() ? "没有打开的工具窗口" : "工具窗口：" + picture.ToolName, 0,
         10);
    y += 40;
    const auto fit = static_cast<std::size_t>(std::max((height - y - 10) / LineHeight, 0));
    const std::size_t first = picture.Notes.size() > fit ? picture.Notes.size() - fit : 0;
    for (std::size_t i = first; i < picture.Notes.size(); ++i, y += LineHeight)
        Text(canvas, 12, y, width, picture.Notes[i], Grey, 9);
}

} // namespace

TFrameLayout ComposeFrame(const TFramePicture& picture, gdi::TBitmap& bitmap) {
    vcl::TWinControl& page = host::ToolPage();
    const int32_t top = picture.TitleBar->Height();
    const int32_t width = picture.TitleBar->Width();
    const int32_t height = top + page.Height();
    bitmap.SetSize(width, height);
    gdi::TCanvas& canvas = bitmap.Canvas();
    TFrameLayout layout;

    picture.TitleBar->PaintTo(canvas.Handle(), 0, 0);
    layout.Windows.push_back({picture.TitleBar, 0, 0});
    // The tool's own window on the page, once the module gave the host one that is still open.
    if (host::EmbeddedForm()) {
        page.PaintTo(canvas.Handle(), 0, top);
        // Popups of the tool's controls lie beside the page; those popped up by code are placed by it.
        layout.Windows.insert(layout.Windows.begin(), {&page, 0, top});
    } else {
        PaintEmptyPage(picture, top, width, height, canvas);
    }
    const std::size_t dialogsFrom = layout.Windows.size();
    PaintDialogs(picture, top, width, height, canvas, layout);
    if (layout.Windows.size() > dialogsFrom)
        layout.FirstActive = layout.Windows.size() - 1;
    std::vector<host::TPlacedWindow> popups = host::PlacePopups(layout.Windows);
    for (const host::TPlacedWindow& p : popups)
        p.Window->PaintTo(canvas.Handle(), p.X, p.Y);
    layout.Windows.insert(layout.Windows.end(), popups.begin(), popups.end());
    return layout;
}

void SaveFramePicture(const TFramePicture& picture, const std::filesystem::path& file) {
    gdi::TBitmap bitmap;
    ComposeFrame(picture, bitmap);
    bitmap.SaveToPng(file);
}

host::TPlacedWindow HitTest(const TFrameLayout& layout, gdi::TPoint p) {
    for (std::size_t i = layout.Windows.size(); i-- > layout.FirstActive;) {
        const host::TPlacedWindow& w = layout.Windows[i];
        if (p.X >= w.X && p.Y >= w.Y && p.X < w.X + w.Window->Width() && p.Y < w.Y + w.Window->Height())
            return w;
    }
    return {};
}

} // namespace zovhost
