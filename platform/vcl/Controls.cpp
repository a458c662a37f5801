#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsInternal.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "platform/win/WindowClass.h"

#include <algorithm>
#include <utility>

namespace vcl {

using namespace detail;

// ---- TFont, TSizeConstraints

RTL_PUBLISHED(TFont) {
    reg.Integer("Charset", &TFont::Charset, &TFont::SetCharset);
    reg.Integer("Color", &TFont::Color, &TFont::SetColor).TypeName("TColor");
    reg.Integer("Height", &TFont::Height, &TFont::SetHeight);
    reg.String("Name", &TFont::Name, &TFont::SetName);
    reg.Integer("Size", &TFont::Size, &TFont::SetSize).Stored([](const TFont&) { return false; });
    reg.Set("Style", &TFont::Style, &TFont::SetStyle, gdi::TFontStyles{});
}

void TFont::Assign(const TPersistent* source) {
    if (auto* f = dynamic_cast<const TFont*>(source)) {
        gdi::TFont::Assign(*f);
        return;
    }
    TPersistent::Assign(source);
}

RTL_PUBLISHED(TSizeConstraints) {
    reg.Integer("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::MaxHeight, 0);
    reg.Integer("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::MaxWidth, 0);
    reg.Integer("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::MinHeight, 0);
    reg.Integer("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::MinWidth, 0);
}

void TSizeConstraints::Apply(int32_t& width, int32_t& height) const {
    if (MaxWidth > 0)
        width = std::min(width, MaxWidth);
    if (MaxHeight > 0)
        height = std::min(height, MaxHeight);
    width = std::max(width, MinWidth);
    height = std::max(height, MinHeight);
}

// ---- TControl

RTL_PUBLISHED(TControl) {
    reg.Integer("Left", &TControl::Left, &TControl::SetLeft);
    reg.Integer("Top", &TControl::Top, &TControl::SetTop);
    reg.Integer("Width", &TControl::Width, &TControl::SetWidth);
    reg.Integer("Height", &TControl::Height, &TControl::SetHeight);
    reg.Integer("ClientWidth", &TControl::ClientWidth,
                [](TControl& c, int32_t v) { c.SetWidth(c.Width() - c.ClientWidth() + v); })
        .Stored([](const TControl&) { return false; });
    reg.Integer("ClientHeight", &TControl::ClientHeight,
                [](TControl& c, int32_t v) { c.SetHeight(c.Height() - c.ClientHeight() + v); })
        .Stored([](const TControl&) { return false; });
    reg.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    reg.Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop});
    reg.Enum("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, false);
    reg.Object("Constraints", &TControl::Constraints);
    reg.String("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    reg.Integer("Color", &TControl::Color, &TControl::SetColor).TypeName("TColor").Stored([](const TControl& c) {
        return !c.ParentColor();
    });
    reg.Enum("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
    reg.Object("Font", &TControl::Font).Stored([](const TControl& c) { return !c.ParentFont(); });
    reg.Enum("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    reg.Enum("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    reg.Enum("Visible", &TControl::Visible, &TControl::SetVisible, true);
    reg.String("Hint", &TControl::Hint, &TControl::SetHint);
    reg.Enum("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored([](const TControl& c) {
        return !c.ParentShowHint();
    });
    reg.Enum("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    reg.Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    reg.Event("OnClick", &TControl::OnClick, &TControl::OnClick, "TNotifyEvent");
    reg.Event("OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick, "TNotifyEvent");
    reg.Event("OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown, "TMouseEvent");
    reg.Event("OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp, "TMouseEvent");
    reg.Event("OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove, "TMouseMoveEvent");
    reg.Event("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter, "TNotifyEvent");
    reg.Event("OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave, "TNotifyEvent");
    reg.Event("OnResize", &TControl::OnResize, &TControl::OnResize, "TNotifyEvent");
}

const TControlMessageTable& TControl::StaticMessageTable() {
    static const std::unique_ptr<TControlMessageTable> table = [] {
        auto t = std::make_unique<TControlMessageTable>(nullptr);
        FillMessageTable(*t);
        return t;
    }();
    return *table;
}

void TControl::FillMessageTable(TControlMessageTable& table) {
    table.Add(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged);
    table.Add(CM_MOUSEENTER, &TControl::CMMouseEnter);
    table.Add(CM_MOUSELEAVE, &TControl::CMMouseLeave);
    table.Add(CM_TEXTCHANGED, &TControl::CMTextChanged);
    table.Add(CM_COLORCHANGED, &TControl::CMColorChanged);
    table.Add(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
    table.Add(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged);
    for (UINT m = WM_MOUSEMOVE; m <= WM_MBUTTONUP; ++m)
        table.Add(m, &TControl::WMMouse);
}

TControl::TControl(TComponent* owner)
    : TComponent(owner), FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>()) {
    WindowProc = [this](TMessage& m) { WndProc(m); };
    FFont->OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
    if (GCaptureControl == this)
        GCaptureControl = nullptr;
    if (GMouseControl == this)
        GMouseControl = nullptr;
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
    if (FParent == value)
        return;
    if (value && IsDescendant(value, this))
        throw EComponentError("Control '" + Name() + "' cannot have itself as parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (value) {
        value->InsertControl(this);
        Perform(CM_PARENTCOLORCHANGED);
        Perform(CM_PARENTFONTCHANGED);
    }
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    FConstraints->Apply(width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    const bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    if (resized && !Loading())
        Resize();
    RequestAlign();
}

void TControl::Resize() {
    if (OnResize)
        OnResize(this);
}

void TControl::RequestAlign() {
    if (FParent && (FAlign != alNone || FParent->FAlignLevel == 0))
        FParent->Realign();
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value)
        return;
    FAlign = value;
    if (FAlign == alClient || FAlign == alTop || FAlign == alBottom || FAlign == alLeft || FAlign == alRight)
        FAnchors = {akLeft, akTop};
    RequestAlign();
}

void TControl::SetAutoSize(bool value) {
    if (FAutoSize == value)
        return;
    FAutoSize = value;
    if (value)
        AdjustSize();
}

bool TControl::CanAutoSize(int32_t&, int32_t&) {
    return false;
}

void TControl::AdjustSize() {
    int32_t w = FWidth, h = FHeight;
    if (FAutoSize && !Loading() && CanAutoSize(w, h))
        SetBounds(FLeft, FTop, w, h);
}

void TControl::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0);
    RequestAlign();
    Invalidate();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible)
            return false;
    return true;
}

void TControl::SetEnabled(bool value) {
    if (FEnabled == value)
        return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

TColor TControl::Color() const {
    return FColor;
}

void TControl::SetColor(TColor value) {
    if (FColor == value && !FParentColor)
        return;
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
    if (FParentColor == value)
        return;
    FParentColor = value;
    if (value)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::CMParentColorChanged(TMessage&) {
    if (FParentColor && FParent) {
        FColor = FParent->Color();
        Perform(CM_COLORCHANGED);
    }
}

void TControl::CMColorChanged(TMessage&) {
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->FControls)
            c->Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged() {
    FParentFont = false;
    Perform(CM_FONTCHANGED);
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->FControls)
            c->Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetParentFont(bool value) {
    if (FParentFont == value)
        return;
    FParentFont = value;
    if (value)
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) {
    if (!FParentFont || !FParent)
        return;
    auto change = std::move(FFont->OnChange);
    FFont->Assign(FParent->Font());
    FFont->OnChange = std::move(change);
    FParentFont = true;
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->FControls)
            c->Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetText(const std::string& value) {
    if (FText == value)
        return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

void TControl::CMTextChanged(TMessage&) {
    Invalidate();
}

bool TControl::ShowHint() const {
    if (FParentShowHint && FParent)
        return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool value) {
    FShowHint = value;
    FParentShowHint = false;
}

void TControl::SetPopupMenu(TComponent* value) {
    FPopupMenu = value;
    if (value)
        value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WindowProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& msg) {
    Dispatch(msg);
}

void TControl::Dispatch(TMessage& msg) {
    if (!MessageTable().Dispatch(*this, msg))
        DefaultHandler(msg);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::Invalidate() {
    ++FInvalidateCount;
}

void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}

void TControl::CMMouseEnter(TMessage&) {
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&) {
    if (OnMouseLeave)
        OnMouseLeave(this);
}

TShiftState KeyboardStateToShiftState() {
    TShiftState shift;
    if (win::GetKeyState(VK_SHIFT) < 0)
        shift.Include(ssShift);
    if (win::GetKeyState(VK_CONTROL) < 0)
        shift.Include(ssCtrl);
    if (win::GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

void TControl::WMMouse(TMessage& msg) {
    const TPoint p = PointOf(msg.LParam);
    TShiftState shift = KeyboardStateToShiftState();
    switch (msg.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, p.X, p.Y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FControlStyle.Contains(csCaptureMouse))
            SetMouseCapture(true);
        if (FControlStyle.Contains(csClickEvents))
            FControlState.Include(csClicked);
        if (msg.Msg == WM_LBUTTONDBLCLK) {
            shift.Include(ssDouble);
            DblClick();
        }
        MouseDown(mbLeft, shift, p.X, p.Y);
        break;
    case WM_LBUTTONUP:
        if (FControlStyle.Contains(csCaptureMouse))
            SetMouseCapture(false);
        if (FControlState.Contains(csClicked)) {
            FControlState.Exclude(csClicked);
            if (gdi::PtInRect(ClientRect(), p))
                Click();
        }
        MouseUp(mbLeft, shift, p.X, p.Y);
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        MouseDown(msg.Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle, shift, p.X, p.Y);
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, p.X, p.Y);
        ContextPopup(p);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, shift, p.X, p.Y);
        break;
    default:
        break;
    }
}

void TControl::ContextPopup(TPoint p) {
    for (TControl* c = this; c; c = c->FParent)
        if (c->FPopupMenu) {
            ShowContextMenu(c->FPopupMenu, this, ClientToScreen(p));
            return;
        }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::MouseCapture() const {
    return GCaptureControl == this;
}

void TControl::SetMouseCapture(bool value) {
    if (value)
        GCaptureControl = this;
    else if (GCaptureControl == this)
        GCaptureControl = nullptr;
}

TControl* TControl::CaptureControl() {
    return GCaptureControl;
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint o = ClientToScreen({0, 0});
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetParentComponent(TComponent* value) {
    if (auto* w = dynamic_cast<TWinControl*>(value))
        SetParent(w);
}

TPoint TControl::ClientToParent(TPoint p, const TWinControl* ancestor) const {
    for (const TControl* c = this; c && c != ancestor; c = c->FParent) {
        const TPoint o = c->ClientOrigin();
        p = {p.X + c->FLeft + o.X, p.Y + c->FTop + o.Y};
    }
    return p;
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParentColor)
        Perform(CM_PARENTCOLORCHANGED);
    if (FParentFont)
        Perform(CM_PARENTFONTCHANGED);
    AdjustSize();
}

} // namespace vcl
