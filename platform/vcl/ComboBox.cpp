/*
 * Joins a text field, a list of items and a popup list into one combo box whose text and chosen
 * index are kept in step. Changes to the items report back to the box, which shifts or clears its
 * index; SyncText carries the chosen item into the text, and CMTextChanged carries a new text back
 * to the index. FSyncing and FEditTyping stop these two directions from answering each other.
 * Keys, the mouse and the popup end in UserChoose, which fires the events, while SetItemIndex from
 * code fires none of OnClick, OnSelect and OnChange. The popup is created at the first drop and
 * reused, and its highlight is separate from the chosen index until the user confirms it.
 */
#include "platform/vcl/ComboBox.h"
#include "platform/rtl/Encoding.h"

#include "platform/rtl/Strings.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

const TResourceClasses<TComboBox> Registered;

constexpr int32_t ButtonWidth = 17;

// ASCII case ignored, as the list's search does.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // An empty prefix matches any text, which is why EditChanged tests for an empty text before it
    // searches.
    return text.size() >= prefix.size() && rtl::SameText(std::string_view(text).substr(0, prefix.size()), prefix);
}

} // namespace

// The items, telling the combo box where they change so that its selection follows.
class TCustomComboBox::TComboStrings : public rtl::TStrings {
public:
    explicit TComboStrings(TCustomComboBox& combo) : FCombo(combo) {}
    int Count() const override { return static_cast<int>(FList.size()); }
    std::string Get(int index) const override { return At(index).first; }
    void Put(int index, const std::string& s) override {
        At(index).first = s;
        // The changed item may be the chosen one, so its new text is taken over into the box.
        FCombo.SyncText();
        FCombo.Invalidate();
    }
    void* GetObject(int index) const override { return At(index).second; }
    // No repaint is needed, as the object is not shown.
    void PutObject(int index, void* object) override { At(index).second = object; }
    void Insert(int index, const std::string& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const std::string& s, void* object) override {
        // An index equal to Count is valid here and appends; At refuses it for the other calls.
        if (index < 0 || index > Count())
            Error("List index out of bounds (%d)", index);
        FList.insert(FList.begin() + index, {s, object});
        // The box is told after the list has changed, because its handlers read Items again.
        FCombo.ItemsInserted(index);
    }
    void Delete(int index) override {
        // Called only for its range check, since erasing at a bad position would be undefined.
        At(index);
        FList.erase(FList.begin() + index);
        FCombo.ItemsDeleted(index);
    }
    void Clear() override {
        FList.clear();
        FCombo.ItemsCleared();
    }

private:
    std::pair<std::string, void*>& At(int index) const {
        if (index < 0 || index >= Count())
            Error("List index out of bounds (%d)", index);
        // One accessor serves both the const readers and the writers, so it takes the constness
        // off the element.
        return const_cast<std::pair<std::string, void*>&>(FList[static_cast<size_t>(index)]);
    }
    TCustomComboBox& FCombo;
    // Text and object of each item. The objects are not owned: Delete and Clear only drop the
    // pointers.
    std::vector<std::pair<std::string, void*>> FList;
};

// ---- TComboEdit

// The text part: the box keeps the focus and hands on the keys it leaves, so the edit's focus is the box's.
class TComboEdit : public TCustomEdit {
public:
    explicit TComboEdit(TCustomComboBox& combo) : TCustomEdit(nullptr), FCombo(combo) {
        SetBorderStyle(bsNone);
        // The box itself is the tab stop, so Tab does not halt a second time at its text part.
        SetTabStop(false);
        SetParent(&combo);
    }
    bool Focused() const override { return FCombo.Focused(); }
    void SetFocus() override { FCombo.SetFocus(); }
    // The box's look follows the mouse over its text part too.
    void WndProc(TMessage& msg) override {
        if (msg.Msg == CM_MOUSEENTER || msg.Msg == CM_MOUSELEAVE)
            FCombo.Perform(msg.Msg);
        TCustomEdit::WndProc(msg);
    }

protected:
    void Change() override {
        // A text the box puts in is not typing; without this test it would reach EditChanged and
        // clear the index just chosen.
        if (!FCombo.FSyncing)
            FCombo.EditChanged();
    }

private:
    TCustomComboBox& FCombo;
};

// ---- TComboListBox

RTL_PUBLISHED(TComboListBox) {}

