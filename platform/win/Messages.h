#pragma once
// Window messages. Every thread that makes a window or asks for messages has a queue. A window's procedure runs
// only on the window's own thread: SendMessage from that thread calls it directly; from another thread the message
// waits in the owner's queue until the owner's loop (GetMessage, PeekMessage, WaitMessage, or its own SendMessage
// to another thread) takes it, and the sender blocks until it is handled. A blocked sender still handles messages
// sent to its own windows, so two threads sending to each other do not deadlock.

#include "platform/win/WinTypes.h"

namespace win {

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Answers the procedure's result; 0 when Wnd is no window (or another program's).
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// A message as another program's SendMessage delivers it: like a send from another thread, but the procedure sees
// ProcessId as the sender (GetSendingProcessId).
LRESULT SendMessageFromProcess(DWORD ProcessId, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// True while the current thread handles a message that another thread sent.
bool InSendMessage();
// The program that sent the message the current thread is handling: this process for a send from this process,
// 0 while no sent message is being handled (a posted message has no sender).
DWORD GetSendingProcessId();

// Queues the message for the window's thread; Wnd nullptr queues it for the current thread. False for no window
// and for WM_COPYDATA, whose data lives only as long as a send.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// False when the thread has no queue.
bool PostThreadMessage(DWORD ThreadId, UINT Msg, WPARAM WParam, LPARAM LParam);
// The current thread's loop will get WM_QUIT once its posted messages are taken.
void PostQuitMessage(int ExitCode);

// Handles sent messages and waits until a posted message (or a due timer's WM_TIMER) for Wnd (nullptr: any)
// within MsgFilterMin..MsgFilterMax (both 0: any) is there; false when it is WM_QUIT.
bool GetMessage(MSG& Msg, HWND Wnd, UINT MsgFilterMin, UINT MsgFilterMax);
// As GetMessage without waiting: false when nothing is there. PM_REMOVE takes the message out of the queue.
bool PeekMessage(MSG& Msg, HWND Wnd, UINT MsgFilterMin, UINT MsgFilterMax, UINT RemoveMsg);
// Handles sent messages and waits until the current thread's queue has something new.
void WaitMessage();
// Calls the window's procedure (a WM_TIMER with a timer procedure calls that instead); 0 for no window.
LRESULT DispatchMessage(const MSG& Msg);
// A WM_KEYDOWN of a key that types a character (letters, digits, space, Enter, Tab, Backspace, Esc) posts its
// WM_CHAR, as the key-state table (Keyboard.h) shifts it: letters type lower case, upper case with Shift and their
// control character with Ctrl; digits with Ctrl type nothing. True when a character was posted.
bool TranslateMessage(const MSG& Msg);

// A timer of the current thread: WM_TIMER with WParam IDEvent (and LParam Proc) every Elapse milliseconds, made
// when the loop finds nothing else to do and never queued twice. With Wnd nullptr the answer is a new id. 0 when
// Wnd is no window of this thread.
UINT_PTR SetTimer(HWND Wnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC Proc);
bool KillTimer(HWND Wnd, UINT_PTR IDEvent);

// Milliseconds since the system started, as message times give them.
DWORD GetTickCount();

} // namespace win
