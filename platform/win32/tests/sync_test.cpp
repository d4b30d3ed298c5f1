/*
 * Checks the Win32 events, waits, threads, mutexes and clocks of the platform layer as a caller
 * sees them. Many checks wait with a timeout of 0, which reads a handle's state without blocking
 * but still consumes an auto-reset signal or takes a mutex. Waits on thread handles last at most 5
 * s, so a stuck thread shows as a wrong result and not as a hang.
 */
#include <platform/win32.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

// An event handle closed at the end of the test.
struct Event {
    // The flags keep the order of CreateEventA: (true, false) gives an event that stays set until
    // ResetEvent and starts unset.
    Event(bool manualReset, bool initial) : handle(CreateEventA(nullptr, manualReset, initial, nullptr)) {}
    ~Event() { CloseHandle(handle); }
    HANDLE handle;
};

TEST(Events, ManualResetStaysSignalledForEveryWaiter)
{
    Event event(true, false);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(event.handle));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event.handle));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
}

TEST(Events, AutoResetReleasesOneWaitAndResets)
{
    Event event(false, true);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
}

TEST(Events, AutoResetWakesExactlyOneOfTwoWaiters)
{
    Event event(false, false);
    std::atomic<int> woken{0};
    auto waiter = [&] {
        // The limit of 1 s lets the waiter that gets no signal give up, so both joins return.
        if (WaitForSingleObject(event.handle, 1000) == WAIT_OBJECT_0)
            ++woken;
    };
    std::thread a(waiter);
    std::thread b(waiter);
    // Gives both threads time to block, so that SetEvent has two waiters to choose from. A late
    // thread would not change the count, as the signal stays until one wait takes it.
    Sleep(50);
    SetEvent(event.handle);
    a.join();
    b.join();
    EXPECT_EQ(woken, 1);
}

TEST(Waits, FiniteTimeoutWaitsAboutThatLong)
{
    Event event(true, false);
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(event.handle, 60), WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(55));
}

TEST(Waits, InfiniteWaitEndsWhenAnotherThreadSignals)
{
    Event event(true, false);
    std::thread setter([&] {
        Sleep(30);
        SetEvent(event.handle);
    });
    EXPECT_EQ(WaitForSingleObject(event.handle, INFINITE), WAIT_OBJECT_0);
    setter.join();
}

TEST(Waits, AnyOfSeveralGivesTheIndexOfTheSignalledOne)
{
    Event first(true, false);
    Event second(true, false);
    SetEvent(second.handle);
    HANDLE handles[] = {first.handle, second.handle};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    // The wait for all needs both events. The second is still set, because a manual-reset event is
    // not consumed by the wait before.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(first.handle);
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_OBJECT_0);
}

TEST(Waits, ClosedHandleFails)
{
    // Created signalled, so a wait that still reached the event would give WAIT_OBJECT_0 and not
    // pass for a failure.
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

DWORD WINAPI ReturnParameter(LPVOID parameter)
{
    Sleep(20);
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

TEST(Threads, WaitOnAThreadEndsWithTheThread)
{
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(42), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume)
{
    // Static, because the body must be free of captures to convert to a plain thread function. It
    // outlives the test, hence the reset below.
    static std::atomic<bool> ran;
    ran = false;
    auto body = [](LPVOID) -> DWORD {
        ran = true;
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, body, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(ran);
    // ResumeThread gives the suspend count from before the call: 1 after CREATE_SUSPENDED, 0 once
    // the thread runs or has ended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
}

TEST(Threads, IdlePriorityLowersTheThread)
{
    auto body = [](LPVOID) -> DWORD { return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE) ? 1 : 0; };
    HANDLE thread = CreateThread(nullptr, 0, body, nullptr, 0, nullptr);
    WaitForSingleObject(thread, 5000);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 1u);
    CloseHandle(thread);
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 12345));
}

TEST(Threads, NewThreadsStartAtNormalPriorityWhateverTheirCreatorRunsAt)
{
    // An idle creator (the saver's main thread) still starts normal threads (the audio thread).
    auto creator = [](LPVOID) -> DWORD {
        // Linux keeps a nice value for each thread, and getpriority accepts a thread id here.
        const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE))
            return 1;
        auto child = [](LPVOID parameter) -> DWORD {
            *static_cast<int*>(parameter) = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            return 0;
        };
        // Outside the nice range of -20 to 19, so a child that never wrote its value cannot match.
        int childNice = 100;
        HANDLE thread = CreateThread(nullptr, 0, child, &childNice, 0, nullptr);
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        // The exit code names the failed step: 1 when idle priority was refused, 2 when the
        // child's nice value differs from the creator's first one.
        return childNice == before ? 0 : 2;
    };
    HANDLE thread = CreateThread(nullptr, 0, creator, nullptr, 0, nullptr);
    WaitForSingleObject(thread, 5000);
    DWORD code = 99;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(thread);
}

TEST(Mutexes, OwnerMayTakeItAgainOthersWait)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    // The mutex was created owned, so this is the second take by the same thread. Two releases
    // balance it, and the third fails because the thread owns nothing any more.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD otherResult = 0;
    std::thread([&] { otherResult = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(otherResult, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    std::thread([&] { otherResult = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(otherResult, WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(Time, CounterAndTicksAdvanceWithSleep)
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 0);
    DWORD ticks = GetTickCount();
    QueryPerformanceCounter(&before);
    Sleep(30);
    QueryPerformanceCounter(&after);
    // Counts become milliseconds: at a frequency of 1000000, a difference of 30000 gives 30.0.
    double elapsedMs = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    EXPECT_GE(elapsedMs, 29.0);
    EXPECT_LT(elapsedMs, 2000.0);
    // The unsigned subtraction stays right even when the tick count wraps past zero between the
    // two readings.
    EXPECT_GE(GetTickCount() - ticks, 29u);
}

} // namespace
