#pragma once
// Forms, the application object, the screen and timers.
//
// A form is shown, hidden and closed as the class library does it: Close asks OnCloseQuery, then OnClose chooses
// what happens (hide, free, nothing); ShowModal runs a nested message loop of the GUI thread until ModalResult is
// set. Release frees the form from the loop once the messages in hand are handled. A form made from a form
// resource calls CreateFromResource in its constructor, after its own members are ready.

#include "platform/vcl/Controls.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

enum TCloseAction { caNone, caHide, caFree, caMinimize };
RTL_ENUM_NAMES(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
RTL_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
RTL_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
               "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

using TCloseEvent = std::function<void(TObject*, TCloseAction&)>;
using TCloseQueryEvent = std::function<void(TObject*, bool&)>;

class TCustomForm : public TWinControl {
    RTL_DECLARE_PUBLISHED(TCustomForm, TWinControl);
    VCL_DECLARE_MESSAGES(TCustomForm, TWinControl);

public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // Reads the form resource of that name into this form and raises OnCreate.
    void CreateFromResource(const std::string& resourceName);

    void Show();
    void Hide();
    void Close();
    bool CloseQuery();
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // Frees the form once the messages already queued are handled (the class library's Release; that name is taken by
    // the interface reference count here).
    void ReleaseForm();

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }

    // The whole form as it would appear, into a new bitmap of its size, with the open popups of its controls over it.
    std::unique_ptr<gdi::TBitmap> PaintToBitmap();

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void ControlRemoved(TControl* control);
    // Closes the open popups whose owners lie in control.
    static void ClosePopupsOf(const TControl* control);
    // Raises OnDestroy once; a descendant whose handlers use its own members calls it first in its destructor.
    void DoDestroy();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoClose(TCloseAction& action);
    void WMClose(TMessage& msg);
    void CMRelease(TMessage& msg);
    void WMKeyDownForm(TMessage& msg);

private:
    static bool IsDescendantOf(const TControl* control, const TControl* ancestor);
    TWinControl* FActiveControl = nullptr;
    bool FKeyPreview = false;
    bool FModal = false;
    bool FDestroyed = false;
    TModalResult FModalResult = mrNone;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
};

class TForm : public TCustomForm {
    RTL_DECLARE_PUBLISHED(TForm, TCustomForm);

public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

TCustomForm* GetParentForm(const TControl* control);

class TApplication : public TComponent {
    RTL_DECLARE_PUBLISHED(TApplication, TComponent);

public:
    explicit TApplication(TComponent* owner) : TComponent(owner) {}
    // The application window shared with the host.
    win::HWND Handle() const;
    void SetHandle(win::HWND value) const;
    // Handles every message waiting for the GUI thread; WM_QUIT sets Terminated.
    void ProcessMessages();
    // Handles one message when there is one; with the queue empty it raises OnIdle and then, unless the handler
    // cleared Done (it has more to do), waits until a message arrives. False once WM_QUIT arrived.
    bool HandleMessage();
    // Done starts true.
    std::function<void(TObject*, bool& Done)> OnIdle;
    bool Terminated() const { return FTerminated; }
    void Terminate();
    // OnException when set; else the message goes to ShowMessage (the host's message box), or, with neither, to
    // the debugger output.
    void HandleException(const std::exception& e);
    std::function<void(TObject*, const std::exception&)> OnException;
    std::function<void(const std::string&)> ShowMessage;
    std::string Title;

private:
    bool HandleOne(const win::MSG& msg);
    bool FTerminated = false;
};

TApplication& Application();

class TPopupWindow;

class TScreen : public TComponent {
    RTL_DECLARE_PUBLISHED(TScreen, TComponent);

public:
    explicit TScreen(TComponent* owner) : TComponent(owner) {}
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }
    TCustomForm* ActiveForm() const { return FActiveForm; }
    int32_t Width() const { return 1920; }
    int32_t Height() const { return 1080; }
    int32_t PixelsPerInch() const { return gdi::TFont::PixelsPerInch; }
    // The open popups (drop-down lists, menus, calendars), the first opened first; they lie above every form.
    int PopupCount() const { return static_cast<int>(FPopups.size()); }
    TPopupWindow* Popups(int index) const { return FPopups.at(static_cast<size_t>(index)); }
    // Closes every open popup, the last opened first.
    void ClosePopups();
    // Every open popup into dc at its screen position less (originX, originY), in their order.
    void PaintPopups(gdi::HDC dc, int32_t originX = 0, int32_t originY = 0) const;

private:
    friend class TCustomForm;
    friend class TPopupWindow;
    std::vector<TCustomForm*> FForms;
    std::vector<TPopupWindow*> FPopups;
    TCustomForm* FActiveForm = nullptr;
};

TScreen& Screen();

// Raises OnTimer from the GUI thread's message loop every Interval milliseconds while enabled.
class TTimer : public TComponent {
    RTL_DECLARE_PUBLISHED(TTimer, TComponent);

public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t value);
    TNotifyEvent OnTimer;
    void SetOnTimer(const TNotifyEvent& value);
    void Loaded() override;

private:
    static void TimerProc(win::HWND, UINT, win::UINT_PTR id, win::DWORD);
    void UpdateTimer();
    bool FEnabled = true;
    uint32_t FInterval = 1000;
    win::UINT_PTR FId = 0;
};

} // namespace vcl
