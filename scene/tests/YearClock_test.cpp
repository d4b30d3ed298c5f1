// The year clock at the pace of its seasons, the season marks, the music weights and seasons,
// the timers of the birds, and the months in which each effect of the frame runs.
#include <scene/CTalveraEngine.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test gets a new engine and sets the few fields its method reads. Calling the methods
// directly leaves out the rest of a frame.
class YearClock : public testing::Test {
protected:
    // One frame of ft milliseconds from month m: the new month.
    float Step(float m, double ft)
    {
        // The clock takes both its month and the frame's length from the engine's fields, so they
        // have to be set before the call.
        engine.yearMonth = m;
        engine.frameTimeMs = ft;
        engine.AdvanceYearClock();
        return engine.yearMonth;
    }

    CTalveraEngine engine;
};

TEST_F(YearClock, ASummerFrameMovesByItsShareOfThreeMonths)
{
    for (int& length : engine.seasonLength)
        length = 60;
    // A season of 60 s covers three months, so 0.1 s moves the year by 0.1 / 60 * 3 = 0.005.
    EXPECT_NEAR(Step(6.0f, 100.0), 6.005f, 1e-6);
}

TEST_F(YearClock, TheYearWrapsToItsStart)
{
    engine.seasonLength[0] = 30;
    // The winter step of 0.01 leads to 12.009. The year starts again at exactly 0; the 0.009
    // beyond the end is dropped.
    EXPECT_EQ(Step(11.999f, 100.0), 0.0f);
}

TEST_F(YearClock, AFrameAtTheEndOfWinterTakesTheSpringStepToo)
{
    // The two lengths differ so that the result tells the cases apart: winter's step alone would
    // give 2.005, spring's alone 2.01, both together 2.015.
    engine.seasonLength[0] = 60;
    engine.seasonLength[1] = 30;
    // 2.0 takes the winter step to 2.005, which is spring: it takes spring's step of 0.01 too.
    EXPECT_NEAR(Step(2.0f, 100.0), 2.015f, 1e-5);
}

TEST_F(YearClock, EachSeasonRunsAtItsOwnPace)
{
    // Four different lengths, so a season that used another's length would be seen. In one second
    // the year moves by 3 / length: 0.3, 0.15, 0.1 and 0.075 months.
    engine.seasonLength[0] = 10;
    engine.seasonLength[1] = 20;
    engine.seasonLength[2] = 30;
    engine.seasonLength[3] = 40;
    EXPECT_NEAR(Step(1.0f, 1000.0), 1.3f, 1e-5);
    // Late in the year the clock uses winter's length again, the same entry as for month 1.
    EXPECT_NEAR(Step(11.5f, 1000.0), 11.8f, 1e-5);
    EXPECT_NEAR(Step(3.0f, 1000.0), 3.15f, 1e-5);
    EXPECT_NEAR(Step(6.0f, 1000.0), 6.1f, 1e-5);
    EXPECT_NEAR(Step(9.0f, 1000.0), 9.075f, 1e-5);
}

TEST_F(YearClock, CrossingASeasonMarkRestartsTheFadeTime)
{
    engine.seasonLength[1] = 100;
    // One second of a 100 s season is 3 / 100 = 0.03 months, so the mark lies at 5 - 0.03.
    EXPECT_NEAR(engine.SeasonMark(1), 4.97f, 1e-6);
    engine.yearMonth = 4.98f;
    engine.frameTimeMs = 16.0;
    engine.msSinceMark = 5000.0;
    // The argument is the month before the frame and the engine holds the month after it, so 4.96
    // to 4.98 passes the mark at 4.97.
    engine.UpdateSeasonMark(4.96f);
    // The time restarts at the length of the crossing frame, not at 0, so that frame already
    // counts toward the fade.
    EXPECT_EQ(engine.msSinceMark, 16.0);
    // A frame that stays on one side only adds its time.
    engine.UpdateSeasonMark(4.98f);
    EXPECT_EQ(engine.msSinceMark, 32.0);
}

TEST_F(YearClock, TheMarksLieOneSecondOfTheirSeasonBeforeThreeFiveNineAndEleven)
{
    for (int& length : engine.seasonLength)
        length = 30;
    // With 30 s to a season, one second is 0.1 months. The marks are not evenly spaced, since the
    // months they precede are 3, 5, 9 and 11.
    EXPECT_NEAR(engine.SeasonMark(0), 2.9f, 1e-6);
    EXPECT_NEAR(engine.SeasonMark(1), 4.9f, 1e-6);
    EXPECT_NEAR(engine.SeasonMark(2), 8.9f, 1e-6);
    EXPECT_NEAR(engine.SeasonMark(3), 10.9f, 1e-6);
}

