#include "host/driver/CommandLoop.h"
#include "host/driver/ToolDriver.h"

#include "platform/vcl/Forms.h"
#include "platform/win/Messages.h"

namespace host {

TCommandLoop::TCommandLoop(std::size_t count, TRunCommand run, TLeftOpen leftOpen, TStop stop)
    : FCount(count), FRun(std::move(run)), FLeftOpen(std::move(leftOpen)), FStop(std::move(stop)) {}

void TCommandLoop::Run() {
    vcl::TApplication& app = vcl::Application();
    struct TRestore {
        vcl::TApplication& App;
        std::function<void(vcl::TObject*, bool&)> Previous;
        ~TRestore() { App.OnIdle = std::move(Previous); }
    } restore{app, app.OnIdle};
    FPreviousIdle = app.OnIdle;
    app.OnIdle = [this](vcl::TObject* sender, bool& done) {
        Idle(done);
        if (done && FPreviousIdle)
            FPreviousIdle(sender, done);
    };
    while (FNext < FCount && !Stopped())
        RunNext();
}

void TCommandLoop::RunNext() {
    const std::size_t index = FNext++;
    FCancelled = nullptr;
    FRunning.push_back({index, OpenModalForms().size()});
    struct TPop {
        std::vector<TRunning>& Running;
        ~TPop() { Running.pop_back(); }
    } pop{FRunning};
    FRun(index);
}

void TCommandLoop::Idle(bool& done) {
    // Only a dialog that the running command opened blocks the script; other loops idle as they would.
    if (FRunning.empty() || OpenModalForms().size() <= FRunning.back().Dialogs)
        return;
    done = false;
    if (FNext < FCount && !Stopped()) {
        RunNext();
        return;
    }
    vcl::TCustomForm* dialog = OpenModalForms().back();
    if (dialog == FCancelled) {
        // Its close question refused the cancel, and no user is there to answer otherwise: quitting ends every
        // modal loop, so the run ends instead of asking for ever.
        win::PostQuitMessage(0);
        FCancelled = nullptr;
        return;
    }
    if (FLeftOpen)
        FLeftOpen(FRunning.back().Index, *dialog);
    FCancelled = dialog;
    dialog->SetModalResult(vcl::mrCancel);
}

} // namespace host
