#include "tests/ui/ToolFormTesting.h"

#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "ui/f_CustomDlgEx.h"
#include "ui/f_CustomDlgZOV.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace uitest;

// Ends the modal loop of Form once it has run for about Ms milliseconds.
class TScriptedClose {
public:
    TScriptedClose(vcl::TCustomForm* form, uint32_t ms, vcl::TModalResult result) : FTimer(nullptr) {
        FTimer.SetInterval(ms);
        FTimer.SetOnTimer([form, result](vcl::TObject*) {
            if (form->Modal())
                form->SetModalResult(result);
        });
    }

private:
    vcl::TTimer FTimer;
};

class TTestDlg : public zov::Tfrm_CustomDlg {
public:
    explicit TTestDlg(vcl::TComponent* owner) : Tfrm_CustomDlg(owner) {
        edtName = new tavrix::TTavrixEdit(this);
        edtName->SetParent(this);
    }
    tavrix::TTavrixEdit* edtName;
    int Skins = 0;
    void ApplySkin() override {
        Tfrm_CustomDlg::ApplySkin();
        ++Skins;
    }
};

class TTestDlgEx : public zov::Tfrm_CustomDlgEx {
public:
    explicit TTestDlgEx(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {}
};

class TTestDlgZOV : public zov::Tfrm_CustomDlgZOV {
public:
    explicit TTestDlgZOV(vcl::TComponent* owner) : Tfrm_CustomDlgZOV(owner) {}
    ~TTestDlgZOV() override { DoDestroy(); }
    std::atomic<int> DelayInits{0};
    std::atomic<win::DWORD> WorkedOn{0};
    std::atomic<int> Destroys{0};
    std::function<void(rtl::Variant&)> Work;
    void DoDelayInit(vcl::TObject* sender, vcl::TTimer* timer, rtl::Variant& data) override {
        Tfrm_CustomDlgZOV::DoDelayInit(sender, timer, data);
        ++DelayInits;
    }
    void DoThreadWork(zov::Tfrm_CustomDlgZOV* sender, zov::TCustomThread* thread, const rtl::Variant& data,
                      int32_t param, rtl::Variant& result) override {
        WorkedOn = win::GetCurrentThreadId();
        if (Work)
            Work(result);
        else
            Tfrm_CustomDlgZOV::DoThreadWork(sender, thread, data, param, result);
    }
    void DoFormDestroy() override { ++Destroys; }
};

class CustomDlg : public ToolFormHost {};

TEST_F(CustomDlg, APlainDialogTakesTheHostsLookAndShowsModallyOnTheCallingThread) {
    host::ModuleLibState().TopBarColor = 0x336699;
    auto* dlg = zov::CreateDialog<TTestDlg>(nullptr);
    EXPECT_EQ(dlg->FuncCode, "0301080005");
    EXPECT_EQ(dlg->NoticeFuncCode, "0301080005");
    EXPECT_EQ(dlg->Width(), 491);
    EXPECT_EQ(dlg->Height(), 312);
    EXPECT_EQ(dlg->BorderStyle(), vcl::bsSingle);
    EXPECT_FALSE(dlg->KeyPreview());
    EXPECT_EQ(dlg->Font()->Name(), "宋体");
    EXPECT_EQ(dlg->Color(), 0xFAF5F0);
    EXPECT_EQ(dlg->Font()->Size(), 10);
    EXPECT_EQ(dlg->pnlTop->Color(), 0x336699);
    EXPECT_EQ(dlg->pnlTop->Height(), 37);
    EXPECT_EQ(dlg->lbBusinessName->Caption(), "模块名称");
    EXPECT_EQ(dlg->sBtnClose->Caption(), "关闭");
    EXPECT_FALSE(dlg->lblFooter->Visible());
    {
        TScriptedClose close(dlg, 20, vcl::mrOk);
        EXPECT_EQ(dlg->ShowModal(), vcl::mrOk);
    }
    // Hidden, not freed: the caller reads it and frees it.
    EXPECT_FALSE(dlg->Visible());
    vcl::Application().ProcessMessages();
    EXPECT_EQ(dlg->Skins, 1);
    delete dlg;
    // No destroy notice for a dialog.
    EXPECT_TRUE(Notices().empty());
}

// A click on the close button as the user makes it, posted to the dialog's window so that the modal loop takes it.
void PostClick(vcl::TCustomForm* dlg, const vcl::TControl* button) {
    const vcl::TPoint p = button->ClientToParent({button->Width() / 2, button->Height() / 2}, dlg);
    const vcl::LPARAM at = (p.Y << 16) | p.X;
    win::PostMessage(dlg->Handle(), vcl::WM_LBUTTONDOWN, 0, at);
    win::PostMessage(dlg->Handle(), vcl::WM_LBUTTONUP, 0, at);
}

TEST_F(CustomDlg, TheCloseButtonEndsTheModalDialogWithItsModalResult) {
    struct TCase {
        vcl::TModalResult ButtonResult;
        vcl::TModalResult HandlerResult; // set by the click handler; mrNone leaves the button's
        vcl::TModalResult Expected;
    };
    for (const TCase& k : {TCase{vcl::mrCancel, vcl::mrNone, vcl::mrCancel}, TCase{vcl::mrOk, vcl::mrNone, vcl::mrOk},
                           TCase{vcl::mrCancel, vcl::mrYes, vcl::mrYes}, TCase{vcl::mrNone, vcl::mrNo, vcl::mrNo}}) {
        auto* dlg = zov::CreateDialog<TTestDlg>(nullptr);
        EXPECT_EQ(dlg->sBtnClose->ModalResult(), vcl::mrNone) << "the resource gives it none";
        dlg->sBtnClose->SetModalResult(k.ButtonResult);
        vcl::TModalResult seen = -1;
        dlg->sBtnClose->OnClick = [&](vcl::TObject*) {
            seen = dlg->ModalResult();
            if (k.HandlerResult != vcl::mrNone)
                dlg->SetModalResult(k.HandlerResult);
        };
        PostClick(dlg, dlg->sBtnClose);
        EXPECT_EQ(dlg->ShowModal(), k.Expected);
        EXPECT_EQ(seen, k.ButtonResult) << "the button's result is set before its handler runs";
        delete dlg;
    }
}

TEST_F(CustomDlg, ADisabledCloseButtonLeavesTheDialogOpen) {
    auto* dlg = zov::CreateDialog<TTestDlg>(nullptr);
    dlg->sBtnClose->SetModalResult(vcl::mrOk);
    dlg->sBtnClose->SetEnabled(false);
    PostClick(dlg, dlg->sBtnClose);
    TScriptedClose close(dlg, 20, vcl::mrAbort);
    EXPECT_EQ(dlg->ShowModal(), vcl::mrAbort);
    delete dlg;
}

TEST_F(CustomDlg, ReskinTakesTheLookAgainAndF1AsksForHelp) {
    auto* dlg = zov::CreateDialog<TTestDlg>(nullptr);
    host::ModuleLibState().ModuleBackColor = 0x00FF00;
    win::SendMessage(dlg->Handle(), zov::WM_TOOL_RESKIN, 0, 0);
    EXPECT_EQ(dlg->Skins, 2);
    EXPECT_EQ(dlg->Color(), 0x00FF00);
    // The tool forms' other messages are not the dialog's.
    win::SendMessage(dlg->Handle(), zov::WM_TOOL_CLOSE, 0, 0);
    vcl::Application().ProcessMessages();
    uint16_t key = zov::VK_F1;
    dlg->FormKeyDown(dlg, key, {});
    key = 0x71;
    dlg->FormKeyDown(dlg, key, {});
    EXPECT_EQ(Messages(zov::WM_TOOL_HELP).size(), 1u);
    delete dlg;
}

TEST_F(CustomDlg, EnteringAnEditFollowsItsOwnModeAndTheUsersInputMethod) {
    const struct {
        tavrix::TImeMode Mode;
        const char* SysIME; // nullptr: the user has no setting
        tavrix::TImeMode WantMode;
        const char* WantName;
    } cases[] = {
        {tavrix::imOpen, "搜狗拼音输入法", tavrix::imOpen, "搜狗拼音输入法"},
        {tavrix::imChinese, "搜狗拼音输入法", tavrix::imOpen, "搜狗拼音输入法"},
        {tavrix::imOpen, nullptr, tavrix::imOpen, "-请选择-"},
        {tavrix::imChinese, "", tavrix::imOpen, ""},
        {tavrix::imDontCare, "搜狗拼音输入法", tavrix::imClose, "英语"},
        {tavrix::imDisable, nullptr, tavrix::imClose, "英语"},
        {tavrix::imAlpha, "搜狗拼音输入法", tavrix::imClose, "英语"},
    };
    auto* dlg = zov::CreateDialog<TTestDlg>(nullptr);
    ASSERT_TRUE(dlg->edtName->OnEnter);
    for (const auto& c : cases) {
        auto& config = host::ModuleLibState().UserConfig;
        config.clear();
        if (c.SysIME)
            config[{"RunParameter", "SysIME"}] = c.SysIME;
        dlg->edtName->SetImeMode(c.Mode);
        dlg->edtName->SetImeName("before");
        dlg->edtName->DoEnter();
        EXPECT_EQ(dlg->edtName->ImeMode(), c.WantMode) << c.Mode;
        EXPECT_EQ(dlg->edtName->ImeName(), c.WantName) << c.Mode;
    }
    // An edit with its own enter handler keeps it, through a reskin as well.
    auto* own = new tavrix::TTavrixEditEx(dlg);
    int enters = 0;
    own->OnEnter = [&](vcl::TObject*) { ++enters; };
    win::SendMessage(dlg->Handle(), zov::WM_TOOL_RESKIN, 0, 0);
    own->DoEnter();
    EXPECT_EQ(enters, 1);
    delete dlg;
}

TEST_F(CustomDlg, TheExDialogHasNoBarButAFooterAndARule) {
    auto* dlg = zov::CreateDialog<TTestDlgEx>(nullptr);
    EXPECT_FALSE(dlg->pnlTop->Visible());
    EXPECT_EQ(dlg->pnlTop->Height(), 0);
    EXPECT_FALSE(dlg->Bevel1->Visible());
    EXPECT_TRUE(dlg->lblFooter->Visible());
    EXPECT_EQ(dlg->lblFooter->Font()->Color(), 12164479);
    EXPECT_EQ(dlg->Shape1->Pen()->Style(), gdi::psDot);
    EXPECT_EQ(dlg->Shape1->Brush()->Color(), 0xFAF5F0);
    host::ModuleLibState().ModuleBackColor = 0x00FF00;
    win::SendMessage(dlg->Handle(), zov::WM_TOOL_RESKIN, 0, 0);
    EXPECT_EQ(dlg->Shape1->Brush()->Color(), 0x00FF00);
    {
        TScriptedClose close(dlg, 20, vcl::mrCancel);
        EXPECT_EQ(dlg->ShowModal(), vcl::mrCancel);
    }
    delete dlg;
}

TEST_F(CustomDlg, TheFramedDialogInitialisesOnceAfterShowingAndItsReleaseLapsesWithIt) {
    auto* dlg = zov::CreateDialog<TTestDlgZOV>(nullptr);
    EXPECT_EQ(dlg->Width(), 572);
    EXPECT_EQ(dlg->Height(), 432);
    EXPECT_TRUE(dlg->imgZOVBackground->Stretch());
    EXPECT_FALSE(dlg->imgZOVBackground->Picture()->Graphic() == nullptr);
    EXPECT_EQ(dlg->pnlZOVMain->BoundsRect(), gdi::Rect(10, 10, 562, 422));
    EXPECT_TRUE(dlg->tmZOVDelayInit->Enabled());
    EXPECT_EQ(dlg->DelayInits, 0);
    {
        // Open long enough for the 20 ms timer to have fired several times over.
        TScriptedClose close(dlg, 200, vcl::mrOk);
        EXPECT_EQ(dlg->ShowModal(), vcl::mrOk);
    }
    EXPECT_EQ(dlg->DelayInits, 1);
    EXPECT_FALSE(dlg->tmZOVDelayInit->Enabled());
    dlg->WaitForWorker();
    EXPECT_FALSE(dlg->Running);
    // A dialog that overrides nothing of the shared value ends with Null.
    EXPECT_TRUE(dlg->SharedData().IsNull());
    EXPECT_NE(dlg->WorkedOn, win::GetCurrentThreadId());
    host::ModuleLibState().ModuleBackColor = 0x00FF00;
    win::SendMessage(dlg->Handle(), zov::WM_TOOL_RESKIN, 0, 0);
    EXPECT_EQ(dlg->Color(), 0x00FF00);
    // A deferred release still queued when the caller frees the dialog lapses with its window.
    dlg->ReleaseForm();
    delete dlg;
    vcl::Application().ProcessMessages();
}

TEST_F(CustomDlg, TheWorkersResultAndItsFailureReachTheSharedValue) {
    auto* ok = new TTestDlgZOV(nullptr);
    ok->Work = [](rtl::Variant& r) { r = int32_t{42}; };
    ok->AfterConstruction();
    ok->WaitForWorker();
    EXPECT_EQ(ok->SharedData().ToInt32(), 42);
    EXPECT_FALSE(ok->Running);
    delete ok;

    auto* failing = new TTestDlgZOV(nullptr);
    failing->Work = [](rtl::Variant& r) {
        r = int32_t{7};
        throw rtl::Exception("坏了");
    };
    failing->AfterConstruction();
    failing->WaitForWorker();
    EXPECT_TRUE(failing->SharedData().IsNull());
    EXPECT_FALSE(failing->Running);
    delete failing;
}

TEST_F(CustomDlg, AFramedDialogFreedWhileItsWorkerRunsWaitsForIt) {
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    auto* dlg = new TTestDlgZOV(nullptr);
    dlg->Work = [&](rtl::Variant& r) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        r = "done";
        finished = true;
    };
    dlg->AfterConstruction();
    while (!dlg->Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    EXPECT_FALSE(finished);
    delete dlg;
    EXPECT_TRUE(finished);
    releaser.join();
}

TEST_F(CustomDlg, TheFramedDialogsEditsUseTheModulesOwnInputMethod) {
    auto* dlg = new TTestDlgZOV(nullptr);
    auto* edit = new tavrix::TTavrixEdit(dlg);
    edit->SetParent(dlg);
    dlg->AfterConstruction();
    ASSERT_TRUE(edit->OnEnter);
    edit->SetImeMode(tavrix::imChinese);
    edit->DoEnter();
    EXPECT_EQ(edit->ImeMode(), tavrix::imOpen);
    EXPECT_EQ(edit->ImeName(), "-请选择-");
    edit->SetImeMode(tavrix::imDontCare);
    edit->DoEnter();
    EXPECT_EQ(edit->ImeMode(), tavrix::imClose);
    EXPECT_EQ(edit->ImeName(), "英语");
    EXPECT_EQ(dlg->Destroys, 0);
    delete dlg;
}

} // namespace
