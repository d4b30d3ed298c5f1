/*
 * Gives each thread a message queue and the calls that post, peek at, wait for and dispatch
 * messages. A thread's queue is made by its own first message call and registered by thread id,
 * and until then posts to that thread fail. A post wakes both waits on the queue as a kernel
 * object and a GetMessageA that sleeps in poll on the queue's descriptor. The reading thread
 * itself pumps window events and asks for paint messages when nothing posted matches. KernelLock
 * guards the registry and the contents of the queues.
 */
#include "waitable.h"
#include "window_events.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <cerrno>
#include <deque>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// A thread's queue of posted messages. It counts as signalled while a posted message
// waits; the event descriptor wakes a GetMessageA that also watches the window system.
class MessageQueue : public win32::WaitableObject {
public:
    MessageQueue() : wakeDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~MessageQueue() override
    {
        if (wakeDescriptor >= 0)
            close(wakeDescriptor);
    }

    bool IsSignaled() const override { return !posted.empty() || quitPosted; }

    // With KernelLock held.
    void Post(const MSG& msg)
    {
        posted.push_back(msg);
        Wake();
    }
    void PostQuit(int code)
    {
        // Quitting is a flag and not a queued message, so TakeMessage can hold it back until no
        // posted message matches. A second call before it is taken only replaces the exit code.
        quitPosted = true;
        quitCode = code;
        Wake();
    }

    void DrainWake()
    {
        std::uint64_t count;
        // A read resets the event counter to zero, however many posts raised it. The next read
        // then fails at once because the descriptor is non-blocking, which ends the loop.
        while (read(wakeDescriptor, &count, sizeof count) > 0) {
        }
    }

    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    const int wakeDescriptor;

private:
    void Wake()
    {
        WakeWaiters();
        std::uint64_t one = 1;
        // The result can be ignored: a write refused because the counter is full means the
        // descriptor is readable already, and poll will wake.
        [[maybe_unused]] ssize_t written = write(wakeDescriptor, &one, sizeof one);
    }
};

// The queues of the threads that have made a message call, by thread id (under KernelLock).
std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>& Queues()
{
    static std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
    return queues;
}

// Removes the thread's queue when the thread ends, so its id cannot be posted to any more.
struct QueueOwner {
    std::shared_ptr<MessageQueue> queue;
    DWORD threadId = 0;
    ~QueueOwner()
    {
        if (!queue)
            return;
        // Only the registry's reference goes here; a wait that still holds the queue keeps the
        // object alive.
        std::lock_guard guard(win32::KernelLock());
        Queues().erase(threadId);
    }
};
thread_local QueueOwner queueOwner;

MessageQueue& CurrentQueue()
{
    // queueOwner belongs to the calling thread and is tested without the lock; only the registry
    // entry needs it. The returned reference holds until the thread ends.
    if (!queueOwner.queue) {
        auto queue = std::make_shared<MessageQueue>();
        DWORD id = GetCurrentThreadId();
        std::lock_guard guard(win32::KernelLock());
        Queues()[id] = queue;
        queueOwner.queue = queue;
        queueOwner.threadId = id;
    }
    return *queueOwner.queue;
}

// The caller must hold KernelLock. Null means that the thread has made no message call yet or has
// ended.
std::shared_ptr<MessageQueue> FindQueue(DWORD threadId)
{
    auto it = Queues().find(threadId);
    return it == Queues().end() ? nullptr : it->second;
}

// As a filter, this value selects only messages that have no window, while a null filter takes
// those and the messages of any window.
const HWND ThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

bool InRange(UINT message, UINT first, UINT last)
{
    // Two zeros mean no limit, not message 0 alone.
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& msg, HWND filter, UINT first, UINT last)
{
    if (filter == ThreadMessagesOnly) {
        if (msg.hwnd != nullptr)
            return false;
    } else if (filter != nullptr && msg.hwnd != filter) {
        return false;
    }
    return InRange(msg.message, first, last);
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return msg;
}

bool ValidFilter(HWND filter)
{
    return filter == nullptr || filter == ThreadMessagesOnly || win32::IsWindowOfThisThread(filter);
}

