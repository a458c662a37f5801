#include "platform/rtl/Encoding.h"
#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Popups.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "platform/win/WindowClass.h"

#include <algorithm>
#include <utility>

namespace vcl {

using namespace detail;

// ---- TGraphicControl

RTL_PUBLISHED(TGraphicControl) {}

VCL_MESSAGES(TGraphicControl) {
    table.Add(win::WM_PAINT, &TGraphicControl::WMPaint);
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::WMPaint(TMessage& msg) {
    if (!msg.WParam)
        return;
    FCanvas.SetHandle(reinterpret_cast<gdi::HDC>(msg.WParam));
    struct TReset {
        gdi::TCanvas& C;
        ~TReset() { C.SetHandle(nullptr); }
    } reset{FCanvas};
    Paint();
}

// ---- TWinControl

RTL_PUBLISHED(TWinControl) {
    reg.Integer("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0).TypeName("TBorderWidth");
    reg.Enum("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered)
        .Stored([](const TWinControl&) { return false; });
    reg.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1).TypeName("TTabOrder");
    reg.Enum("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
    reg.Event("OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter, "TNotifyEvent");
    reg.Event("OnExit", &TWinControl::OnExit, &TWinControl::OnExit, "TNotifyEvent");
    reg.Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown, "TKeyEvent");
    reg.Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp, "TKeyEvent");
    reg.Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress, "TKeyPressEvent");
}

VCL_MESSAGES(TWinControl) {
    table.Add(WM_NCCALCSIZE, &TWinControl::WMNCCalcSize);
    table.Add(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd);
    table.Add(win::WM_PAINT, &TWinControl::WMPaint);
    table.Add(win::WM_KEYDOWN, &TWinControl::WMKeyDown);
    table.Add(win::WM_KEYUP, &TWinControl::WMKeyUp);
    table.Add(win::WM_SYSKEYDOWN, &TWinControl::WMKeyDown);
    table.Add(win::WM_CHAR, &TWinControl::WMChar);
    table.Add(WM_MOUSEWHEEL, &TWinControl::WMMouseWheel);
    table.Add(CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children go with their parent, as the class library frees them; each leaves its owner's list as it goes.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        RemoveControl(c);
        delete c;
    }
    DestroyHandle();
}

LRESULT TWinControl::CALLBACK_WndProc(win::HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWinControl*>(win::GetWindowLongPtr(wnd, win::GWLP_USERDATA));
    if (!self)
        return win::DefWindowProc(wnd, msg, wParam, lParam);
    TMessage m{msg, wParam, lParam, 0};
    self->WindowProc(m);
    return m.Result;
}

void TWinControl::CreateHandle() {
    // The class goes with this library: a library loaded again registers its own procedure.
    struct TWindowClass {
        TWindowClass() {
            win::WNDCLASS wc;
            wc.lpfnWndProc = &TWinControl::CALLBACK_WndProc;
            wc.lpszClassName = WindowClassName;
            wc.style = win::CS_GLOBALCLASS | win::CS_DBLCLKS;
            win::RegisterClass(wc);
        }
        ~TWindowClass() { win::UnregisterClass(WindowClassName, nullptr); }
    };
    static const TWindowClass windowClass;
    win::HWND parent = FParent ? FParent->Handle() : win::GetApplicationHandle();
    FHandle = win::CreateWindowEx(0, WindowClassName, Text(), 0, Left(), Top(), Width(), Height(), parent, nullptr);
    if (!FHandle)
        throw EComponentError("Error creating window for " + Name());
    win::SetWindowLongPtr(FHandle, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
}

win::HWND TWinControl::Handle() {
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

void TWinControl::DestroyHandle() {
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->DestroyHandle();
    if (!FHandle)
        return;
    win::SetWindowLongPtr(FHandle, win::GWLP_USERDATA, 0);
    win::DestroyWindow(FHandle);
    FHandle = nullptr;
}

void TWinControl::InsertControl(TControl* control) {
    control->FParent = this;
    // Windowed children lie on top of the windowless ones: they are kept after them.
    if (dynamic_cast<TWinControl*>(control))
        FControls.push_back(control);
    else {
        auto it = std::find_if(FControls.begin(), FControls.end(),
                               [](TControl* c) { return dynamic_cast<TWinControl*>(c) != nullptr; });
        FControls.insert(it, control);
    }
    if (control->Align() != alNone || control->Visible())
        Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
    FControls.erase(it);
    control->FParent = nullptr;
    if (auto* form = GetParentForm(this))
        form->ControlRemoved(control);
    if (!ComponentState().Contains(csDestroying))
        Realign();
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (allowDisabled || c->Enabled()) && gdi::PtInRect(c->BoundsRect(), p))
            return c;
    }
    return nullptr;
}

TRect TWinControl::ClientRect() const {
    return {0, 0, Width() - FClientInset.Left - FClientInset.Right, Height() - FClientInset.Top - FClientInset.Bottom};
}

void TWinControl::UpdateClientInset() {
    TRect r{0, 0, Width(), Height()};
    Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
    FClientInset = {r.Left, r.Top, Width() - r.Right, Height() - r.Bottom};
}

void TWinControl::WMNCCalcSize(TMessage& msg) {
    auto* r = reinterpret_cast<TRect*>(msg.LParam);
    *r = gdi::InflateRect(*r, -FBorderWidth, -FBorderWidth);
}

void TWinControl::SetBorderWidth(int32_t value) {
    if (FBorderWidth == value)
        return;
    FBorderWidth = value;
    UpdateClientInset();
    Realign();
    Invalidate();
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    const int32_t oldW = Width(), oldH = Height();
    TControl::SetBounds(left, top, width, height);
    if (oldW == Width() && oldH == Height())
        return;
    UpdateClientInset();
    if (FHandle)
        win::SendMessage(FHandle, WM_WINDOWPOSCHANGED, 0, 0);
    AnchorChildren(oldW, oldH);
    Realign();
}

void TWinControl::AnchorChildren(int32_t oldWidth, int32_t oldHeight) {
    if (Loading() || oldWidth == 0 || oldHeight == 0)
        return;
    const int32_t dx = Width() - oldWidth, dy = Height() - oldHeight;
    DisableAlign();
    for (TControl* c : FControls) {
        if (c->Align() != alNone)
            continue;
        const TAnchors a = c->Anchors();
        int32_t l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft))
                w += dx;
            else
                l += dx;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop))
                h += dy;
            else
                t += dy;
        }
        c->SetBounds(l, t, w, h);
    }
    EnableAlign();
}

