// The martins: the obstacle box, the turns away from its walls, the neighbour rule, the grid
// of their random start values, and where a bird is drawn.
#include "MartinBox.h"
#include "RecordingDevice.h"

#include <wildlife/CBird.h>

#include <framework/D3DMath.h>

#include <models/CD3DModel.h>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

// The box is 60 by 45 by 70 units with its centre at (0, 12.5, 45), the point the normals are
// tested against.
const D3DVECTOR kMin{-30, -10, 10}, kMax{30, 35, 80};

// The bird goes into the system's list and the pointer is returned for checking. The arguments are
// locals of this function, so the bird must not hold on to their addresses. The 20 is its speed in
// units per second, as the straight flight below confirms.
CBird* AddBird(CBehaviourSystem& system, D3DVECTOR position, D3DVECTOR direction)
{
    auto* bird = new CBird(&position, &direction, 20.0f, 500.0f);
    system.objects.push_back(bird);
    return bird;
}

TEST(Martins, TheBoxHasTwelveInwardTriangles)
{
    CBehaviourSystem system;
    SetBox(system, kMin, kMax);
    ASSERT_EQ(system.triangleCount, 12u);
    const D3DVECTOR centre{0, 12.5f, 45};
    CBehaviourSystem flipped;
    SetBox(flipped, kMin, kMax, false);
    for (std::uint32_t i = 0; i < 12; ++i) {
        const ObstacleTriangle& t = system.triangles[i];
        EXPECT_NEAR(t.normal.x * t.normal.x + t.normal.y * t.normal.y + t.normal.z * t.normal.z, 1, 1e-5f);
        // A positive distance from the centre to all twelve triangles means that every normal
        // points inward.
        EXPECT_GT(PointTriangleDistance(nullptr, &centre, &t.p0, &t.p1, &t.p2, &t.normal), 0) << i;
        EXPECT_EQ(flipped.triangles[i].normal.x, -t.normal.x);
        EXPECT_EQ(flipped.triangles[i].normal.y, -t.normal.y);
        EXPECT_EQ(flipped.triangles[i].normal.z, -t.normal.z);
    }
    // A trailing partial triangle is ignored; a second call replaces the first.
    const D3DVECTOR corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::uint32_t indices[4] = {0, 1, 2, 0};
    // Four indices make one triangle with one left over; 12 is the size of a corner in bytes. The
    // edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), the normal expected below.
    system.SetObstacles(reinterpret_cast<const std::uint8_t*>(corners), 3, 12, indices, 4, false);
    EXPECT_EQ(system.triangleCount, 1u);
    EXPECT_FLOAT_EQ(system.triangles[0].normal.z, 1);
}

TEST(Martins, WithoutObstaclesABirdFliesStraight)
{
    CBehaviourSystem system;
    CBird* bird = AddBird(system, {0, 0, 0}, {3, 0, 4});
    for (int i = 0; i < 600; ++i)
        system.Update(1000.0 / 60);
    // The heading (3, 0, 4) is normalised to (0.6, 0, 0.8), and 600 steps of a sixtieth of a
    // second at speed 20 cover 200 units: 120 in x and 160 in z. The tolerance leaves room for the
    // rounding of 600 additions.
    EXPECT_NEAR(bird->position.x, 0.6f * 200, 1e-2f);
    EXPECT_NEAR(bird->position.z, 0.8f * 200, 1e-2f);
    EXPECT_NEAR(bird->direction.x, 0.6f, 1e-5f);
}

