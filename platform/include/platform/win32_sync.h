// Kernel objects that can be waited on (events, threads, processes, mutexes), the waits
// themselves, and time.
#pragma once

#include <platform/win32_handle.h>

#include <condition_variable>
#include <mutex>
#include <vector>

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
constexpr DWORD STILL_ACTIVE = 259;

constexpr DWORD CREATE_SUSPENDED = 0x4;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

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

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Without a name the mutex belongs to this process alone. A named mutex is shared with every
// process of the user through a lock file in the user's runtime folder; GetLastError then
// reports ERROR_ALREADY_EXISTS when another holder (in any process) has it open already.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

void Sleep(DWORD milliseconds);
DWORD GetTickCount();
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