void TWinControl::EnableAlign() {
    if (--FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || Loading() || ComponentState().Contains(csDestroying))
        return;
    DisableAlign();
    TRect r = ClientRect();
    AdjustClientRect(r);
    AlignControls(nullptr, r);
    --FAlignLevel;
}

// The class library's order: top, bottom, left, right, client, then custom; each takes its band off the rectangle
// in the order the controls were inserted.
void TWinControl::AlignControls(TControl*, TRect& rect) {
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom}) {
        for (TControl* c : FControls) {
            if (c->Align() != align || !c->Visible())
                continue;
            if (align == alCustom) {
                int32_t l = c->Left(), t = c->Top(), cw = c->Width(), ch = c->Height();
                CustomAlignPosition(c, l, t, cw, ch, rect);
                c->SetBounds(l, t, cw, ch);
                continue;
            }
            int32_t w = c->Width(), h = c->Height();
            switch (align) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                rect.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= c->Width();
                break;
            default:
                c->SetBounds(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
                break;
            }
        }
    }
}

int32_t TWinControl::TabOrder() const {
    if (!Parent())
        return -1;
    int32_t n = 0;
    for (TControl* c : Parent()->FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w == this)
                return n;
            ++n;
        }
    return -1;
}

void TWinControl::SetTabOrder(int32_t value) {
    TWinControl* p = Parent();
    if (!p || value < 0)
        return;
    auto& list = p->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    auto it = std::find_if(list.begin(), list.end(), [](TControl* c) { return dynamic_cast<TWinControl*>(c); });
    for (int32_t n = 0; it != list.end() && n < value; ++it)
        if (dynamic_cast<TWinControl*>(*it))
            ++n;
    list.insert(it, this);
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const {
    const TCustomForm* form = GetParentForm(this);
    return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm(this); form && form != this)
        form->SetActiveControl(this);
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key != 0 && PopupTakesKey(this, key, shift))
        key = 0;
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::WMKeyDown(TMessage& msg) {
    GSwallowChar = 0;
    auto key = static_cast<uint16_t>(msg.WParam);
    KeyDown(key, KeyShiftState(msg.Msg));
    msg.WParam = key;
    // A swallowed key answers 0 and goes no further.
    msg.Result = key == 0 ? 0 : 1;
}

void TWinControl::WMKeyUp(TMessage& msg) {
    auto key = static_cast<uint16_t>(msg.WParam);
    KeyUp(key, KeyboardStateToShiftState());
    msg.WParam = key;
    msg.Result = key == 0 ? 0 : 1;
}

