#include "platform/vcl/Forms.h"

#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Popups.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace vcl {

// ---- TCustomForm

RTL_PUBLISHED(TCustomForm) {
    reg.Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    reg.Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable);
    reg.Enum("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false);
    reg.Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned);
    reg.Event("OnCreate", &TCustomForm::OnCreate, &TCustomForm::OnCreate, "TNotifyEvent");
    reg.Event("OnShow", &TCustomForm::OnShow, &TCustomForm::OnShow, "TNotifyEvent");
    reg.Event("OnHide", &TCustomForm::OnHide, &TCustomForm::OnHide, "TNotifyEvent");
    reg.Event("OnActivate", &TCustomForm::OnActivate, &TCustomForm::OnActivate, "TNotifyEvent");
    reg.Event("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate, "TNotifyEvent");
    reg.Event("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::OnDestroy, "TNotifyEvent");
    reg.Event("OnClose", &TCustomForm::OnClose, &TCustomForm::OnClose, "TCloseEvent");
    reg.Event("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery, "TCloseQueryEvent");
}

VCL_MESSAGES(TCustomForm) {
    table.Add(win::WM_CLOSE, &TCustomForm::WMClose);
    table.Add(CM_RELEASE, &TCustomForm::CMRelease);
    table.Add(win::WM_KEYDOWN, &TCustomForm::WMKeyDownForm);
    table.Add(win::WM_SYSKEYDOWN, &TCustomForm::WMKeyDownForm);
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
    SetColor(gdi::clBtnFace);
    SetBounds(0, 0, 320, 240);
    Screen().FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
    DoDestroy();
    auto& forms = Screen().FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Screen().FActiveForm == this)
        Screen().FActiveForm = nullptr;
}

void TCustomForm::DoDestroy() {
    if (std::exchange(FDestroyed, true))
        return;
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::CreateFromResource(const std::string& resourceName) {
    ReadComponentResource(*this, resourceName);
    DoCreate();
}

void TCustomForm::DoCreate() {
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TCustomForm::Show() {
    Handle();
    if (!Visible()) {
        SetVisible(true);
        DoShow();
    }
    Screen().FActiveForm = this;
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Hide() {
    if (!Visible())
        return;
    ClosePopupsOf(this);
    SetVisible(false);
    if (OnHide)
        OnHide(this);
    if (Screen().FActiveForm == this) {
        Screen().FActiveForm = nullptr;
        if (OnDeactivate)
            OnDeactivate(this);
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Close() {
    if (FModal) {
        if (FModalResult == mrNone)
            FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caHide:
    case caMinimize:
        Hide();
        break;
    case caFree:
        ReleaseForm();
        break;
    case caNone:
        break;
    }
}

TModalResult TCustomForm::ShowModal() {
    if (FModal || Visible())
        throw EComponentError("Cannot make a visible window modal");
    FModalResult = mrNone;
    FModal = true;
    struct TEnd {
        TCustomForm& F;
        ~TEnd() { F.FModal = false; }
    } end{*this};
    Show();
    for (;;) {
        if (FModalResult != mrNone) {
            // The close events may refuse the result: the loop goes on.
            TCloseAction action = caHide;
            if (!CloseQuery())
                action = caNone;
            else
                DoClose(action);
            if (action != caNone)
                break;
            FModalResult = mrNone;
        }
        if (!Application().HandleMessage()) {
            win::PostQuitMessage(0);
            FModalResult = mrCancel;
            break;
        }
    }
    FModal = false;
    Hide();
    return FModalResult;
}

void TCustomForm::ReleaseForm() {
    win::PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CMRelease(TMessage&) {
    delete this;
}

void TCustomForm::WMClose(TMessage&) {
    Close();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl)
        return;
    // While the form is read it only notes the control: nothing is visible yet.
    if (Loading()) {
        FActiveControl = control;
        return;
    }
    if (control && (control == this || GetParentForm(control) != this || !control->CanFocus()))
        throw EComponentError("Cannot focus a disabled or invisible window");
    TWinControl* old = FActiveControl;
    FActiveControl = control;
    if (old) {
        ClosePopupsOf(old);
        old->DoExit();
    }
    if (control)
        control->DoEnter();
}

void TCustomForm::ControlRemoved(TControl* control) {
    if (FActiveControl && IsDescendantOf(FActiveControl, control))
        FActiveControl = nullptr;
}

bool TCustomForm::IsDescendantOf(const TControl* control, const TControl* ancestor) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

void TCustomForm::KeyDown(uint16_t& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
}

// Key preview: the form sees the key first; a key it leaves goes on to the focused control.
void TCustomForm::WMKeyDownForm(TMessage& msg) {
    auto key = static_cast<uint16_t>(msg.WParam);
    if (FKeyPreview || !FActiveControl)
        KeyDown(key, detail::KeyShiftState(msg.Msg));
    if (key != 0 && FActiveControl) {
        msg.Result = FActiveControl->Perform(msg.Msg, key, msg.LParam);
        return;
    }
    msg.WParam = key;
    msg.Result = key == 0 ? 0 : 1;
}

std::unique_ptr<gdi::TBitmap> TCustomForm::PaintToBitmap() {
    auto bmp = std::make_unique<gdi::TBitmap>(Width(), Height());
    PaintTo(bmp->Canvas().Handle(), 0, 0);
    const TPoint origin = ClientToScreen({0, 0});
    const TPoint inset = ClientOrigin();
    for (int i = 0; i < Screen().PopupCount(); ++i) {
        TPopupWindow* popup = Screen().Popups(i);
        if (popup->PopupOwner() && IsDescendantOf(popup->PopupOwner(), this))
            popup->PaintTo(bmp->Canvas().Handle(), popup->Left() - origin.X + inset.X,
                           popup->Top() - origin.Y + inset.Y);
    }
    return bmp;
}

void TCustomForm::ClosePopupsOf(const TControl* control) {
    for (int i = Screen().PopupCount() - 1; i >= 0; --i)
        if (i < Screen().PopupCount()) {
            TPopupWindow* popup = Screen().Popups(i);
            if (popup->PopupOwner() && IsDescendantOf(popup->PopupOwner(), control))
                popup->ClosePopup();
        }
}

TCustomForm* GetParentForm(const TControl* control) {
    TCustomForm* form = nullptr;
    for (; control; control = control->Parent())
        if (auto* f = dynamic_cast<const TCustomForm*>(control))
            form = const_cast<TCustomForm*>(f);
    return form;
}

RTL_PUBLISHED(TForm) {}

// ---- TApplication

RTL_PUBLISHED(TApplication) {}

win::HWND TApplication::Handle() const {
    return win::GetApplicationHandle();
}

void TApplication::SetHandle(win::HWND value) const {
    win::SetApplicationHandle(value);
}

bool TApplication::HandleOne(const win::MSG& msg) {
    if (msg.message == win::WM_QUIT) {
        FTerminated = true;
        return false;
    }
    try {
        win::TranslateMessage(msg);
        win::DispatchMessage(msg);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    return true;
}

void TApplication::ProcessMessages() {
    win::MSG msg;
    while (win::PeekMessage(msg, nullptr, 0, 0, win::PM_REMOVE))
        if (!HandleOne(msg))
            break;
}

bool TApplication::HandleMessage() {
    win::MSG msg;
    if (win::PeekMessage(msg, nullptr, 0, 0, win::PM_REMOVE))
        return HandleOne(msg);
    bool done = true;
    if (OnIdle)
        OnIdle(this, done);
    // What the idle handler posted is there already: only an empty queue is worth waiting on.
    if (done && !win::PeekMessage(msg, nullptr, 0, 0, win::PM_NOREMOVE))
        win::WaitMessage();
    return !FTerminated;
}

void TApplication::Terminate() {
    win::PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& e) {
    if (OnException) {
        OnException(this, e);
        return;
    }
    // An abort is silent, as the class library keeps it.
    if (dynamic_cast<const rtl::EAbort*>(&e))
        return;
    std::string text = e.what();
    if (auto* re = dynamic_cast<const rtl::Exception*>(&e))
        text = re->Message();
    if (ShowMessage)
        ShowMessage(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

TApplication& Application() {
    static TApplication app(nullptr);
    return app;
}

RTL_PUBLISHED(TScreen) {}

void TScreen::ClosePopups() {
    while (!FPopups.empty())
        FPopups.back()->ClosePopup();
}

void TScreen::PaintPopups(gdi::HDC dc, int32_t originX, int32_t originY) const {
    for (TPopupWindow* popup : std::vector<TPopupWindow*>(FPopups))
        popup->PaintTo(dc, popup->Left() - originX, popup->Top() - originY);
}

TScreen& Screen() {
    static TScreen screen(nullptr);
    return screen;
}

// ---- TTimer

namespace {
std::unordered_map<win::UINT_PTR, TTimer*>& Timers() {
    static std::unordered_map<win::UINT_PTR, TTimer*> timers;
    return timers;
}
} // namespace

RTL_PUBLISHED(TTimer) {
    reg.Enum("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
    reg.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    reg.Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer, "TNotifyEvent");
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
    FEnabled = false;
    UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
    if (FEnabled == value)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t value) {
    if (FInterval == value)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& value) {
    OnTimer = value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FId) {
        win::KillTimer(nullptr, FId);
        Timers().erase(FId);
        FId = 0;
    }
    if (FEnabled && FInterval > 0 && OnTimer && !Loading()) {
        FId = win::SetTimer(nullptr, 0, FInterval, &TTimer::TimerProc);
        Timers()[FId] = this;
    }
}

void TTimer::TimerProc(win::HWND, UINT, win::UINT_PTR id, win::DWORD) {
    auto it = Timers().find(id);
    if (it == Timers().end())
        return;
    TTimer* t = it->second;
    try {
        if (t->OnTimer)
            t->OnTimer(t);
    } catch (const std::exception& e) {
        Application().HandleException(e);
    }
}

} // namespace vcl
