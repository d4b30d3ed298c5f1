// A bird: its models and tracks, where it is drawn in both passes, its idle animations, and
// its landing and take-off.
#include "LakeFixture.h"
#include "RecordingDevice.h"

#include <models/CD3DModel.h>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace {

using OpenSteer::Vec3;

// Each test gets a fresh lake with one goose and one mallard, puts a bird into the state it needs
// by writing the bird's fields, then calls update, draw or computeSteering on that bird alone.
// Results are read back from the bird, or from the draws a RecordingDevice kept.
struct OneBird : testing::Test {
    // A goose (bird 0) and a mallard (bird 1) of scene 1.
    OneBird() : lake(1, 1, 1, 5) {}
    CDuck& goose() { return lake.Bird(0); }
    CDuck& mallard() { return lake.Bird(1); }
    // The side vector is derived from the heading so that the two stay perpendicular, and the
    // heading must have length 1. A test that depends on neighbours must also update the bird's
    // token, as the steering test does for the goose.
    static void PutOnWater(CDuck& bird, const Vec3& at, const Vec3& heading)
    {
        bird.onWater = true;
        bird.state = Swim;
        bird.setPosition(at);
        bird.setForward(heading);
        bird.setSide(OpenSteer::LocalSpace::localRotateForwardToSide(heading));
    }
    // The first vertex's x of each draw: -50 for the swim model, -100 for the fly model.
    static std::vector<float> ModelsDrawn(const RecordingDevice& device)
    {
        std::vector<float> xs;
        // A vertex begins with its position, and the first one lies at minus half the model's
        // size: 100 units give -50 and 200 give -100. The world matrix is recorded apart and does
        // not change these values.
        for (const RecordedDraw& d : device.draws)
            xs.push_back(d.As<float>(0));
        return xs;
    }
    Lake lake;
};

TEST_F(OneBird, ModelsAreReadWithEveryTrackAndTheLandingLengths)
{
    for (CDuck* bird : {&goose(), &mallard()}) {
        ASSERT_NE(bird->swimModel->controller, nullptr);
        ASSERT_NE(bird->flyModel->controller, nullptr);
        // The lengths come from the sets fly_sit and sit_fly, which the test models write in ticks
        // of 1/4800 s: 0.8 s is 3840 ticks and 0.6 s is 2880.
        EXPECT_NEAR(bird->flySitDuration, 0.8f, 1e-4f);
        EXPECT_NEAR(bird->sitFlyDuration, 0.6f, 1e-4f);
    }
    EXPECT_TRUE(goose().isGoose);
    EXPECT_FALSE(mallard().isGoose);
}

TEST_F(OneBird, AModelMissingFromTheArchiveLeavesTheBirdUnanimatedButAlive)
{
    DuckModelFolder empty;
    std::filesystem::remove_all(empty.path / "mallard");
    CLake shore;
    shore.build(ShorePolygon(1));
    OpenSteer::LQProximityDatabase db(Vec3(0, 0, 0), Vec3(80, 80, 80), Vec3(20, 1, 20));
    // Declared after the shore and the database it points to, so it is destroyed before them.
    CDuck bird(&shore, &db, 2);
    NoTextures textures;
    bird.loadModels(&empty.archive, &textures, false);
    EXPECT_EQ(bird.swimModel->controller, nullptr);
    // Ten simulated seconds. A NaN that got into the position would stay there through later
    // steps, so one check at the end is enough.
    for (int i = 0; i < 600; ++i)
        bird.update(0, 1 / 60.0f);
    EXPECT_FALSE(std::isnan(bird.position().x));
    RecordingDevice device;
    EXPECT_EQ(bird.draw(&device, false), 0);
}

