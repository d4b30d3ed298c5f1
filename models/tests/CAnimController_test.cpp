/*
 * Checks how the controller blends its tracks into the matrices of bound frames. The fixture binds
 * two matrices by name and adds two sets; a test then sets up tracks, calls SetTime and reads the
 * matrices or the loop flag. The expected values rest on 4800 ticks to a second, so half a second
 * is 2400 ticks and moves a frame of MovingSet to x = 5.
 */
#include "models/CAnimController.h"

#include <framework/D3DMath.h>

#include <gtest/gtest.h>

namespace {

// A set named name that moves frame along x: x = ticks / 480 between 0 and the length.
CAnimSet* MovingSet(const char* name, const char* frame, float length = 9600)
{
    // With the default length the second key lies at x = 20. A length of 0 puts both keys at time
    // 0 and x = 0, which gives a set that holds its frame still.
    CAnimVectorKey keys[] = {{0, 0, 0, 0}, {length, length / 480, 0, 0}};
    CAnimation* list[] = {new CAnimation(frame, nullptr, 0, nullptr, 0, keys, 2)};
    return new CAnimSet(name, list, 1);
}

class Controller : public testing::Test {
protected:
    // Only walk moves a bound frame. Swim moves "other", which has no matrix here, and idle is
    // bound without any animation naming it.
    Controller()
    {
        MatrixIdentity(&mover);
        MatrixIdentity(&idle);
        controller.AddAnimationSet(walk = MovingSet("walk", "mover"));
        controller.AddAnimationSet(swim = MovingSet("Swim", "other"));
        controller.BindFrame("mover", &mover, true);
        controller.BindFrame("idle", &idle, true);
    }

    CAnimController controller;
    CAnimSet* walk;
    CAnimSet* swim;
    D3DMATRIX mover;
    D3DMATRIX idle;
};

TEST_F(Controller, OneEnabledTrackIsNormalisedToFullWeight)
{
    controller.SetTrackAnimationSet(0, walk);
    controller.SetTrackEnable(0, 1);
    controller.SetTrackWeight(0, 0.3f);
    controller.SetTime(0.5f); // 2400 ticks
    // Without normalising, the weight of 0.3 would give 1.5 instead of 5.
    EXPECT_FLOAT_EQ(mover._41, 5.0f);
    EXPECT_FLOAT_EQ(mover._11, 1.0f);
}

TEST_F(Controller, WeightsAreNormalisedInPlaceAndCompeteWithLaterChanges)
{
    CAnimSet* still = MovingSet("still", "mover", 0);
    controller.AddAnimationSet(still);
    controller.SetTrackAnimation(0, "walk", 1, 1);
    controller.SetTrackAnimation(1, "still", 1, 1);
    controller.SetTime(1.0f);
    EXPECT_FLOAT_EQ(mover._41, 5.0f); // 0.5 x walk's 10 + 0.5 x still's 0
    // Only track 1 is set again. Track 0 keeps the 0.5 that the first SetTime wrote back; had it
    // kept its original 1, the result would be 5 once more.
    controller.SetTrackWeight(1, 1);
    controller.SetTime(1.0f);
    // The normalised 0.5 of track 0 now meets 1: 1/3 and 2/3.
    EXPECT_NEAR(mover._41, 10.0f / 3, 1e-5);
}

// 0.0005 / 1.0005 is about 0.0005. Both tracks play the same set, so counting both would give
// exactly 5; leaving track 1 out gives about 4.9975, a gap well above the tolerance of 1e-5.
TEST_F(Controller, ATrackBelowTheThresholdContributesNothing)
{
    controller.SetTrackAnimation(0, "walk", 1, 1);
    controller.SetTrackAnimation(1, "walk", 0.0005f, 1);
    controller.SetTime(0.5f);
    // Track 1 normalised is below 0.001: only track 0, with a weight just under 1, counts.
    EXPECT_NEAR(mover._41, 5.0f * (1 / 1.0005f), 1e-5);
}

TEST_F(Controller, ATrackStartingLaterSamplesItsStart)
{
    controller.SetTrackAnimation(0, "walk", 1, 1);
    controller.SetTrackStartTime(0, 2.0f);
    controller.SetTime(1.0f);
    EXPECT_FLOAT_EQ(mover._41, 0.0f);
    // Half a second after the start time the track has reached tick 2400, not the 12000 of the
    // controller's own clock.
    controller.SetTime(2.5f);
    EXPECT_FLOAT_EQ(mover._41, 5.0f);
}

TEST_F(Controller, BoundFramesThatNoTrackMovesGetTheIdentity)
{
    // A value put in beforehand shows that SetTime overwrites the matrix rather than skipping a
    // frame without animation.
    idle._41 = 42;
    controller.SetTrackAnimation(0, "walk", 1, 1);
    controller.SetTime(0.5f);
    D3DMATRIX identity;
    MatrixIdentity(&identity);
    EXPECT_EQ(0, std::memcmp(&idle, &identity, sizeof(identity)));
}

TEST_F(Controller, TimeIsSecondsOutsideAndTicksInside)
{
    controller.SetTime(1.0f);
    EXPECT_FLOAT_EQ(controller.GetTime(), 1.0f);
}

TEST_F(Controller, LoopIsReportedWhenThePhaseWrapsFromTheSecondHalf)
{
    ASSERT_EQ(controller.SetTrackAnimation(0, "walk", 1, 1), S_OK);
    // -1 is neither answer, so a 0 below must have been written by GetTrackLooped.
    std::int32_t looped = -1;
    controller.SetTime(6000 / 4800.0f);
    controller.GetTrackLooped(0, &looped);
    EXPECT_EQ(looped, 0);
    // Of 9600 ticks, 6000 lies in the second half; 10000 wraps to 400, which counts as a loop. The
    // next step, to 1400, wraps nothing, so the flag lasts for one SetTime only.
    controller.SetTime(10000 / 4800.0f);
    controller.GetTrackLooped(0, &looped);
    EXPECT_EQ(looped, 1);
    controller.SetTime(11000 / 4800.0f);
    controller.GetTrackLooped(0, &looped);
    EXPECT_EQ(looped, 0);
}

TEST_F(Controller, RestartClearsTheLoop)
{
    controller.SetTrackAnimation(0, "walk", 1, 1);
    // 7000 of 9600 ticks is in the second half, yet going back to the start by a restart is not
    // reported as a loop.
    controller.SetTime(7000 / 4800.0f);
    controller.RestartTrack(0);
    std::int32_t looped = -1;
    controller.GetTrackLooped(0, &looped);
    EXPECT_EQ(looped, 0);
}

TEST_F(Controller, SetsAreFoundByNameWithoutRegardToCase)
{
    EXPECT_EQ(controller.GetAnimationSet("SWIM"), swim);
    EXPECT_EQ(controller.GetAnimationSet("fly"), nullptr);
    // An unknown set name gives E_FAIL, while a track number of 8 gives E_INVALIDARG below.
    EXPECT_EQ(controller.SetTrackAnimation(3, "fly", 1, 1), E_FAIL);
    EXPECT_EQ(controller.GetAnimationSetCount(), 2u);
    EXPECT_EQ(controller.GetAnimationSetByIndex(1), swim);
    EXPECT_EQ(controller.GetAnimationSetByIndex(2), nullptr);
    EXPECT_EQ(controller.SetTrackEnable(8, 1), E_INVALIDARG);
}

TEST_F(Controller, TracksWithoutWeightLeaveEveryFrameAtTheIdentity)
{
    // A total weight of 0 leaves nothing to divide by; the frame must still get a valid matrix.
    controller.SetTrackAnimation(0, "walk", 0, 1);
    controller.SetTime(0.5f);
    EXPECT_FLOAT_EQ(mover._41, 0.0f);
    EXPECT_FLOAT_EQ(mover._11, 1.0f);
}

TEST(CAnimControllerBlend, RotationsAreConjugatedAndWeighted)
{
    // A rotation key of 90 degrees about z: the blend conjugates it (negated w).
    CAnimQuatKey keys[] = {{0, 0, 0, 0.70710678f, 0.70710678f}};
    CAnimation* list[] = {new CAnimation("turn", nullptr, 0, keys, 1, nullptr, 0)};
    CAnimController controller;
    controller.AddAnimationSet(new CAnimSet("turn", list, 1));
    // Left without a value here, so the comparison below holds only if all 16 elements get
    // written.
    D3DMATRIX m;
    controller.BindFrame("turn", &m, true);
    controller.SetTrackAnimation(0, "turn", 1, 1);
    controller.SetTime(0);
    D3DXQUATERNION conjugate{0, 0, 0.70710678f, -0.70710678f};
    D3DMATRIX expected;
    MatrixRotationQuaternion(&expected, &conjugate);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], expected.m[r][c], 1e-6);
}

} // namespace
