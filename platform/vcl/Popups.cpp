#include "platform/vcl/Popups.h"

#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"

#include <algorithm>

namespace vcl {

using namespace detail;

RTL_PUBLISHED(TPopupWindow) {}

VCL_MESSAGES(TPopupWindow) {
    table.Add(WM_MOUSEWHEEL, &TPopupWindow::WMMouseWheel);
}

TPopupWindow::TPopupWindow(TComponent* owner) : TCustomControl(owner) {
    SetVisible(false);
    SetParentColor(false);
    SetColor(gdi::clWindow);
}

TPopupWindow::~TPopupWindow() {
    auto& list = Screen().FPopups;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TPopupWindow::SetPopupOwner(TControl* value) {
    if (FPopupOwner == value)
        return;
    if (FPopupOwner)
        FPopupOwner->RemoveFreeNotification(this);
    FPopupOwner = value;
    if (value)
        value->FreeNotification(this);
}

void TPopupWindow::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == FPopupOwner) {
        FPopupOwner = nullptr;
        ClosePopup();
    }
}

void TPopupWindow::Open(int32_t x, int32_t y) {
    SetBounds(x, y, Width(), Height());
    Handle();
    SetVisible(true);
    auto& list = Screen().FPopups;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    FOpen = true;
    Invalidate();
}

void TPopupWindow::PopupAt(int32_t x, int32_t y) {
    const TScreen& s = Screen();
    if (x + Width() > s.Width() && x - Width() >= 0)
        x -= Width();
    if (y + Height() > s.Height() && y - Height() >= 0)
        y -= Height();
    Open(std::max(x, 0), std::max(y, 0));
}

void TPopupWindow::DropDownUnder(const TControl* control) {
    const TPoint topLeft = control->ClientToScreen({0, 0});
    const TPoint origin = control->ClientOrigin();
    const int32_t left = topLeft.X - origin.X, top = topLeft.Y - origin.Y;
    int32_t y = top + control->Height();
    if (y + Height() > Screen().Height() && top - Height() >= 0)
        y = top - Height();
    Open(std::clamp(left, 0, std::max(Screen().Width() - Width(), 0)), y);
}

void TPopupWindow::ClosePopup() {
    if (!FOpen)
        return;
    FOpen = false;
    auto& list = Screen().FPopups;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    SetVisible(false);
    if (GCaptureControl && IsDescendant(GCaptureControl, this))
        GCaptureControl = nullptr;
    Closed();
}

bool TPopupWindow::PopupKeyDown(uint16_t key, TShiftState) {
    if (key != VK_ESCAPE)
        return false;
    ClosePopup();
    return true;
}

void TPopupWindow::PopupWheel(int32_t) {}

void TPopupWindow::WMMouseWheel(TMessage& msg) {
    PopupWheel(static_cast<int16_t>((msg.WParam >> 16) & 0xFFFF));
}

TPopupWindow* PopupOf(const TControl* control) {
    const TScreen& s = Screen();
    for (int i = s.PopupCount() - 1; i >= 0; --i)
        if (s.Popups(i)->PopupOwner() == control)
            return s.Popups(i);
    return nullptr;
}

namespace detail {

bool ClosePopupsForMouseDown(const TControl* target) {
    bool onOwner = false;
    for (;;) {
        const TScreen& s = Screen();
        TPopupWindow* outside = nullptr;
        for (int i = s.PopupCount() - 1; i >= 0 && !outside; --i)
            if (!IsDescendant(target, s.Popups(i)))
                outside = s.Popups(i);
        if (!outside)
            return onOwner;
        if (outside->PopupOwner() && IsDescendant(target, outside->PopupOwner()))
            onOwner = true;
        outside->ClosePopup();
    }
}

bool PopupTakesKey(const TControl* owner, uint16_t key, TShiftState shift) {
    TPopupWindow* popup = PopupOf(owner);
    if (!popup || !popup->PopupKeyDown(key, shift))
        return false;
    if (key == VK_RETURN || key == VK_ESCAPE)
        GSwallowChar = key;
    return true;
}

} // namespace detail

} // namespace vcl
