// A script goes on inside the modal dialogs that its commands open.

#include "host/driver/CommandLoop.h"
#include "host/driver/ToolDriver.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

vcl::TPanel* Button(vcl::TForm& form, const std::string& name, int32_t top) {
    auto* p = new vcl::TPanel(&form);
    p->SetName(name);
    p->SetParent(&form);
    p->SetBounds(10, top, 80, 25);
    return p;
}

// A tool whose btnOpen shows a dialog modally; the dialog's btnOK ends it with mrOk, its btnMore opens a second
// dialog inside the first.
class CommandLoop : public ::testing::Test {
protected:
    void SetUp() override {
        tool = std::make_unique<vcl::TForm>(nullptr);
        tool->SetName("frmTool");
        Button(*tool, "btnOpen", 10)->OnClick = [this](vcl::TObject*) { log.push_back(ShowDialog("dlgFirst")); };
        tool->Show();
    }

    std::string ShowDialog(const std::string& name) {
        vcl::TForm dialog(nullptr);
        dialog.SetName(name);
        dialog.SetPosition(vcl::poScreenCenter);
        Button(dialog, "btnOK", 10)->OnClick = [&](vcl::TObject*) { dialog.SetModalResult(vcl::mrOk); };
        Button(dialog, "btnMore", 40)->OnClick = [this](vcl::TObject*) { log.push_back(ShowDialog("dlgSecond")); };
        if (refuseClose)
            dialog.OnCloseQuery = [](vcl::TObject*, bool& canClose) { canClose = false; };
        log.push_back(name + " shown");
        const vcl::TModalResult result = dialog.ShowModal();
        return name + " closed with " + std::to_string(result);
    }

    // Each command is a click on a control of the topmost form.
    void Run(const std::vector<std::string>& clicksToMake) {
        host::TCommandLoop loop(
            clicksToMake.size(),
            [&](std::size_t i) {
                log.push_back("> " + clicksToMake[i]);
                host::ClickControl(host::FindControl(*host::TopmostForm(tool.get()), clicksToMake[i]));
            },
            [&](std::size_t i, vcl::TCustomForm& dialog) {
                log.push_back("left open by command " + std::to_string(i) + ": " + dialog.Name());
            });
        loop.Run();
    }

    std::unique_ptr<vcl::TForm> tool;
    std::vector<std::string> log;
    bool refuseClose = false;
};

TEST_F(CommandLoop, TheCommandAfterAClickThatOpensADialogRunsInsideItAndTheScriptGoesOnAfterIt) {
    Run({"btnOpen", "btnOK", "btnOpen"});
    EXPECT_EQ(log, (std::vector<std::string>{"> btnOpen", "dlgFirst shown", "> btnOK", "dlgFirst closed with 1",
                                             "> btnOpen", "dlgFirst shown", "left open by command 2: dlgFirst",
                                             "dlgFirst closed with 2"}));
    EXPECT_TRUE(host::OpenModalForms().empty());
}

TEST_F(CommandLoop, DialogsOpenedInsideDialogsShareTheOneListOfCommands) {
    Run({"btnOpen", "btnMore", "btnOK", "btnOK"});
    EXPECT_EQ(log, (std::vector<std::string>{"> btnOpen", "dlgFirst shown", "> btnMore", "dlgSecond shown", "> btnOK",
                                             "dlgSecond closed with 1", "> btnOK", "dlgFirst closed with 1"}));
}

TEST_F(CommandLoop, AScriptThatEndsInsideNestedDialogsCancelsThemAll) {
    Run({"btnOpen", "btnMore"});
    EXPECT_EQ(log, (std::vector<std::string>{"> btnOpen", "dlgFirst shown", "> btnMore", "dlgSecond shown",
                                             "left open by command 1: dlgSecond", "dlgSecond closed with 2",
                                             "left open by command 0: dlgFirst", "dlgFirst closed with 2"}));
}

TEST_F(CommandLoop, AStopRequestRunsNoFurtherCommandAndCancelsTheOpenDialog) {
    int runs = 0;
    host::TCommandLoop loop(
        3,
        [&](std::size_t) {
            ++runs;
            host::ClickControl(host::FindControl(*tool, "btnOpen"));
        },
        {}, [&] { return runs >= 1; });
    loop.Run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loop.Next(), 1u);
    EXPECT_EQ(log.back(), "dlgFirst closed with 2");
}

// A dialog whose close question keeps it open (with no user to answer otherwise) must not hold the run for ever:
// the second time it is found open the host quits, which ends every modal loop.
TEST_F(CommandLoop, ADialogThatRefusesTheCancelEndsTheRunInsteadOfHangingIt) {
    refuseClose = true;
    Run({"btnOpen"});
    EXPECT_EQ(log, (std::vector<std::string>{"> btnOpen", "dlgFirst shown", "left open by command 0: dlgFirst",
                                             "dlgFirst closed with 2"}));
    EXPECT_TRUE(host::OpenModalForms().empty());
}

} // namespace