TEST_F(OneBird, DrawHeightsOfAMallardAndAGooseInBothPasses)
{
    struct Case {
        const char* what;
        bool goose;
        int state;
        bool reflection;
        float y;
        float modelX; // which model
    } cases[] = {
        {"mallard swimming", false, Swim, false, 0.15f, -50},
        {"mallard swimming, mirrored", false, Swim, true, -0.15f, -50},
        {"goose swimming", true, Swim, false, -0.25f, -50},
        {"goose swimming, mirrored", true, Swim, true, 0.25f, -50},
        {"goose flapping its wings", true, WingFlap, false, 0.0f, -100},
        {"goose flapping, mirrored", true, WingFlap, true, 0.0f, -100},
    };
    for (const Case& c : cases) {
        CDuck& bird = c.goose ? goose() : mallard();
        PutOnWater(bird, Vec3(0, 0, 0), Vec3(1, 0, 0));
        bird.state = c.state;
        RecordingDevice device;
        ASSERT_EQ(bird.draw(&device, c.reflection), 0) << c.what;
        ASSERT_EQ(device.draws.size(), 1u) << c.what; // the model's one subset
        // With row vectors the fourth row of the matrix is the translation. The bird is at y 0, so
        // _42 is the model's own offset: 0.15 up for a mallard and 0.25 down for a goose, negated
        // in the mirror. A flapping goose uses the fly model without an offset, though it is still
        // on the water.
        EXPECT_NEAR(device.draws[0].world._42, c.y, 1e-5f) << c.what;
        EXPECT_NEAR(device.draws[0].world._41, 0, 1e-5f) << c.what;
        EXPECT_EQ(ModelsDrawn(device)[0], c.modelX) << c.what;
    }
}

TEST_F(OneBird, TheReflectionIsMirroredAndFadedAndTheStatesComeBack)
{
    PutOnWater(mallard(), Vec3(1, 0, 2), Vec3(0, 0, 1));
    const D3DMATRIX normal = mallard().worldMatrix(false);
    const D3DMATRIX mirrored = mallard().worldMatrix(true);
    // Column 1 produces the y of a transformed point, so negating it mirrors in the plane y = 0
    // after the bird's own turn and translation. Negating only the rotation would leave the
    // reflection at the bird's height.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(mirrored.m[row][column], column == 1 ? -normal.m[row][column] : normal.m[row][column]);

    RecordingDevice device;
    // The states start at values the draw itself does not use, so a state that was not put back
    // would show.
    device.renderStates[D3DRENDERSTATE_ZENABLE] = 0;
    device.renderStates[D3DRENDERSTATE_TEXTUREFACTOR] = 0x12345678;
    device.stageStates[{0, D3DTSS_ALPHAOP}] = D3DTOP_DISABLE;
    const auto before = device.renderStates;
    mallard().draw(&device, true);
    ASSERT_FALSE(device.draws.empty());
    // The recorded draw holds the states as they were during the draw, while the device's own maps
    // hold what was left afterwards.
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ((d.stageStates.at({0, D3DTSS_ALPHAOP})), D3DTOP_MODULATE);
    EXPECT_EQ((d.stageStates.at({0, D3DTSS_ALPHAARG1})), D3DTA_TEXTURE);
    EXPECT_EQ((d.stageStates.at({0, D3DTSS_ALPHAARG2})), D3DTA_TFACTOR);
    // The top byte is the alpha: 0x44 is 68 of 255, so modulating leaves about 27% of the
    // texture's alpha.
    EXPECT_EQ(d.renderStates.at(D3DRENDERSTATE_TEXTUREFACTOR), 0x44FFFFFFu);
    EXPECT_EQ(d.renderStates.at(D3DRENDERSTATE_ZENABLE), 1u);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 0u);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_TEXTUREFACTOR], 0x12345678u);
    EXPECT_EQ((device.stageStates[{0, D3DTSS_ALPHAOP}]), D3DTOP_DISABLE);

    RecordingDevice plain;
    mallard().draw(&plain, false);
    EXPECT_EQ((plain.draws.at(0).stageStates.at({0, D3DTSS_ALPHAOP})), D3DTOP_SELECTARG1);
}

TEST_F(OneBird, ABirdAwayIsNotDrawnInEitherPass)
{
    // Being on the water and the state are separate fields, so both are set to describe a bird
    // that has gone.
    goose().onWater = false;
    goose().state = Away;
    for (bool reflection : {false, true}) {
        RecordingDevice device;
        EXPECT_EQ(goose().draw(&device, reflection), 0);
        EXPECT_TRUE(device.draws.empty());
    }
    // In the air it is drawn with the fly model at its flight point.
    goose().state = Landing;
    goose().flightPoint = Vec3(3, 2, 4);
    RecordingDevice device;
    goose().draw(&device, false);
    ASSERT_FALSE(device.draws.empty());
    EXPECT_EQ(ModelsDrawn(device)[0], -100);
    EXPECT_NEAR(device.draws[0].world._41, 3, 1e-5f);
    // The goose's offset of 0.25 down applies in the air as well: flight height 2 gives 1.75.
    EXPECT_NEAR(device.draws[0].world._42, 2 - 0.25f, 1e-5f);
}

