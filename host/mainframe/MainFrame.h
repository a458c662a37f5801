#pragma once
// The stand-in host's main frame: the window of class "Tfrm_MainFrame" that the module's windows live in. It runs
// routines of the module on its own (the main) thread for message 0x556, and keeps every message and every
// WM_COPYDATA it gets, so that tests and the command-line host can read what the module told it.

#include "host/RecordOrder.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace host {

constexpr const char* MAIN_FRAME_CLASS_NAME = "Tfrm_MainFrame";
// WParam: the address of a routine int32_t(void*); LParam: its argument. The answer is the routine's result.
constexpr win::UINT WM_RUN_IN_MAIN_THREAD = 0x556;
// The answer to 0x556 when the frame does not run the routine: it came from another program, or it was posted.
constexpr win::LRESULT MAIN_FRAME_REFUSED = -1;

struct TFrameMessage {
    win::UINT Msg = 0;
    win::WPARAM WParam = 0;
    win::LPARAM LParam = 0;
    uint64_t Order = NextRecordOrder();
};

struct TFrameCopyData {
    // The window that the sender named.
    win::HWND Sender = nullptr;
    win::UINT_PTR Code = 0;
    // The bytes as sent, cbData of them.
    std::string Data;
    uint64_t Order = NextRecordOrder();
};

class TMainFrame {
public:
    // Makes the window on the calling thread (the host's main thread). Modules find it by its class, or through
    // ModuleLib's GetMainFrameHandle once the host names it there.
    TMainFrame();
    ~TMainFrame();
    TMainFrame(const TMainFrame&) = delete;
    TMainFrame& operator=(const TMainFrame&) = delete;

    win::HWND Handle() const { return FHandle; }
    std::vector<TFrameMessage> Messages() const;
    std::vector<TFrameCopyData> CopyData() const;
    void Clear();

private:
    static win::LRESULT WndProc(win::HWND Wnd, win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam);
    win::LRESULT Handle(win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam);

    win::HWND FHandle = nullptr;
    mutable std::mutex FLock;
    std::vector<TFrameMessage> FMessages;
    std::vector<TFrameCopyData> FCopyData;
};

// The name of the read-only memo in which the stand-in browser shows its address inside the panel it was given.
constexpr const char* BROWSER_PAGE_NAME = "BrowserPage";

// What the host's "IncMultiProcWebBrowser" export was asked to show.
struct TBrowserEmbed {
    void* Parent = nullptr;
    std::string Url;
    bool Flag = false;
    std::string Options;
    int32_t A = 0;
    int32_t B = 0;
};
std::vector<TBrowserEmbed> BrowserEmbeds();
void ClearBrowserEmbeds();

} // namespace host
