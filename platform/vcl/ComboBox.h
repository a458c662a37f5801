#pragma once
// Combo boxes: TCustomComboBox and TComboBox, with the list they drop down over the forms (TComboListBox, a popup).
//
// Items is a string list with objects; ItemIndex is the chosen item (-1 none) and Text its text. The selection
// follows the list as the window system keeps it: an item inserted or deleted before the chosen one moves it, the
// chosen item deleted or the list cleared leaves none.
//
// Setting ItemIndex (or Text) from code fires nothing. A choice of the user fires OnClick and then OnSelect, or
// OnChange when OnSelect is not assigned; choosing the item that is chosen already fires nothing. The user chooses:
// - closed: Up/Left and Down/Right step to the previous and next item, PgUp/PgDn by a dropped page, Home and End
//   to the first and last; a typed character to the next item that starts with it (ignoring ASCII case), after
//   the chosen one and around;
// - dropped: the list highlights an item (mouse over it; Up, Down, PgUp, PgDn, Home, End); releasing the left button
//   over an item or Enter chooses the highlighted one, Esc or a click outside closes without a choice. The list
//   closes (firing OnCloseUp) before the choice's events fire.
// The list drops down with the left button pressed on the control (pressing again closes it), Alt+Down, F4 or
// DroppedDown; OnDropDown fires before it opens. It shows DropDownCount items at a time (a scroll by the wheel or
// the keys shows the others) and is as wide as the control or DroppedWidth (CB_SETDROPPEDWIDTH), whichever is wider.
//
// csDropDown (editable) keeps the text apart from the items: choosing an item copies its text, and setting Text
// chooses nothing. Its text part is an edit without a frame (TComboEdit) over the box's text area, the box keeping
// the focus: the box's keys and characters go to the box's handlers first (OnKeyDown, OnKeyPress, the dropped list;
// F4, Alt+Down and Up/Down, PgUp/PgDn still step the items), then to the edit, which places the caret, selects,
// types within MaxLength and cuts, copies and pastes as any edit. Every change the user types fires OnChange and
// leaves no item chosen; while the list is dropped it highlights the first item that starts with the text. Text
// copied into the edit (a choice, Text or ItemIndex set from code) comes selected.

#include "platform/rtl/StringList.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Popups.h"

#include <memory>

namespace vcl {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
RTL_ENUM_NAMES(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable")

class TCustomComboBox;
class TComboEdit;

// The dropped list. Its items are the combo box's; ItemIndex is the highlighted one.
class TComboListBox : public TPopupWindow {
    RTL_DECLARE_PUBLISHED(TComboListBox, TPopupWindow);

public:
    TComboListBox(TComponent* owner, TCustomComboBox& combo);
    rtl::TStrings& Items() const;
    int ItemIndex() const { return FHot; }
    void SetItemIndex(int value);
    int TopIndex() const { return FTop; }
    void SetTopIndex(int value);
    int32_t ItemHeight() const;
    // The item's rectangle in the list's client coordinates (outside the client area while scrolled out of view).
    TRect ItemRect(int index) const;
    int ItemAtPos(TPoint p) const;
    int VisibleCount() const;

    bool PopupKeyDown(uint16_t key, TShiftState shift) override;
    void PopupWheel(int32_t delta) override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

protected:
    void Paint() override;
    void Closed() override;

private:
    friend class TCustomComboBox;
    class TComboEdit;
    void MakeVisible(int index);
    TCustomComboBox& FCombo;
    int FHot = -1;
    int FTop = 0;
};

class TCustomComboBox : public TCustomControl {
    RTL_DECLARE_PUBLISHED(TCustomComboBox, TCustomControl);
    VCL_DECLARE_MESSAGES(TCustomComboBox, TCustomControl);

public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    rtl::TStrings& Items() const;
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value) { FDropDownCount = value; }
    // The list's width; 0 (or less than the control's width) means as wide as the control.
    int32_t DroppedWidth() const { return FDroppedWidth; }
    void SetDroppedWidth(int32_t value) { FDroppedWidth = value; }
    int32_t ItemHeight() const;
    // What the user may type into the text part, counted as an edit counts it; 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    // The text part's selection (0 for a style without one).
    int32_t SelStart() const;
    int32_t SelLength() const;
    std::string SelText() const;

    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    // The list while it is dropped (to reach its items like a user), else nullptr.
    TComboListBox* List() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    void Paint() override;
    // The box's frame, its text and its button; descendants with a look of their own draw their frame and button
    // over it.
    TRect ButtonRect() const;
    // The drop-down button: a face with a small downward arrow.
    static void PaintButton(gdi::TCanvas& canvas, const TRect& button, TColor face, TColor arrow);
    void PaintText(TRect text);
    void CMTextChanged(TMessage& msg);
    void CMEnabledChanged(TMessage& msg);
    void CMColorChanged(TMessage& msg);
    void WMChar(TMessage& msg);
    void CBMessage(TMessage& msg);

private:
    friend class TComboListBox;
    friend class TComboEdit;
    // The text part, shown for the editable styles.
    bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
    void PlaceEdit();
    void SyncEditLook();
    void EditChanged();
    class TComboStrings;
    // The user's choice: the item becomes the chosen one and the events fire (nothing when it is chosen already).
    void UserChoose(int index);
    void ListClosed();
    void SyncText();
    void ItemsInserted(int index);
    void ItemsDeleted(int index);
    void ItemsCleared();

    std::unique_ptr<TComboStrings> FItems;
    TComboListBox* FList = nullptr;
    TComboEdit* FEdit = nullptr;
    TComboBoxStyle FStyle = csDropDown;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    int32_t FDroppedWidth = 0;
    int FMaxLength = 0;
    bool FSyncing = false;
    bool FEditTyping = false;
};

class TComboBox : public TCustomComboBox {
    RTL_DECLARE_PUBLISHED(TComboBox, TCustomComboBox);

public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

} // namespace vcl
