/*
 * Win32 sleep, tick and performance-counter calls built on nanosleep and the monotonic clock, so
 * setting the wall clock does not disturb them.
 */
#include <platform/win32.h>

#include <ctime>
#include <sched.h>

namespace {

// The counter runs at 10 MHz, as on current Windows, so count * 1000 stays far inside 64 bits.
constexpr LONGLONG CounterFrequency = 10'000'000;

std::uint64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

} // namespace

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000L};
    // A sleep interrupted by a signal leaves the unslept time in remaining, and the loop sleeps
    // that too.
    while (nanosleep(&remaining, &remaining) != 0) {
    }
}

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(MonotonicNanoseconds() / 1'000'000u); }

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = CounterFrequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    count->QuadPart = static_cast<LONGLONG>(MonotonicNanoseconds() / 100u);
    return TRUE;
}
