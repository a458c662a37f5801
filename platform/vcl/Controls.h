#pragma once
// Controls: the windowless TControl and TGraphicControl, the windowed TWinControl and TCustomControl.
//
// Painting runs through messages on a device context: WM_NCPAINT draws a windowed control's frame, WM_ERASEBKGND
// its background and WM_PAINT the control and its windowless children; PaintTo draws a whole windowed control with
// every child into one context, so that a form becomes one picture (transparency and "paint the parent under me"
// read what is already drawn there). Child coordinates are relative to the parent's client area.

#include "platform/gdi/Graphics.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Messages.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TControl;
class TWinControl;
using TControlMessageTable = TMessageTable<TControl>;

using gdi::TColor;
using gdi::TPoint;
using gdi::TRect;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
RTL_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
RTL_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = rtl::TSet<TAnchorKind>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
RTL_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
enum TMouseButton { mbLeft, mbRight, mbMiddle };
RTL_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle")
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
RTL_ENUM_NAMES(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
using TShiftState = rtl::TSet<TShiftStateFlag>;
// Shift, Ctrl and Alt as the keyboard state (win::GetKeyState) has them now.
TShiftState KeyboardStateToShiftState();

enum TControlStyleFlag {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground
};
using TControlStyle = rtl::TSet<TControlStyleFlag>;
enum TControlStateFlag { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing };
using TControlState = rtl::TSet<TControlStateFlag>;

using TNotifyEvent = std::function<void(TObject*)>;
using TMouseEvent = std::function<void(TObject*, TMouseButton, TShiftState, int32_t, int32_t)>;
using TMouseMoveEvent = std::function<void(TObject*, TShiftState, int32_t, int32_t)>;
using TKeyEvent = std::function<void(TObject*, uint16_t&, TShiftState)>;
using TKeyPressEvent = std::function<void(TObject*, char&)>;

// A font with published settings, so that form resources can set Font.Color and the like.
class TFont : public TPersistent, public gdi::TFont {
    RTL_DECLARE_PUBLISHED(TFont, TPersistent);

public:
    TFont() = default;
    void Assign(const TPersistent* source) override;
};

class TSizeConstraints : public TPersistent {
    RTL_DECLARE_PUBLISHED(TSizeConstraints, TPersistent);

public:
    int32_t MinWidth = 0;
    int32_t MinHeight = 0;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    // The size cut to the limits that are set (0 is no limit).
    void Apply(int32_t& width, int32_t& height) const;
};

class TControl : public TComponent {
    RTL_DECLARE_PUBLISHED(TControl, TComponent);

public:
    static const TControlMessageTable& StaticMessageTable();
    virtual const TControlMessageTable& MessageTable() const { return StaticMessageTable(); }

    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* value);

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetLeft(int32_t v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int32_t v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int32_t v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int32_t v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    TRect BoundsRect() const { return gdi::Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    int32_t ClientWidth() const { return ClientRect().Width(); }
    int32_t ClientHeight() const { return ClientRect().Height(); }
    // The client area's top-left corner relative to the control's own top-left corner.
    virtual TPoint ClientOrigin() const { return {0, 0}; }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value) { FAnchors = value; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool value);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* Font() const { return FFont.get(); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& value) { SetText(value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value) { FParentShowHint = value; }
    TComponent* PopupMenu() const { return FPopupMenu; }
    virtual void SetPopupMenu(TComponent* value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value) { FControlStyle = value; }
    TControlState ControlState() const { return FControlState; }

    // Message entry point: WindowProc (by default WndProc) and on to Dispatch.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    std::function<void(TMessage&)> WindowProc;
    virtual void WndProc(TMessage& msg);
    void Dispatch(TMessage& msg);
    virtual void DefaultHandler(TMessage& msg);

    // Painting requests: without a screen, the next PaintTo of the form draws; the count tells that one was made.
    virtual void Invalidate();
    virtual void Repaint() { Invalidate(); }
    void Update() {}
    int InvalidateCount() const { return FInvalidateCount; }

    // Mouse input in client coordinates, as a form routes it.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
    virtual void Click();
    virtual void DblClick();
    bool MouseCapture() const;
    void SetMouseCapture(bool value);
    static TControl* CaptureControl();

    TPoint ClientToParent(TPoint p, const TWinControl* ancestor) const;
    // Client and screen coordinates: the control without parent at the top of the chain (a form, a popup) lies at
    // its Left and Top on the screen.
    TPoint ClientToScreen(TPoint p) const { return ClientToParent(p, nullptr); }
    TPoint ScreenToClient(TPoint p) const;
    // A form resource places a component read inside another: a control takes a windowed one as its parent.
    void SetParentComponent(TComponent* value) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;

    void Loaded() override;
    // Forgets a popup menu that is freed.
    void Notification(TComponent* component, TOperation operation) override;

protected:
    virtual bool CanAutoSize(int32_t& width, int32_t& height);
    virtual void AdjustSize();
    virtual void Resize();
    void RequestAlign();
    void CMEnabledChanged(TMessage& msg);
    void CMMouseEnter(TMessage& msg);
    void CMMouseLeave(TMessage& msg);
    void CMTextChanged(TMessage& msg);
    // A right-button release shows the popup menu of this control, or else of the nearest parent that has one, at
    // the mouse when its AutoPopup is on.
    virtual void ContextPopup(TPoint p);
    void CMColorChanged(TMessage& msg);
    void CMParentColorChanged(TMessage& msg);
    void CMParentFontChanged(TMessage& msg);
    void WMMouse(TMessage& msg);

    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;

private:
    static void FillMessageTable(TControlMessageTable& table);
    void FontChanged();

    TWinControl* FParent = nullptr;
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    bool FAutoSize = false;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = gdi::clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    std::string FText;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    int FInvalidateCount = 0;
    friend class TWinControl;
};

class TGraphicControl : public TControl {
    RTL_DECLARE_PUBLISHED(TGraphicControl, TControl);
    VCL_DECLARE_MESSAGES(TGraphicControl, TControl);

public:
    explicit TGraphicControl(TComponent* owner);
    // The parent's context during painting, its origin at the control's top-left corner.
    gdi::TCanvas& Canvas() { return FCanvas; }

protected:
    virtual void Paint() {}
    void WMPaint(TMessage& msg);

    gdi::TCanvas FCanvas;
};

class TWinControl : public TControl {
    RTL_DECLARE_PUBLISHED(TWinControl, TControl);
    VCL_DECLARE_MESSAGES(TWinControl, TControl);

public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The window, made on first use (its parent's first); its procedure routes messages to Perform.
    win::HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void DestroyHandle();

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The visible, enabled child under a client point (windowed children last, as they lie on top).
    TControl* ControlAtPos(TPoint p, bool allowDisabled = false) const;

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override { return {FClientInset.Left, FClientInset.Top}; }
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    int32_t TabOrder() const;
    void SetTabOrder(int32_t value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    bool CanFocus() const;
    // A control whose part holds the focus for it (the text part of an editable combo box) answers for that part.
    virtual bool Focused() const;
    virtual void SetFocus();

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    // The whole control (frame, background, paint, every child) into dc with its top-left corner at (x, y).
    void PaintTo(gdi::HDC dc, int32_t x, int32_t y);
    // The windowless children into dc, whose origin is this control's client origin.
    void PaintControls(gdi::HDC dc);

    // Key input: KeyDown, KeyUp and KeyPress swallow a key that a handler sets to 0 or #0. WM_CHAR carries a
    // Unicode code point; KeyPress sees it when it is ASCII and the first byte of its UTF-8 form otherwise, so that
    // filters written for ASCII ranges reject it. A key that OnKeyDown leaves goes to the open popup of this control
    // (a dropped list) before the control's own handling; WM_SYSKEYDOWN (a key with Alt) arrives as KeyDown with
    // ssAlt.
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    std::function<void(TWinControl*, TControl*, int32_t&, int32_t&, int32_t&, int32_t&, const TRect&)> OnAlignPosition;
    virtual void DoEnter();
    virtual void DoExit();

    void Loaded() override;
    // Mouse messages go to the control under the point (or to the one holding the capture); moves at a control
    // without parent also tell controls that the mouse entered or left them.
    void WndProc(TMessage& msg) override;

protected:
    virtual void AlignControls(TControl* control, TRect& rect);
    // Where a child aligned alCustom goes: OnAlignPosition when set, else where it is.
    virtual void CustomAlignPosition(TControl* control, int32_t& left, int32_t& top, int32_t& width, int32_t& height,
                                     const TRect& alignRect) {
        if (OnAlignPosition)
            OnAlignPosition(this, control, left, top, width, height, alignRect);
    }
    virtual void AdjustClientRect(TRect&) {}
    virtual void PaintWindow(gdi::HDC) {}
    virtual void CreateHandle();
    void UpdateClientInset();
    void WMNCCalcSize(TMessage& msg);
    void WMEraseBkgnd(TMessage& msg);
    void WMPaint(TMessage& msg);
    void WMKeyDown(TMessage& msg);
    void WMKeyUp(TMessage& msg);
    // After KeyPress: Result 0 when the key was swallowed; else WParam is the character to type, the code point
    // as sent unless a handler put another character in its place.
    void WMChar(TMessage& msg);
    void WMMouseWheel(TMessage& msg);
    void CMShowingChanged(TMessage& msg);

private:
    static LRESULT CALLBACK_WndProc(win::HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void AnchorChildren(int32_t oldWidth, int32_t oldHeight);
    friend class TControl;
    friend class TCustomForm;

    win::HWND FHandle = nullptr;
    std::vector<TControl*> FControls;
    TRect FClientInset;
    int32_t FBorderWidth = 0;
    bool FDoubleBuffered = false;
    bool FTabStop = false;
    int FAlignLevel = 0;
};

class TCustomControl : public TWinControl {
    RTL_DECLARE_PUBLISHED(TCustomControl, TWinControl);

public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}
    gdi::TCanvas& Canvas() { return FCanvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(gdi::HDC dc) override;

    gdi::TCanvas FCanvas;
};

// The outermost form among the control and its parents (a form embedded in another form answers the outer one, which
// holds the focus), or nullptr.
class TCustomForm;
TCustomForm* GetParentForm(const TControl* control);

} // namespace vcl