TComboListBox::TComboListBox(TComponent* owner, TCustomComboBox& combo) : TPopupWindow(owner), FCombo(combo) {
    SetPopupOwner(&combo);
}

rtl::TStrings& TComboListBox::Items() const {
    return FCombo.Items();
}

int32_t TComboListBox::ItemHeight() const {
    return FCombo.ItemHeight();
}

// At least one row even without items, so an empty list still opens with some height.
int TComboListBox::VisibleCount() const {
    return std::max(1, std::min(FCombo.DropDownCount(), Items().Count()));
}

TRect TComboListBox::ItemRect(int index) const {
    // The 1 is the frame. With rows of 16 and FTop 3, item 5 starts at 1 + 2 * 16 = 33.
    const int32_t top = 1 + (index - FTop) * ItemHeight();
    return {1, top, Width() - 1, top + ItemHeight()};
}

int TComboListBox::ItemAtPos(TPoint p) const {
    // The division below rounds towards zero, so without the test a point on the top frame (Y = 0)
    // would count as row 0. Below it, Y = 40 with rows of 16 gives row 2.
    if (p.X < 1 || p.X >= Width() - 1 || p.Y < 1)
        return -1;
    const int row = (p.Y - 1) / ItemHeight();
    const int index = FTop + row;
    return row < VisibleCount() && index < Items().Count() ? index : -1;
}

void TComboListBox::SetTopIndex(int value) {
    // The last page stays full: 20 items with 8 visible allow a top of at most 12. A list that
    // fits stays at 0.
    value = std::clamp(value, 0, std::max(Items().Count() - VisibleCount(), 0));
    if (value == FTop)
        return;
    FTop = value;
    Invalidate();
}

// Scrolls no further than needed: with 8 rows from 0, item 10 makes 3 the top, so that it becomes
// the last visible row.
void TComboListBox::MakeVisible(int index) {
    if (index < 0)
        return;
    if (index < FTop)
        SetTopIndex(index);
    else if (index >= FTop + VisibleCount())
        SetTopIndex(index - VisibleCount() + 1);
}

void TComboListBox::SetItemIndex(int value) {
    // -1 means no highlight, and it is the only value left when there are no items. The box's own
    // index is not touched here.
    value = std::clamp(value, -1, Items().Count() - 1);
    if (value != FHot) {
        FHot = value;
        Invalidate();
    }
    // Also done when the highlight is unchanged, as the wheel may have scrolled it out of view.
    MakeVisible(FHot);
}

bool TComboListBox::PopupKeyDown(uint16_t key, TShiftState shift) {
    const int last = Items().Count() - 1;
    // One row less than a page, so a row of the old page stays visible as a landmark.
    const int page = VisibleCount() - 1;
    switch (key) {
    case VK_UP:
        if (shift.Contains(ssAlt))
            break;
        SetItemIndex(std::max(FHot - 1, 0));
        return true;
    case VK_DOWN:
        if (shift.Contains(ssAlt))
            break;
        SetItemIndex(std::min(FHot + 1, last));
        return true;
    case VK_PRIOR:
        SetItemIndex(std::max(FHot - page, 0));
        return true;
    case VK_NEXT:
        SetItemIndex(std::min(std::max(FHot, 0) + page, last));
        return true;
    case VK_HOME:
        SetItemIndex(0);
        return true;
    case VK_END:
        SetItemIndex(last);
        return true;
    case VK_ESCAPE:
        ClosePopup();
        return true;
    default:
        break;
    }
    // Enter, F4 and Alt+Up/Down close the list with the highlighted item chosen.
    if (key == VK_RETURN || key == VK_F4 || ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt))) {
        // Read before the list closes, because closing can run OnCloseUp code that changes the
        // highlight. The choice is reported after the close.
        const int chosen = FHot;
        ClosePopup();
        if (chosen >= 0)
            FCombo.UserChoose(chosen);
        return true;
    }
    return false;
}

void TComboListBox::PopupWheel(int32_t delta) {
    // Three rows for each full notch of 120: a delta of -240 moves 6 rows down. A delta smaller
    // than 120 divides to 0 and moves nothing. The highlight stays on its item.
    SetTopIndex(FTop - delta / 120 * 3);
}

void TComboListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TPopupWindow::MouseDown(button, shift, x, y);
    if (const int i = ItemAtPos({x, y}); i >= 0)
        SetItemIndex(i);
}

void TComboListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    TPopupWindow::MouseMove(shift, x, y);
    // Off the items the last highlight is kept, so the keyboard continues from there.
    if (const int i = ItemAtPos({x, y}); i >= 0)
        SetItemIndex(i);
}

// The release chooses, not the press, so the user can still slide to another item. A release off
// the items leaves the list open.
void TComboListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TPopupWindow::MouseUp(button, shift, x, y);
    const int i = ItemAtPos({x, y});
    if (button != mbLeft || i < 0)
        return;
    ClosePopup();
    FCombo.UserChoose(i);
}

void TComboListBox::Closed() {
    FCombo.ListClosed();
}

void TComboListBox::Paint() {
    gdi::TCanvas& c = Canvas();
    const TRect whole = ClientRect();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(gdi::clWindow);
    c.FillRect(whole);
    c.Brush().SetColor(gdi::clWindowFrame);
    c.FrameRect(whole);
    c.Font().Assign(*FCombo.Font());
    // The count limits the loop as well, since VisibleCount answers 1 for an empty list.
    for (int i = FTop; i < std::min(FTop + VisibleCount(), Items().Count()); ++i) {
        const TRect r = ItemRect(i);
        const bool hot = i == FHot;
        if (hot) {
            // The row before has left the brush clear for its text, so it is made solid again.
            c.Brush().SetStyle(gdi::bsSolid);
            c.Brush().SetColor(gdi::clHighlight);
            c.FillRect(r);
        }
        c.Font().SetColor(hot ? gdi::clHighlightText : FCombo.Font()->Color());
        c.Brush().SetStyle(gdi::bsClear);
        TRect tr{r.Left + 2, r.Top, r.Right - 2, r.Bottom};
        c.DrawText(Items()[i], &tr, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    }
}

// ---- TCustomComboBox

RTL_PUBLISHED(TCustomComboBox) {
    using C = TCustomComboBox;
    reg.Enum("Style", &C::Style, &C::SetStyle, csDropDown);
    reg.Integer("ItemIndex", &C::ItemIndex, &C::SetItemIndex, -1);
    reg.Integer("DropDownCount", &C::DropDownCount, &C::SetDropDownCount, 8);
    reg.Integer("MaxLength", &C::MaxLength, &C::SetMaxLength, 0);
    reg.String("Text", &C::Text, &C::SetText).TypeName("TCaption");
    reg.Event("OnChange", &C::OnChange, &C::OnChange, "TNotifyEvent");
    reg.Event("OnSelect", &C::OnSelect, &C::OnSelect, "TNotifyEvent");
    reg.Event("OnDropDown", &C::OnDropDown, &C::OnDropDown, "TNotifyEvent");
    reg.Event("OnCloseUp", &C::OnCloseUp, &C::OnCloseUp, "TNotifyEvent");
}

VCL_MESSAGES(TCustomComboBox) {
    table.Add(CM_TEXTCHANGED, &TCustomComboBox::CMTextChanged);
    table.Add(CM_ENABLEDCHANGED, &TCustomComboBox::CMEnabledChanged);
    table.Add(CM_COLORCHANGED, &TCustomComboBox::CMColorChanged);
    table.Add(win::WM_CHAR, &TCustomComboBox::WMChar);
    for (UINT m : {CB_GETDROPPEDSTATE, CB_SETDROPPEDWIDTH, CB_GETDROPPEDWIDTH, CB_SHOWDROPDOWN})
        table.Add(m, &TCustomComboBox::CBMessage);
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TCustomControl(owner), FItems(std::make_unique<TComboStrings>(*this)) {
    // OnClick tells of a choice, not of a press on the box.
    FControlStyle.Exclude(csClickEvents);
    SetParentColor(false);
    SetColor(gdi::clWindow);
    SetTabStop(true);
    // Has to exist before the SetBounds below, whose override places it.
    FEdit = new TComboEdit(*this);
    SetBounds(Left(), Top(), 145, 21);
    SyncEditLook();
}

rtl::TStrings& TCustomComboBox::Items() const {
    return *FItems;
}

// The popup has no owner, so the box frees it. The pointer is cleared first, so that DroppedDown
// answers false if it is asked while the popup goes.
TCustomComboBox::~TCustomComboBox() {
    // The list goes first: closing it must not reach a combo box half destroyed.
    delete std::exchange(FList, nullptr);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (FStyle == value)
        return;
    FStyle = value;
    FEdit->SetVisible(HasEdit());
    // A change to csDropDownList with nothing chosen empties the text; the other styles keep it.
    SyncText();
    Invalidate();
}

void TCustomComboBox::SetMaxLength(int value) {
    FMaxLength = value;
    FEdit->SetMaxLength(value);
}

int32_t TCustomComboBox::SelStart() const {
    return HasEdit() ? FEdit->SelStart() : 0;
}

int32_t TCustomComboBox::SelLength() const {
    return HasEdit() ? FEdit->SelLength() : 0;
}

std::string TCustomComboBox::SelText() const {
    return HasEdit() ? FEdit->SelText() : std::string();
}

void TCustomComboBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TCustomControl::SetBounds(left, top, width, height);
    PlaceEdit();
}

// Over the text area, left of the button.
void TCustomComboBox::PlaceEdit() {
    // In a client area 145 wide the button begins at 126 (145 - 2 - 17), and the edit covers 2 to
    // 126. The widths are held at 0 for a box too small for both.
    const TRect button = ButtonRect();
    FEdit->SetBounds(2, 2, std::max(button.Left - 2, 0), std::max(Height() - 4, 0));
}

// The edit writes grey on the box's disabled face, as the box paints its own text.
void TCustomComboBox::SyncEditLook() {
    FEdit->SetEnabled(Enabled());
    FEdit->SetColor(Enabled() ? Color() : gdi::clBtnFace);
}

void TCustomComboBox::CMEnabledChanged(TMessage& msg) {
    TCustomControl::CMEnabledChanged(msg);
    SyncEditLook();
}

void TCustomComboBox::CMColorChanged(TMessage& msg) {
    TCustomControl::CMColorChanged(msg);
    SyncEditLook();
}

// The user typed: the text is no item's any more; a dropped list highlights the first item the text begins.
void TCustomComboBox::EditChanged() {
    // While this is set CMTextChanged does not write the text back into the edit, which would
    // select it all in the middle of typing.
    FEditTyping = true;
    SetText(FEdit->Text());
    FEditTyping = false;
    FItemIndex = -1;
    if (DroppedDown()) {
        int match = -1;
        // Typing "g" with the items "Red" and "green" highlights item 1. Without a match the
        // highlight is removed, and the items themselves are not chosen.
        for (int i = 0; i < Items().Count() && match < 0 && !Text().empty(); ++i)
            if (StartsWithIgnoringCase(Items()[i], Text()))
                match = i;
        FList->SetItemIndex(match);
    }
    Change();
}

void TCustomComboBox::DoEnter() {
    if (HasEdit())
        FEdit->SelectAll();
    Invalidate();
    TCustomControl::DoEnter();
}

void TCustomComboBox::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

int32_t TCustomComboBox::ItemHeight() const {
    // Follows the height of the box: 21 gives rows of 16, and a very low box still has rows of 12.
    return std::max(Height() - 5, 12);
}

void TCustomComboBox::SetItemIndex(int value) {
    // Values out of range are limited rather than refused; an empty list leaves -1.
    value = std::clamp(value, -1, Items().Count() - 1);
    if (value == FItemIndex)
        return;
    FItemIndex = value;
    SyncText();
    if (HasEdit())
        FEdit->SelectAll();
    Invalidate();
}

// The text shows the chosen item; an editable box keeps its own text when nothing is chosen.
void TCustomComboBox::SyncText() {
    if (FItemIndex < 0 && FStyle != csDropDownList)
        return;
    // Tells CMTextChanged that the text comes from the index. Otherwise it would look the text up
    // again, and with two equal items the second would turn into the first; an editable box would
    // lose its index.
    FSyncing = true;
    SetText(FItemIndex >= 0 ? Items()[FItemIndex] : std::string());
    FSyncing = false;
}

// Text set from code: a drop-down list chooses the item of that text (none when there is none).
void TCustomComboBox::CMTextChanged(TMessage& msg) {
    TCustomControl::CMTextChanged(msg);
    if (!FEditTyping) {
        // The former value is put back instead of false, because this also runs inside SyncText,
        // which still needs its flag afterwards.
        const bool syncing = std::exchange(FSyncing, true);
        FEdit->SetText(Text());
        FEdit->SelectAll();
        FSyncing = syncing;
    }
    if (FSyncing || FEditTyping)
        return;
    if (FStyle == csDropDownList) {
        FItemIndex = Items().IndexOf(Text());
        // Replaces the given text with the item's own spelling, or empties it when no item
        // matches. The nested call ends at the test above, as FSyncing is set by then.
        SyncText();
    } else {
        FItemIndex = -1;
    }
}

void TCustomComboBox::ItemsInserted(int index) {
    // With item 2 chosen, an insertion at 0 makes it 3, so the same item stays chosen. An index of
    // -1 is never shifted.
    if (FItemIndex >= index)
        ++FItemIndex;
    Invalidate();
}

void TCustomComboBox::ItemsDeleted(int index) {
    if (FItemIndex == index) {
        FItemIndex = -1;
        // A drop-down list loses its text with the item, an editable box keeps it.
        SyncText();
    } else if (FItemIndex > index) {
        --FItemIndex;
    }
    Invalidate();
}

void TCustomComboBox::ItemsCleared() {
    FItemIndex = -1;
    SyncText();
    SetDroppedDown(false);
    Invalidate();
}

bool TCustomComboBox::DroppedDown() const {
    return FList && FList->IsOpen();
}

TComboListBox* TCustomComboBox::List() const {
    return DroppedDown() ? FList : nullptr;
}

void TCustomComboBox::SetDroppedDown(bool value) {
    if (value == DroppedDown())
        return;
    if (!value) {
        FList->ClosePopup();
        return;
    }
    // OnDropDown runs before the list is measured, so a handler may still fill the items.
    DropDown();
    if (!FList)
        FList = new TComboListBox(nullptr, *this);
    FList->Font()->Assign(Font());
    // The list is reused, so the scroll position and highlight of the last time are reset before
    // the chosen item is highlighted and scrolled into view.
    FList->FTop = 0;
    FList->FHot = -1;
    const int32_t width = std::max(Width(), FDroppedWidth);
    // Eight rows of 16 and the two frame lines give 130.
    FList->SetBounds(0, 0, width, FList->VisibleCount() * ItemHeight() + 2);
    FList->SetItemIndex(FItemIndex);
    FList->DropDownUnder(this);
    Invalidate();
}

void TCustomComboBox::ListClosed() {
    Invalidate();
    CloseUp();
}

void TCustomComboBox::UserChoose(int index) {
    // Choosing the current item again fires nothing. Otherwise the index and text are set first,
    // then OnClick fires, then OnSelect.
    if (index == FItemIndex)
        return;
    SetItemIndex(index);
    Click();
    Select();
}

void TCustomComboBox::Change() {
    if (OnChange)
        OnChange(this);
}

// A handler of OnSelect takes the place of OnChange for a choice; typing goes to OnChange
// directly.
void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // A key of 0 has been used up by the inherited handling.
    if (key == 0)
        return;
    if (key == VK_F4 || ((key == VK_DOWN || key == VK_UP) && shift.Contains(ssAlt))) {
        SetDroppedDown(true);
        key = 0;
        return;
    }
    // The text part takes the caret keys and the clipboard keys; the items answer the others.
    const bool stepKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    if (HasEdit() && !stepKey) {
        FEdit->KeyDown(key, shift);
        return;
    }
    const int count = Items().Count();
    if (count == 0)
        return;
    int target = FItemIndex;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        target = std::max(FItemIndex - 1, 0);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        target = std::min(FItemIndex + 1, count - 1);
        break;
    case VK_PRIOR:
        // A page is one less than DropDownCount, as in the open list: with 8, item 10 goes to 3.
        target = std::max(FItemIndex - (FDropDownCount - 1), 0);
        break;
    case VK_NEXT:
        // With nothing chosen the page counts from item 0, so a count of 8 leads to item 7, or to
        // the last item if there are fewer.
        target = std::min(std::max(FItemIndex, 0) + FDropDownCount - 1, count - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return;
    }
    // The key is used up even at either end of the list, where the target is the current item and
    // UserChoose does nothing.
    key = 0;
    UserChoose(target);
}

