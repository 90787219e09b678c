#pragma once
// Messages and the queue of each thread. A thread gets its queue when it first uses one of
// these operations. Windows belong to the thread that created them: sendMessage to a window
// of another thread waits until that thread has handled it (it does so while it waits in
// getMessage, peekMessage, waitMessage or a sendMessage of its own); postMessage works from any
// thread and wakes the owner.
//
// getMessage and peekMessage look in this order: messages sent from other threads (handled
// there, never returned), posted messages, input (mouse and keyboard), WM_QUIT, WM_PAINT for a
// shown window of this thread with an invalid area (parents before children), then WM_TIMER
// for the earliest due timer. The thread's get-message hooks see each message before it is
// returned and may change it.

#include <cstdint>
#include <functional>

#include "platform/user/messages.h"
#include "platform/user/types.h"

namespace platform::user {

// The calling thread's identifier: small, unique in the process, never 0.
DWORD currentThreadId();

LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Like sendMessage, but to a window of another thread it returns at once (the message is
// still handled before anything posted later).
bool sendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd 0 posts to the calling thread. False for a window that does not exist.
bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// False when that thread has no queue (yet).
bool postThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void postQuitMessage(int exitCode);

// Waits for the next message. `filter`: 0 for all, a window (with its children), or
// HWND_THREAD_ONLY; `first`/`last`: a message range, both 0 for all. Returns 1, or 0 when the
// message is WM_QUIT.
BOOL getMessage(MSG* msg, HWND filter = nullptr, UINT first = 0, UINT last = 0);
// Never waits; PM_REMOVE takes the message out, PM_NOREMOVE leaves it.
bool peekMessage(MSG* msg, HWND filter = nullptr, UINT first = 0, UINT last = 0,
                 UINT options = PM_NOREMOVE);
LRESULT dispatchMessage(const MSG* msg);
// Turns a key-down message into a posted WM_CHAR (WM_SYSCHAR with Alt) when the key makes a
// character. True for key messages.
bool translateMessage(const MSG* msg);

enum class WaitResult { Message, Signalled, Timeout };
// Waits until this thread has a message to take (sent messages that arrive meanwhile are
// handled here), `signalled()` becomes true, or `milliseconds` of platform time pass
// (clock::kWaitForever: no limit). Whoever makes `signalled()` true must call wakeThread for
// this thread. The thread's loop uses it to wait for input and something else at once.
WaitResult waitMessage(uint32_t milliseconds, const std::function<bool()>& signalled = {});
// Wakes the thread from waitMessage or getMessage so that it looks again.
void wakeThread(DWORD threadId);

// The get-message hook of the calling thread: `proc(HC_ACTION, PM_REMOVE or PM_NOREMOVE,
// MSG*)` runs for each message that getMessage or peekMessage returns, newest hook first; it
// may change the message (blank it to WM_NULL) and should pass it on with callNextHook.
HHOOK setMessageHook(HOOKPROC proc);
bool removeMessageHook(HHOOK hook);
LRESULT callNextHook(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
