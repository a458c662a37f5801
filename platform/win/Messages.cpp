#include "platform/win/Messages.h"

#include "platform/win/Keyboard.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "platform/win/WindowInternal.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace win {

namespace {

using TClock = std::chrono::steady_clock;

struct TThreadQueue;

struct TSentMessage {
    HWND Wnd = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    DWORD SenderProcess = 0;
    LRESULT Result = 0;
    bool Done = false;
    // Woken when the message is handled; the sender waits on its own queue so that it can take sends meanwhile.
    std::shared_ptr<TThreadQueue> Sender;
};

struct TTimer {
    HWND Wnd = nullptr;
    UINT_PTR Id = 0;
    std::chrono::milliseconds Elapse{0};
    TIMERPROC Proc = nullptr;
    TClock::time_point Due;
};

struct TThreadQueue {
    explicit TThreadQueue(DWORD threadId) : ThreadId(threadId) {}
    const DWORD ThreadId;
    std::mutex Lock;
    std::condition_variable Wake;
    std::deque<MSG> Posted;
    std::deque<std::shared_ptr<TSentMessage>> Sent;
    std::vector<TTimer> Timers;
    bool QuitPosted = false;
    int QuitCode = 0;
    bool Ended = false;
    // Bumped on every arrival, so that WaitMessage sees something new.
    uint64_t Arrivals = 0;
};

struct TRegistry {
    std::mutex Lock;
    std::map<DWORD, std::shared_ptr<TThreadQueue>> Queues;
    UINT_PTR NextTimerId = 1;
};

TRegistry& Registry() {
    // Never destroyed: threads may end while the program exits.
    static TRegistry* registry = new TRegistry;
    return *registry;
}

std::shared_ptr<TThreadQueue> QueueOf(DWORD threadId) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    auto it = r.Queues.find(threadId);
    return it == r.Queues.end() ? nullptr : it->second;
}

void Complete(TSentMessage& m, LRESULT result) {
    std::lock_guard lock(m.Sender->Lock);
    m.Result = result;
    m.Done = true;
    ++m.Sender->Arrivals;
    m.Sender->Wake.notify_all();
}

// The thread's queue lives as long as the thread; when it ends, its windows go and waiting senders get 0.
struct TQueueHolder {
    std::shared_ptr<TThreadQueue> Queue;
    ~TQueueHolder() {
        if (!Queue)
            return;
        {
            TRegistry& r = Registry();
            std::lock_guard lock(r.Lock);
            r.Queues.erase(Queue->ThreadId);
        }
        std::deque<std::shared_ptr<TSentMessage>> pending;
        {
            std::lock_guard lock(Queue->Lock);
            Queue->Ended = true;
            pending.swap(Queue->Sent);
        }
        for (auto& m : pending)
            Complete(*m, 0);
        detail::DropThreadWindows(Queue->ThreadId);
    }
};

thread_local TQueueHolder CurrentHolder;

TThreadQueue& CurrentQueue() {
    if (!CurrentHolder.Queue) {
        auto q = std::make_shared<TThreadQueue>(GetCurrentThreadId());
        TRegistry& r = Registry();
        std::lock_guard lock(r.Lock);
        r.Queues[q->ThreadId] = q;
        CurrentHolder.Queue = q;
    }
    return *CurrentHolder.Queue;
}

// Who sent the message that this thread is handling.
struct TSendContext {
    bool FromOtherThread = false;
    DWORD SenderProcess = 0;
};
thread_local TSendContext CurrentSend;

LRESULT CallAs(TSendContext context, WNDPROC proc, const MSG& m) {
    TSendContext saved = std::exchange(CurrentSend, context);
    struct TRestore {
        TSendContext Saved;
        ~TRestore() { CurrentSend = Saved; }
    } restore{saved};
    return CallWindowProc(proc, m.hwnd, m.message, m.wParam, m.lParam);
}

// Handles one message that another thread sent to this one; false when there is none. Called without q's lock.
bool HandleOneSent(TThreadQueue& q) {
    std::shared_ptr<TSentMessage> m;
    {
        std::lock_guard lock(q.Lock);
        if (q.Sent.empty())
            return false;
        m = q.Sent.front();
        q.Sent.pop_front();
    }
    // The sender is released however the procedure ends, also when it raises.
    struct TCompletion {
        TSentMessage& Message;
        LRESULT Result = 0;
        ~TCompletion() { Complete(Message, Result); }
    } completion{*m};
    DWORD thread, process;
    WNDPROC proc = nullptr;
    // The window may have gone while the message waited.
    if (detail::WindowTarget(m->Wnd, thread, process, proc) && thread == q.ThreadId)
        completion.Result =
            CallAs({true, m->SenderProcess}, proc, MSG{m->Wnd, m->Msg, m->WParam, m->LParam, GetTickCount()});
    return true;
}

void HandleSent(TThreadQueue& q) {
    while (HandleOneSent(q)) {
    }
}