TEST_F(OneBird, IdleChoicesFollowTheDrawsAndOnlyGeeseFlapTheirWings)
{
    // A fixed seed makes the counts repeat from run to run with the same C library.
    std::srand(42);
    std::map<int, int> mallardStates;
    PutOnWater(mallard(), Vec3(0, 0, 0), Vec3(1, 0, 0));
    for (int i = 0; i < 7000; ++i) {
        mallard().chooseIdleAnimation();
        ++mallardStates[mallard().state];
    }
    EXPECT_EQ(mallardStates.count(WingFlap), 0u);
    EXPECT_EQ(mallardStates.size(), 7u);
    // The still feeding is drawn about half as often as each of the others: 1/14 + 1/98.
    EXPECT_NEAR(mallardStates[Eat002] / 7000.0, 1.0 / 14 + 1.0 / 98, 0.012);
    // Six states at 15/98 each and the still feeding at 8/98 add up to 1. Both tolerances are
    // roughly three and a half standard errors for 7000 independent draws.
    EXPECT_NEAR(mallardStates[Swim] / 7000.0, 1.0 / 7 + 1.0 / 98, 0.015);

    PutOnWater(goose(), Vec3(0, 0, 0), Vec3(1, 0, 0));
    int flaps = 0;
    for (int i = 0; i < 3000; ++i) {
        // Read before the call, which overwrites the state.
        const bool wasFlapping = goose().state == WingFlap;
        goose().chooseIdleAnimation();
        if (goose().state == WingFlap) {
            ++flaps;
            ASSERT_FALSE(wasFlapping) << "a flap is never followed by a flap";
        }
    }
    EXPECT_GT(flaps, 600);
}

TEST_F(OneBird, TheSwimAnimationRunsAtTheBirdsSpeedButFeedingRunsOnTheClock)
{
    PutOnWater(mallard(), Vec3(0, 0, 0), Vec3(1, 0, 0));
    mallard().setSpeed(0);
    mallard().setMaxSpeed(0); // it cannot start moving within the step
    mallard().animTime = 1;
    mallard().update(0, 0.5f);
    EXPECT_EQ(mallard().animTime, 1.0f) << "a stopped swimmer's animation stands still";
    mallard().state = Eat002;
    mallard().update(0, 0.5f);
    // 1, 0.5 and 1.5 are exact in binary, so the sum can be compared without a tolerance.
    EXPECT_EQ(mallard().animTime, 1.5f);
}

TEST_F(OneBird, OpenWaterSteeringIsTheForwardPushPlusAThirdOfTheWander)
{
    // Scene 1's middle: more than 2 units from every shore segment; the goose is far away.
    PutOnWater(mallard(), Vec3(0.5f, 0, 1.5f), Vec3(0, 0, 1));
    goose().setPosition(Vec3(-30, 0, -30));
    // Neighbours are found through the token, so moving the vehicle alone would leave the goose at
    // its old place in the lattice.
    goose().token->updateForNewPosition(goose().position());
    // A shore segment pushes only birds nearer than 2 units, so here the shore adds nothing to the
    // steering.
    for (const auto* segment : lake.plugin.lake->obstacles)
        ASSERT_GE(segment->distance(mallard().position()), 2.0f);
    // The wander is random, so its bound is checked over many draws. Forward has length 1 and the
    // rest may be at most a third.
    for (int i = 0; i < 50; ++i) {
        const Vec3 s = mallard().computeSteering(1 / 60.0f);
        EXPECT_EQ(s.y, 0);
        EXPECT_LE((s - mallard().forward()).length(), 1.0f / 3 + 1e-5f);
    }
    mallard().state = Eat;
    mallard().setSpeed(0.5f);
    const Vec3 eating = mallard().computeSteering(1 / 60.0f);
    EXPECT_LT(eating.z, 0) << "feeding slows the bird toward 0.1";
}

