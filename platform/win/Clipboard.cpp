#include "platform/win/Clipboard.h"

#include <mutex>

namespace win {

namespace {

struct TClipboard {
    std::mutex Lock;
    std::string Text;
};

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

} // namespace

std::string GetClipboardText() {
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.Lock);
    return c.Text;
}

void SetClipboardText(const std::string& text) {
    TClipboard& c = Clipboard();
    std::lock_guard lock(c.Lock);
    c.Text = text;
}

} // namespace win
