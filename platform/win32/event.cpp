/*
 * Implements events as waitable kernel objects holding one flag, which a wait tests through
 * IsSignaled and uses up through Acquire. SetEvent and ResetEvent share a path that resolves the
 * handle and changes the flag under KernelLock, waking waiters only on a set.
 */
#include "waitable.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

namespace {

class Event : public win32::WaitableObject {
public:
    Event(bool manualReset, bool signaled) : manualReset(manualReset), signaled(signaled) {}

    bool IsSignaled() const override { return signaled; }
    void Acquire() override
    {
        // Clearing the flag makes an auto-reset event count for one acquisition per set; a
        // manual-reset event stays signalled until ResetEvent.
        if (!manualReset)
            signaled = false;
    }

    void Set(bool state)
    {
        std::lock_guard guard(win32::KernelLock());
        signaled = state;
        if (state)
            WakeWaiters();
    }

private:
    const bool manualReset;
    bool signaled;
};

BOOL SetEventState(HANDLE handle, bool state)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "SetEventState", handle, state);
    // A handle to another kind of object also gives null.
    auto event = win32::LookupHandleAs<Event>(handle);
    if (!event) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    event->Set(state);
    return TRUE;
}

} // namespace

// Names are not looked up: the system only makes unnamed events.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR)
{
    return win32::InsertHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }
