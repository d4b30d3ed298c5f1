// The scene's calls into the lake: the landing and departure timers and the per-frame landing
// or leaving, each only in its months.
#include <scene/CTalveraEngine.h>

#include <wildlife/CLakePlugin.h>
#include <wildlife/tests/DuckModelFolder.h>
#include <wildlife/tests/LakeFixture.h>

#include <gtest/gtest.h>

namespace {

// The program's lake with three mallards, made once per process.
class LakeByMonth : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        models = new DuckModelFolder;
        gLakePlugin.scene = 1;
        gLakePlugin.gooseCount = 0;
        gLakePlugin.mallardCount = 3;
        gLakePlugin.open();
        gLakePlugin.createFlock(&models->archive, &textures);
    }
    // Every bird away, or every bird swimming and facing away from the camera.
    static void AllAway()
    {
        for (CDuck* bird : gLakePlugin.ducks) {
            bird->onWater = false;
            bird->state = Away;
        }
    }
    static void AllSwimmingAway()
    {
        for (CDuck* bird : gLakePlugin.ducks) {
            bird->onWater = true;
            bird->state = Swim;
            bird->setForward(OpenSteer::Vec3(0, 0, -1));
        }
    }
    static int Count(int state)
    {
        int n = 0;
        for (const CDuck* bird : gLakePlugin.ducks)
            n += bird->state == state;
        return n;
    }
    // A second of 16 ms frames of the timer list after the timer is armed at 0 ms.
    static void RunTimer(float month, int id)
    {
        CTalveraEngine engine;
        engine.yearMonth = month;
        engine.SetTimer(id, 0.0, -1, false);
        for (int frame = 0; frame < 62; ++frame)
            engine.Update(16.0);
    }

    static inline DuckModelFolder* models = nullptr;
    static inline NoTextures textures;
};

TEST_F(LakeByMonth, TheLandingTimerLandsBirdsWhileTheMonthsAreWarm)
{
    AllAway();
    RunTimer(5.0f, CTalveraEngine::kLandingTimer);
    EXPECT_EQ(Count(Landing), 3) << "ten firings a second: every bird has started";
    AllAway();
    RunTimer(9.5f, CTalveraEngine::kLandingTimer);
    EXPECT_EQ(Count(Landing), 0);
}

TEST_F(LakeByMonth, TheDepartureTimerSendsBirdsOffOutsideThem)
{
    AllSwimmingAway();
    RunTimer(10.0f, CTalveraEngine::kDepartureTimer);
    EXPECT_EQ(Count(TakeOff), 3) << "ten firings a second: one bird after the other takes off";
    AllSwimmingAway();
    RunTimer(5.0f, CTalveraEngine::kDepartureTimer);
    EXPECT_EQ(Count(TakeOff), 0);
}

TEST_F(LakeByMonth, EachFrameLandsOrReleasesByMonth)
{
    struct Case {
        float month;
        bool lands, leaves;
    } cases[] = {{4.25f, true, false}, {2.7f, true, false}, {2.6f, false, false}, {9.0f, false, false},
                 {10.0f, false, true},  {1.0f, false, true}, {8.99f, true, false}};
    for (const Case& c : cases) {
        AllAway();
        for (int i = 0; i < 20; ++i)
            CTalveraEngine::MoveDucksByMonth(c.month);
        EXPECT_EQ(Count(Landing) > 0, c.lands) << c.month;
        AllSwimmingAway();
        CTalveraEngine::MoveDucksByMonth(c.month);
        EXPECT_EQ(Count(TakeOff), c.leaves ? 1 : 0) << c.month;
    }
}

} // namespace
