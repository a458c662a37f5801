#pragma once
// Menus: TMenuItem (a caption, tag, enabled, visible and checked state, "-" for a separator, OnClick, and the items
// under it), TMenu (the root item) and TPopupMenu, shown over the forms as a popup (Popups.h).
//
// TPopupMenu::Popup does not wait for the choice: it fires OnPopup, shows the menu at the screen point and returns
// at once. Choosing an enabled item, by the mouse (button released over it) or by the keys (Up, Down, Home, End
// move the highlight over the items that can be chosen; Enter chooses), closes the menu first and then fires the
// item's OnClick. Esc, a click outside and the owner losing the focus close the menu without a choice. A right
// button released over a control whose PopupMenu (or a parent's) is set pops that menu up at the mouse when its
// AutoPopup is on, with PopupComponent the control. Only the top level of the items is shown.
//
// In a form resource the items are objects inside the menu's object:
//     object pmOperate: TPopupMenu
//       object N1: TMenuItem
//         Caption = '＝ '
//         Tag = 1
//         OnClick = N1Click
//       end
//     end

#include "platform/vcl/Popups.h"

#include <memory>
#include <vector>

namespace vcl {

class TMenu;
class TPopupMenu;

class TMenuItem : public TComponent {
    RTL_DECLARE_PUBLISHED(TMenuItem, TComponent);

public:
    explicit TMenuItem(TComponent* owner);
    // Frees the items under it and leaves its parent item.
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }
    // A separator line: the caption "-".
    bool IsLine() const { return FCaption == "-"; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TMenuItem* Parent() const { return FParent; }
    int IndexOf(const TMenuItem* item) const;
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    void Add(TMenuItem* item) { Insert(Count(), item); }
    // An item that has a parent leaves it first.
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    // Frees the item at index.
    void Delete(int index);
    void Clear();
    // The menu whose tree holds the item, or nullptr.
    TMenu* GetParentMenu() const;

    // Fires OnClick while enabled.
    virtual void Click();
    TNotifyEvent OnClick;

    void SetParentComponent(TComponent* value) override;

private:
    friend class TMenu;
    std::string FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
};

class TMenu : public TComponent {
    RTL_DECLARE_PUBLISHED(TMenu, TComponent);

public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    // The root item: its items are the menu's.
    TMenuItem* Items() const { return FItems.get(); }

private:
    std::unique_ptr<TMenuItem> FItems;
};

// The window of an open popup menu: its items top to bottom, the highlighted (hot) one in the highlight colours,
// disabled ones in grey, separators as an etched line, checked ones with a mark.
class TMenuWindow : public TPopupWindow {
    RTL_DECLARE_PUBLISHED(TMenuWindow, TPopupWindow);

public:
    TMenuWindow(TComponent* owner, TMenu& menu);
    TMenu& Menu() const { return FMenu; }
    int Count() const { return FMenu.Items()->Count(); }
    TMenuItem* Items(int index) const { return FMenu.Items()->Items(index); }
    // The item's rectangle in the window's client coordinates; empty for a hidden item.
    TRect ItemRect(int index) const;
    int ItemAtPos(TPoint p) const;
    int HotIndex() const { return FHot; }
    void SetHotIndex(int value);
    // Lays the items out and sizes the window to them.
    void Build();

    bool PopupKeyDown(uint16_t key, TShiftState shift) override;
    void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

protected:
    void Paint() override;
    void Closed() override;

private:
    bool Choosable(int index) const;
    void Choose(int index);
    void MoveHot(int step, int from);

    TMenu& FMenu;
    std::vector<TRect> FRects;
    int FHot = -1;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
RTL_ENUM_NAMES(TPopupAlignment, "paLeft", "paRight", "paCenter")

class TPopupMenu : public TMenu {
    RTL_DECLARE_PUBLISHED(TPopupMenu, TMenu);

public:
    explicit TPopupMenu(TComponent* owner);
    // Fires OnPopup, then shows the menu with its top-left corner at the screen point; returns at once.
    virtual void Popup(int32_t x, int32_t y);
    // Closes the open menu without a choice.
    void CloseMenu();
    // The window while the menu is open (to reach its items like a user), else nullptr.
    TMenuWindow* Window() const;

    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* value);
    TNotifyEvent OnPopup;

    void Notification(TComponent* component, TOperation operation) override;

private:
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    TMenuWindow* FWindow = nullptr;
};

} // namespace vcl
