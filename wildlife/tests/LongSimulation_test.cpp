// Ten minutes of the lake and the martins at 60 steps a second with seeded randomness, in each
// scene, with the year running once round from month 5 as in the saver: birds land from month
// 2.6 to 9 and leave outside it, one call per step, and the martins fly from month 4 to 10.
#include "LakeFixture.h"
#include "MartinBox.h"

#include <wildlife/CBird.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using OpenSteer::Vec3;

// The scene number, which also varies the random seed, and the corners of the box its martins must
// stay in.
struct SceneCase {
    int scene;
    D3DVECTOR boxMin, boxMax;
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Inside the polygon (crossing count in x and z), or at most margin outside its boundary.
bool OnTheWater(const std::vector<Vec3>& polygon, const CLake& lake, const Vec3& p, float margin)
{
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the edge that closes the polygon is
    // tested too. With no vertices the loop does not run.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec3& a = polygon[i];
        const Vec3& b = polygon[j];
        // The first test holds only if the edge straddles p.z, so b.z - a.z is not zero in the
        // division. For an edge from x, z (0, 0) to (4, 4) and p at (1, 2), the crossing is at x =
        // 2; 1 < 2, so inside flips.
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    if (inside)
        return true;
    // Reached only for a point outside the polygon, which still passes if one of the lake's
    // obstacles is within margin.
    for (const auto* segment : lake.obstacles)
        if (segment->distance(p) <= margin)
            return true;
    return false;
}

class LongSimulation : public testing::TestWithParam<SceneCase> {};

// A step updates, checks, then asks for a landing or a release, so what those calls change is seen
// by the checks of the next step.
TEST_P(LongSimulation, BirdsStayOnTheWaterComeAndGoWithTheMonthsAndMartinsStayInTheirBox)
{
    const SceneCase& c = GetParam();
    // The constructor seeds std::rand, so it must run before the martins draw from the same
    // sequence below, or their starts would not repeat from run to run.
    Lake lake(c.scene, 4, 4, 20260 + c.scene);
    const std::size_t birds = lake.plugin.ducks.size();

    // The martins as the scene makes them.
    CBehaviourSystem martins;
    SetBox(martins, c.boxMin, c.boxMax);
    for (int i = 0; i < 10; ++i) {
        D3DVECTOR direction;
        // The remainder runs from 0 to 399, which gives -2 to 1.99; y stays 0, so the martins
        // start out level.
        direction.x = (std::rand() % 400) * 0.01f - 2;
        direction.z = (std::rand() % 400) * 0.01f - 2;
        direction.y = 0;
        D3DVECTOR position;
        position.z = RandomStep(c.boxMin.z, c.boxMax.z, 0.01f);
        position.y = RandomStep(c.boxMin.y, c.boxMax.y, 0.01f);
        position.x = RandomStep(c.boxMin.x, c.boxMax.x, 0.01f);
        martins.objects.push_back(new CBird(&position, &direction, 20.0f, 500.0f));
    }

    std::vector<int> landings(birds, 0), departures(birds, 0);
    std::vector<int> previousState(birds);
    std::vector<bool> previousOnWater(birds);
    // Taken before the first update, so that the first frame has something to compare against.
    for (std::size_t i = 0; i < birds; ++i) {
        previousState[i] = lake.Bird(i).state;
        previousOnWater[i] = lake.Bird(i).onWater;
    }

    const float step = 1 / 60.0f;
    float month = 5.0f;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        lake.plugin.update(frame * step, step);
        if (month > 4 && month < 10)
            martins.Update(1000.0 * step);
        // Both flags are false at exactly 2.6 and 9. They are worked out before the clock moves,
        // so the checks and the calls of one step use the same month.
        const bool landingMonths = month > 2.6f && month < 9;
        const bool leavingMonths = month > 9 || month < 2.6f;

        for (std::size_t i = 0; i < birds; ++i) {
            CDuck& bird = lake.Bird(i);
            ASSERT_TRUE(Finite(bird.position()) && Finite(bird.flightPoint) && Finite(bird.forward()))
                << "bird " << i << " frame " << frame;
            // The margin is the bird's own radius: its centre may pass the shore by that much.
            // Birds in the air, landing or taking off are not held to the water.
            if (bird.onWater && bird.state != Landing && bird.state != TakeOff) {
                ASSERT_TRUE(OnTheWater(lake.plugin.shorePolygon, *lake.plugin.lake, bird.position(), bird.radius()))
                    << "bird " << i << " at " << bird.position().x << ", " << bird.position().z << " frame " << frame;
            }
            // Comparing with the last frame's state counts a departure once, at its start, however
            // many frames the take-off lasts.
            if (bird.state == TakeOff && previousState[i] != TakeOff) {
                EXPECT_TRUE(leavingMonths) << "bird " << i << " took off in month " << month;
                ++departures[i];
            }
            if (bird.state == Landing && previousState[i] != Landing && frame > 0) {
                EXPECT_TRUE(landingMonths) << "bird " << i << " started landing in month " << month;
            }
            // A landing counts when the bird reaches the water, not when it enters the Landing
            // state.
            if (bird.onWater && !previousOnWater[i])
                ++landings[i];
            previousState[i] = bird.state;
            previousOnWater[i] = bird.onWater;
        }
        for (const CBehaviourSystem::CBaseObject* martin : martins.objects) {
            const D3DVECTOR& p = martin->position;
            ASSERT_TRUE(p.x >= c.boxMin.x && p.x <= c.boxMax.x && p.y >= c.boxMin.y && p.y <= c.boxMax.y &&
                        p.z >= c.boxMin.z && p.z <= c.boxMax.z)
                << "a martin left its box at " << p.x << ", " << p.y << ", " << p.z << " frame " << frame;
        }

        // The saver's per-frame calls, then its year clock: 150 s a season.
        if (landingMonths)
            lake.plugin.landDuck();
        if (leavingMonths)
            lake.plugin.releaseDuck();
        // One step adds 1/3000 of a month, so the 36000 steps make 12 months: 21000 from month 5
        // to 12, then 15000 from 0 back to 5.
        month += step / 150.0f * 3;
        if (month > 12)
            month = 0;
    }
    for (std::size_t i = 0; i < birds; ++i) {
        EXPECT_GE(departures[i], 1) << "bird " << i << " never left";
        EXPECT_GE(landings[i], 1) << "bird " << i << " never landed";
        EXPECT_TRUE(lake.Bird(i).onWater) << "bird " << i << " is back by month 5";
    }
}

INSTANTIATE_TEST_SUITE_P(EachScene, LongSimulation,
                         testing::Values(SceneCase{1, {-30, -10, 10}, {30, 35, 80}},
                                         SceneCase{2, {-30, 0, 10}, {30, 45, 80}},
                                         SceneCase{3, {-30, 0, 10}, {30, 45, 80}}),
                         [](const testing::TestParamInfo<SceneCase>& info) {
                             return "Scene" + std::to_string(info.param.scene);
                         });

} // namespace
