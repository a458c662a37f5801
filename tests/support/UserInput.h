#pragma once
// Input as a user (and the script driver) gives it: window messages to a control's handle. Characters go as
// WM_CHAR with their Unicode code point, keys as WM_KEYDOWN/WM_KEYUP with Shift and Ctrl held in the win key-state
// table, the mouse as button messages with client coordinates.

#include "platform/rtl/Strings.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Messages.h"

#include <string>

namespace testing_input {

enum TMods : unsigned { None = 0, Shift = 1, Ctrl = 2 };

inline unsigned long CodePointAt(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = rtl::CharByteLength(s, i);
    unsigned long cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    return cp;
}

inline void Type(win::HWND wnd, const std::string& text) {
    for (size_t i = 0; i < text.size();)
        win::SendMessage(wnd, win::WM_CHAR, CodePointAt(text, i), 0);
}

// The key pressed and released with the modifiers held meanwhile.
inline void Key(win::HWND wnd, uint16_t vk, unsigned mods = None) {
    win::SetKeyState(win::VK_SHIFT, (mods & Shift) != 0);
    win::SetKeyState(win::VK_CONTROL, (mods & Ctrl) != 0);
    win::SendMessage(wnd, win::WM_KEYDOWN, vk, 0);
    win::SendMessage(wnd, win::WM_KEYUP, vk, 0);
    win::ResetKeyStates();
}

inline win::LPARAM At(int x, int y) {
    return static_cast<win::LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

inline void Drag(win::HWND wnd, int x1, int y1, int x2, int y2, unsigned mods = None) {
    win::SetKeyState(win::VK_SHIFT, (mods & Shift) != 0);
    win::SendMessage(wnd, vcl::WM_LBUTTONDOWN, 0, At(x1, y1));
    win::SendMessage(wnd, vcl::WM_MOUSEMOVE, 0, At(x2, y2));
    win::SendMessage(wnd, vcl::WM_LBUTTONUP, 0, At(x2, y2));
    win::ResetKeyStates();
}

inline void Click(win::HWND wnd, int x, int y, unsigned mods = None) {
    Drag(wnd, x, y, x, y, mods);
}

} // namespace testing_input
