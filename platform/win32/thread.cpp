#include "current_thread.h"
#include "waitable.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

class Thread : public win32::WaitableObject {
public:
    Thread(LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD suspendCount)
        : start(start), parameter(parameter), suspendCount(suspendCount)
    {
    }

    bool IsSignaled() const override { return finished; }

    static void* Entry(void* argument);

    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
    // The fields below are guarded by KernelLock.
    DWORD suspendCount;
    pid_t threadId = 0;
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    std::condition_variable changed;
};

thread_local std::shared_ptr<Thread> currentThread;

// A new thread starts at normal priority, as on Windows, whatever the priority of the thread
// that creates it. On Linux a thread inherits its creator's nice value, and an unprivileged
// process can never lower it again, so the idle main thread would hand idle priority to the
// audio thread and to SDL's mixing thread behind it. Threads are therefore created by one
// launcher thread that keeps the priority the process started with.
class Launcher {
public:
    // Never destroyed: its thread waits on it until the process ends.
    static Launcher& Instance()
    {
        static Launcher* launcher = new Launcher;
        return *launcher;
    }

    int Create(pthread_t* id, const pthread_attr_t* attributes, void* (*entry)(void*), void* argument)
    {
        Request request{id, attributes, entry, argument};
        std::unique_lock lock(mutex);
        queue.push_back(&request);
        wake.notify_one();
        done.wait(lock, [&] { return request.finished; });
        return request.result;
    }

private:
    struct Request {
        pthread_t* id;
        const pthread_attr_t* attributes;
        void* (*entry)(void*);
        void* argument;
        int result = 0;
        bool finished = false;
    };

    Launcher() { std::thread([this] { Run(); }).detach(); }

    [[noreturn]] void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !queue.empty(); });
            Request* request = queue.front();
            queue.pop_front();
            request->result = pthread_create(request->id, request->attributes, request->entry, request->argument);
            request->finished = true;
            done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<Request*> queue;
};

void* Thread::Entry(void* argument)
{
    std::shared_ptr<Thread> self = std::move(*static_cast<std::shared_ptr<Thread>*>(argument));
    delete static_cast<std::shared_ptr<Thread>*>(argument);
    currentThread = self;
    {
        std::unique_lock lock(win32::KernelLock());
        self->threadId = gettid();
        self->changed.notify_all();
        self->changed.wait(lock, [&] { return self->suspendCount == 0; });
    }
    DWORD result = self->start(self->parameter);
    {
        std::lock_guard guard(win32::KernelLock());
        self->exitCode = result;
        self->finished = true;
        self->WakeWaiters();
    }
    currentThread.reset();
    return nullptr;
}

// Windows priorities as nice values: the idle class lets every other program go first.
// -1000 for a value that is no thread priority.
int NiceValue(int priority)
{
    switch (priority) {
    case THREAD_PRIORITY_IDLE: return 19;
    case THREAD_PRIORITY_LOWEST: return 10;
    case THREAD_PRIORITY_BELOW_NORMAL: return 5;
    case THREAD_PRIORITY_NORMAL: return 0;
    case THREAD_PRIORITY_ABOVE_NORMAL: return -5;
    case THREAD_PRIORITY_HIGHEST: return -10;
    case THREAD_PRIORITY_TIME_CRITICAL: return -20;
    default: return -1000;
    }
}

} // namespace

namespace win32 {

std::shared_ptr<WaitableObject> CurrentThreadObject() { return currentThread; }

} // namespace win32

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CreateThread", stackSize, start, parameter,
                                   creationFlags, threadId);
    if (start == nullptr) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    auto thread = std::make_shared<Thread>(start, parameter, (creationFlags & CREATE_SUSPENDED) ? 1 : 0);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, std::max<SIZE_T>(stackSize, PTHREAD_STACK_MIN));
    auto* argument = new std::shared_ptr<Thread>(thread);
    pthread_t id;
    int error = Launcher::Instance().Create(&id, &attributes, &Thread::Entry, argument);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete argument;
        SetLastError(call.Failed(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : Win32ErrorFromErrno(error)));
        return nullptr;
    }
    {
        // The id is known once the thread has started, also for a suspended one.
        std::unique_lock lock(win32::KernelLock());
        thread->changed.wait(lock, [&] { return thread->threadId != 0; });
        if (threadId)
            *threadId = static_cast<DWORD>(thread->threadId);
    }
    return win32::InsertHandle(thread);
}

DWORD ResumeThread(HANDLE handle)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "ResumeThread", handle);
    auto thread = win32::LookupHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return static_cast<DWORD>(-1);
    }
    std::lock_guard guard(win32::KernelLock());
    DWORD previous = thread->suspendCount;
    if (thread->suspendCount > 0 && --thread->suspendCount == 0)
        thread->changed.notify_all();
    return previous;
}

BOOL SetThreadPriority(HANDLE handle, int priority)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "SetThreadPriority", handle, priority);
    int nice = NiceValue(priority);
    if (nice == -1000) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    // The launcher must exist before any thread gives up priority (see Launcher).
    Launcher::Instance();
    pid_t id = 0;
    if (handle == win32::CurrentThreadPseudoHandle()) {
        id = gettid();
    } else if (auto thread = win32::LookupHandleAs<Thread>(handle)) {
        std::lock_guard guard(win32::KernelLock());
        if (thread->finished) {
            SetLastError(call.Failed(ERROR_INVALID_HANDLE));
            return FALSE;
        }
        id = thread->threadId;
    } else {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    // On Linux the nice value of one thread is set through its thread id.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) != 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return FALSE;
    }
    return TRUE;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetExitCodeThread", handle, exitCode);
    auto thread = win32::LookupHandleAs<Thread>(handle);
    if (!thread || exitCode == nullptr) {
        SetLastError(call.Failed(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE));
        return FALSE;
    }
    std::lock_guard guard(win32::KernelLock());
    *exitCode = thread->exitCode;
    return TRUE;
}

HANDLE GetCurrentThread() { return win32::CurrentThreadPseudoHandle(); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