bool Matches(HWND wnd, UINT msg, HWND filter, UINT low, UINT high) {
    if (filter && wnd != filter)
        return false;
    return (low == 0 && high == 0) || (msg >= low && msg <= high);
}

// The next posted message, WM_QUIT or due timer for the filter; q's lock is held.
std::optional<MSG> Take(TThreadQueue& q, HWND filter, UINT low, UINT high, bool remove) {
    auto it = std::find_if(q.Posted.begin(), q.Posted.end(),
                           [&](const MSG& m) { return Matches(m.hwnd, m.message, filter, low, high); });
    if (it != q.Posted.end()) {
        MSG m = *it;
        if (remove)
            q.Posted.erase(it);
        return m;
    }
    if (q.QuitPosted && Matches(nullptr, WM_QUIT, nullptr, low, high)) {
        if (remove)
            q.QuitPosted = false;
        return MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.QuitCode), 0, GetTickCount()};
    }
    const auto now = TClock::now();
    for (TTimer& t : q.Timers) {
        if (t.Due > now || !Matches(t.Wnd, WM_TIMER, filter, low, high))
            continue;
        if (remove)
            t.Due = now + t.Elapse;
        return MSG{t.Wnd, WM_TIMER, t.Id, reinterpret_cast<LPARAM>(t.Proc), GetTickCount()};
    }
    return std::nullopt;
}

// The earliest tick of a timer that the filter lets through; q's lock is held.
std::optional<TClock::time_point> NextDue(const TThreadQueue& q, HWND filter, UINT low, UINT high) {
    std::optional<TClock::time_point> due;
    for (const TTimer& t : q.Timers)
        if (Matches(t.Wnd, WM_TIMER, filter, low, high) && (!due || t.Due < *due))
            due = t.Due;
    return due;
}

// Waits on q's lock until pred holds or the time that due names has come, handling sends that arrive meanwhile.
template <class TPred, class TDue>
void WaitHandlingSends(TThreadQueue& q, TPred pred, TDue due) {
    while (true) {
        HandleSent(q);
        std::unique_lock lock(q.Lock);
        if (!q.Sent.empty())
            continue;
        if (pred())
            return;
        std::optional<TClock::time_point> until = due();
        if (until)
            q.Wake.wait_until(lock, *until);
        else
            q.Wake.wait(lock);
        if (until && TClock::now() >= *until)
            return;
    }
}

std::optional<TClock::time_point> NoTimers() {
    return std::nullopt;
}

void Post(TThreadQueue& q, const MSG& m) {
    std::lock_guard lock(q.Lock);
    q.Posted.push_back(m);
    ++q.Arrivals;
    q.Wake.notify_all();
}

LRESULT Send(DWORD senderProcess, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD thread, process;
    WNDPROC proc = nullptr;
    if (!detail::WindowTarget(wnd, thread, process, proc))
        return 0;
    const MSG m{wnd, msg, wParam, lParam, GetTickCount()};
    // Another program's window answers at once when something stands in for that program.
    if (process != GetCurrentProcessId())
        return proc ? CallAs({true, senderProcess}, proc, m) : 0;
    TThreadQueue& self = CurrentQueue();
    if (thread == self.ThreadId)
        return CallAs({senderProcess != GetCurrentProcessId(), senderProcess}, proc, m);
    std::shared_ptr<TThreadQueue> target = QueueOf(thread);
    if (!target)
        return 0;
    auto sent = std::make_shared<TSentMessage>();
    *sent = TSentMessage{wnd, msg, wParam, lParam, senderProcess, 0, false, CurrentHolder.Queue};
    {
        std::lock_guard lock(target->Lock);
        if (target->Ended)
            return 0;
        target->Sent.push_back(sent);
        ++target->Arrivals;
        target->Wake.notify_all();
    }
    WaitHandlingSends(
        self, [&] { return sent->Done; }, NoTimers);
    return sent->Result;
}

} // namespace

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Send(GetCurrentProcessId(), wnd, msg, wParam, lParam);
}

LRESULT SendMessageFromProcess(DWORD processId, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Send(processId, wnd, msg, wParam, lParam);
}

bool InSendMessage() {
    return CurrentSend.FromOtherThread;
}

DWORD GetSendingProcessId() {
    return CurrentSend.SenderProcess;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA)
        return false;
    if (!wnd) {
        Post(CurrentQueue(), MSG{nullptr, msg, wParam, lParam, GetTickCount()});
        return true;
    }
    DWORD thread, process;
    WNDPROC proc;
    if (!detail::WindowTarget(wnd, thread, process, proc) || process != GetCurrentProcessId())
        return false;
    std::shared_ptr<TThreadQueue> target = QueueOf(thread);
    if (!target)
        return false;
    Post(*target, MSG{wnd, msg, wParam, lParam, GetTickCount()});
    return true;
}

bool PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<TThreadQueue> target = QueueOf(threadId);
    if (!target || msg == WM_COPYDATA)
        return false;
    Post(*target, MSG{nullptr, msg, wParam, lParam, GetTickCount()});
    return true;
}

