// The shore: its segments per scene, the force a segment gives, and the start points.
#include <wildlife/CLake.h>
#include <wildlife/CLakePlugin.h>

#include <steer/SimpleVehicle.h>
#include <steer/tests/ExpectVec.h>

#include <gtest/gtest.h>

namespace {

using OpenSteer::Vec3;

TEST(Shore, EachSceneClosesItsPolygon)
{
    struct Case {
        int scene;
        std::size_t points;
    } cases[] = {{1, 7}, {2, 8}, {3, 9}, {0, 0}, {4, 0}};
    // A closed polygon has as many segments as points. Scenes 0 and 4 have no shore and give an
    // empty polygon, which builds to no segments.
    for (const Case& c : cases) {
        const auto polygon = ShorePolygon(c.scene);
        EXPECT_EQ(polygon.size(), c.points) << "scene " << c.scene;
        CLake lake;
        lake.build(polygon);
        EXPECT_EQ(lake.obstacles.size(), c.points);
        for (const Vec3& p : polygon)
            EXPECT_EQ(p.y, 0);
    }
    CLake lake;
    lake.build(ShorePolygon(1));
    EXPECT_EQ(lake.obstacles.back()->start, Vec3(2.90001f, 0, -4));
    EXPECT_EQ(lake.obstacles.back()->end, Vec3(-2.8f, 0, -4.4f));
}

TEST(Shore, ASinglePointGivesOneSegmentOfNoLength)
{
    CLake lake;
    lake.build({Vec3(1, 0, 2)});
    ASSERT_EQ(lake.obstacles.size(), 1u);
    // Start and end coincide, so the distance is the one to that point: 3 along x and 4 along z
    // give 5.
    EXPECT_EQ(lake.obstacles[0]->distance(Vec3(4, 0, 6)), 5.0f);
    // Building again replaces the earlier segments instead of adding to them.
    lake.build({});
    EXPECT_TRUE(lake.obstacles.empty());
}

TEST(Shore, EverySegmentsPushPointsIntoTheWater)
{
    // The inward normals of every scene point into the polygon: the centroid lies on their side.
    for (int scene = 1; scene <= 3; ++scene) {
        CLake lake;
        const auto polygon = ShorePolygon(scene);
        lake.build(polygon);
        // The mean of the corners, used as a point known to be in the water. If the points ran the
        // other way round, the normals would turn outward and the check would fail.
        Vec3 centroid;
        for (const Vec3& p : polygon)
            centroid += p / static_cast<float>(polygon.size());
        for (const auto* segment : lake.obstacles)
            EXPECT_GT((centroid - segment->start).dot(InwardNormal(*segment)), 0) << "scene " << scene;
    }
}

TEST(Shore, ASegmentPushesOnlyWithinTwoUnitsAndHarderWhenLong)
{
    const OpenSteer::LineObstacle segment(Vec3(0, 0, 0), Vec3(4, 0, 0));
    struct Case {
        Vec3 position;
        Vec3 force;
    } cases[] = {
        {Vec3(2, 0, 1.5f), Vec3(0, 0, -20)},   // 10 x (2 - 1.5) x (0, 0, -4)
        {Vec3(2, 0, -1.5f), Vec3(0, 0, -20)},  // the same on the other side: the push is one way
        {Vec3(2, 0, 2), Vec3::zero},
        {Vec3(2, 0, 2.5f), Vec3::zero},
        {Vec3(5, 0, 0), Vec3(0, 0, -40)},      // 1 beyond the end: distance to the end point
        {Vec3(2, 0, 0), Vec3(0, 0, -80)},
    };
    // The force is 10 x (2 - distance) x (0, 0, -4), where 4 is the segment's length. One unit
    // past the end gives -40, on the line itself -80, and at exactly 2 units the factor is 0.
    // Asking the segment or the vehicle must give the same force.
    for (const Case& c : cases) {
        OpenSteer::SimpleVehicle bird;
        bird.setPosition(c.position);
        ExpectVecNear(segment.steerToAvoid(bird, 2.0f), c.force, 1e-3f);
        ExpectVecNear(bird.steerToAvoidObstacle(2.0f, segment), c.force, 1e-3f);
    }
    // The first two points lie 3 units beyond an end and 4 to the side, so the nearest point is
    // that end. The third shows that height counts in the distance too.
    EXPECT_NEAR(segment.distance(Vec3(-3, 0, 4)), 5.0f, 1e-5f);
    EXPECT_NEAR(segment.distance(Vec3(7, 0, -4)), 5.0f, 1e-5f);
    EXPECT_NEAR(segment.distance(Vec3(1, 3, 0)), 3.0f, 1e-5f);
}

TEST(Shore, StartPointsLieInsideTheShoreAndWrapFartherIn)
{
    CLake lake;
    lake.build(ShorePolygon(1));
    struct Case {
        unsigned int index;
        Vec3 start;
    } cases[] = {
        {0, Vec3(-1.9987f, 0, -0.795f)},
        {2, Vec3(0.7275f, 0, 3.8375f)},
        {7, Vec3(-0.1225f, 0, -0.1024f)}, // wraps to segment 0, 4 units in
        {14, Vec3(-0.1225f, 0, -0.1024f)},
    };
    // With seven segments the index is taken modulo 7. The first round starts 2 units in from a
    // segment's middle and later rounds 4 units, so 7 and 14 give the same point.
    for (const Case& c : cases)
        ExpectVecNear(lake.pointNear(c.index), c.start, 1e-3f);
    EXPECT_NEAR(lake.obstacles[1]->distance(lake.pointNear(1)), 2.0f, 1e-4f);
    EXPECT_NEAR(lake.obstacles[1]->distance(lake.pointNear(8)), 4.0f, 1e-4f);
}

} // namespace
