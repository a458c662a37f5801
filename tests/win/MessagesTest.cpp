#include "platform/win/Messages.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "platform/win/WindowClass.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace win;
using namespace std::chrono_literals;

constexpr UINT WM_PING = WM_USER + 1;
constexpr UINT WM_WHO = WM_USER + 2;
constexpr UINT WM_FAIL = WM_USER + 3;

struct TSeen {
    UINT Msg;
    WPARAM WParam;
    DWORD Thread;
    bool FromOtherThread;
    DWORD Sender;
};

// What the test windows' procedure saw, for all test windows, whichever thread owns them; tests read it once the
// other threads are done.
std::vector<TSeen>& Seen() {
    static std::vector<TSeen> seen;
    return seen;
}
std::mutex SeenLock;

LRESULT RecordingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(SeenLock);
        Seen().push_back({msg, wParam, GetCurrentThreadId(), InSendMessage(), GetSendingProcessId()});
    }
    if (msg == WM_PING)
        return static_cast<LRESULT>(wParam) * 2;
    if (msg == WM_WHO)
        return GetCurrentThreadId();
    if (msg == WM_FAIL)
        throw std::runtime_error("failed");
    if (msg == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        return cs->lpCreateParams == reinterpret_cast<void*>(-1) ? -1 : 0;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

using wintest::PumpUntil;

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc;
        wc.lpfnWndProc = &RecordingProc;
        wc.lpszClassName = "TTestMessages";
        ASSERT_NE(RegisterClass(wc), 0);
        Seen().clear();
    }
    void TearDown() override {
        MSG m;
        while (PeekMessage(m, nullptr, 0, 0, PM_REMOVE)) {
        }
        for (HWND w : FWindows)
            DestroyWindow(w);
        EXPECT_TRUE(UnregisterClass("TTestMessages", nullptr));
    }
    HWND NewWindow(const char* title = "", HWND parent = nullptr, void* param = nullptr) {
        HWND w = CreateWindowEx(0, "TTestMessages", title, 0, 0, 0, 10, 10, parent, nullptr, param);
        if (w && !parent)
            FWindows.push_back(w);
        return w;
    }
    std::vector<HWND> FWindows;
};

TEST_F(Messages, ASendOnTheOwningThreadCallsTheProcedureDirectly) {
    HWND w = NewWindow();
    Seen().clear();
    EXPECT_EQ(SendMessage(w, WM_PING, 21, 0), 42);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].Thread, GetCurrentThreadId());
    EXPECT_FALSE(Seen()[0].FromOtherThread);
    EXPECT_EQ(Seen()[0].Sender, GetCurrentProcessId());
    EXPECT_EQ(SendMessage(reinterpret_cast<HWND>(0x4), WM_PING, 1, 0), 0) << "no window";
}

TEST_F(Messages, ASendFromAnotherThreadRunsOnTheOwnerAndWaitsForItsLoop) {
    HWND w = NewWindow();
    Seen().clear();
    std::atomic<bool> done{false};
    LRESULT answer = 0;
    DWORD worker = 0;
    std::thread t([&] {
        worker = GetCurrentThreadId();
        answer = SendMessage(w, WM_WHO, 0, 0);
        done = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(done) << "the sender waits until the owner takes the message";
    PumpUntil([&] { return done.load(); });
    t.join();
    EXPECT_EQ(answer, static_cast<LRESULT>(GetCurrentThreadId()));
    EXPECT_NE(worker, GetCurrentThreadId());
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_TRUE(Seen()[0].FromOtherThread);
    EXPECT_EQ(Seen()[0].Sender, GetCurrentProcessId());
}

TEST_F(Messages, AProcedureThatRaisesStillReleasesItsSender) {
    HWND w = NewWindow();
    auto answer = std::async(std::launch::async, [&] { return SendMessage(w, WM_FAIL, 0, 0); });
    bool raised = false;
    MSG m;
    while (answer.wait_for(1ms) != std::future_status::ready) {
        try {
            PeekMessage(m, nullptr, 0, 0, PM_NOREMOVE);
        } catch (const std::runtime_error&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised) << "the owner's loop sees the failure";
    EXPECT_EQ(answer.get(), 0);
}

TEST_F(Messages, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    HWND mine = NewWindow();
    std::promise<HWND> theirs;
    std::atomic<bool> stop{false};
    std::atomic<LRESULT> workerGot{0};
    std::thread t([&] {
        HWND w = NewWindow();
        theirs.set_value(w);
        // While it waits for the main thread, the worker still answers the main thread's send to its window.
        workerGot = SendMessage(mine, WM_PING, 5, 0);
        PumpUntil([&] { return stop.load(); });
        DestroyWindow(w);
    });
    HWND w = theirs.get_future().get();
    // The main thread sends first and blocks; the worker's send to us is handled meanwhile.
    EXPECT_EQ(SendMessage(w, WM_PING, 7, 0), 14);
    PumpUntil([&] { return workerGot.load() != 0; });
    EXPECT_EQ(workerGot.load(), 10);
    stop = true;
    t.join();
    FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), w), FWindows.end());
}

