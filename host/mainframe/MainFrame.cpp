#include "host/mainframe/MainFrame.h"
#include "platform/hostapi/WebBrowser.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Messages.h"
#include "platform/win/Module.h"
#include "platform/win/Shell.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "platform/win/WindowClass.h"

#include <type_traits>

namespace host {

namespace {

win::HINSTANCE HostInstance() {
    return win::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&BrowserEmbeds));
}

void RegisterFrameClass(win::WNDPROC proc) {
    win::WNDCLASS wc;
    if (win::GetClassInfo(HostInstance(), MAIN_FRAME_CLASS_NAME, wc))
        return;
    wc.lpfnWndProc = proc;
    wc.hInstance = HostInstance();
    wc.lpszClassName = MAIN_FRAME_CLASS_NAME;
    win::RegisterClass(wc);
}

struct TEmbeds {
    std::mutex Lock;
    std::vector<TBrowserEmbed> Calls;
};
TEmbeds& Embeds() {
    static TEmbeds embeds;
    return embeds;
}

// The stand-in's page: the address it was asked to show, filling the panel as the browser would. Showing again
// replaces it.
void ShowAddress(vcl::TPanel& parent, const std::string& url) {
    auto* page = dynamic_cast<vcl::TMemo*>(parent.FindComponent(BROWSER_PAGE_NAME));
    if (!page) {
        page = new vcl::TMemo(&parent);
        page->SetName(BROWSER_PAGE_NAME);
        page->SetParent(&parent);
        page->SetAlign(vcl::alClient);
        page->SetBorderStyle(vcl::bsNone);
        page->SetReadOnly(true);
        page->SetWordWrap(true);
    }
    page->SetText(url);
}

} // namespace

TMainFrame::TMainFrame() {
    RegisterFrameClass(&TMainFrame::WndProc);
    FHandle = win::CreateWindowEx(0, MAIN_FRAME_CLASS_NAME, "", 0, 0, 0, 1024, 768, nullptr, HostInstance());
    win::SetWindowLongPtr(FHandle, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
}

TMainFrame::~TMainFrame() {
    win::SetWindowLongPtr(FHandle, win::GWLP_USERDATA, 0);
    win::DestroyWindow(FHandle);
}

win::LRESULT TMainFrame::WndProc(win::HWND wnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    auto* frame = reinterpret_cast<TMainFrame*>(win::GetWindowLongPtr(wnd, win::GWLP_USERDATA));
    return frame ? frame->Handle(msg, wParam, lParam) : win::DefWindowProc(wnd, msg, wParam, lParam);
}

win::LRESULT TMainFrame::Handle(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    {
        std::lock_guard lock(FLock);
        FMessages.push_back({msg, wParam, lParam});
        if (msg == win::WM_COPYDATA && lParam) {
            const auto* cds = reinterpret_cast<const win::COPYDATASTRUCT*>(lParam);
            std::string data;
            if (cds->lpData)
                data.assign(static_cast<const char*>(cds->lpData), cds->cbData);
            FCopyData.push_back({reinterpret_cast<win::HWND>(wParam), cds->dwData, std::move(data)});
        }
    }
    if (msg == WM_RUN_IN_MAIN_THREAD) {
        // The routine's address means something only inside this process, and only a send can carry its result
        // back: anything else would have the host jump to an address it was handed from outside.
        if (!wParam || win::GetSendingProcessId() != win::GetCurrentProcessId())
            return MAIN_FRAME_REFUSED;
        auto* routine = reinterpret_cast<int32_t (*)(void*)>(wParam);
        return routine(reinterpret_cast<void*>(lParam));
    }
    return msg == win::WM_COPYDATA ? 1 : win::DefWindowProc(FHandle, msg, wParam, lParam);
}

std::vector<TFrameMessage> TMainFrame::Messages() const {
    std::lock_guard lock(FLock);
    return FMessages;
}

std::vector<TFrameCopyData> TMainFrame::CopyData() const {
    std::lock_guard lock(FLock);
    return FCopyData;
}

void TMainFrame::Clear() {
    std::lock_guard lock(FLock);
    FMessages.clear();
    FCopyData.clear();
}

std::vector<TBrowserEmbed> BrowserEmbeds() {
    std::lock_guard lock(Embeds().Lock);
    return Embeds().Calls;
}

void ClearBrowserEmbeds() {
    std::lock_guard lock(Embeds().Lock);
    Embeds().Calls.clear();
}

} // namespace host

// The host executable's export: the module finds it by name in the running program. The stand-in embeds no
// browser: it keeps what it was asked to show, shows the address in the panel and has the desktop's browser open it
// through the shell's "open" (which only records it where launching is off: tests, zovhost).
extern "C" __attribute__((visibility("default"))) void
IncMultiProcWebBrowser(vcl::TPanel* parent, const char* url, bool flag, const char* options, int32_t a, int32_t b) {
    static_assert(std::is_same_v<decltype(&IncMultiProcWebBrowser), host::TIncMultiProcWebBrowser>);
    const std::string address = url ? url : "";
    {
        std::lock_guard lock(host::Embeds().Lock);
        host::Embeds().Calls.push_back({parent, address, flag, options ? options : "", a, b});
    }
    if (parent)
        host::ShowAddress(*parent, address);
    win::ShellExecute(nullptr, "open", address, "", "", win::SW_SHOWNORMAL);
}
