// The two guides opened through their toolbox exports on the stand-in host's tool page, with a working screen of
// the test's own embedded through the guide messages.

#include "frame/f_ToolExports.h"
#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/mainframe/MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/ui/UIScript.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Window.h"
#include "taxpayer_tools/f_PLXGGuid.h"
#include "taxpayer_tools/f_SFZChange.h"
#include "taxpayer_tools/f_SFZCheck.h"
#include "taxpayer_tools/f_SFZGuid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A working screen as the real ones answer the guide: it embeds itself and remembers the pages it was asked for.
class TTestScreen : public vcl::TForm {
    VCL_DECLARE_MESSAGES(TTestScreen, vcl::TForm);

public:
    // The owner is the guide, so the guide frees this screen when it goes; the two counters record
    // that from outside the object.
    explicit TTestScreen(vcl::TComponent* owner) : TForm(owner) { ++Made; }
    ~TTestScreen() override { ++Freed; }
    // One entry for each embed message, holding its LParam: the Tag of the button that was
    // clicked, 0 or 1 in the batch modification guide.
    std::vector<intptr_t> Pages;
    // Going back names this very screen to the guide, which takes back a screen only if it is one
    // of its own.
    void BackClick() { zov::ReturnToGuide(*this); }
    void CloseClick() { zov::CloseGuidePage(*this); }
    // The counts are static so that they can still be read after the guide has destroyed its
    // screens. SetUp puts both back to 0, since they would otherwise carry over from one test to
    // the next.
    static inline int Made = 0;
    static inline int Freed = 0;

private:
    // Runs each time the guide brings the screen to the front, not just after its creation, so one
    // screen opened by both buttons collects two pages. The embedding itself is left to the shared
    // helper the real screens' protocol uses.
    void WMGuideEmbed(vcl::TMessage& msg) {
        zov::EmbedGuideChild(*this, msg);
        Pages.push_back(msg.LParam);
    }
};

VCL_MESSAGES(TTestScreen) {
    // Without this entry the guide's embed message would never reach the handler, and the screen
    // would stay without a parent and record no page.
    table.Add(zov::WM_GUIDE_EMBED, &TTestScreen::WMGuideEmbed);
}

vcl::TForm* MakeTestScreen(vcl::TComponent* guide) {
    return new TTestScreen(guide);
}

// Gives each test a fresh main frame and module state, and undoes every registration a test may
// have replaced, because the registered screen makers outlive the test.
class GuideForms : public ::testing::Test {
protected:
    void SetUp() override {
        host::ResetModuleLibState();
        Frame = std::make_unique<host::TMainFrame>();
        // The frame must exist before this point: its handle goes into the library state and
        // becomes the application handle, and the units are initialised only after the service
        // library runs.
        host::TModuleLibState& state = host::ModuleLibState();
        state.MainFrame = Frame->Handle();
        state.CurFuncCode = "0301080002";
        win::SetApplicationHandle(Frame->Handle());
        host::StartServiceLibrary();
        zov::InitializeModuleUnits();
        host::UIScript().Clear();
        TTestScreen::Made = TTestScreen::Freed = 0;
    }
    void TearDown() override {
        // The ID-number guide's real screens come back for the tests that follow in this program.
        zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, {});
        zov::RegisterGuideChild(zov::SFZ_CHECK_CLASS, &zov::CreateSFZCheck);
        zov::RegisterGuideChild(zov::SFZ_CHANGE_CLASS, &zov::CreateSFZChange);
        zov::FinalizeModuleUnits();
        host::StopServiceLibrary();
        // Messages still queued are handled here while the frame's window exists; the frame itself
        // is destroyed last.
        vcl::Application().ProcessMessages();
        host::UIScript().Clear();
        host::ResetModuleLibState();
        win::SetApplicationHandle(nullptr);
        Frame.reset();
    }

    template <class T>
    T* Open(void (*exportProc)(win::HWND, int32_t, const char* const*)) {
        // The export takes a count and an array of strings; one empty parameter is passed.
        const char* param = "";
        exportProc(Frame->Handle(), 1, &param);
        // Gives null both when nothing was embedded and when the embedded form is of another type,
        // so callers assert on the result before using it.
        return dynamic_cast<T*>(host::EmbeddedForm());
    }

    // The close message only starts the closing; the guide is gone after the message loop has run.
    // The caller's pointer must not be used after this call.
    static void Close(vcl::TForm* guide) {
        win::SendMessage(guide->Handle(), zov::WM_TOOL_CLOSE, 0, 0);
        vcl::Application().ProcessMessages();
    }

    std::unique_ptr<host::TMainFrame> Frame;
};

