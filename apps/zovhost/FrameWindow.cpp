/*
 * Carries pictures from the session to an SDL window and SDL events back into the host's input.
 * The constructor hooks the application's OnIdle; from there Idle calls HandleEvents, which passes
 * events to Handle and repaints through Present. Present also renews FLayout, by which FInput
 * finds the window under a point, so drawing and hit testing belong together. FQuit and the
 * interrupt flag end the loops here, and Idle also uses them to cancel open dialogs.
 */
#include "apps/zovhost/FrameWindow.h"
#include "apps/zovhost/DeskDialogs.h"
#include "apps/zovhost/HostSession.h"
#include "host/driver/ToolDriver.h"
#include "host/ui/UIScript.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Images.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Messages.h"

#include <SDL.h>

#include <stdexcept>

namespace zovhost {

namespace {

// How long an idle loop waits for the desktop before it looks at the host's queue again: the host's timers and
// the messages of its threads wait no longer than this.
constexpr int IdleWaitMs = 10;
// A picture that changed without input (a timer, a worker's progress) shows within this.
constexpr auto RepaintEvery = std::chrono::milliseconds(100);

// Letters give their uppercase code whether or not Shift is down: SDLK_c becomes 'C'. Left and
// right modifiers share one code, as do both Enter keys. 0 means that the key has no counterpart
// here, and Handle then sends no key message.
uint16_t VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint16_t>('0' + (key - SDLK_0));
    // Counts from F1, so F5 becomes VK_F1 + 4; this relies on both sets numbering F1 to F12
    // without gaps.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<uint16_t>(win::VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return win::VK_RETURN;
    case SDLK_ESCAPE:
        return win::VK_ESCAPE;
    case SDLK_TAB:
        return win::VK_TAB;
    case SDLK_BACKSPACE:
        return win::VK_BACK;
    case SDLK_SPACE:
        return win::VK_SPACE;
    case SDLK_UP:
        return win::VK_UP;
    case SDLK_DOWN:
        return win::VK_DOWN;
    case SDLK_LEFT:
        return win::VK_LEFT;
    case SDLK_RIGHT:
        return win::VK_RIGHT;
    case SDLK_HOME:
        return win::VK_HOME;
    case SDLK_END:
        return win::VK_END;
    case SDLK_PAGEUP:
        return win::VK_PRIOR;
    case SDLK_PAGEDOWN:
        return win::VK_NEXT;
    case SDLK_INSERT:
        return win::VK_INSERT;
    case SDLK_DELETE:
        return win::VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return win::VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return win::VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return win::VK_MENU;
    default:
        return 0;
    }
}

// On false the button is left unset, so the caller must not read it.
bool Button(uint8_t sdl, host::TDeskButton& button) {
    switch (sdl) {
    case SDL_BUTTON_LEFT:
        button = host::TDeskButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        button = host::TDeskButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        button = host::TDeskButton::Middle;
        return true;
    default:
        return false;
    }
}

} // namespace

TFrameWindow::TFrameWindow(THostSession& session)
    : FSession(session),
      FInput([this](gdi::TPoint p) { return HitTest(FLayout, p); }, [this] { return FSession.TopForm(); }) {
    // Ctrl+C stays the host's (WatchInterrupts); the window's close button goes through CloseRequested.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Otherwise SDL would follow the close of its last window with SDL_QUIT, which sets FQuit even
    // when CloseRequested has only closed a dialog.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window on the desktop: ") + SDL_GetError());
    gdi::TBitmap picture;
    // Composed before the window exists, because the picture's size becomes the window's first
    // size.
    FLayout = ComposeFrame(FSession.Picture(), picture);
    FWindow = SDL_CreateWindow("zovhost", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, picture.Width(),
                               picture.Height(), SDL_WINDOW_RESIZABLE);
    if (!FWindow) {
        // The text is copied before SDL_Quit can discard it. SDL is shut down by hand here because
        // the destructor does not run for an object whose constructor throws.
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open a window on the desktop: " + error);
    }
    SDL_SetWindowMinimumSize(FWindow, 400, 200);
    SDL_StartTextInput();
    vcl::TApplication& app = vcl::Application();
    FPreviousIdle = app.OnIdle;
    app.OnIdle = [this](vcl::TObject*, bool& done) { Idle(done); };
    // What no script answers the person at the desk does.
    host::UIScript().SetDesk(&ShowDeskMessage);
    Present();
}

// The desk dialogs and the idle handler are detached first: the handler holds this object and
// would otherwise go on using a destroyed window.
TFrameWindow::~TFrameWindow() {
    host::UIScript().SetDesk({});
    vcl::Application().OnIdle = std::move(FPreviousIdle);
    SDL_StopTextInput();
    SDL_DestroyWindow(FWindow);
    SDL_Quit();
}