// The season expected for a month, with the weight of its own music and that of the season after
// it.
struct MusicCase {
    float month;
    int season;
    float current, next;
};

class Music : public testing::TestWithParam<MusicCase> {};

TEST_P(Music, SeasonAndWeights)
{
    // -1 is no possible weight, so a value that MusicWeights fails to set shows up in the
    // comparison.
    float current = -1.0f;
    float next = -1.0f;
    CTalveraEngine::MusicWeights(GetParam().month, current, next);
    EXPECT_EQ(CTalveraEngine::MusicSeason(GetParam().month), GetParam().season);
    EXPECT_NEAR(current, GetParam().current, 1e-4);
    EXPECT_NEAR(next, GetParam().next, 1e-4);
}

// Weights stop at 0.75 and cross over in the last 0.6 months of a season. For one that ends at 2,
// the current weight fits (2 - month) / 0.6 and the next (month - 1.4) / 0.6: at 1.5 they are
// 0.83, held to 0.75, and 0.1 / 0.6 = 0.16667. At 2.0 the next season has taken over at 0.75, so
// the music does not jump. Month 12 belongs to season 0, like month 0.
INSTANTIATE_TEST_SUITE_P(Months, Music,
                         testing::Values(MusicCase{0.5f, 0, 0.75f, 0.0f}, MusicCase{1.5f, 0, 0.75f, 0.16667f},
                                         MusicCase{1.4f, 0, 0.75f, 0.0f}, MusicCase{1.85f, 0, 0.25f, 0.75f},
                                         MusicCase{1.95f, 0, 0.08333f, 0.75f}, MusicCase{2.0f, 1, 0.75f, 0.0f},
                                         MusicCase{4.99f, 1, 0.01667f, 0.75f}, MusicCase{5.0f, 2, 0.75f, 0.0f},
                                         MusicCase{8.0f, 3, 0.75f, 0.0f}, MusicCase{11.0f, 0, 0.75f, 0.0f},
                                         MusicCase{11.5f, 0, 0.75f, 0.0f}, MusicCase{12.0f, 0, 0.75f, 0.0f}));

// Records the timers as they fire, then lets the engine handle them.
struct TimerEngine : CTalveraEngine {
    // The base call is needed because the engine's own handling arms a timer again; without it
    // each would fire just once.
    void OnTimer(int id, int param) override
    {
        fired.push_back(id);
        CTalveraEngine::OnTimer(id, param);
    }
    std::vector<int> fired;
};

// How often the timer fires in a second of 16 ms frames after it is armed at 0 ms.
int Firings(float month, int id)
{
    // A count of 1 means that the timer fired once and was not armed again; a larger count means
    // that it keeps itself going in this month. The 62 frames cover 992 ms.
    TimerEngine engine;
    engine.yearMonth = month;
    engine.SetTimer(id, 0.0, -1, false);
    for (int frame = 0; frame < 62; ++frame)
        engine.Update(16.0);
    int count = 0;
    // Handling one timer may set off others, so only the asked id is counted.
    for (int fired : engine.fired)
        count += fired == id;
    return count;
}

TEST(YearTimers, LandingLivesWhileTheMonthsAreWarm)
{
    // More than 5 leaves the exact interval open and still sets a running timer apart from one
    // that ends after its first firing.
    EXPECT_GT(Firings(5.0f, CTalveraEngine::kLandingTimer), 5);
    EXPECT_EQ(Firings(9.0f, CTalveraEngine::kLandingTimer), 1);
    EXPECT_EQ(Firings(3.0f, CTalveraEngine::kLandingTimer), 1);
}

TEST(YearTimers, DepartureEndsAtTheStartOfTheRun)
{
    // The month alone decides whether the timer goes on: both 10 and 3.5 keep it running, and 5
    // ends it.
    EXPECT_EQ(Firings(5.0f, CTalveraEngine::kDepartureTimer), 1);
    EXPECT_GT(Firings(10.0f, CTalveraEngine::kDepartureTimer), 5);
    EXPECT_GT(Firings(3.5f, CTalveraEngine::kDepartureTimer), 5);
}

