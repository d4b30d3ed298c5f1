/*
 * Arms timers with SetTimer, advances them with Update by chosen frame times in milliseconds, and
 * compares the recorded firings. An entry fires once, when its remaining time is below the frame
 * time; otherwise that time is subtracted. The flag given to SetTimer makes the next countdown
 * skip the entry. Handlers may call SetTimer while Update is still walking the list, which is what
 * the later tests pin down.
 */
#include <saver/CTimer.h>

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records every firing and runs an optional handler, as the scene engine's OnTimer would.
class RecordingTimer : public CTimer {
public:
    std::vector<std::pair<int, int>> fired;
    std::function<void(int id, int param)> handler;

    void OnTimer(int id, int param) override
    {
        // Recorded before the handler runs, so a handler that sees a size of 1 is in the first
        // firing.
        fired.emplace_back(id, param);
        if (handler)
            handler(id, param);
    }
};

using Firings = std::vector<std::pair<int, int>>;

TEST(CTimer, FiresOnlyWhenTheRemainingTimeIsBelowTheFrameTime)
{
    RecordingTimer t;
    t.SetTimer(1, 50.0, 7, false);
    t.Update(50.0);
    EXPECT_TRUE(t.fired.empty()) << "remaining equal to elapsed does not fire";
    t.Update(0.0);
    EXPECT_TRUE(t.fired.empty()) << "left at 0, a zero frame time still does not fire it";
    t.Update(0.001);
    EXPECT_EQ(t.fired, (Firings{{1, 7}}));
    t.Update(1000.0);
    EXPECT_EQ(t.fired.size(), 1u) << "timers fire once";
}

TEST(CTimer, AZeroFrameTimeFiresNothingNotEvenAZeroInterval)
{
    RecordingTimer t;
    t.SetTimer(3, 0.0, 0, false);
    t.Update(0.0);
    EXPECT_TRUE(t.fired.empty());
    t.Update(16.0);
    EXPECT_EQ(t.fired, (Firings{{3, 0}}));
}

TEST(CTimer, ReArmingReplacesTimeParamAndFlagButKeepsThePlace)
{
    RecordingTimer t;
    t.SetTimer(1, 10.0, 100, false);
    t.SetTimer(2, 10.0, 200, false);
    t.SetTimer(1, 30.0, 101, true);
    t.Update(20.0); // 1 only loses its flag; 2 fires
    EXPECT_EQ(t.fired, (Firings{{2, 200}}));
    t.SetTimer(2, 5.0, 201, false); // appended again, now behind 1
    // Both are due, as 30 and 5 are below 40. List order decides, not the shorter time, so 1 comes
    // first.
    t.Update(40.0);
    EXPECT_EQ(t.fired, (Firings{{2, 200}, {1, 101}, {2, 201}}));
}

TEST(CTimer, EntriesThatExpireTogetherFireInListOrderOneHandlerAfterTheOther)
{
    RecordingTimer t;
    t.SetTimer(1, 5.0, 0, false);
    t.SetTimer(2, 5.0, 0, false);
    t.SetTimer(3, 5.0, 0, false);
    t.handler = [&t](int id, int) {
        if (id == 1)
            t.SetTimer(2, 500.0, 0, false); // reached before 2 fires, so 2 is pushed back
    };
    // Each entry has to be judged when the walk reaches it. Collecting the expired ones beforehand
    // would fire 2 as well, despite its new 500 ms.
    t.Update(10.0);
    EXPECT_EQ(t.fired, (Firings{{1, 0}, {3, 0}}));
}

TEST(CTimer, AHandlerReArmingWithTheFlagStartsCountingAtTheNextFrame)
{
    RecordingTimer t;
    t.SetTimer(9, 5.0, 0, false);
    t.handler = [&t](int id, int) {
        if (t.fired.size() == 1)
            t.SetTimer(id, 30.0, 1, true);
    };
    t.Update(10.0);
    // 30 - 29 leaves 1, which the next 2 ms exceed. Had the firing frame counted, only 20 would be
    // left and this call would fire it.
    t.Update(29.0);
    EXPECT_EQ(t.fired.size(), 1u) << "the 10 ms of the firing frame were not counted";
    t.Update(2.0);
    EXPECT_EQ(t.fired, (Firings{{9, 0}, {9, 1}}));
}

TEST(CTimer, AHandlerReArmingWithoutTheFlagIsCountedDownInTheSameFrame)
{
    RecordingTimer t;
    t.SetTimer(4, 5.0, 0, false);
    t.handler = [&t](int id, int) {
        if (t.fired.size() == 1)
            t.SetTimer(id, 100.0, 1, false);
    };
    t.Update(30.0);
    // The firing frame already took 30 from the 100, so 70 - 69 leaves 1 and the next 2 ms fire
    // it. Uncounted, 31 would remain.
    t.Update(69.0);
    EXPECT_EQ(t.fired.size(), 1u);
    t.Update(2.0);
    EXPECT_EQ(t.fired.size(), 2u) << "30 ms of the firing frame were already counted";
}

TEST(CTimer, ATimerReArmedBelowALongFrameFiresOncePerUpdate)
{
    // The bird-call timer re-arms itself with 2,000 to 6,999 ms; a single stalled frame of
    // 10 s must still return, firing it once and leaving it due for the next frame.
    RecordingTimer t;
    t.SetTimer(5, 2000.0, 0, false);
    // The new 2000 is again below the 10000 of the frame in progress, so an Update that fired it
    // again at once would never return.
    t.handler = [&t](int id, int) { t.SetTimer(id, 2000.0, 0, false); };
    t.Update(10000.0);
    EXPECT_EQ(t.fired.size(), 1u);
    t.Update(0.0);
    EXPECT_EQ(t.fired.size(), 1u) << "due, but a zero frame time fires nothing";
    t.Update(16.0);
    EXPECT_EQ(t.fired.size(), 2u);
}

} // namespace
