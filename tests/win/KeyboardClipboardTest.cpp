#include "platform/win/Clipboard.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowClass.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace win;

TEST(Clipboard, OneTextForEveryThread) {
    SetClipboardText("张三\r\n");
    std::string seen;
    std::thread([&] {
        seen = GetClipboardText();
        SetClipboardText("from another thread");
    }).join();
    EXPECT_EQ(seen, "张三\r\n");
    EXPECT_EQ(GetClipboardText(), "from another thread");
    SetClipboardText({});
    EXPECT_EQ(GetClipboardText(), "");
}

TEST(Clipboard, WritersOnManyThreadsLeaveOneWholeText) {
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([i] {
            for (int k = 0; k < 200; ++k)
                SetClipboardText(std::string(100, static_cast<char>('a' + i)));
        });
    for (auto& t : writers)
        t.join();
    const std::string text = GetClipboardText();
    ASSERT_EQ(text.size(), 100u);
    EXPECT_EQ(text, std::string(100, text[0]));
}

TEST(KeyState, TheTableAnswersWhatWasSet) {
    ResetKeyStates();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    SetKeyState(VK_SHIFT, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    std::thread([] { EXPECT_LT(GetKeyState(VK_SHIFT), 0); }).join();
    SetKeyState(VK_SHIFT, false);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(300), 0);
}

struct ShiftedCase {
    WPARAM Key;
    bool Shift;
    bool Ctrl;
    WPARAM Char; // 0: nothing typed
};

TEST(KeyState, TranslateMessageTypesWhatTheHeldKeysMake) {
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "KeyStateTest";
    ASSERT_NE(RegisterClass(wc), 0);
    HWND w = CreateWindowEx(0, "KeyStateTest", "", 0, 0, 0, 10, 10, nullptr, nullptr);
    const ShiftedCase cases[] = {
        {'A', false, false, 'a'}, {'A', true, false, 'A'}, {'C', false, true, 3},
        {'V', true, true, 22},    {'5', false, true, 0},   {'5', true, false, '5'},
    };
    for (const auto& c : cases) {
        SetKeyState(VK_SHIFT, c.Shift);
        SetKeyState(VK_CONTROL, c.Ctrl);
        EXPECT_EQ(TranslateMessage(MSG{w, WM_KEYDOWN, c.Key, 0, 0}), c.Char != 0) << c.Key;
        MSG m;
        if (c.Char != 0) {
            ASSERT_TRUE(PeekMessage(m, w, 0, 0, PM_REMOVE));
            EXPECT_EQ(m.wParam, c.Char) << c.Key;
        }
        EXPECT_FALSE(PeekMessage(m, w, 0, 0, PM_REMOVE));
    }
    ResetKeyStates();
    DestroyWindow(w);
    UnregisterClass("KeyStateTest", nullptr);
}

} // namespace