void TCustomComboBox::WMChar(TMessage& msg) {
    // Taken before the inherited handling, which gets the message by reference and could alter it.
    const auto cp = static_cast<uint32_t>(msg.WParam);
    TCustomControl::WMChar(msg);
    if (HasEdit()) {
        // A result other than 0 means the character was left over, and only then does the edit get
        // it.
        if (msg.Result != 0)
            msg.Result = FEdit->Perform(win::WM_CHAR, msg.WParam, msg.LParam);
        return;
    }
    // A character the key handlers left (and not a control character) jumps to the next item starting with it.
    if (msg.Result == 0 || cp < 0x20)
        return;
    std::string prefix;
    rtl::AppendUtf8(prefix, cp < 0x80 ? static_cast<unsigned char>(msg.WParam) : cp);
    const int count = Items().Count();
    const int from = DroppedDown() ? FList->ItemIndex() : FItemIndex;
    for (int n = 1; n <= count; ++n) {
        // Starts after the current item and wraps round: from 3 among 5 items the order is 4, 0,
        // 1, 2, 3. Repeating a letter thus steps through the items that begin with it.
        const int i = (from + n + count) % count;
        if (!StartsWithIgnoringCase(Items()[i], prefix))
            continue;
        // An open list only moves its highlight; a closed box chooses at once, with its events.
        if (DroppedDown())
            FList->SetItemIndex(i);
        else
            UserChoose(i);
        return;
    }
}

