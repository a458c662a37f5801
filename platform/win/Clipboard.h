#pragma once
// The clipboard: one text (UTF-8) for the whole process, shared by every thread, the host and its modules. Each
// call is atomic.

#include <string>

namespace win {

// Empty text when the clipboard holds none; setting empty text empties it.
std::string GetClipboardText();
void SetClipboardText(const std::string& Text);

} // namespace win