TEST(YearTimers, BirdCallsComeEveryTwoToSevenSecondsInEveryMonth)
{
    for (const float month : {5.5f, 7.0f, 0.5f}) {
        TimerEngine engine;
        engine.yearMonth = month;
        engine.SetTimer(CTalveraEngine::kBirdCallTimer, 0.0, -1, false);
        // The timer is due at 0, so the first frame fires it and its next wait counts from there.
        engine.Update(16.0);
        ASSERT_EQ(engine.fired.size(), 1u);
        // Re-armed at 2,000 to 6,999 ms: nothing before 2 s, something by 7 s.
        for (int frame = 0; frame < 124; ++frame)
            engine.Update(16.0);
        // 125 frames have now passed, 2,000 ms in all, just short of the earliest next call.
        EXPECT_EQ(engine.fired.size(), 1u) << month;
        for (int frame = 0; frame < 320; ++frame)
            engine.Update(16.0);
        // After 445 frames, 7,120 ms, even the longest wait is over. Short waits can fit in more
        // than one call, so the count has no upper bound.
        EXPECT_GE(engine.fired.size(), 2u) << month;
    }
}

TEST(EffectWindows, SnowRate)
{
    // Snow sets in over a whole month, from 0 at 9.5 to 400 at 10.5, but stops within half a
    // month, from 400 at 1.0 to 0 at 1.5. The values between lie on straight lines: 1.25 gives
    // 200.
    const std::pair<float, float> cases[] = {{11.0f, 400}, {10.5f, 400}, {10.0f, 200}, {9.5f, 0},  {6.0f, 0},
                                             {1.5f, 0},    {1.25f, 200}, {1.0f, 400},  {0.5f, 400}, {0.0f, 400}};
    for (const auto& [month, rate] : cases)
        EXPECT_NEAR(CTalveraEngine::SnowRate(month), rate, 1e-3) << month;
}

TEST(EffectWindows, LeavesRate)
{
    // The rate at 8.5 is 0.5, not half of the full 3, so the rise is not one straight line. At
    // 10.0 the leaves stop at once, with no fade: 9.99 still has the full rate.
    const std::pair<float, float> cases[] = {{8.0f, 0}, {8.5f, 0.5f}, {9.0f, 3}, {9.99f, 3}, {10.0f, 0}, {2.0f, 0}};
    for (const auto& [month, rate] : cases)
        EXPECT_NEAR(CTalveraEngine::LeavesRate(month), rate, 1e-5) << month;
}

TEST(EffectWindows, RainFadesInAndOutInSpringAndAutumn)
{
    // Each shower lasts one month and peaks in its middle, so alpha is 1 - |month - middle| / 0.5:
    // at 9.9 that is 1 - 0.4 / 0.5 = 0.2.
    const std::pair<float, float> showers[] = {{4.25f, 0.5f}, {4.5f, 1.0f}, {4.75f, 0.5f}, {9.25f, 0.5f},
                                               {9.5f, 1.0f},  {9.9f, 0.2f}};
    for (const auto& [month, expected] : showers) {
        float alpha = -1.0f;
        EXPECT_TRUE(CTalveraEngine::RainAlpha(month, alpha)) << month;
        EXPECT_NEAR(alpha, expected, 1e-5) << month;
    }
    // Both ends of a shower count as dry, so no rain is drawn at alpha 0. What alpha holds after a
    // false result is left open.
    for (const float dry : {4.0f, 5.0f, 9.0f, 10.0f, 0.5f, 6.0f}) {
        float alpha = -1.0f;
        EXPECT_FALSE(CTalveraEngine::RainAlpha(dry, alpha)) << dry;
    }
}

TEST(EffectWindows, FadeOfLowCapabilityDevices)
{
    float amount = -1.0f;
    // The amount rises over the first second and falls over the next: 500 ms and 1,500 ms both
    // give 0.5. At 2,000 ms the fade is over, and without the flag it never runs.
    EXPECT_TRUE(CTalveraEngine::FadeAmount(true, 500.0, amount));
    EXPECT_NEAR(amount, 0.5f, 1e-6);
    EXPECT_TRUE(CTalveraEngine::FadeAmount(true, 1500.0, amount));
    EXPECT_NEAR(amount, 0.5f, 1e-6);
    EXPECT_FALSE(CTalveraEngine::FadeAmount(true, 2000.0, amount));
    EXPECT_FALSE(CTalveraEngine::FadeAmount(false, 500.0, amount));
}

} // namespace