// Desktop events are not read here: they come in through Idle, which HandleMessage reaches when
// the host's queue is empty.
void TFrameWindow::Run() {
    while (!FQuit && !Interrupted())
        vcl::Application().HandleMessage();
}

// Presents once before the loop, so even ms = 0 shows the current picture. The time is checked
// between passes only, so a slow handler or the last wait can carry the call past ms.
void TFrameWindow::Pump(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Present();
    while (!FQuit && !Interrupted() && std::chrono::steady_clock::now() < until) {
        vcl::Application().ProcessMessages();
        HandleEvents(IdleWaitMs);
    }
}

// While a dialog's own loop runs, Run cannot test its condition, so FQuit and the interrupt flag
// are acted on here as well.
void TFrameWindow::Idle(bool& done) {
    HandleEvents(IdleWaitMs);
    // A close asked for inside a dialog's loop ends the dialogs one by one, so that the loops unwind.
    if (FQuit || Interrupted())
        if (auto dialogs = host::OpenModalForms(); !dialogs.empty())
            dialogs.back()->SetModalResult(vcl::mrCancel);
    // The desktop's events do not wake the host's queue: the loop must come back here rather than wait on it.
    done = false;
}

// Only the first event is waited for; the rest are drained without waiting. Mouse moves return
// from Handle without a repaint, so a burst of them costs one Present here, after the queue is
// empty.
void TFrameWindow::HandleEvents(int waitMs) {
    SDL_Event event;
    bool any = false;
    for (bool got = SDL_WaitEventTimeout(&event, waitMs) != 0; got; got = SDL_PollEvent(&event) != 0) {
        Handle(event);
        any = true;
    }
    if (any || std::chrono::steady_clock::now() - FPresented >= RepaintEvery)
        Present();
}

// Cases that break go on to run the host's queue, print what happened and repaint; cases that
// return skip all that.
void TFrameWindow::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        FQuit = true;
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            FSession.Resize(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            FInput.Deactivate();
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            FQuit = CloseRequested();
        break;
    case SDL_MOUSEMOTION:
        FInput.MouseMove({e.motion.x, e.motion.y});
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        host::TDeskButton button;
        if (!Button(e.button.button, button))
            return;
        // SDL numbers quick clicks 1, 2, 3, 4, and the even ones count as double clicks, so four
        // quick clicks make two double clicks rather than one.
        if (e.type == SDL_MOUSEBUTTONDOWN)
            FInput.MouseDown({e.button.x, e.button.y}, button, e.button.clicks >= 2 && e.button.clicks % 2 == 0);
        else
            FInput.MouseUp({e.button.x, e.button.y}, button);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // A flipped wheel reports the opposite sign, which is turned back here. One notch is 120
        // in Windows wheel units, so y = -2 gives -240.
        const int turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        FInput.Wheel({x, y}, turn * 120);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const uint16_t key = VirtualKey(e.key.keysym.sym)) {
            if (e.type == SDL_KEYDOWN)
                FInput.KeyDown(key);
            else
                FInput.KeyUp(key);
        }
        break;
    // Typed characters come as UTF-8 text apart from the key codes, so layout, Shift and input
    // methods are already applied.
    case SDL_TEXTINPUT:
        FInput.Text(e.text.text);
        break;
    default:
        return;
    }
    // The input may have opened or closed a window: the next event goes by the picture as it is now.
    vcl::Application().ProcessMessages();
    FSession.Flush();
    Present();
}

// The result becomes FQuit. With a dialog open it is false, so one click on the close button asks
// only the newest dialog to close, and the window stays.
bool TFrameWindow::CloseRequested() {
    std::vector<vcl::TCustomForm*> dialogs = host::OpenModalForms();
    if (dialogs.empty())
        return true;
    win::SendMessage(dialogs.back()->Handle(), win::WM_CLOSE, 0, 0);
    return false;
}

void TFrameWindow::Present() {
    gdi::TBitmap bitmap;
    FLayout = ComposeFrame(FSession.Picture(), bitmap);
    FPresented = std::chrono::steady_clock::now();
    gdi::TImage image = bitmap.ToImage();
    // Fetched anew for each picture, since SDL invalidates the window's surface when the window is
    // resized. The window owns it, so it is not freed here.
    SDL_Surface* target = SDL_GetWindowSurface(FWindow);
    // The surface borrows the pixels of image without copying them, so image must live until
    // source is freed.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(image.Pixels.data(), image.Width, image.Height, 32,
                                                             image.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!target || !source) {
        SDL_FreeSurface(source);
        return;
    }
    // Copies the pixels as they are; with blending, alpha values below full would let the black
    // fill show through.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // Clears what the picture may not cover when the window is larger than it.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(FWindow);
}

} // namespace zovhost