void TCustomComboBox::CBMessage(TMessage& msg) {
    switch (msg.Msg) {
    case CB_GETDROPPEDSTATE:
        msg.Result = DroppedDown() ? 1 : 0;
        break;
    case CB_SETDROPPEDWIDTH:
        // Kept as a minimum that applies at the next drop. The answer is the width in effect,
        // which is never below the box's own.
        FDroppedWidth = static_cast<int32_t>(msg.WParam);
        msg.Result = std::max(FDroppedWidth, Width());
        break;
    case CB_GETDROPPEDWIDTH:
        msg.Result = std::max(FDroppedWidth, Width());
        break;
    default: // CB_SHOWDROPDOWN
        SetDroppedDown(msg.WParam != 0);
        msg.Result = 1;
        break;
    }
}

void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    // Focus is taken only when the box can have it and stands on a form; the list drops either
    // way.
    if (CanFocus() && GetParentForm(this))
        SetFocus();
    // A press toggles wherever it reaches the box itself, not just on the arrow.
    SetDroppedDown(!DroppedDown());
}

TRect TCustomComboBox::ButtonRect() const {
    const TRect r = ClientRect();
    return {r.Right - 2 - ButtonWidth, r.Top + 2, r.Right - 2, r.Bottom - 2};
}

void TCustomComboBox::Paint() {
    gdi::TCanvas& c = Canvas();
    const TRect r = ClientRect();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(Enabled() ? Color() : gdi::clBtnFace);
    c.FillRect(r);
    c.Brush().SetColor(gdi::clBtnShadow);
    c.FrameRect(r);
    const TRect button = ButtonRect();
    // The text part paints an editable box's text itself.
    if (!HasEdit())
        PaintText({r.Left + 2, r.Top + 2, button.Left, r.Bottom - 2});
    PaintButton(c, button, gdi::clBtnFace, Enabled() ? gdi::clBtnText : gdi::clGrayText);
}

