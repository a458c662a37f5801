#pragma once
// The virtual-key codes that controls and their handlers look at (the win layer defines them); letters and digits
// are their upper-case character codes ('A', '0').

#include "platform/win/Keyboard.h"

namespace vcl {

using win::VK_BACK;
using win::VK_CONTROL;
using win::VK_DELETE;
using win::VK_DOWN;
using win::VK_END;
using win::VK_ESCAPE;
using win::VK_F1;
using win::VK_F2;
using win::VK_F4;
using win::VK_HOME;
using win::VK_INSERT;
using win::VK_LEFT;
using win::VK_MENU;
using win::VK_NEXT;
using win::VK_PRIOR;
using win::VK_RETURN;
using win::VK_RIGHT;
using win::VK_SHIFT;
using win::VK_SPACE;
using win::VK_TAB;
using win::VK_UP;

} // namespace vcl