TEST_F(GuideForms, TheBatchModificationGuideOpensOnItsGuidePage) {
    auto* guide = Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(zov::frmPLXGGuid, guide);
    EXPECT_EQ(guide->Caption(), "信息披露修改向导");
    EXPECT_FALSE(guide->ModuleToolbar->Visible());
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);
    // Colour values hold red in the lowest byte, so 0xFDEEDB is red 0xDB, green 0xEE and blue
    // 0xFD, a pale blue.
    EXPECT_EQ(guide->pnlGuide->Color(), 0xFDEEDB);
    EXPECT_EQ(guide->pnlClient->Color(), 0xFDEEDB);
    EXPECT_EQ(guide->pnlClient->ControlCount(), 0);
    // The tags are the page numbers the guide sends to its screen, so changing them changes the
    // page a button opens.
    EXPECT_EQ(guide->imgExcel->Tag(), 0);
    EXPECT_EQ(guide->imgCondition->Tag(), 1);
    EXPECT_LT(guide->imgExcel->Top(), guide->imgCondition->Top());
    EXPECT_FALSE(guide->imgExcel->PngImg()->Empty());
    EXPECT_FALSE(guide->imgExcel->PngOver()->Empty());
    Close(guide);
    EXPECT_EQ(zov::frmPLXGGuid, nullptr);
}

TEST_F(GuideForms, OneScreenServesBothButtonsOnTheirOwnPages) {
    zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, &MakeTestScreen);
    auto* guide = Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
    ASSERT_NE(guide, nullptr);

    guide->imgExcel->Click();
    auto* screen = dynamic_cast<TTestScreen*>(guide->frmPLXGMain);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Owner(), guide);
    EXPECT_EQ(screen->Parent(), guide->pnlClient);
    EXPECT_EQ(screen->BorderStyle(), vcl::bsNone);
    EXPECT_EQ(screen->Align(), vcl::alClient);
    EXPECT_TRUE(screen->Visible());
    EXPECT_EQ(guide->FrontPanel(), guide->pnlClient);

    screen->BackClick();
    // Back hides the screen and takes it off the panel but keeps the object, which is why the
    // second button finds the same one.
    EXPECT_FALSE(screen->Visible());
    EXPECT_EQ(screen->Parent(), nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);

    guide->imgCondition->Click();
    EXPECT_EQ(guide->frmPLXGMain, screen);
    EXPECT_EQ(screen->Parent(), guide->pnlClient);
    // Page 0 came from the first button and page 1 from the second, both delivered to the one
    // screen that was made.
    EXPECT_EQ(screen->Pages, (std::vector<intptr_t>{0, 1}));
    EXPECT_EQ(TTestScreen::Made, 1);

    Close(guide);
    EXPECT_EQ(TTestScreen::Freed, 1);
}

TEST_F(GuideForms, ClosingFromAScreenClosesTheWholeToolPage) {
    zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, &MakeTestScreen);
    auto* guide = Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
    ASSERT_NE(guide, nullptr);
    guide->imgExcel->Click();
    static_cast<TTestScreen*>(guide->frmPLXGMain)->CloseClick();
    // The page goes once the message loop runs, not under the screen's own handler.
    EXPECT_EQ(host::EmbeddedForm(), guide);
    vcl::Application().ProcessMessages();
    EXPECT_EQ(host::EmbeddedForm(), nullptr);
    EXPECT_EQ(zov::frmPLXGGuid, nullptr);
    EXPECT_EQ(TTestScreen::Freed, 1);
}

TEST_F(GuideForms, AButtonWhoseScreenIsMissingSaysSoAndStaysOnTheGuide) {
    // The module registers the real screen; this test takes it away.
    zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, {});
    auto* guide = Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
    ASSERT_NE(guide, nullptr);
    // With no maker registered the field stays null and the guide panel stays in front; the user
    // gets a message instead of an empty page.
    guide->imgCondition->Click();
    EXPECT_EQ(guide->frmPLXGMain, nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);
    const std::vector<host::TUILine> lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Kind, "Info");
    EXPECT_EQ(lines[0].Text, "“批量修改”功能暂未提供，无法打开。");
    // No sender: nothing at all.
    guide->imgButtonClick(nullptr);
    EXPECT_EQ(host::UIScript().Transcript().size(), 1u);
    Close(guide);
}

TEST_F(GuideForms, AScreenThatFailsToBeMadeIsReportedAndTriedAgainNextTime) {
    int attempts = 0;
    // The maker holds a reference to the local counter, so it must not be called once the test
    // body has ended. The first call throws and the second succeeds, which shows that a failure is
    // not remembered.
    zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, [&attempts](vcl::TComponent* guide) -> vcl::TForm* {
        if (++attempts == 1)
            throw rtl::Exception("数据库不可用");
        return MakeTestScreen(guide);
    });
    auto* guide = Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
    ASSERT_NE(guide, nullptr);
    guide->imgExcel->Click();
    EXPECT_EQ(guide->frmPLXGMain, nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);
    const std::vector<host::TUILine> lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Kind, "Error");
    EXPECT_EQ(lines[0].Text, "“批量修改”打开失败：数据库不可用");
    guide->imgExcel->Click();
    ASSERT_NE(guide->frmPLXGMain, nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlClient);
    Close(guide);
}

