#include <saver/CTimer.h>

#include <algorithm>

void CTimer::SetTimer(int id, double intervalMs, int param, bool skipFirstUpdate)
{
    const TimerEntry entry{skipFirstUpdate, id, intervalMs, param};
    auto it = std::find_if(timers.begin(), timers.end(), [id](const TimerEntry& e) { return e.id == id; });
    if (it != timers.end())
        *it = entry;
    else
        timers.push_back(entry);
}

void CTimer::Update(double elapsedMs)
{
    // A handler may re-arm its timer with an interval below this frame's time. Firing it again
    // in the same call would never end after a long stall, so a timer fires at most once per
    // Update: a re-armed one that is already due waits, at 0, for the next frame.
    std::vector<std::int32_t> firedIds;
    auto firedNow = [&firedIds](std::int32_t id) {
        return std::find(firedIds.begin(), firedIds.end(), id) != firedIds.end();
    };

    // OnTimer may change the list, so its length is read again before every step.
    for (std::size_t i = 0; i < timers.size();) {
        TimerEntry& entry = timers[i];
        if (entry.skipFirstUpdate) {
            entry.skipFirstUpdate = false;
            ++i;
        } else if (entry.remainingMs < elapsedMs && !firedNow(entry.id)) {
            const TimerEntry fired = entry;
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
            firedIds.push_back(fired.id);
            OnTimer(fired.id, fired.param);
        } else {
            entry.remainingMs = std::max(0.0, entry.remainingMs - elapsedMs);
            ++i;
        }
    }
}
