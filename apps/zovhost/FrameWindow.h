#pragma once
// The main frame on the desktop (zovhost --window): a window that shows the frame's picture, the one the
// snapshots save (Snapshot.h), and hands the mouse and the keys to the host's windows under them (DeskInput.h).
//
// The host's message queue and the desktop's events are pumped together, by whichever loop runs: the window's own
// (Run), a modal dialog's, or a script's; every one of them raises the application's OnIdle with its queue empty,
// and there the window takes the desktop's events and repaints. Closing the window closes the topmost dialog
// first, as its title-bar button would; with none open it ends the run.

#include "apps/zovhost/Snapshot.h"
#include "host/driver/DeskInput.h"

#include <chrono>
#include <functional>

union SDL_Event;
struct SDL_Window;

namespace rtl {
class TObjectBase;
}

namespace zovhost {

class THostSession;

class TFrameWindow {
public:
    // Raises std::runtime_error when no desktop can be reached (no display).
    explicit TFrameWindow(THostSession& session);
    ~TFrameWindow();
    TFrameWindow(const TFrameWindow&) = delete;
    TFrameWindow& operator=(const TFrameWindow&) = delete;

    // Runs the host until the window is closed or the run is interrupted.
    void Run();
    // Shows the picture and handles the desktop's events for about ms milliseconds (a script's pace).
    void Pump(int ms);

private:
    void Idle(bool& done);
    // Waits up to waitMs for the desktop's events and handles every one there is.
    void HandleEvents(int waitMs);
    void Handle(const SDL_Event& event);
    void Present();
    bool CloseRequested();

    THostSession& FSession;
    SDL_Window* FWindow = nullptr;
    host::TDeskInput FInput;
    // What the window shows: input is taken back through it to the windows the person saw.
    TFrameLayout FLayout;
    std::chrono::steady_clock::time_point FPresented;
    bool FQuit = false;
    std::function<void(rtl::TObjectBase*, bool&)> FPreviousIdle;
};

} // namespace zovhost