TEST_F(Messages, AThreadsWindowsGoWithItAndItsWaitingSendersGetZero) {
    std::promise<HWND> made;
    std::promise<void> release;
    std::thread t([&] {
        made.set_value(NewWindow());
        release.get_future().wait();
    });
    HWND w = made.get_future().get();
    EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), [&] {
        DWORD pid = 0;
        DWORD thread = GetWindowThreadProcessId(w, &pid);
        EXPECT_EQ(pid, GetCurrentProcessId());
        return thread;
    }());
    EXPECT_FALSE(DestroyWindow(w)) << "only the owning thread destroys its window";
    auto answer = std::async(std::launch::async, [&] { return SendMessage(w, WM_PING, 1, 0); });
    std::this_thread::sleep_for(20ms);
    release.set_value();
    t.join();
    EXPECT_EQ(answer.get(), 0);
    EXPECT_FALSE(IsWindow(w));
    FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), w), FWindows.end());
}

TEST_F(Messages, PostedMessagesComeInOrderThroughTheFiltersAndQuitEndsTheLoop) {
    HWND a = NewWindow();
    HWND b = NewWindow();
    EXPECT_TRUE(PostMessage(a, WM_PING, 1, 0));
    EXPECT_TRUE(PostMessage(b, WM_PING, 2, 0));
    EXPECT_TRUE(PostMessage(a, WM_WHO, 3, 0));
    EXPECT_FALSE(PostMessage(a, WM_COPYDATA, 0, 0)) << "copy data lives only as long as a send";
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x4), WM_PING, 0, 0));
    MSG m;
    ASSERT_TRUE(PeekMessage(m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessage(m, nullptr, WM_WHO, WM_WHO, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    PostQuitMessage(9);
    std::vector<WPARAM> order;
    while (GetMessage(m, nullptr, 0, 0)) {
        order.push_back(m.wParam);
        DispatchMessage(m);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2})) << "quit comes after the posted messages";
    EXPECT_FALSE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, ThreadMessagesReachAThreadsLoop) {
    std::promise<DWORD> id;
    UINT got = 0;
    std::thread t([&] {
        MSG m;
        PeekMessage(m, nullptr, 0, 0, PM_NOREMOVE);
        id.set_value(GetCurrentThreadId());
        while (GetMessage(m, nullptr, 0, 0))
            got = m.message;
    });
    DWORD worker = id.get_future().get();
    EXPECT_TRUE(PostThreadMessage(worker, WM_PING, 0, 0));
    EXPECT_TRUE(PostThreadMessage(worker, WM_QUIT, 0, 0));
    t.join();
    EXPECT_EQ(got, WM_PING);
    EXPECT_FALSE(PostThreadMessage(worker, WM_PING, 0, 0)) << "an ended thread has no queue";
}

int TimerProcCalls = 0;
void CountingTimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER)
        ++TimerProcCalls;
}

TEST_F(Messages, TimersTickThroughTheLoopUntilKilled) {
    HWND w = NewWindow();
    EXPECT_NE(SetTimer(w, 5, 10, nullptr), 0u);
    MSG m;
    ASSERT_TRUE(GetMessage(m, nullptr, 0, 0));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_FALSE(PeekMessage(m, w, WM_TIMER, WM_TIMER, PM_REMOVE)) << "the next tick is not due yet";
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));

    TimerProcCalls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 5, &CountingTimerProc);
    ASSERT_NE(id, 0u);
    PumpUntil([] { return TimerProcCalls >= 2; });
    EXPECT_GE(TimerProcCalls, 2) << "a timer procedure runs from DispatchMessage";
    EXPECT_TRUE(KillTimer(nullptr, id));
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x4), 1, 5, nullptr), 0u) << "no window";
}

