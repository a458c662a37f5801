#include "host/mainframe/MainFrame.h"
#include "frame/f_MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "platform/win/Messages.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class MainFrame : public ::testing::Test {
protected:
    void TearDown() override {
        host::ResetModuleLibState();
        win::SetApplicationHandle(nullptr);
    }
};

int32_t MainThreadOnly(void* data) {
    *static_cast<win::DWORD*>(data) = win::GetCurrentThreadId();
    return win::GetCurrentThreadId() == win::GetMainThreadId() ? 1 : 0;
}

TEST_F(MainFrame, RunInMainThreadFromAWorkerRunsOnTheMainThreadAndAnswersTheResult) {
    host::TMainFrame frame;
    win::DWORD ranOn = 0;
    std::atomic<bool> done{false};
    int32_t answer = 0, lambdaAnswer = 0;
    std::thread worker([&] {
        answer = zov::RunInMainThread(&MainThreadOnly, &ranOn);
        lambdaAnswer = zov::RunInMainThread([] { return static_cast<int32_t>(-12345); });
        done = true;
    });
    wintest::PumpUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ranOn, win::GetMainThreadId());
    EXPECT_EQ(lambdaAnswer, -12345);
    EXPECT_EQ(zov::RunInMainThread(&MainThreadOnly, &ranOn), 1) << "from the main thread it runs directly";
}

TEST_F(MainFrame, WithoutAMainFrameNothingIsSentAndTheRoutineDoesNotRun) {
    win::DWORD ranOn = 0;
    EXPECT_EQ(zov::MainFrameHandle(), nullptr);
    EXPECT_EQ(zov::RunInMainThread(&MainThreadOnly, &ranOn), -1);
    EXPECT_EQ(ranOn, 0u);
    EXPECT_EQ(zov::SendToMainFrameEx(0x510, 0, 0), -1);
    zov::SendToMainFrame(0x510);
    zov::SendCopyDataToMainFrame(0x516, "x");
}

TEST_F(MainFrame, CopyDataCarriesTheCodeAndTheTextWithItsZeroFromTheApplicationWindow) {
    host::TMainFrame frame;
    const auto app = reinterpret_cast<win::HWND>(0x7700);
    win::SetApplicationHandle(app);
    zov::SendCopyDataToMainFrame(1329, "max");
    zov::SendCopyDataToMainFrame(0x516, "");
    zov::SendCopyDataToMainFrame(0x531, "页面");
    auto got = frame.CopyData();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Code, 1329u);
    EXPECT_EQ(got[0].Data, std::string("max\0", 4));
    EXPECT_EQ(got[0].Sender, app);
    EXPECT_EQ(got[1].Data, std::string(1, '\0'));
    EXPECT_EQ(got[2].Data, std::string("页面") + '\0');
}

TEST_F(MainFrame, PlainMessagesGoWithBothParametersZeroOrAsGiven) {
    host::TMainFrame frame;
    zov::SendToMainFrame(0x510);
    EXPECT_EQ(zov::SendToMainFrameEx(0x520, 5, 6), 0);
    auto got = frame.Messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Msg, 0x510u);
    EXPECT_EQ(got[0].WParam, 0u);
    EXPECT_EQ(got[0].LParam, 0);
    EXPECT_EQ(got[1].Msg, 0x520u);
    EXPECT_EQ(got[1].WParam, 5u);
    EXPECT_EQ(got[1].LParam, 6);
}

TEST_F(MainFrame, TheHostsNamedFrameComesFirstAndOnlyWindowsOfThisProcessCount) {
    win::HWND foreign = win::CreateForeignWindow(win::GetCurrentProcessId() + 1, "Tfrm_MainFrame", "");
    EXPECT_EQ(zov::MainFrameHandle(), nullptr) << "another program's frame is never ours";
    host::ModuleLibState().MainFrame = foreign;
    EXPECT_EQ(zov::MainFrameHandle(), nullptr);
    {
        host::TMainFrame byClass;
        EXPECT_EQ(zov::MainFrameHandle(), byClass.Handle());
        host::TMainFrame named;
        EXPECT_EQ(zov::MainFrameHandle(), byClass.Handle()) << "the first of its class";
        host::ModuleLibState().MainFrame = named.Handle();
        EXPECT_EQ(zov::MainFrameHandle(), named.Handle());
    }
    EXPECT_EQ(zov::MainFrameHandle(), nullptr);
    win::DestroyWindow(foreign);
}

struct TStandInForm {
    int Closes = 0;
    void Close() { ++Closes; }
};

TEST_F(MainFrame, CloseFormAsksTheFormToClose) {
    TStandInForm form;
    zov::CloseForm(&form);
    EXPECT_EQ(form.Closes, 1);
    zov::CloseForm(static_cast<TStandInForm*>(nullptr));
}

TEST_F(MainFrame, TheSubApplicationIsTheOneOfThisModuleFileOrElseTheCurrentOne) {
    const std::string file = zov::GetModuleFileNameStr();
    ASSERT_FALSE(file.empty());
    auto& state = host::ModuleLibState();
    state.CurSubAppCode = "93109";
    state.AddSubApp("93109", "/opt/host/other.so", "/opt/host/other/", {{"Mode", "2"}});
    EXPECT_EQ(zov::GetModuleSubAppCode(), "93109") << "no record of this module";
    EXPECT_EQ(zov::GetModuleSubAppPath(), "/opt/host/other/");
    host::TSubAppInfo& mine = state.AddSubApp("93108", file, "/opt/host/zov/", {{"SMSURL_MUL", "https://sms"}});
    EXPECT_EQ(zov::GetModuleSubAppCode(), "93108");
    EXPECT_EQ(zov::GetModuleSubAppPath(), "/opt/host/zov/");
    EXPECT_EQ(zov::GetModuleSubAppInfo(), &mine);
    ASSERT_EQ(zov::GetModuleSubAppConfig(), mine.ParamList);
    EXPECT_EQ(zov::GetModuleSubAppConfig()->Params.at(0).Value, "https://sms");

    host::ResetModuleLibState();
    EXPECT_EQ(zov::GetModuleSubAppCode(), "");
    EXPECT_EQ(zov::GetModuleSubAppPath(), "");
    EXPECT_EQ(zov::GetModuleSubAppInfo(), nullptr);
    EXPECT_EQ(zov::GetModuleSubAppConfig(), nullptr);
    host::ModuleLibState().CurSubAppCode = "00000";
    EXPECT_EQ(zov::GetModuleSubAppInfo(), nullptr) << "a code the host keeps no record of";
}

TEST_F(MainFrame, TheBrowserIsEmbeddedThroughTheRunningProgramsExport) {
    host::ClearBrowserEmbeds();
    auto* panel = reinterpret_cast<vcl::TPanel*>(0x4400);
    EXPECT_TRUE(zov::EmbedMultiProcWebBrowser(panel, "https://example.invalid/", false, "Title=申报提醒订阅", 0, 0));
    auto calls = host::BrowserEmbeds();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Parent, panel);
    EXPECT_EQ(calls[0].Url, "https://example.invalid/");
    EXPECT_EQ(calls[0].Options, "Title=申报提醒订阅");
    EXPECT_EQ(calls[0].A, 0);
    EXPECT_EQ(calls[0].B, 0);
    host::ClearBrowserEmbeds();
}

} // namespace
