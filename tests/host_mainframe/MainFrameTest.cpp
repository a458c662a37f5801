/*
 * Sends messages to the window of TMainFrame and checks what it runs, answers and records. A run
 * request carries a routine's address in WParam and its argument in LParam; the frame calls the
 * routine on the main thread and answers with its result, or answers -1 when it refuses. Messages
 * keeps refused requests too, and copied data is also listed in CopyData, until Clear empties
 * both. The last test covers the browser export, whose calls are kept in a list outside the frame.
 */
#include "host/mainframe/MainFrame.h"
#include "platform/hostapi/WebBrowser.h"
#include "platform/win/Messages.h"
#include "platform/win/Module.h"
#include "platform/win/Threads.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Filled in by RecordThread, which gets its address through LParam. Calls tells a routine that
// never ran from one that ran twice.
struct TRun {
    win::DWORD Thread = 0;
    int Calls = 0;
};

int32_t RecordThread(void* data) {
    auto* run = static_cast<TRun*>(data);
    run->Thread = win::GetCurrentThreadId();
    ++run->Calls;
    // An arbitrary value, recognised again as the answer of SendMessage.
    return 77;
}

TEST(MainFrame, RunsTheRoutineOfASendFromAnotherThreadOnItsOwnThread) {
    host::TMainFrame frame;
    TRun run;
    std::atomic<bool> done{false};
    win::LRESULT answer = 0;
    // The send blocks the worker until the frame has answered, so done is set only once answer is
    // written.
    std::thread worker([&] {
        answer = win::SendMessage(frame.Handle(), host::WM_RUN_IN_MAIN_THREAD,
                                  reinterpret_cast<win::WPARAM>(&RecordThread), reinterpret_cast<win::LPARAM>(&run));
        done = true;
    });
    // Joining right away would hang: the worker waits for this thread to handle its message, and
    // this thread would wait for the worker.
    wintest::PumpUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(answer, 77);
    EXPECT_EQ(run.Calls, 1);
    EXPECT_EQ(run.Thread, win::GetMainThreadId());
    ASSERT_EQ(frame.Messages().size(), 1u);
    EXPECT_EQ(frame.Messages()[0].Msg, host::WM_RUN_IN_MAIN_THREAD);
}

TEST(MainFrame, RefusesTheRoutineOfAnotherProgramOrOfAPostedMessage) {
    host::TMainFrame frame;
    TRun run;
    const auto proc = reinterpret_cast<win::WPARAM>(&RecordThread);
    const auto data = reinterpret_cast<win::LPARAM>(&run);
    // A routine's address means something only inside its own process, so a send under another
    // process number is refused.
    EXPECT_EQ(win::SendMessageFromProcess(win::GetCurrentProcessId() + 1, frame.Handle(), 0x556, proc, data), -1);
    ASSERT_TRUE(win::PostMessage(frame.Handle(), 0x556, proc, data));
    win::MSG m;
    // No message loop runs here, so the posted message is taken from the queue and dispatched by
    // hand.
    ASSERT_TRUE(win::PeekMessage(m, frame.Handle(), 0, 0, win::PM_REMOVE));
    EXPECT_EQ(win::DispatchMessage(m), -1);
    EXPECT_EQ(win::SendMessage(frame.Handle(), 0x556, 0, data), -1) << "no routine";
    EXPECT_EQ(run.Calls, 0);
    EXPECT_EQ(frame.Messages().size(), 3u) << "refused messages are still recorded";
}

TEST(MainFrame, KeepsEveryCopyDataAndMessage) {
    host::TMainFrame frame;
    const char bytes[] = "ab\0c";
    win::COPYDATASTRUCT cds;
    cds.dwData = 0x531;
    // Four bytes: a, b, the zero and c, without the closing zero. The zero in the middle shows
    // that the length is used and the data is not cut at ab.
    cds.cbData = 4;
    cds.lpData = bytes;
    const auto sender = reinterpret_cast<win::HWND>(0x1234);
    EXPECT_EQ(win::SendMessage(frame.Handle(), win::WM_COPYDATA, reinterpret_cast<win::WPARAM>(sender),
                               reinterpret_cast<win::LPARAM>(&cds)),
              1);
    win::SendMessage(frame.Handle(), 0x510, 3, 4);
    ASSERT_EQ(frame.CopyData().size(), 1u);
    EXPECT_EQ(frame.CopyData()[0].Sender, sender);
    EXPECT_EQ(frame.CopyData()[0].Code, 0x531u);
    EXPECT_EQ(frame.CopyData()[0].Data, std::string("ab\0c", 4));
    // The copied data counts as a message too, so the plain message is the second entry.
    ASSERT_EQ(frame.Messages().size(), 2u);
    EXPECT_EQ(frame.Messages()[1].Msg, 0x510u);
    EXPECT_EQ(frame.Messages()[1].WParam, 3u);
    EXPECT_EQ(frame.Messages()[1].LParam, 4);
    frame.Clear();
    EXPECT_TRUE(frame.Messages().empty());
    EXPECT_TRUE(frame.CopyData().empty());
}

TEST(MainFrame, TheBrowserExportKeepsWhatItWasAskedToShow) {
    // The list of calls outlives a single test, so it is emptied before and after.
    host::ClearBrowserEmbeds();
    auto embed = reinterpret_cast<host::TIncMultiProcWebBrowser>(
        win::GetProcAddress(win::GetModuleHandle(""), host::INC_MULTI_PROC_WEB_BROWSER));
    ASSERT_NE(embed, nullptr) << "exported by name from the running program";
    // A made-up address that is only compared, never followed.
    auto* panel = reinterpret_cast<vcl::TPanel*>(0x5000);
    embed(panel, "https://example.invalid/remind", false, "Title=申报提醒订阅", 0, 0);
    auto calls = host::BrowserEmbeds();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Parent, panel);
    EXPECT_EQ(calls[0].Url, "https://example.invalid/remind");
    EXPECT_FALSE(calls[0].Flag);
    EXPECT_EQ(calls[0].Options, "Title=申报提醒订阅");
    host::ClearBrowserEmbeds();
}

} // namespace