TEST_F(Messages, CreationAndDestructionAreTold) {
    EXPECT_EQ(NewWindow("", nullptr, reinterpret_cast<void*>(-1)), nullptr) << "WM_CREATE answered -1";
    Seen().clear();
    HWND parent = NewWindow("parent");
    HWND child = NewWindow("child", parent);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].Msg, WM_CREATE);
    Seen().clear();
    EXPECT_EQ(SendMessage(parent, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(parent)) << "the default handling of WM_CLOSE destroys the window";
    EXPECT_FALSE(IsWindow(child));
    std::vector<UINT> msgs;
    for (const TSeen& s : Seen())
        msgs.push_back(s.Msg);
    EXPECT_EQ(msgs, (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_DESTROY}));
    FWindows.clear();
}

LRESULT SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWLP_USERDATA));
    if (msg == WM_PING)
        return 1000 + CallWindowProc(previous, wnd, msg, wParam, lParam);
    return CallWindowProc(previous, wnd, msg, wParam, lParam);
}

TEST_F(Messages, AProcedureCanBeReplacedAndChained) {
    HWND w = NewWindow();
    LONG_PTR previous = SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
    EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(&RecordingProc));
    SetWindowLongPtr(w, GWLP_USERDATA, previous);
    EXPECT_EQ(SendMessage(w, WM_PING, 3, 0), 1006);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), previous);
}

TEST_F(Messages, FindWindowSeesOnlyThisProcessesTopLevelWindows) {
    HWND foreign = CreateForeignWindow(GetCurrentProcessId() + 1, "TTestMessages", "Another");
    HWND first = NewWindow("First");
    HWND second = NewWindow("Second");
    NewWindow("Child", first);
    EXPECT_EQ(FindWindow("ttestmessages", nullptr), first) << "the first made, class without case";
    EXPECT_EQ(FindWindow(nullptr, "second"), second);
    EXPECT_EQ(FindWindow("TTestMessages", "Child"), nullptr) << "children are not top-level";
    EXPECT_EQ(FindWindow(nullptr, "Another"), nullptr) << "another program's window";
    EXPECT_EQ(GetClassName(foreign), "TTestMessages");
    EXPECT_EQ(SendMessage(foreign, WM_PING, 1, 0), 0);
    EXPECT_TRUE(DestroyWindow(foreign));
}

TEST_F(Messages, AMessageFromAnotherProgramShowsItsSender) {
    HWND w = NewWindow();
    Seen().clear();
    EXPECT_EQ(SendMessageFromProcess(4242, w, WM_PING, 1, 0), 2);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].Sender, 4242u);
    EXPECT_TRUE(Seen()[0].FromOtherThread);
    EXPECT_EQ(GetSendingProcessId(), 0u) << "outside a sent message there is no sender";
    PostMessage(w, WM_PING, 1, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(m);
    EXPECT_EQ(Seen().back().Sender, 0u) << "a posted message has no sender";
}

TEST_F(Messages, KeysThatTypeACharacterBecomeCharMessages) {
    HWND w = NewWindow();
    const struct {
        WPARAM Key;
        WPARAM Char;
    } typed[] = {{'A', 'a'}, {'7', '7'}, {0x0D, '\r'}, {0x20, ' '}};
    for (const auto& c : typed) {
        ASSERT_TRUE(TranslateMessage(MSG{w, WM_KEYDOWN, c.Key, 0, 0}));
        MSG m;
        ASSERT_TRUE(PeekMessage(m, w, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_CHAR);
        EXPECT_EQ(m.wParam, c.Char);
    }
    EXPECT_FALSE(TranslateMessage(MSG{w, WM_KEYDOWN, 0x70, 0, 0})) << "F1 types nothing";
    EXPECT_FALSE(TranslateMessage(MSG{w, WM_KEYUP, 'A', 0, 0}));
}

TEST(Threads, TheMainThreadIsTheProgramsFirst) {
    EXPECT_EQ(GetMainThreadId(), GetCurrentThreadId());
    DWORD other = 0;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, GetMainThreadId());
    EXPECT_NE(other, 0u);
}

} // namespace
