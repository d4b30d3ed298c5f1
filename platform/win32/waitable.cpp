/*
 * Blocks threads on kernel objects. Handles are first turned into shared pointers, which keep the
 * objects alive for the whole wait; the calling thread then tests them under KernelLock and sleeps
 * on its own condition variable until the wait is satisfied or times out. An object only notifies
 * its registered waiters: each woken thread tests again for itself and does its own acquiring.
 */
#include "waitable.h"

#include "current_thread.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <algorithm>
#include <chrono>

namespace win32 {

std::mutex& KernelLock()
{
    static std::mutex lock;
    return lock;
}

void WaitableObject::AddWaiter(Waiter* waiter) { waiters.push_back(waiter); }

void WaitableObject::RemoveWaiter(Waiter* waiter)
{
    // Removes every entry of this waiter, so an object listed twice in one wait is rid of it at
    // the first call.
    waiters.erase(std::remove(waiters.begin(), waiters.end(), waiter), waiters.end());
}

void WaitableObject::WakeWaiters()
{
    for (Waiter* waiter : waiters)
        waiter->wake.notify_one();
}

namespace {

// The index of the object that satisfies the wait (taking it), or -1.
int TrySatisfy(const std::vector<std::shared_ptr<WaitableObject>>& objects, bool waitAll)
{
    // Nothing is acquired until all objects are signaled, so a failed attempt leaves none of them
    // taken.
    if (waitAll) {
        for (const auto& object : objects)
            if (!object->IsSignaled())
                return -1;
        for (const auto& object : objects)
            object->Acquire();
        return 0;
    }
    // The lowest index wins: with objects 1 and 3 signaled, only 1 is acquired and 1 is returned.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignaled()) {
            objects[i]->Acquire();
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

DWORD WaitForObjects(const std::vector<std::shared_ptr<WaitableObject>>& objects, bool waitAll, DWORD milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // Fixed once, so wakeups that do not satisfy the wait cannot prolong it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(KernelLock());
    int satisfied = TrySatisfy(objects, waitAll);
    if (satisfied >= 0 || milliseconds == 0)
        return satisfied >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(satisfied) : WAIT_TIMEOUT;

    // Lives on this stack, so it must leave every object's list before the function returns.
    Waiter waiter;
    for (const auto& object : objects)
        object->AddWaiter(&waiter);
    bool timedOut = false;
    // The objects are tested once more after a timeout, so a signal that arrives right at the
    // deadline still counts.
    while ((satisfied = TrySatisfy(objects, waitAll)) < 0 && !timedOut) {
        if (milliseconds == INFINITE)
            waiter.wake.wait(lock);
        else
            timedOut = waiter.wake.wait_until(lock, deadline) == std::cv_status::timeout;
    }
    for (const auto& object : objects)
        object->RemoveWaiter(&waiter);
    return satisfied >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(satisfied) : WAIT_TIMEOUT;
}

} // namespace win32

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "WaitForMultipleObjects", count, handles, waitAll,
                                   milliseconds);
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<win32::WaitableObject>> objects;
    if (!win32::LookupWaitables(count, handles, objects))
        return WAIT_FAILED;
    return win32::WaitForObjects(objects, waitAll != FALSE, milliseconds);
}

namespace win32 {

bool LookupWaitables(DWORD count, const HANDLE* handles, std::vector<std::shared_ptr<WaitableObject>>& objects)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "LookupWaitables", count, handles, objects);
    for (DWORD i = 0; i < count; ++i) {
        auto object = handles[i] == CurrentThreadPseudoHandle() ? CurrentThreadObject()
                                                                : LookupHandleAs<WaitableObject>(handles[i]);
        if (!object) {
            SetLastError(call.Failed(ERROR_INVALID_HANDLE));
            return false;
        }
        // Kept in the order of handles, because the index a wait returns refers to the caller's
        // array.
        objects.push_back(std::move(object));
    }
    return true;
}

} // namespace win32
