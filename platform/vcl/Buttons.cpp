/*
 * Keeps strips of pictures cut to one size and paints windowless buttons with them, either single
 * buttons or buttons lined up on a bar. A press on a speed button goes from MouseDown, which only
 * changes the look, to MouseUp, which settles the group state and then calls Click. A tool button
 * changes its state in Click itself and reaches the shared pictures and caption settings through
 * its parent bar at paint time. Setters store a value and invalidate, and Paint later reads the
 * fields, so nothing is drawn outside a paint.
 */
#include "platform/vcl/Buttons.h"

#include "platform/gdi/Text.h"

#include <algorithm>

namespace vcl {

namespace {

const vcl::TResourceClasses<TImageList, TSpeedButton, TToolBar, TToolButton> Registered;

// The image comes by value because fading rewrites its pixels; the copy held in the list stays at
// full opacity.
void DrawImage(gdi::TCanvas& canvas, int32_t x, int32_t y, gdi::TImage image, bool faded) {
    // Only the alpha byte is divided by three, the colour bits stay: 0xFF336699 becomes
    // 0x55336699.
    if (faded)
        for (uint32_t& p : image.Pixels)
            p = ((p >> 24) / 3) << 24 | (p & 0xFFFFFF);
    gdi::HBITMAP bmp = gdi::BitmapFromImage(image, true);
    gdi::HDC src = gdi::CreateCompatibleDC(nullptr);
    gdi::HGDIOBJ old = gdi::SelectObject(src, bmp);
    gdi::AlphaBlend(canvas.Handle(), x, y, image.Width, image.Height, src, 0, 0, image.Width, image.Height,
                    {gdi::AC_SRC_OVER, 0, 255, gdi::AC_SRC_ALPHA});
    // The old bitmap goes back into the context first, since a bitmap still selected into one
    // cannot be deleted.
    gdi::SelectObject(src, old);
    gdi::DeleteDC(src);
    gdi::DeleteObject(bmp);
}

void Face(gdi::TCanvas& c, const TRect& r, bool down, bool frame, TColor color = gdi::clBtnFace) {
    c.Brush().SetColor(color);
    c.FillRect(r);
    if (!frame)
        return;
    // DrawEdge takes a pointer to a rectangle it may change, so it gets a copy.
    TRect e = r;
    gdi::DrawEdge(c.Handle(), &e, down ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDINNER, gdi::BF_RECT);
}

void DrawCaption(gdi::TCanvas& c, const TControl& control, TRect r) {
    if (control.Caption().empty())
        return;
    // The grey of a disabled control is set on the canvas font after the copy, so the control's
    // own font keeps its colour.
    c.Font().Assign(*control.Font());
    if (!control.Enabled())
        c.Font().SetColor(gdi::clGrayText);
    // A clear brush lets the text leave the face behind it untouched; solid is put back for
    // whatever is filled next.
    c.Brush().SetStyle(gdi::bsClear);
    c.DrawText(control.Caption(), &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    c.Brush().SetStyle(gdi::bsSolid);
}

} // namespace

// ---- TImageList

RTL_PUBLISHED(TImageList) {
    reg.Integer("Height", &TImageList::Height, &TImageList::SetHeight, 16);
    reg.Integer("Width", &TImageList::Width, &TImageList::SetWidth, 16);
}

// A new size drops the stored pictures, because they were cut to the old one. The sizes therefore
// have to be set before pictures are added. Values below 1 become 1, which keeps the cutting loop
// of Add moving forward.
void TImageList::SetWidth(int32_t value) {
    if (value != FWidth)
        FWidth = std::max(value, 1), FImages.clear();
}

void TImageList::SetHeight(int32_t value) {
    if (value != FHeight)
        FHeight = std::max(value, 1), FImages.clear();
}

// Only whole cells are taken from a wide picture: with a width of 16, a picture 40 wide gives
// cells at 0 and 16, and the last 8 columns are dropped. A picture narrower than a cell still
// gives one, since the limit is at least FWidth.
int TImageList::Add(const gdi::TImage& image) {
    const int first = Count();
    for (int32_t left = 0; left + FWidth <= std::max(image.Width, FWidth); left += FWidth) {
        gdi::TImage part;
        part.Width = FWidth;
        part.Height = FHeight;
        part.HasAlpha = true;
        // The cell starts fully transparent, so the part a small picture does not cover stays
        // see-through.
        part.Pixels.assign(static_cast<size_t>(FWidth) * FHeight, 0);
        for (int32_t y = 0; y < std::min(FHeight, image.Height); ++y)
            for (int32_t x = 0; x < FWidth && left + x < image.Width; ++x) {
                // Pixels of a picture without alpha are forced opaque, as their top byte carries
                // no meaning and a zero there would make them vanish when blended.
                const uint32_t p = image.At(left + x, y);
                part.At(x, y) = image.HasAlpha ? p : (p | 0xFF000000);
            }
        FImages.push_back(std::move(part));
    }
    return first;
}

void TImageList::Draw(gdi::TCanvas& canvas, int32_t x, int32_t y, int index, bool enabled) const {
    if (index < 0 || index >= Count())
        return;
    DrawImage(canvas, x, y, FImages[static_cast<size_t>(index)], !enabled);
}

void TImageList::DefineProperties(TFiler& filer) {
    // There is a reader but no writer. Data of more than four bytes beginning with 0x89, the first
    // byte of the PNG signature, is decoded as PNG, the rest as BMP; the length is tested before
    // the byte is read.
    filer.DefineProperty(
        "Bitmap",
        [this](TReader& reader) {
            const std::vector<uint8_t> data = reader.ReadBinary();
            const bool png = data.size() > 4 && data[0] == 0x89;
            Add(png ? gdi::DecodePng(data) : gdi::DecodeBmp(data));
        },
        nullptr, false);
}

// ---- TSpeedButton

RTL_PUBLISHED(TSpeedButton) {
    reg.Enum("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
    reg.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
    reg.Enum("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
    reg.Enum("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
    reg.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 23, 22);
    // csClickEvents is left out because MouseUp calls Click itself; with it a release could click
    // twice.
    FControlStyle = {csCaptureMouse, csDoubleClicks};
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

// A button outside a group cannot stay down, so with GroupIndex 0 the value is forced to false. In
// a group, a button that is down refuses to go up unless AllowAllUp is set; it comes up when
// another one goes down.
void TSpeedButton::SetDown(bool value) {
    if (FGroupIndex == 0)
        value = false;
    if (value == FDown)
        return;
    if (FDown && !value && !FAllowAllUp)
        return;
    FDown = value;
    FState = value ? bsExclusive : bsUp;
    Invalidate();
    if (value)
        ReleaseGroup();
}

// Writes the siblings' fields directly, because their SetDown would refuse to release a button
// while AllowAllUp is false.
void TSpeedButton::ReleaseGroup() {
    if (!Parent() || FGroupIndex == 0)
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
            b->FDown = false;
            b->FState = bsUp;
            b->Invalidate();
        }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    // Marks a press that began here, so that MouseUp ignores a release without one.
    FDragging = true;
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FDragging)
        return;
    FDragging = false;
    const bool inside = gdi::PtInRect(ClientRect(), {x, y});
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (inside) {
        // A click on the down button of a group without AllowAllUp changes nothing here, as
        // SetDown refuses, yet Click still follows.
        SetDown(!FDown);
        if (FDown)
            FState = bsExclusive;
    } else {
        // Released outside: the look returns to the settled state and no click fires.
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Click comes last, so a handler already sees the new Down.
    if (inside)
        Click();
}

void TSpeedButton::Click() {
    if (Enabled())
        TGraphicControl::Click();
}

void TSpeedButton::Paint() {
    gdi::TCanvas& c = Canvas();
    const TRect r = ClientRect();
    const bool down = FState == bsDown || FState == bsExclusive;
    // A flat button gets its frame only while down. Glyph and caption then move by one pixel: a
    // glyph 16 wide in a button 23 wide sits at 3, or at 4 when pressed.
    Face(c, r, down, !FFlat || down, FaceColor(down));
    int32_t shift = down ? 1 : 0;
    if (!FGlyph->Empty()) {
        const int32_t gx = (Width() - FGlyph->Width()) / 2 + shift, gy = (Height() - FGlyph->Height()) / 2 + shift;
        FGlyph->Draw(c, gdi::Bounds(gx, gy, FGlyph->Width(), FGlyph->Height()));
    }
    DrawCaption(c, *this, gdi::OffsetRect(r, shift, shift));
}

// ---- TToolButton

RTL_PUBLISHED(TToolButton) {
    reg.Enum("Down", &TToolButton::Down, &TToolButton::SetDown, false);
    reg.Enum("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped, false);
    reg.Integer("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex, -1).TypeName("TImageIndex");
    reg.Enum("Style", &TToolButton::Style, &TToolButton::SetStyle, tbsButton);
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 23, 22);
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

// Null when the parent is not a tool bar; Paint then draws flat, without a picture and with the
// caption.
TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetStyle(TToolButtonStyle value) {
    if (FStyle == value)
        return;
    FStyle = value;
    // Separators have a width of their own, so a change of style can move the buttons that follow.
    if (Parent())
        Parent()->Realign();
    Invalidate();
}

void TToolButton::SetDown(bool value) {
    if (FDown == value)
        return;
    FDown = value;
    Invalidate();
    // A grouped check button that goes down puts the neighbouring grouped checks of its run up.
    if (!value || !FGrouped || FStyle != tbsCheck || !Parent())
        return;
    TWinControl* p = Parent();
    int self = 0;
    while (p->Controls(self) != this)
        ++self;
    // Walks outwards and stops at the first child that is not a grouped check button, so a
    // separator between two runs keeps them independent.
    auto reset = [&](int from, int step) {
        for (int i = from; i >= 0 && i < p->ControlCount(); i += step) {
            auto* b = dynamic_cast<TToolButton*>(p->Controls(i));
            if (!b || !b->FGrouped || b->FStyle != tbsCheck)
                break;
            b->FDown = false;
            b->Invalidate();
        }
    };
    reset(self - 1, -1);
    reset(self + 1, 1);
}

void TToolButton::Click() {
    if (!Enabled())
        return;
    // A grouped check button only goes down by a click, an ungrouped one toggles. This happens
    // before the inherited Click, so handlers read the new state.
    if (FStyle == tbsCheck)
        SetDown(FGrouped || !FDown);
    TGraphicControl::Click();
}

void TToolButton::Paint() {
    gdi::TCanvas& c = Canvas();
    const TRect r = ClientRect();
    if (FStyle == tbsSeparator || FStyle == tbsDivider) {
        if (FStyle == tbsDivider) {
            TRect e{r.Width() / 2 - 1, 0, r.Width() / 2 + 1, r.Height()};
            gdi::DrawEdge(c.Handle(), &e, gdi::EDGE_ETCHED, gdi::BF_LEFT);
        }
        return;
    }
    TToolBar* bar = ToolBar();
    const bool flat = !bar || bar->Flat;
    if (FDown || !flat)
        Face(c, r, FDown, true);
    TRect text = r;
    if (bar && bar->Images() && FImageIndex >= 0) {
        TImageList* images = bar->Images();
        const bool list = bar->List && bar->ShowCaptions();
        // In list mode the picture is at 3 and the text begins at 21 for a picture 16 wide (3 + 16
        // + 2). With captions below, the picture is 3 from the top and the text is centred in what
        // remains under it. Without captions the picture is centred both ways.
        const int32_t x = list ? 3 : (Width() - images->Width()) / 2;
        const int32_t y = list || !bar->ShowCaptions() ? (Height() - images->Height()) / 2 : 3;
        images->Draw(c, x, y, FImageIndex, Enabled());
        if (list)
            text.Left = x + images->Width() + 2;
        else
            text.Top = y + images->Height();
    }
    if (!bar || bar->ShowCaptions())
        DrawCaption(c, *this, text);
}

// ---- TToolBar

RTL_PUBLISHED(TToolBar) {
    reg.Integer("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight, 22);
    reg.Integer("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth, 23);
    reg.Enum("Flat", &TToolBar::Flat, &TToolBar::Flat, true);
    reg.Object("Images", &TToolBar::Images, &TToolBar::SetImages);
    reg.Enum("List", &TToolBar::List, &TToolBar::List, false);
    reg.Enum("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions, false);
    reg.Enum("Transparent", &TToolBar::Transparent, &TToolBar::Transparent, false);
}

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    FControlStyle.Include(csAcceptsControls);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
    SetColor(gdi::clBtnFace);
    SetParentColor(false);
}

void TToolBar::SetImages(TImageList* value) {
    FImages = value;
    // The bar does not own the list. It asks to be told of its removal, and Notification then
    // clears the pointer, which would otherwise dangle.
    if (value)
        value->FreeNotification(this);
    Invalidate();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == FImages)
        FImages = nullptr;
}

void TToolBar::SetButtonWidth(int32_t value) {
    FButtonWidth = value;
    Realign();
}

void TToolBar::SetButtonHeight(int32_t value) {
    FButtonHeight = value;
    Realign();
    // The bar's own height follows from the button height, so it is adjusted too; a new width only
    // moves the buttons.
    AdjustSize();
}

// Both the control that caused the call and the room on the right are ignored: the whole row is
// laid out again without wrapping. Button, separator, button at the default width start at 0, 23
// and 31. Hidden children take no room, and other controls keep their own size.
void TToolBar::AlignControls(TControl*, TRect& rect) {
    int32_t x = rect.Left;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible())
            continue;
        auto* b = dynamic_cast<TToolButton*>(c);
        const bool separator = b && (b->Style() == tbsSeparator || b->Style() == tbsDivider);
        const int32_t w = !b ? c->Width() : separator ? 8 : FButtonWidth;
        c->SetBounds(x, rect.Top, w, b ? FButtonHeight : c->Height());
        x += w;
    }
}

bool TToolBar::CanAutoSize(int32_t& width, int32_t& height) {
    (void)width;
    // Whatever the frame takes is added to the button height: 22 becomes 24 when the client area
    // is 2 lower than the bar. The width is left as proposed.
    height = FButtonHeight + Height() - ClientHeight();
    return true;
}

} // namespace vcl
