#pragma once
// Edits: TCustomEdit (one line of text) and TCustomMemo (several lines), published as TEdit and TMemo.
//
// The text is UTF-8; the caret and the selection are byte offsets into it, always at the start of a character (a
// memo's line break "\r\n" is one step). MaxLength counts as the original's code page did (ASCII 1, a Chinese
// character 2) and limits what the user types and pastes, never what code sets. Text set from code puts the caret
// at the start; every change of the text fires OnChange, a user's edit once the caret has moved.
//
// Input arrives as window messages, as the system delivers it: WM_CHAR types (a code point; Backspace 8 deletes
// backwards, a memo takes Enter 13 as a new line), WM_KEYDOWN moves the caret (arrows, Home, End; with Shift from
// the win key-state table the selection grows), Delete deletes, Ctrl+X/C/V/A and Shift+Del, Ctrl+Ins, Shift+Ins
// cut, copy, paste and select through the win clipboard, and the left button places the caret and drags the
// selection. The frame (sunken, flat or none) lies outside the client area, as the system's edits draw it.

#include "platform/rtl/StringList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl {

// The class library's input-method modes.
enum TImeMode {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};
RTL_ENUM_NAMES(TImeMode, "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
               "imKata", "imChinese", "imSHanguel", "imHanguel")
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
RTL_ENUM_NAMES(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
RTL_ENUM_NAMES(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")
// An edit's border takes the form's bsNone and bsSingle.
using TBorderStyle = TFormBorderStyle;

// One shown line of an edit: its bytes in the text and the line break that ends it (0, 1 or 2 bytes).
struct TEditLine {
    int32_t Start = 0;
    int32_t Length = 0;
    int32_t Break = 0;
};

class TCustomEdit : public TCustomControl {
    RTL_DECLARE_PUBLISHED(TCustomEdit, TCustomControl);
    VCL_DECLARE_MESSAGES(TCustomEdit, TCustomControl);

public:
    explicit TCustomEdit(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value) { FCharCase = value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode value) { FImeMode = value; }
    const std::string& ImeName() const { return FImeName; }
    void SetImeName(const std::string& value) { FImeName = value; }
    // 0: no limit.
    int32_t MaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t value) { FMaxLength = value < 0 ? 0 : value; }
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // Set by every edit of the user, never by code that sets the text.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    int32_t SelStart() const { return std::min(FAnchor, FCaret); }
    int32_t SelLength() const { return std::abs(FCaret - FAnchor); }
    // The caret there, nothing selected.
    void SetSelStart(int32_t value);
    // From SelStart on, the caret at the end.
    void SetSelLength(int32_t value);
    void SelectAll();
    std::string SelText() const;
    // Replaces the selection with the text as it is (no limit, read-only or not); the caret ends after it.
    void SetSelText(const std::string& value);
    void ClearSelection();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Where the caret is drawn, in client coordinates (the top of its line).
    TPoint CaretPos();

    // The rectangle the text is laid out in (EM_SETRECT; until set, and again after a resize, the client area), and
    // the margins inside it (EM_SETMARGINS).
    TRect FormattingRect() const;
    int32_t LeftMargin() const { return FLeftMargin; }
    int32_t RightMargin() const { return FRightMargin; }

    TNotifyEvent OnChange;

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    virtual void Change();
    void Paint() override;
    // The frame in the non-client area of a control whose top-left corner is the origin of dc.
    virtual void PaintFrame(gdi::HDC dc);
    // Pixels the frame takes on each side.
    int32_t FrameWidth() const;
    // The shown lines; a single-line edit has one, a memo one per line, wrapped ones split.
    std::vector<TEditLine> Layout() const;
    void ScrollToCaret();
    TRect TextArea() const;
    int32_t LineHeight() const;
    // Inserts text as the user does: read-only and MaxLength apply, and a single-line edit drops line breaks.
    void UserInsert(std::string text);

    void CMTextChanged(TMessage& msg);
    void WMChar(TMessage& msg);
    void WMNCCalcSize(TMessage& msg);
    void WMNCPaint(TMessage& msg);
    void WMCut(TMessage& msg);
    void WMCopy(TMessage& msg);
    void WMPaste(TMessage& msg);
    void WMClear(TMessage& msg);
    void EMSetSel(TMessage& msg);
    void EMGetRect(TMessage& msg);
    void EMSetRect(TMessage& msg);
    void EMGetMargins(TMessage& msg);
    void EMSetMargins(TMessage& msg);

    // Set by TCustomMemo.
    bool FMultiLine = false;
    bool FWordWrap = false;
    bool FWantReturns = false;
    bool FWantTabs = false;
    int32_t FTopLine = 0;

private:
    class TMeasure;
    friend class TMemoStrings;
    // The x of a line's first character relative to the text area's left side (alignment, no scrolling).
    int32_t LineOffset(TMeasure& m, const TEditLine& line) const;
    int32_t LineOf(const std::vector<TEditLine>& lines, int32_t pos) const;
    int32_t PosAt(TMeasure& m, const TEditLine& line, int32_t x) const;
    int32_t PosFromPoint(int32_t x, int32_t y) const;
    int32_t NextPos(int32_t pos) const;
    int32_t PrevPos(int32_t pos) const;
    int32_t Snap(int32_t pos) const;
    void MoveCaret(int32_t pos, bool extend);
    void MoveVertically(int32_t lines, bool extend);
    void SelectWordAt(int32_t pos);
    void ReplaceSelection(const std::string& text);
    void DeleteBackward();
    void DeleteForward();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCtl3D = true;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    TImeMode FImeMode = imDontCare;
    std::string FImeName;
    int32_t FMaxLength = 0;
    char FPasswordChar = 0;
    bool FReadOnly = false;
    bool FModified = false;
    int32_t FAnchor = 0;
    int32_t FCaret = 0;
    int32_t FScrollX = 0;
    bool FUserChange = false;
    bool FSelecting = false;
    bool FFormatRectSet = false;
    TRect FFormatRect;
    int32_t FLeftMargin = 1;
    int32_t FRightMargin = 1;
};

// The published settings that every edit class shares.
template <class C>
void PublishEditProperties(rtl::TPropertyRegistrar<C>& reg) {
    reg.Enum("Alignment", &C::Alignment, &C::SetAlignment, taLeftJustify);
    reg.Enum("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, true);
    reg.Enum("CharCase", &C::CharCase, &C::SetCharCase, ecNormal);
    reg.Enum("HideSelection", &C::HideSelection, &C::SetHideSelection, true);
    reg.Enum("ImeMode", &C::ImeMode, &C::SetImeMode, imDontCare);
    reg.String("ImeName", &C::ImeName, &C::SetImeName);
    reg.Integer("MaxLength", &C::MaxLength, &C::SetMaxLength, 0);
    reg.Char("PasswordChar", &C::PasswordChar, &C::SetPasswordChar, 0);
    reg.Enum("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
    reg.String("Text", &C::Text, &C::SetText).TypeName("TCaption");
    reg.Event("OnChange", &C::OnChange, &C::OnChange, "TNotifyEvent");
}

class TEdit : public TCustomEdit {
    RTL_DECLARE_PUBLISHED(TEdit, TCustomEdit);

public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

class TCustomMemo : public TCustomEdit {
    RTL_DECLARE_PUBLISHED(TCustomMemo, TCustomEdit);
    VCL_DECLARE_MESSAGES(TCustomMemo, TCustomEdit);

public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    // The shown lines as a list: with WordWrap a wrapped line counts as several, and an empty last line after a
    // final line break is not counted (as the system's memo answers). Changing the list changes the text.
    rtl::TStrings* Lines() const { return FLines.get(); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    // The first line shown.
    int32_t TopLine() const { return FTopLine; }

protected:
    void PaintFrame(gdi::HDC dc) override;
    void WMNCCalcSize(TMessage& msg);

private:
    bool VerticalBar() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }
    std::unique_ptr<rtl::TStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
};

class TMemo : public TCustomMemo {
    RTL_DECLARE_PUBLISHED(TMemo, TCustomMemo);

public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

// The width of a memo's scroll bar.
constexpr int32_t ScrollBarSize = 17;

} // namespace vcl