void PostQuitMessage(int exitCode) {
    TThreadQueue& q = CurrentQueue();
    std::lock_guard lock(q.Lock);
    q.QuitPosted = true;
    q.QuitCode = exitCode;
    ++q.Arrivals;
    q.Wake.notify_all();
}

bool GetMessage(MSG& msg, HWND wnd, UINT low, UINT high) {
    TThreadQueue& q = CurrentQueue();
    while (true) {
        std::optional<MSG> m;
        WaitHandlingSends(
            q,
            [&] {
                m = Take(q, wnd, low, high, true);
                return m.has_value();
            },
            [&] { return NextDue(q, wnd, low, high); });
        if (m) {
            msg = *m;
            return msg.message != WM_QUIT;
        }
    }
}

bool PeekMessage(MSG& msg, HWND wnd, UINT low, UINT high, UINT removeMsg) {
    TThreadQueue& q = CurrentQueue();
    HandleSent(q);
    std::lock_guard lock(q.Lock);
    std::optional<MSG> m = Take(q, wnd, low, high, (removeMsg & PM_REMOVE) != 0);
    if (!m)
        return false;
    msg = *m;
    return true;
}

void WaitMessage() {
    TThreadQueue& q = CurrentQueue();
    uint64_t seen;
    {
        std::lock_guard lock(q.Lock);
        seen = q.Arrivals;
    }
    WaitHandlingSends(
        q, [&] { return q.Arrivals != seen; }, [&] { return NextDue(q, nullptr, 0, 0); });
}

LRESULT DispatchMessage(const MSG& msg) {
    if (msg.message == WM_TIMER && msg.lParam) {
        reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
        return 0;
    }
    DWORD thread, process;
    WNDPROC proc = nullptr;
    if (!detail::WindowTarget(msg.hwnd, thread, process, proc) || thread != GetCurrentThreadId())
        return 0;
    return CallAs({false, 0}, proc, msg);
}

bool TranslateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const WPARAM key = msg.wParam;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    char c = 0;
    if (key >= '0' && key <= '9')
        c = ctrl ? 0 : static_cast<char>(key);
    else if (key >= 'A' && key <= 'Z')
        // Ctrl with a letter types its control character (Ctrl+C is 3), which edits take for no text.
        c = static_cast<char>(ctrl ? key - 'A' + 1 : shift ? key : key - 'A' + 'a');
    else if (key == 0x20 || key == 0x0D || key == 0x09 || key == 0x08 || key == 0x1B)
        c = static_cast<char>(key);
    if (!c)
        return false;
    Post(CurrentQueue(),
         MSG{msg.hwnd, msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(c), msg.lParam, msg.time});
    return true;
}

UINT_PTR SetTimer(HWND wnd, UINT_PTR idEvent, UINT elapse, TIMERPROC proc) {
    if (wnd) {
        DWORD thread, process;
        WNDPROC wndProc;
        if (!detail::WindowTarget(wnd, thread, process, wndProc) || thread != GetCurrentThreadId())
            return 0;
    } else {
        TRegistry& r = Registry();
        std::lock_guard lock(r.Lock);
        idEvent = r.NextTimerId++;
    }
    TThreadQueue& q = CurrentQueue();
    std::lock_guard lock(q.Lock);
    const auto every = std::chrono::milliseconds(std::max<UINT>(elapse, 1));
    TTimer timer{wnd, idEvent, every, proc, TClock::now() + every};
    auto it = std::find_if(q.Timers.begin(), q.Timers.end(),
                           [&](const TTimer& t) { return t.Wnd == wnd && t.Id == idEvent; });
    if (it != q.Timers.end())
        *it = timer;
    else
        q.Timers.push_back(timer);
    q.Wake.notify_all();
    return wnd ? 1 : idEvent;
}

bool KillTimer(HWND wnd, UINT_PTR idEvent) {
    TThreadQueue& q = CurrentQueue();
    std::lock_guard lock(q.Lock);
    auto it = std::find_if(q.Timers.begin(), q.Timers.end(),
                           [&](const TTimer& t) { return t.Wnd == wnd && t.Id == idEvent; });
    if (it == q.Timers.end())
        return false;
    q.Timers.erase(it);
    return true;
}

DWORD GetTickCount() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(TClock::now().time_since_epoch()).count());
}

namespace detail {

void EnsureThreadQueue() {
    CurrentQueue();
}

void KillWindowTimers(HWND wnd) {
    DWORD thread, process;
    WNDPROC proc;
    if (!WindowTarget(wnd, thread, process, proc))
        return;
    if (std::shared_ptr<TThreadQueue> q = QueueOf(thread)) {
        std::lock_guard lock(q->Lock);
        std::erase_if(q->Timers, [&](const TTimer& t) { return t.Wnd == wnd; });
    }
}

} // namespace detail

} // namespace win
