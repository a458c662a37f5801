/*
 * Keeps the tree of menu items and shows its top level in a popup window that the mouse and keys
 * can choose from. TPopupMenu::Popup lets OnPopup run, has the window lay out the items as they
 * then stand, and opens it. Rectangles, highlight and choice share the item's index in the root
 * item, so Build must run again after the items change. The window is made on first use and kept
 * for later popups.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Keys.h"

#include <algorithm>

namespace vcl {

namespace {

const TResourceClasses<TMenuItem, TPopupMenu> Registered;

constexpr int32_t ItemHeight = 22;
constexpr int32_t LineHeight = 8;
constexpr int32_t CheckMargin = 22; // the check mark's column before the captions
constexpr int32_t RightMargin = 16;
constexpr int32_t MinWidth = 80;

// A caption as shown: "&&" is an ampersand, a single "&" only marks the next letter.
std::string ShownCaption(const std::string& caption) {
    std::string s;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        // Only a doubled ampersand needs the extra step: "R&&D" skips to the second one and gives
        // "R&D", while "&Open" lost its mark above and gives "Open".
        if (caption[i] == '&')
            ++i;
        s += caption[i];
    }
    return s;
}

} // namespace

// ---- TMenuItem

RTL_PUBLISHED(TMenuItem) {
    reg.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).TypeName("TCaption");
    reg.Enum("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
    reg.Enum("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
    reg.Enum("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
    reg.Event("OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick, "TNotifyEvent");
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    if (FParent)
        FParent->Remove(this);
    // Each child's destructor removes it from FItems through its FParent, which is what shortens
    // the list and ends the loop. Erasing here as well would drop a second item unfreed.
    while (!FItems.empty())
        delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    // Leaving the old parent comes before the clamp, because that parent may be this item: moving
    // A to 3 in A, B, C first leaves B, C, so the index becomes 2 and the order B, C, A.
    if (item->FParent)
        item->FParent->Remove(item);
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

// Only unlinks; the item is not freed. An item that is not a direct child is left alone.
void TMenuItem::Remove(TMenuItem* item) {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
}

void TMenuItem::Delete(int index) {
    // The destructor takes the item out of the list; at() throws for a bad index.
    delete FItems.at(static_cast<size_t>(index));
}

void TMenuItem::Clear() {
    while (!FItems.empty())
        delete FItems.back();
}

TMenu* TMenuItem::GetParentMenu() const {
    // Only the root item made by a TMenu has FMenu set, so the search has to climb to the top.
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick)
        OnClick(this);
}

void TMenuItem::SetParentComponent(TComponent* value) {
    // A menu is not itself an item, so its children go under its root item; a parent of another
    // kind is ignored.
    if (auto* menu = dynamic_cast<TMenu*>(value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(value))
        item->Add(this);
}

// ---- TMenu

RTL_PUBLISHED(TMenu) {}

// The root gets no owner because the unique_ptr already frees it.
TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() = default;

// ---- TMenuWindow

RTL_PUBLISHED(TMenuWindow) {}

TMenuWindow::TMenuWindow(TComponent* owner, TMenu& menu) : TPopupWindow(owner), FMenu(menu) {
    SetColor(gdi::clMenu);
}

void TMenuWindow::Build() {
    // A one-pixel bitmap lends a canvas for measuring text, so the window need not be open yet.
    gdi::TBitmap measure(1, 1);
    gdi::TCanvas& c = measure.Canvas();
    c.Font().Assign(*Font());
    FRects.clear();
    int32_t y = 2, width = MinWidth;
    for (int i = 0; i < Count(); ++i) {
        TMenuItem* item = Items(i);
        if (!item->Visible()) {
            // A hidden item still gets an entry, an empty one, so that rectangle and item indexes
            // stay equal.
            FRects.push_back({});
            continue;
        }
        const int32_t h = item->IsLine() ? LineHeight : ItemHeight;
        FRects.push_back({2, y, 0, y + h});
        y += h;
        if (!item->IsLine())
            width = std::max(width, CheckMargin + c.TextWidth(ShownCaption(item->Caption())) + RightMargin);
    }
    // The right edge is known only once the widest caption is measured. A single caption 50 wide
    // gives 22 + 50 + 16 = 88, an item from 2 to 90 and a window of 92 by 26.
    for (TRect& r : FRects)
        if (r.Bottom > r.Top)
            r.Right = width + 2;
    FHot = -1;
    SetBounds(Left(), Top(), width + 4, y + 2);
}

TRect TMenuWindow::ItemRect(int index) const {
    if (index < 0 || index >= static_cast<int>(FRects.size()))
        return {};
    return FRects[static_cast<size_t>(index)];
}

int TMenuWindow::ItemAtPos(TPoint p) const {
    for (size_t i = 0; i < FRects.size(); ++i)
        if (gdi::PtInRect(FRects[i], p))
            return static_cast<int>(i);
    return -1;
}

// Takes -1 and indexes past the end, so callers can pass a hit test's result or FHot unchecked.
bool TMenuWindow::Choosable(int index) const {
    if (index < 0 || index >= Count())
        return false;
    const TMenuItem* item = Items(index);
    return item->Visible() && item->Enabled() && !item->IsLine();
}

void TMenuWindow::SetHotIndex(int value) {
    if (value == FHot)
        return;
    FHot = value;
    Invalidate();
}

// Tries each item at most once, wrapping at both ends, and keeps the highlight if none can be
// chosen. With 4 items, going up from 0 gives -1, which wraps to 3. An empty menu never enters the
// loop, so the modulo is not reached with zero.
void TMenuWindow::MoveHot(int step, int from) {
    for (int i = from + step, n = 0; n < Count(); i += step, ++n) {
        i = (i + Count()) % Count();
        if (Choosable(i)) {
            SetHotIndex(i);
            return;
        }
    }
}

void TMenuWindow::Choose(int index) {
    TMenuItem* item = Items(index);
    // The popup is closed before the handler runs, so OnClick can open another popup or a form
    // without this one still showing.
    ClosePopup();
    item->Click();
}

bool TMenuWindow::PopupKeyDown(uint16_t key, TShiftState shift) {
    switch (key) {
    case VK_UP:
        // Without a highlight, Up starts one past the end to land on the last item; starting from
        // -1 would skip it.
        MoveHot(-1, FHot < 0 ? Count() : FHot);
        return true;
    case VK_DOWN:
        MoveHot(1, FHot);
        return true;
    case VK_HOME:
        MoveHot(1, -1);
        return true;
    case VK_END:
        MoveHot(-1, Count());
        return true;
    case VK_RETURN:
        if (Choosable(FHot))
            Choose(FHot);
        // Enter is taken even when nothing is highlighted, and the menu stays open.
        return true;
    default:
        return TPopupWindow::PopupKeyDown(key, shift);
    }
}

void TMenuWindow::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    TPopupWindow::MouseMove(shift, x, y);
    const int i = ItemAtPos({x, y});
    SetHotIndex(Choosable(i) ? i : -1);
}

void TMenuWindow::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    // The button is not tested here, so releasing the right one chooses too.
    TPopupWindow::MouseUp(button, shift, x, y);
    // A disabled item or a separator takes the click and the menu stays.
    if (const int i = ItemAtPos({x, y}); Choosable(i))
        Choose(i);
}

void TMenuWindow::Closed() {
    FHot = -1;
}

void TMenuWindow::Paint() {
    gdi::TCanvas& c = Canvas();
    const TRect whole = ClientRect();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(gdi::clMenu);
    c.FillRect(whole);
    c.Brush().SetColor(gdi::clBtnShadow);
    c.FrameRect(whole);
    c.Font().Assign(*Font());
    for (int i = 0; i < Count(); ++i) {
        const TMenuItem* item = Items(i);
        const TRect r = ItemRect(i);
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            // For a separator from 24 to 32, mid is 27: a shadow row at 27 and a light row at 28
            // make the etched line.
            const int32_t mid = (r.Top + r.Bottom) / 2 - 1;
            c.Brush().SetColor(gdi::clBtnShadow);
            c.FillRect({r.Left + 2, mid, r.Right - 2, mid + 1});
            c.Brush().SetColor(gdi::clBtnHighlight);
            c.FillRect({r.Left + 2, mid + 1, r.Right - 2, mid + 2});
            continue;
        }
        const bool hot = i == FHot;
        if (hot) {
            // The text of an earlier item leaves the brush clear, so the fill needs it solid
            // again.
            c.Brush().SetStyle(gdi::bsSolid);
            c.Brush().SetColor(gdi::clHighlight);
            c.FillRect(r);
        }
        // Grey is tested first, so a disabled item stays grey even if SetHotIndex highlights it.
        const gdi::TColor text = !item->Enabled() ? gdi::clGrayText : hot ? gdi::clHighlightText : gdi::clMenuText;
        if (item->Checked()) {
            // A tick in the check column.
            c.Pen().SetColor(text);
            const int32_t x = r.Left + 7, y = (r.Top + r.Bottom) / 2;
            // The same tick is drawn twice, one pixel lower the second time, to make it thicker.
            for (int32_t d = 0; d < 2; ++d) {
                c.MoveTo(x, y - 1 + d);
                c.LineTo(x + 2, y + 1 + d);
                c.LineTo(x + 7, y - 4 + d);
            }
        }
        c.Font().SetColor(text);
        c.Brush().SetStyle(gdi::bsClear);
        // Only half the right margin is kept free here, leaving the widest caption 8 pixels to
        // spare.
        TRect tr{r.Left + CheckMargin, r.Top, r.Right - RightMargin / 2, r.Bottom};
        c.DrawText(ShownCaption(item->Caption()), &tr, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    }
}

// ---- TPopupMenu

RTL_PUBLISHED(TPopupMenu) {
    reg.Enum("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
    reg.Event("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup, "TNotifyEvent");
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::SetPopupComponent(TComponent* value) {
    if (FPopupComponent == value)
        return;
    // The notification asked for below lets Notification clear the pointer when the component is
    // freed; the old component's request is withdrawn first.
    if (FPopupComponent)
        FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = value;
    if (value)
        value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FPopupComponent)
        FPopupComponent = nullptr;
    if (component == FWindow)
        FWindow = nullptr;
}

void TPopupMenu::Popup(int32_t x, int32_t y) {
    // Comes before Build so that items the handler adds, hides or renames are measured as they
    // will show.
    if (OnPopup)
        OnPopup(this);
    if (!FWindow)
        FWindow = new TMenuWindow(this, *this);
    // A component that is not a control gives the window a null popup owner.
    FWindow->SetPopupOwner(dynamic_cast<TControl*>(FPopupComponent));
    FWindow->Build();
    FWindow->PopupAt(x, y);
}

void TPopupMenu::CloseMenu() {
    if (FWindow)
        FWindow->ClosePopup();
}

TMenuWindow* TPopupMenu::Window() const {
    return FWindow && FWindow->IsOpen() ? FWindow : nullptr;
}

namespace detail {

void ShowContextMenu(TComponent* menu, TControl* control, TPoint screen) {
    auto* popup = dynamic_cast<TPopupMenu*>(menu);
    if (!popup || !popup->AutoPopup())
        return;
    // Set before Popup, so an OnPopup handler can already read which control was clicked.
    popup->SetPopupComponent(control);
    popup->Popup(screen.X, screen.Y);
}

} // namespace detail

} // namespace vcl
