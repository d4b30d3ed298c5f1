// One-shot timers counted down in frame time, so they stand still while the saver is inactive
// and skip the time a device recovery takes.
#pragma once

#include <cstdint>
#include <vector>

struct TimerEntry {
    bool skipFirstUpdate; // the next Update only clears this flag and leaves the time alone
    std::int32_t id;
    double remainingMs;
    std::int32_t param;
};

class CTimer {
public:
    // Arms the timer id, or re-arms it in place (keeping its place in the firing order).
    void SetTimer(int id, double intervalMs, int param, bool skipFirstUpdate);
    // Counts every timer down by one frame and fires those that expire, in list order.
    void Update(double elapsedMs);

    virtual void OnTimer(int id, int param) = 0;

protected:
    CTimer() = default;
    ~CTimer() = default;

private:
    std::vector<TimerEntry> timers;
};