// Posted messages first, in posting order, then WM_QUIT, then painting.
bool TakeMessage(LPMSG out, HWND filter, UINT first, UINT last, bool remove)
{
    MessageQueue& queue = CurrentQueue();
    {
        std::lock_guard guard(win32::KernelLock());
        // The scan starts at the oldest message, and the filter may take one from behind others.
        // With messages for windows A and B waiting in that order, a filter for B returns the
        // second and leaves the first in place.
        for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
            if (Matches(*it, filter, first, last)) {
                *out = *it;
                if (remove)
                    queue.posted.erase(it);
                return true;
            }
        }
        bool threadMessages = filter == nullptr || filter == ThreadMessagesOnly;
        // WM_QUIT has no window, so a call that filters on one window does not see it and the flag
        // stays set for a later call.
        if (queue.quitPosted && threadMessages && InRange(WM_QUIT, first, last)) {
            *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
            if (remove)
                queue.quitPosted = false;
            return true;
        }
    }
    // A paint message is for a window, so this filter has nothing more to find.
    if (filter == ThreadMessagesOnly)
        return false;
    if (auto paint = win32::PaintMessage(filter, first, last)) {
        *out = *paint;
        return true;
    }
    return false;
}

} // namespace

namespace win32 {

void EnsureMessageQueue() { CurrentQueue(); }

bool PostToThread(DWORD threadId, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One lock covers both the lookup and the post, so the thread cannot end and remove its queue
    // in between.
    std::lock_guard guard(KernelLock());
    auto queue = FindQueue(threadId);
    if (!queue)
        return false;
    queue->Post(MakeMessage(window, message, wParam, lParam));
    return true;
}

void DropWindowMessages(DWORD threadId, HWND window)
{
    std::lock_guard guard(KernelLock());
    if (auto queue = FindQueue(threadId))
        std::erase_if(queue->posted, [&](const MSG& msg) { return msg.hwnd == window; });
}

} // namespace win32

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "PostThreadMessageA", threadId, message, wParam,
                                   lParam);
    if (!win32::PostToThread(threadId, nullptr, message, wParam, lParam)) {
        SetLastError(call.Failed(ERROR_INVALID_THREAD_ID));
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // CurrentQueue may take KernelLock itself, so it has to run before the lock is taken here.
    MessageQueue& queue = CurrentQueue();
    std::lock_guard guard(win32::KernelLock());
    queue.PostQuit(exitCode);
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT removeFlags)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "PeekMessageA", msg, window, first, last,
                                   removeFlags);
    // Called for its effect: even a peek that finds nothing, or fails on its filter, leaves the
    // thread with a queue that others can post to.
    CurrentQueue();
    if (!ValidFilter(window)) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return FALSE;
    }
    // Pumped before the look, so that messages posted in response to window events can be found by
    // this same call.
    win32::PumpWindowEvents();
    return TakeMessage(msg, window, first, last, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetMessageA", msg, window, first, last);
    MessageQueue& queue = CurrentQueue();
    if (!ValidFilter(window)) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return -1;
    }
    for (;;) {
        // Drained before looking, so a post that comes after the look still wakes the poll.
        queue.DrainWake();
        win32::PumpWindowEvents();
        // The result depends on the message number alone, so a WM_QUIT sent with
        // PostThreadMessageA gives 0 as well.
        if (TakeMessage(msg, window, first, last, true))
            return msg->message == WM_QUIT ? 0 : 1;
        pollfd watched[2] = {{queue.wakeDescriptor, POLLIN, 0}, {win32::WindowEventDescriptor(), POLLIN, 0}};
        // The window system's descriptor stands second so that a negative one can be left out by
        // shortening the count.
        int count = watched[1].fd >= 0 ? 2 : 1;
        // A timeout, a signal and a wake all lead back to the top, where the queue is looked at
        // again; only another poll error ends the call.
        if (poll(watched, static_cast<nfds_t>(count), win32::PrepareWindowWait()) < 0 && errno != EINTR) {
            SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
            return -1;
        }
    }
}

LRESULT DispatchMessageA(const MSG* msg)
{
    // Messages posted to a thread have no window and so no procedure to call.
    if (msg == nullptr || msg->hwnd == nullptr)
        return 0;
    return win32::CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "MsgWaitForMultipleObjects", count, handles, waitAll,
                                   milliseconds, wakeMask);
    // One place is kept free for the thread's own queue, which may join the handles below.
    if (count > MAXIMUM_WAIT_OBJECTS - 1 || (count > 0 && handles == nullptr)) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<win32::WaitableObject>> objects;
    if (!win32::LookupWaitables(count, handles, objects))
        return WAIT_FAILED;
    CurrentQueue();
    // The queue goes after the handles, so their positions do not shift: with two handles it is at
    // index 2. With waitAll it is one more object that must be signalled.
    if (wakeMask & QS_POSTMESSAGE)
        objects.push_back(queueOwner.queue);
    // With no handles and no queue to watch, nothing can end the wait early, so the call only lets
    // the time pass.
    if (objects.empty()) {
        Sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    return win32::WaitForObjects(objects, waitAll != FALSE, milliseconds);
}
