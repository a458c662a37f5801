#pragma once
// Runs a list of commands in order, as a user works through them, also while a command blocks in a modal dialog:
// ShowModal's loop raises the application's OnIdle when its queue is empty, and from there the loop runs the
// following commands, re-entrantly, with one index shared by every level. So "click btnOpen" (its handler shows a
// dialog), then "click btnOK" (ends the dialog), then whatever follows runs after btnOpen's handler has returned.
// A dialog that is still open when no command is left is handed to LeftOpen and cancelled (mrCancel), so that a
// run never waits for a user who is not there. The OnIdle handler that was there before the run (a desk window's)
// still runs whenever no command is due.

#include <cstddef>
#include <functional>
#include <vector>

namespace rtl {
class TObjectBase;
}

namespace vcl {
class TCustomForm;
}

namespace host {

class TCommandLoop {
public:
    using TRunCommand = std::function<void(std::size_t index)>;
    // Index: the command whose handler opened the dialog and waits in its loop.
    using TLeftOpen = std::function<void(std::size_t index, vcl::TCustomForm& dialog)>;
    // True: run no further command (the dialogs open are cancelled as above).
    using TStop = std::function<bool()>;

    TCommandLoop(std::size_t count, TRunCommand run, TLeftOpen leftOpen, TStop stop = {});
    // Runs every command; Run is called once a command, exceptions pass to the caller of the command's level.
    void Run();
    // The next command to run.
    std::size_t Next() const { return FNext; }

private:
    struct TRunning {
        std::size_t Index;
        // The dialogs open when the command started: one more means the command waits in its loop.
        std::size_t Dialogs;
    };
    void RunNext();
    void Idle(bool& done);
    bool Stopped() const { return FStop && FStop(); }

    std::size_t FCount;
    TRunCommand FRun;
    TLeftOpen FLeftOpen;
    TStop FStop;
    std::size_t FNext = 0;
    std::vector<TRunning> FRunning;
    // The dialog last told to cancel: one that refuses (its close question kept it open) is ended by a quit.
    vcl::TCustomForm* FCancelled = nullptr;
    std::function<void(rtl::TObjectBase*, bool&)> FPreviousIdle;
};

} // namespace host