void TWinControl::WMChar(TMessage& msg) {
    if (GSwallowChar != 0 && msg.WParam == GSwallowChar) {
        GSwallowChar = 0;
        msg.Result = 0;
        return;
    }
    // KeyPress sees ASCII as itself and another character as the lead byte of its UTF-8 form; a code point that
    // names no character is swallowed.
    std::string utf8;
    rtl::AppendUtf8(utf8, static_cast<uint32_t>(msg.WParam));
    const char seen = utf8.empty() ? '\0' : utf8[0];
    char ch = seen;
    KeyPress(ch);
    if (ch != seen)
        msg.WParam = static_cast<unsigned char>(ch);
    msg.Result = ch == 0 ? 0 : 1;
}

void TWinControl::WMMouseWheel(TMessage& msg) {
    if (TPopupWindow* popup = PopupOf(this))
        popup->PopupWheel(static_cast<int16_t>((msg.WParam >> 16) & 0xFFFF));
}

void TWinControl::CMShowingChanged(TMessage&) {
    Invalidate();
}

void TWinControl::WMEraseBkgnd(TMessage& msg) {
    auto* dc = reinterpret_cast<gdi::HDC>(msg.WParam);
    if (!dc)
        return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(Color());
    gdi::FillRect(dc, ClientRect(), brush);
    gdi::DeleteObject(brush);
    msg.Result = 1;
}

void TWinControl::WMPaint(TMessage& msg) {
    auto* dc = reinterpret_cast<gdi::HDC>(msg.WParam);
    if (!dc)
        return;
    PaintWindow(dc);
    PaintControls(dc);
}

void TWinControl::PaintControls(gdi::HDC dc) {
    for (TControl* c : std::vector<TControl*>(FControls)) {
        if (dynamic_cast<TWinControl*>(c) || !c->Visible() || c->Width() <= 0 || c->Height() <= 0)
            continue;
        const int saved = gdi::SaveDC(dc);
        gdi::OffsetViewportOrgEx(dc, c->Left(), c->Top());
        gdi::IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(win::WM_PAINT, reinterpret_cast<WPARAM>(dc));
        gdi::RestoreDC(dc, saved);
    }
}

void TWinControl::PaintTo(gdi::HDC dc, int32_t x, int32_t y) {
    const int saved = gdi::SaveDC(dc);
    gdi::OffsetViewportOrgEx(dc, x, y);
    gdi::IntersectClipRect(dc, 0, 0, Width(), Height());
    Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(dc));
    gdi::OffsetViewportOrgEx(dc, FClientInset.Left, FClientInset.Top);
    gdi::IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
    Perform(win::WM_PAINT, reinterpret_cast<WPARAM>(dc));
    for (TControl* c : std::vector<TControl*>(FControls))
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible())
            w->PaintTo(dc, w->Left(), w->Top());
    gdi::RestoreDC(dc, saved);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    UpdateClientInset();
    Realign();
}

// ---- TCustomControl

RTL_PUBLISHED(TCustomControl) {}

void TCustomControl::PaintWindow(gdi::HDC dc) {
    FCanvas.SetHandle(dc);
    struct TReset {
        gdi::TCanvas& C;
        ~TReset() { C.SetHandle(nullptr); }
    } reset{FCanvas};
    Paint();
}

void TWinControl::WndProc(TMessage& msg) {
    if (IsMouseMessage(msg.Msg)) {
        const TPoint p = PointOf(msg.LParam);
        if (msg.Msg == WM_MOUSEMOVE && !Parent()) {
            TControl* over = DeepestAt(this, p, true);
            if (over != GMouseControl) {
                if (TControl* old = std::exchange(GMouseControl, over))
                    old->Perform(CM_MOUSELEAVE);
                over->Perform(CM_MOUSEENTER);
            }
        }
        TControl* target =
            GCaptureControl && IsDescendant(GCaptureControl, this) ? GCaptureControl : DeepestAt(this, p, false);
        const bool press = msg.Msg == WM_LBUTTONDOWN || msg.Msg == WM_LBUTTONDBLCLK || msg.Msg == WM_RBUTTONDOWN ||
                           msg.Msg == WM_MBUTTONDOWN;
        if (press && Screen().PopupCount() > 0 && ClosePopupsForMouseDown(target))
            return;
        if (target != this) {
            TMessage m = msg;
            m.LParam = LParamOf(ToTarget(this, target, p));
            target->WindowProc(m);
            msg.Result = m.Result;
            return;
        }
    }
    TControl::WndProc(msg);
}

} // namespace vcl