// A focused drop-down list shows its text highlighted while closed.
void TCustomComboBox::PaintText(TRect text) {
    gdi::TCanvas& c = Canvas();
    const bool highlighted = Focused() && FStyle == csDropDownList && !DroppedDown();
    if (highlighted) {
        c.Brush().SetColor(gdi::clHighlight);
        c.FillRect(text);
    }
    c.Font().Assign(*Font());
    // Grey for a disabled box comes before the highlight colour.
    c.Font().SetColor(!Enabled() ? gdi::clGrayText : highlighted ? gdi::clHighlightText : Font()->Color());
    c.Brush().SetStyle(gdi::bsClear);
    text.Left += 1;
    c.DrawText(Text(), &text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

void TCustomComboBox::PaintButton(gdi::TCanvas& c, const TRect& button, TColor face, TColor arrow) {
    // PaintText leaves the brush clear, and the button's face needs a solid one.
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(face);
    c.FillRect(button);
    // A small downward triangle in the middle of the button.
    const int32_t cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
    // For a button from 126 to 143 and 2 to 19 the middle is (134, 10), and the corners are (131,
    // 9), (137, 9) and (134, 12).
    const TPoint tri[] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    c.Pen().SetColor(arrow);
    c.Brush().SetColor(arrow);
    c.Polygon(tri);
}

RTL_PUBLISHED(TComboBox) {}

} // namespace vcl
