// Kernel objects that can be waited on, and the waits on them: one lock for every wait, signal
// and acquisition, and the waiters each object wakes.
#pragma once

#include "kernel_object.h"

#include <platform/win32_sync.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace win32 {

// Every wait, signal and acquisition happens under this one lock, so a wait on several
// objects sees them all in one consistent state.
std::mutex& KernelLock();

// One thread blocked in a wait; the objects it waits on wake it when they change.
struct Waiter {
    std::condition_variable wake;
};

// A kernel object that can be waited on.
class WaitableObject : public KernelObject {
public:
    // Both called with KernelLock held.
    virtual bool IsSignaled() const = 0;
    // Takes the object for the waiting thread once the wait is satisfied (an auto-reset
    // event resets, a mutex becomes owned); nothing for the others.
    virtual void Acquire() {}

    void AddWaiter(Waiter* waiter);
    void RemoveWaiter(Waiter* waiter);

protected:
    // Wakes every waiter; called with KernelLock held after the state changed.
    void WakeWaiters();

private:
    std::vector<Waiter*> waiters;
};

// Waits on objects already looked up (the message queue uses this for
// MsgWaitForMultipleObjects); returns the index of the object that satisfied the wait,
// WAIT_TIMEOUT, or WAIT_FAILED.
DWORD WaitForObjects(const std::vector<std::shared_ptr<WaitableObject>>& objects, bool waitAll, DWORD milliseconds);

// The waitable objects behind handles, the current thread's pseudo handle included; false,
// with ERROR_INVALID_HANDLE, when one is closed or cannot be waited on.
bool LookupWaitables(DWORD count, const HANDLE* handles, std::vector<std::shared_ptr<WaitableObject>>& objects);

} // namespace win32