TEST_F(OneBird, ALandingTouchesDownJustPastTheSpot)
{
    CDuck& bird = mallard();
    PutOnWater(bird, Vec3(0.5f, 0, 1), Vec3(1, 0, 0));
    bird.startLanding();
    // The vehicle waits at the landing spot during the flight, and only flightPoint travels.
    const Vec3 spot = bird.position();
    EXPECT_EQ(bird.state, Landing);
    EXPECT_FALSE(bird.onWater);
    // The distance of the flight point from the spot after each step, while in the air.
    std::vector<float> distances;
    // The limit of 3600 steps, one simulated minute, ends the loop if the bird never lands.
    while (!bird.onWater && distances.size() < 60 * 60) {
        distances.push_back(Vec3(bird.flightPoint.x, 0, bird.flightPoint.z).distance(spot));
        bird.update(0, 1 / 60.0f);
        // A mallard glides in at a quarter of its distance, 0.18 lower.
        const float h = Vec3(bird.flightPoint.x, 0, bird.flightPoint.z).distance(spot);
        // The step that touches down ends the glide, so the height rule no longer applies to it.
        // In the air, 40 units out means a height of 9.82.
        if (!bird.onWater) {
            EXPECT_NEAR(bird.flightPoint.y, 0.25f * h - 0.18f, 1e-4f);
        }
    }
    // It closed in step by step, then touched down at the first step that found it farther
    // than the nearest distance, within 2.5 units.
    const std::size_t n = distances.size();
    ASSERT_GE(n, 3u);
    // The last entry is left out because it is the one that grew. At 4 units a second a step
    // covers about 0.067, so distances of 0.08, 0.013 and 0.053 would end the flight at the third.
    for (std::size_t i = 1; i + 1 < n; ++i)
        EXPECT_LE(distances[i], distances[i - 1]) << i;
    EXPECT_GT(distances[n - 1], distances[n - 2]);
    EXPECT_LT(distances[n - 1], 2.5f);
    const std::size_t steps = n;
    ASSERT_TRUE(bird.onWater);
    EXPECT_EQ(bird.state, Swim);
    EXPECT_LT(steps, 60 * 15) << "70 to 80 units at 4 to 12 units a second";
    EXPECT_LT(bird.position().distance(spot), 0.05f) << "it lands on its spot";
}

TEST_F(OneBird, ATakeOffEndsAwayMoreThanSixtyUnitsOut)
{
    CDuck& bird = goose();
    PutOnWater(bird, Vec3(0.5f, 0, 1), Vec3(0, 0, -1));
    // The flight moves flightPoint, so it has to start where the bird swam, just as releaseDuck
    // sets it.
    bird.flightPoint = bird.position();
    bird.onWater = false;
    bird.state = TakeOff;
    const Vec3 spot = bird.position();
    std::vector<float> distances; // before each step
    while (bird.state == TakeOff && distances.size() < 60 * 60) {
        distances.push_back(Vec3(bird.flightPoint.x, 0, bird.flightPoint.z).distance(spot));
        bird.update(0, 1 / 60.0f);
    }
    EXPECT_EQ(bird.state, Away);
    ASSERT_GE(distances.size(), 2u);
    EXPECT_GT(distances.back(), 60.0f) << "the first step that finds it beyond 60 ends the flight";
    // Distances are taken before each step, so the one before the last belongs to a step that kept
    // the bird flying.
    EXPECT_LE(distances[distances.size() - 2], 60.0f);
    EXPECT_EQ(bird.position(), spot) << "its vehicle stays at the take-off spot";
    for (int i = 0; i < 100; ++i)
        bird.update(0, 1 / 60.0f);
    EXPECT_EQ(bird.state, Away);
    OpenSteer::AVGroup found;
    bird.token->findNeighbors(spot, 0.1f, found);
    // The search also returns the bird that asks, so a count of 1 means it found itself and nobody
    // else.
    EXPECT_EQ(found.size(), 1u) << "and keeps its place in the lattice";
}

} // namespace