// The turn one step makes: how far the direction moved.
float TurnOneStepAt(float distanceFromWall, D3DVECTOR direction)
{
    // A new system for each call, so one measurement cannot affect the next. At y = 12 and z = 45
    // the floor is 22 units away, the ceiling 23 and the end walls 35, which leaves the x = -30
    // wall as the one being measured.
    CBehaviourSystem system;
    SetBox(system, kMin, kMax);
    CBird* bird = AddBird(system, {kMin.x + distanceFromWall, 12, 45}, direction);
    // This must be a copy, because the update changes the bird's direction in place.
    const D3DVECTOR before = bird->direction;
    system.Update(1000.0 / 60);
    const D3DVECTOR& after = bird->direction;
    return std::sqrt((after.x - before.x) * (after.x - before.x) + (after.y - before.y) * (after.y - before.y) +
                     (after.z - before.z) * (after.z - before.z));
}

TEST(Martins, AWallTurnsABirdFromTwentyUnitsOnAndHarderAsItCloses)
{
    // Toward the x = -30 wall at an angle; the other walls are more than 20 away.
    const D3DVECTOR toWall{-0.8f, 0, 0.6f};
    EXPECT_LT(TurnOneStepAt(25, toWall), 1e-6f);
    // One step brings the bird about 0.27 units closer (20 / 60 * 0.8), so from 20.5 it is still
    // beyond 20 afterwards.
    EXPECT_LT(TurnOneStepAt(20.5f, toWall), 1e-6f);
    const float at15 = TurnOneStepAt(15, toWall);
    const float at5 = TurnOneStepAt(5, toWall);
    EXPECT_GT(at15, 1e-4f);
    EXPECT_GT(at5, 2 * at15);
}

TEST(Martins, AWallBehindABirdHasNoEffect)
{
    // Outside the box, 5 units beyond the x = -30 wall: behind its normal.
    CBehaviourSystem system;
    SetBox(system, kMin, kMax);
    CBird* bird = AddBird(system, {kMin.x - 5, 12, 45}, {-0.8f, 0, 0.6f});
    system.Update(1000.0 / 60);
    EXPECT_NEAR(bird->direction.x, -0.8f, 1e-6f);
    EXPECT_NEAR(bird->direction.z, 0.6f, 1e-6f);
}

TEST(Martins, ABirdHeadingForAWallTurnsBackBeforeIt)
{
    CBehaviourSystem system;
    SetBox(system, kMin, kMax);
    CBird* bird = AddBird(system, {0, 12, 45}, {-0.9f, 0, 0.1f});
    // Starts above any distance the bird can have, so the first step replaces it. Flying straight
    // on, the bird would cross the wall 30 units away after about 1.5 of the 10 seconds.
    float closest = 100;
    for (int i = 0; i < 60 * 10; ++i) {
        system.Update(1000.0 / 60);
        closest = std::min(closest, bird->position.x - kMin.x);
    }
    EXPECT_GT(closest, 0) << "it never reached the wall";
    // Shows that the bird did come within the wall's range, so the check above did not pass merely
    // because it stayed away.
    EXPECT_LT(closest, 20);
}

TEST(Martins, ABirdMeetingAWallHeadOnBouncesOffItInsteadOfLeaving)
{
    // Straight up at the ceiling: the avoidance alone can never turn a head-on bird round.
    CBehaviourSystem system;
    SetBox(system, kMin, kMax);
    CBird* bird = AddBird(system, {0, 30, 45}, {0, 1, 0});
    float highest = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        system.Update(1000.0 / 60);
        highest = std::max(highest, bird->position.y);
    }
    EXPECT_LE(highest, kMax.y);
    // One step is a third of a unit, so the last position before the bounce should lie within that
    // distance of the ceiling; half a unit leaves a margin.
    EXPECT_GT(highest, kMax.y - 0.5f) << "it reached the ceiling";
    EXPECT_LT(bird->position.y, kMax.y - 1) << "and came back down";
    // The bounce must keep the direction at unit length, or the bird's speed would change with it.
    EXPECT_NEAR(bird->direction.x * bird->direction.x + bird->direction.y * bird->direction.y +
                    bird->direction.z * bird->direction.z,
                1, 1e-4f);
}

