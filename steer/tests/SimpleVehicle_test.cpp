// The vehicle's limits and behaviours: what applySteeringForce lets through, the target-speed
// force, neighbour avoidance, and the random helpers.
#include <steer/SimpleVehicle.h>
#include <steer/tests/ExpectVec.h>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using OpenSteer::SimpleVehicle;
using OpenSteer::Vec3;

TEST(SimpleVehicle, ResetGivesTheKitsDefaults)
{
    SimpleVehicle v;
    v.setMass(3);
    v.setSpeed(2);
    v.setPosition(Vec3(1, 2, 3));
    v.setForward(Vec3(1, 0, 0));
    v.reset();
    EXPECT_EQ(v.mass(), 1.0f);
    EXPECT_EQ(v.speed(), 0.0f);
    EXPECT_EQ(v.radius(), 0.5f);
    EXPECT_EQ(v.maxForce(), 0.1f);
    EXPECT_EQ(v.maxSpeed(), 1.0f);
    EXPECT_EQ(v.position(), Vec3::zero);
    EXPECT_EQ(v.forward(), Vec3(0, 0, 1));
    EXPECT_EQ(v.up(), Vec3(0, 1, 0));
    EXPECT_EQ(v.side(), Vec3(-1, 0, 0));
}

TEST(SimpleVehicle, SteeringForceIsClippedAndSpeedLimited)
{
    SimpleVehicle v;
    v.setMaxForce(0.5f);
    v.setMaxSpeed(2);
    // A huge force along +x for one step: the acceleration can be at most maxForce / mass.
    v.applySteeringForce(Vec3(1000, 0, 0), 1.0f);
    EXPECT_LE(v.smoothedAcceleration().length(), 0.5f + 1e-6f);
    EXPECT_GT(v.speed(), 0);
    ExpectVecNear(v.forward(), Vec3(1, 0, 0));
    EXPECT_NEAR(v.side().dot(v.forward()), 0, 1e-6f);
    EXPECT_NEAR(v.up().dot(v.forward()), 0, 1e-6f);
    // Long enough, the speed reaches maxSpeed and stays there.
    for (int i = 0; i < 200; ++i)
        v.applySteeringForce(Vec3(1000, 0, 0), 0.1f);
    EXPECT_NEAR(v.speed(), 2.0f, 1e-5f);
    EXPECT_GT(v.position().x, 10);
}

TEST(SimpleVehicle, ForwardTurnsToTheVelocity)
{
    SimpleVehicle v;
    v.setMaxForce(10);
    v.setSpeed(1);
    for (int i = 0; i < 100; ++i)
        v.applySteeringForce(Vec3(5, 0, 0), 0.1f);
    EXPECT_GT(v.forward().x, 0.99f);
    EXPECT_NEAR(v.forward().length(), 1, 1e-5f);
    ExpectVecNear(v.velocity(), v.forward() * v.speed());
}

TEST(SimpleVehicle, TargetSpeedForceIsAlongForwardAndClipped)
{
    SimpleVehicle v;
    v.setMaxForce(0.7f);
    v.setSpeed(1);
    struct Case {
        float target;
        float expected;
    } cases[] = {{0.3f, -0.7f}, {1.2f, 0.2f}, {5, 0.7f}, {1, 0}};
    for (const Case& c : cases)
        ExpectVecNear(v.steerForTargetSpeed(c.target), Vec3(0, 0, c.expected));
}

TEST(SimpleVehicle, WanderStaysInTheSideUpPlaneAndWithinReach)
{
    std::srand(7);
    SimpleVehicle v;
    for (int i = 0; i < 500; ++i) {
        const Vec3 w = v.steerForWander(0.016f);
        EXPECT_EQ(w.dot(v.forward()), 0);
        EXPECT_LE(w.length(), std::sqrt(2.0f) + 1e-5f);
    }
}

// Two vehicles on the x axis, facing each other.
struct HeadOn {
    HeadOn(float gap)
    {
        a.setPosition(Vec3(0, 0, 0));
        a.setForward(Vec3(1, 0, 0));
        a.setSide(Vec3(0, 0, 1));
        a.setSpeed(1);
        b.setPosition(Vec3(gap, 0, 0.1f));
        b.setForward(Vec3(-1, 0, 0));
        b.setSide(Vec3(0, 0, -1));
        b.setSpeed(1);
        group = {&a, &b};
    }
    SimpleVehicle a, b;
    OpenSteer::AVGroup group;
};

TEST(SimpleVehicle, NeighbourAvoidanceTurnsAwayFromAHeadOnThreat)
{
    HeadOn near(2.0f);
    const Vec3 s = near.a.steerToAvoidNeighbors(3.0f, near.group);
    // b passes on a's +z side: a turns toward -z, sideways only.
    EXPECT_LT(s.z, 0);
    EXPECT_EQ(s.x, 0);
}

TEST(SimpleVehicle, NeighbourAvoidanceIsZeroWithoutAThreat)
{
    HeadOn far(20.0f); // nearest approach in 10 s, beyond the 3 s horizon
    EXPECT_EQ(far.a.steerToAvoidNeighbors(3.0f, far.group), Vec3::zero);

    SimpleVehicle alone;
    OpenSteer::AVGroup self{&alone};
    EXPECT_EQ(alone.steerToAvoidNeighbors(3.0f, self), Vec3::zero) << "a vehicle never avoids itself";

    HeadOn apart(5.0f);
    apart.b.setPosition(Vec3(0, 0, 5)); // alongside, heading the other way, never closer
    EXPECT_EQ(apart.a.steerToAvoidNeighbors(3.0f, apart.group), Vec3::zero);
}

TEST(SimpleVehicle, TouchingNeighboursPushStraightApart)
{
    SimpleVehicle a, b;
    a.setForward(Vec3(0, 0, 1));
    b.setPosition(Vec3(0.4f, 0, 0)); // radii 0.5 each: they overlap
    OpenSteer::AVGroup group{&a, &b};
    ExpectVecNear(a.steerToAvoidNeighbors(3.0f, group), Vec3(-1, 0, 0));
}

TEST(SimpleVehicle, RandomVectorsFillTheUnitBallUniformly)
{
    std::srand(11);
    const int n = 20000;
    int inner = 0;
    Vec3 mean;
    for (int i = 0; i < n; ++i) {
        const Vec3 v = OpenSteer::RandomVectorInUnitRadiusSphere();
        ASSERT_LT(v.length(), 1.0f);
        inner += v.length() < 0.5f;
        mean += v / n;
    }
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.01);
    EXPECT_LT(mean.length(), 0.02f);
}

TEST(SimpleVehicle, HeadingOnTheWaterPlaneIsLevel)
{
    std::srand(3);
    SimpleVehicle v;
    for (int i = 0; i < 50; ++i) {
        v.randomizeHeadingOnXZPlane();
        EXPECT_EQ(v.forward().y, 0);
        EXPECT_NEAR(v.forward().length(), 1, 1e-5f);
        EXPECT_NEAR(v.side().dot(v.forward()), 0, 1e-6f);
    }
}

} // namespace
