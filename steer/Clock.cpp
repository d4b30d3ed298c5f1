/*
 * Turns performance counter readings into seconds; start must succeed before update, which returns
 * false while the frequency is still zero.
 */
#include <steer/Clock.h>

#include <platform/win32.h>

namespace OpenSteer {
namespace {

bool ReadCounter(std::int64_t& count)
{
    LARGE_INTEGER now;
    if (!QueryPerformanceCounter(&now))
        return false;
    count = now.QuadPart;
    return true;
}

} // namespace

bool Clock::start()
{
    LARGE_INTEGER f;
    if (!QueryPerformanceFrequency(&f) || f.QuadPart <= 0 || !ReadCounter(startCount))
        return false;
    frequency = f.QuadPart;
    lastCount = startCount;
    totalSeconds = elapsedSeconds = 0;
    return true;
}

bool Clock::update()
{
    std::int64_t now;
    if (frequency <= 0 || !ReadCounter(now))
        return false;
    elapsedSeconds = static_cast<double>(now - lastCount) / static_cast<double>(frequency);
    // Measured from startCount rather than summed frame by frame, so rounding errors do not pile
    // up: 25,000,000 counts at 10,000,000 per second give 2.5.
    totalSeconds = static_cast<double>(now - startCount) / static_cast<double>(frequency);
    lastCount = now;
    return true;
}

} // namespace OpenSteer