TEST(Martins, NeighboursAreThoseWithinOneAndAHalfUnits)
{
    // Records how many neighbours the system hands to an object and does nothing else, so the two
    // objects stay where they were put.
    struct Probe : CBehaviourSystem::CBaseObject {
        using CBaseObject::CBaseObject;
        void Update(double, CBaseObject**, std::uint32_t count, const ObstacleTriangle*, std::uint32_t) override
        {
            seen = count;
        }
        float GetSize() override { return 0.5f; }
        // A count that two objects can never produce: if the update were not called, the case
        // expecting 0 would still fail.
        std::uint32_t seen = 99;
    };
    // The gaps lie just either side of 1.5. Expecting 1 rather than 2 also shows that an object is
    // not counted as its own neighbour.
    for (const auto& [gap, expected] : {std::pair{1.4f, 1u}, std::pair{1.6f, 0u}}) {
        CBehaviourSystem system;
        const D3DVECTOR dir{1, 0, 0}, a{0, 0, 0}, b{0, gap, 0};
        auto* first = new Probe(&a, &dir, 0);
        auto* second = new Probe(&b, &dir, 0);
        system.objects = {first, second};
        system.Update(16);
        EXPECT_EQ(first->seen, expected) << gap;
        EXPECT_EQ(second->seen, expected) << gap;
    }
}

TEST(Martins, RandomStepsLieOnTheGridBelowTheMaximum)
{
    std::srand(9);
    std::set<int> seen;
    // The range holds 6000 grid values, so 200000 draws give about 33 for each, enough for both
    // ends to turn up in an even spread.
    for (int i = 0; i < 200000; ++i) {
        const float v = RandomStep(-30, 30, 0.01f);
        ASSERT_GE(v, -30.0f);
        ASSERT_LT(v, 30.0f);
        const float steps = (v + 30) / 0.01f;
        ASSERT_NEAR(steps, std::round(steps), 1e-2f);
        // Rounded to a whole step number, since 0.01 has no exact float value and the raw
        // quotients would not compare cleanly.
        seen.insert(static_cast<int>(std::lround(steps)));
    }
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 5999) << "29.99 is the largest value";
}

TEST(Martins, ABirdIsDrawnAlongItsHorizontalHeadingAtItsPosition)
{
    const D3DVECTOR position{3, 4, 5}, direction{0, 0.6f, 0.8f};
    CBird bird(&position, &direction, 20, 500);
    const D3DMATRIX m = bird.WorldMatrix();
    // +x of the model along the horizontal flight direction (+z), y straight up, weight k = 250.
    const D3DVECTOR modelX{1, 0, 0}, origin{0, 0, 0};
    D3DXVECTOR4 x, o;
    D3DXVec3Transform(&x, &modelX, &m);
    D3DXVec3Transform(&o, &origin, &m);
    EXPECT_NEAR(o.w, 250, 1e-3f);
    EXPECT_NEAR(o.x / o.w, 3, 1e-5f);
    EXPECT_NEAR(o.y / o.w, 4, 1e-5f);
    EXPECT_NEAR(o.z / o.w, 5, 1e-5f);
    // The weight of 250 divides the whole point, so one model unit becomes 1/250 of a world unit.
    // It runs along +z although the bird also climbs: the 0.6 in y does not tilt the model.
    EXPECT_NEAR((x.z - o.z) / o.w, 1.0f / 250, 1e-6f);
    EXPECT_NEAR(x.x - o.x, 0, 1e-6f);
    EXPECT_NEAR(m._22, 1, 0);

    // It draws the shared model from its root with that transform.
    CD3DModel model;
    RecordingDevice device;
    bird.device = &device;
    bird.model = &model;
    // The expectation has to be set before Draw is called. The weight read back afterwards shows
    // that the matrix the device received was the bird's own.
    EXPECT_CALL(device, SetTransform(D3DTRANSFORMSTATE_WORLD, testing::_)).Times(testing::AtLeast(1));
    EXPECT_EQ(bird.Draw(), 0);
    EXPECT_EQ(device.world._44, 250);
}

} // namespace