TEST_F(GuideForms, BackNamingNoScreenOfTheGuideLeavesThePageAsItIs) {
    zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, &MakeTestScreen);
    auto* guide = Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
    ASSERT_NE(guide, nullptr);
    guide->imgExcel->Click();
    TTestScreen stranger(nullptr);
    // Two senders that match nothing: none at all, and a live form the guide does not own. The
    // pointer is turned into a TObject pointer before it becomes an integer, because a base
    // pointer may differ from the derived one.
    for (vcl::WPARAM sender : {vcl::WPARAM{0}, reinterpret_cast<vcl::WPARAM>(static_cast<vcl::TObject*>(&stranger))}) {
        vcl::TMessage msg{zov::WM_GUIDE_BACK, sender, 0, 0};
        // Dispatch calls the handler at once, so no message loop is needed before the checks.
        guide->Dispatch(msg);
        EXPECT_EQ(guide->FrontPanel(), guide->pnlClient);
        EXPECT_EQ(guide->frmPLXGMain->Parent(), guide->pnlClient);
    }
    Close(guide);
}

TEST_F(GuideForms, TheIdNumberGuideKeepsBothScreensUntilItCloses) {
    // One maker serves both classes, so the counters cover both screens together, and only the
    // guide's two fields tell them apart.
    zov::RegisterGuideChild(zov::SFZ_CHECK_CLASS, &MakeTestScreen);
    zov::RegisterGuideChild(zov::SFZ_CHANGE_CLASS, &MakeTestScreen);
    auto* guide = Open<zov::TfrmSFZGuid>(&ShowSFZHMZHProc);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(zov::frmSFZGuid, guide);
    EXPECT_EQ(guide->Caption(), "身份证验证转换向导");
    EXPECT_FALSE(guide->ModuleToolbar->Visible());
    EXPECT_LT(guide->btnSFZCheck->Top(), guide->imgSFZChange->Top());
    EXPECT_EQ(guide->lblNote->Caption(), "温馨提示：身份证转换结果可能与实际不符，建议将转换结果与本人确认后再保存");
    EXPECT_EQ(guide->lblNote->Font()->Color(), gdi::clRed);
    EXPECT_EQ(guide->lblNote->Font()->Name(), "微软雅黑");
    // A negative font height is the height of the characters themselves, by the Windows
    // convention; here 16 pixels.
    EXPECT_EQ(guide->lblNote->Font()->Height(), -16);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);

    guide->btnSFZCheck->Click();
    auto* check = dynamic_cast<TTestScreen*>(guide->frmSFZCheck);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Parent(), guide->pnlClient);
    check->BackClick();
    EXPECT_EQ(check->Parent(), nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);

    guide->imgSFZChange->Click();
    auto* change = dynamic_cast<TTestScreen*>(guide->frmSFZChange);
    ASSERT_NE(change, nullptr);
    EXPECT_NE(change, check);
    EXPECT_EQ(change->Parent(), guide->pnlClient);
    // A single page on each screen shows that opening the second did not embed the first again.
    EXPECT_EQ(change->Pages, std::vector<intptr_t>{0});
    EXPECT_EQ(check->Pages, std::vector<intptr_t>{0});
    // The guide takes back whichever of its screens names itself.
    change->BackClick();
    EXPECT_FALSE(change->Visible());
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);
    EXPECT_EQ(TTestScreen::Made, 2);
    // Neither screen is freed by going back; both go with the guide below.
    EXPECT_EQ(TTestScreen::Freed, 0);

    Close(guide);
    EXPECT_EQ(TTestScreen::Freed, 2);
    EXPECT_EQ(zov::frmSFZGuid, nullptr);
}

TEST_F(GuideForms, TheIdNumberButtonsOpenTheirWorkingScreens) {
    // No test screens are registered here, so this relies on the real ones being in place, which
    // TearDown ensures after the tests that replace them.
    auto* guide = Open<zov::TfrmSFZGuid>(&ShowSFZHMZHProc);
    ASSERT_NE(guide, nullptr);
    guide->btnSFZCheck->Click();
    auto* check = dynamic_cast<zov::TfrmSFZCheck*>(guide->frmSFZCheck);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Parent(), guide->pnlClient);
    check->btnReturnClick(nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);
    guide->imgSFZChange->Click();
    auto* change = dynamic_cast<zov::TfrmSFZChange*>(guide->frmSFZChange);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Parent(), guide->pnlClient);
    change->btnReturnClick(nullptr);
    EXPECT_EQ(guide->FrontPanel(), guide->pnlGuide);
    EXPECT_TRUE(host::UIScript().Transcript().empty()) << host::UIScript().TranscriptText();
    Close(guide);
}

} // namespace
