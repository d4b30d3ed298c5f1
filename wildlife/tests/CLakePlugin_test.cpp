// The plug-in: the flock it makes, landing and releasing birds, and the editor's keys.
#include "FakeKeys.h"
#include "LakeFixture.h"

#include <steer/OpenSteerDemo.h>

#include <platform/win32.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using OpenSteer::Vec3;

// A bird's place in ducks, its index and its kind go together: with two geese and three mallards,
// birds 0 and 1 are the geese. The wakes hold one trail per bird.
TEST(LakePlugIn, GeeseComeFirstAndTheFirstBirdIsSelected)
{
    Lake lake(1, 2, 3);
    ASSERT_EQ(lake.plugin.ducks.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lake.Bird(i).isGoose, i < 2) << i;
        EXPECT_EQ(lake.Bird(i).index, static_cast<int>(i));
        EXPECT_EQ(lake.Bird(i).radius(), i < 2 ? 0.5f : 0.3f);
    }
    EXPECT_EQ(OpenSteer::OpenSteerDemo::selectedVehicle, &lake.Bird(0));
    EXPECT_EQ(lake.plugin.wakes->Trails().size(), 5u);
    EXPECT_EQ(lake.plugin.allVehicles().size(), 5u);
    EXPECT_STREQ(lake.plugin.name(), "Lake");
    // Bird 2 starts where x > 0: always on the water.
    EXPECT_TRUE(lake.Bird(2).onWater);
    EXPECT_EQ(lake.Bird(2).state, Swim);
    // The selection is a static member and would otherwise still point to a bird after this lake
    // is destroyed.
    OpenSteer::OpenSteerDemo::selectedVehicle = nullptr;
}

TEST(LakePlugIn, WithoutBirdsNothingLandsLeavesOrDraws)
{
    Lake lake(1, 0, 0);
    EXPECT_FALSE(lake.plugin.landDuck());
    EXPECT_FALSE(lake.plugin.releaseDuck());
    lake.plugin.update(0, 0.5f);
    // Without birds there is nothing to draw, so a null device will do in both calls.
    EXPECT_EQ(lake.plugin.drawDucks(nullptr, false), 0);
    EXPECT_EQ(lake.plugin.drawWakes(nullptr), 0);
}

TEST(LakePlugIn, BirdsKnowTheirNeighboursThroughTheLattice)
{
    Lake lake(1, 1, 2);
    OpenSteer::AVGroup found;
    // A radius of 200 reaches across the whole lake from any bird. The asking bird is counted too:
    // one goose and two mallards give 3.
    lake.Bird(0).token->findNeighbors(lake.Bird(0).position(), 200, found);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(lake.plugin.currentPD, 0);
}

TEST(LakePlugIn, ReleaseSendsOffOnlyABirdFacingAway)
{
    Lake lake(1, 0, 3);
    // All three are put on the water by hand, so bird 0 is the first candidate for release.
    for (std::size_t i = 0; i < 3; ++i) {
        lake.Bird(i).onWater = true;
        lake.Bird(i).state = Swim;
    }
    CDuck& first = lake.Bird(0);
    first.setForward(Vec3(0, 0, 1));
    EXPECT_TRUE(lake.plugin.releaseDuck());
    EXPECT_TRUE(first.leaving) << "facing +z it only turns away first";
    EXPECT_TRUE(first.onWater);

    // A unit vector, as 0.36 + 0.64 = 1. Its negative z counts as facing away even though it also
    // points sideways, so this second call starts the flight.
    first.setForward(Vec3(0.6f, 0, -0.8f));
    EXPECT_TRUE(lake.plugin.releaseDuck());
    EXPECT_EQ(first.state, TakeOff);
    EXPECT_FALSE(first.onWater);
    EXPECT_FALSE(first.leaving);
    EXPECT_EQ(first.flightPoint, first.position());

    // The next bird on the water is the second; one taking off ahead of it does not count.
    lake.Bird(1).state = Landing;
    // Bird 0 is off the water now and is passed over. Bird 1 still has onWater set, so it is the
    // one considered, and its state makes the call fail rather than go on to bird 2, which is
    // swimming.
    EXPECT_FALSE(lake.plugin.releaseDuck()) << "the first bird on the water is landing";
}

TEST(LakePlugIn, LandingPicksABirdThatIsAway)
{
    Lake lake(1, 0, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        lake.Bird(i).onWater = false;
        lake.Bird(i).state = Landing;
    }
    EXPECT_FALSE(lake.plugin.landDuck()) << "every bird off the water is already landing";

    lake.Bird(1).state = Away;
    // n = 3 birds off the water, but one eligible: only a draw of 0 mod 3 finds it.
    int landed = 0;
    // Each call makes one draw and fails when it hits a bird that is not away. Thirty misses in a
    // row have a chance of (2/3)^30, about 5 in a million. The loop stops at the first success, so
    // landed cannot pass 1.
    for (int i = 0; i < 30 && lake.Bird(1).state == Away; ++i)
        landed += lake.plugin.landDuck();
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(lake.Bird(1).state, Landing);
    const Vec3 spot = lake.Bird(1).position();
    const Vec3 from = lake.Bird(1).flightPoint;
    // Measured on the water plane, since the flight starts 2 units up.
    const float behind = Vec3(from.x, 0, from.z).distance(spot);
    EXPECT_GE(behind, 70.0f - 1e-3f);
    EXPECT_LE(behind, 80.0f + 1e-3f);
    EXPECT_EQ(from.y, 2.0f);
    // For a unit heading, x of at least 0.4 keeps it within about 66 degrees of +x, and z is not
    // negative.
    EXPECT_GE(lake.Bird(1).forward().x, 0.4f - 1e-6f);
    EXPECT_GE(lake.Bird(1).forward().z, 0.0f);
}

TEST(LakePlugIn, ALongStallIsTakenInShortStepsSoBirdsStayOnTheLakeAndStillLand)
{
    Lake lake(1, 0, 2);
    CDuck& swimmer = lake.Bird(0);
    CDuck& lander = lake.Bird(1);
    swimmer.onWater = true;
    swimmer.state = Swim;
    // The position must be set before startLanding, because the bird lands where its vehicle
    // stands.
    lander.setPosition(Vec3(0.5f, 0, 1));
    lander.startLanding();
    // A minute in one update: the swimmer could cross the lake ten times over in one step.
    lake.plugin.update(60, 60);
    EXPECT_TRUE(lander.onWater) << "the landing bird touched down within the minute";
    // The dot product is positive on the water's side of a segment's line. The bound of minus the
    // radius leaves a bird a little room past it.
    for (const CDuck* bird : {&swimmer, &lander})
        for (const auto* segment : lake.plugin.lake->obstacles)
            EXPECT_GT((bird->position() - segment->start).dot(InwardNormal(*segment)), -bird->radius());
    // The wakes saw the whole minute too: every point older than 5 s is gone.
    for (const DuckTrail& trail : lake.plugin.wakes->Trails())
        EXPECT_LE(trail.points.size(), 26u);
}

// The fake keyboard and the annotation switch are shared by all tests in the process, so they are
// reset here and no key or setting leaks into the next test.
struct EditorKeys : testing::Test {
    EditorKeys() : lake(1, 1, 1) { fakekeys::ReleaseAll(); }
    ~EditorKeys() override
    {
        fakekeys::ReleaseAll();
        OpenSteer::enableAnnotation = false;
    }
    // Presses the keys, then polls once. Keys are not released in between, yet each call counts as
    // a new press, so polling VK_UP twice moves a point twice.
    void Poll(std::initializer_list<int> keys)
    {
        for (int k : keys)
            fakekeys::Press(k);
        lake.plugin.handleDebugKeys();
    }
    std::vector<Vec3>& polygon() { return lake.plugin.shorePolygon; }
    Lake lake;
};

TEST_F(EditorKeys, EveryKeyIsPolledInOrderEachRedraw)
{
    lake.plugin.redraw(0, 0);
    // All fourteen keys are asked for even though none is down. Letters have no VK_ name, their
    // key code is the capital's character code.
    const std::vector<int> order = {VK_TAB, VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN, VK_INSERT, VK_DELETE,
                                    VK_F1,  VK_F5,   VK_F6,    VK_F7, VK_F8,   VK_F9,     'A'};
    EXPECT_EQ(fakekeys::Polled(), order);
}

TEST_F(EditorKeys, AKeyActsOnceWhenPressedNotWhileHeld)
{
    Poll({VK_RIGHT});
    EXPECT_FLOAT_EQ(polygon()[0].x, -1.8f);
    lake.plugin.handleDebugKeys(); // still down, but not pressed again
    EXPECT_FLOAT_EQ(polygon()[0].x, -1.8f);
    EXPECT_FLOAT_EQ(lake.plugin.lake->obstacles[0]->start.x, -1.8f) << "the lake is rebuilt";
}

TEST_F(EditorKeys, ArrowsMoveTheSelectedPoint)
{
    Poll({VK_TAB});
    EXPECT_EQ(lake.plugin.selectedPoint, 1u);
    EXPECT_EQ(lake.plugin.lake->selected, 1);
    Poll({VK_LEFT});
    Poll({VK_UP});
    Poll({VK_UP});
    Poll({VK_DOWN});
    // One step left takes x from -4.95001 to -5.95001. Two steps up and one down add 1 to z, from
    // 1.425 to 2.425.
    EXPECT_FLOAT_EQ(polygon()[1].x, -5.95001f);
    EXPECT_FLOAT_EQ(polygon()[1].z, 2.425f);
    // A point is the end of one segment and the start of the next, so both must follow it or the
    // shore would come apart.
    EXPECT_EQ(lake.plugin.lake->obstacles[0]->end, polygon()[1]);
    EXPECT_EQ(lake.plugin.lake->obstacles[1]->start, polygon()[1]);
}

TEST_F(EditorKeys, InsertAfterTheLastPointGoesToTheFront)
{
    // Scene 1 has seven points, so six steps from point 0 reach the last.
    for (int i = 0; i < 6; ++i)
        Poll({VK_TAB});
    ASSERT_EQ(lake.plugin.selectedPoint, 6u);
    Poll({VK_INSERT});
    ASSERT_EQ(polygon().size(), 8u);
    // The middle of the last point (2.90001, -4) and the first (-2.8, -4.4) is the new first.
    EXPECT_NEAR(polygon()[0].x, 0.050005f, 1e-5f);
    EXPECT_NEAR(polygon()[0].z, -4.2f, 1e-5f);
    EXPECT_EQ(lake.plugin.lake->obstacles.size(), 8u);
    EXPECT_EQ(lake.plugin.lake->obstacles.back()->end, polygon()[0]) << "the same edge is closed";
    // TAB counts from the new first point: the selection wraps to it.
    Poll({VK_TAB});
    // Inserting at the front moves every point up by one while the selected index stays 6. The
    // first TAB therefore reaches 7, the former last point, and the second wraps to the new one at
    // 0.
    EXPECT_EQ(lake.plugin.selectedPoint, 7u);
    Poll({VK_TAB});
    EXPECT_EQ(lake.plugin.selectedPoint, 0u);
    EXPECT_NEAR(polygon()[lake.plugin.selectedPoint].x, 0.050005f, 1e-5f);
}

TEST_F(EditorKeys, InsertInsideAndDelete)
{
    // Point 0 is selected, so the new point goes between 0 and 1, at (-3.875005, -1.4875).
    // Deleting point 0 then makes it the first, and index 0 stays selected.
    Poll({VK_INSERT});
    ASSERT_EQ(polygon().size(), 8u);
    EXPECT_NEAR(polygon()[1].x, (-2.8f - 4.95001f) / 2, 1e-5f);
    EXPECT_NEAR(polygon()[1].z, (-4.4f + 1.425f) / 2, 1e-5f);
    Poll({VK_DELETE});
    EXPECT_EQ(polygon().size(), 7u);
    EXPECT_FLOAT_EQ(polygon()[0].x, -3.875005f) << "the selected (first) point went";
    EXPECT_EQ(lake.plugin.selectedPoint, 0u);
    EXPECT_EQ(lake.plugin.lake->obstacles.size(), 7u);
}

TEST_F(EditorKeys, DebugKeysSetTheFirstBirdsStateAndToggleAnnotation)
{
    Poll({VK_F5});
    EXPECT_EQ(lake.Bird(0).state, Away);
    Poll({VK_F6});
    EXPECT_EQ(lake.Bird(0).state, Swim);
    Poll({'A'});
    EXPECT_TRUE(OpenSteer::enableAnnotation);
    Poll({'A'});
    EXPECT_FALSE(OpenSteer::enableAnnotation);
}

TEST_F(EditorKeys, F1WritesThePolygonToTheUsersDataFolder)
{
    // Inside the models' temporary folder, so it is removed with it. The folder does not exist
    // yet, so F1 has to create it along with talvera.
    const std::filesystem::path data = lake.models.path / "data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(CLakePlugin::ObstaclesFilePath(), (data / "talvera/obstacles.txt").string());
    Poll({VK_F1});
    std::ifstream in(data / "talvera/obstacles.txt");
    std::stringstream text;
    text << in.rdbuf();
    // One statement per point in polygon order, with the six significant digits a stream prints by
    // default.
    const std::string expected = "pts.push_back( Vec3(-2.8,0,-4.4));\n"
                                 "pts.push_back( Vec3(-4.95001,0,1.425));\n"
                                 "pts.push_back( Vec3(-1.9,0,3.6));\n"
                                 "pts.push_back( Vec3(0.100002,0,6.4));\n"
                                 "pts.push_back( Vec3(1.9,0,6.2));\n"
                                 "pts.push_back( Vec3(5.7,0,3.6));\n"
                                 "pts.push_back( Vec3(2.90001,0,-4));\n";
    EXPECT_EQ(text.str(), expected);

    // Without XDG_DATA_HOME (or with a relative one) the home folder's default holds.
    setenv("XDG_DATA_HOME", "relative", 1);
    // HOME is set before the fallback is asked for, so the expected path does not depend on the
    // user running the test.
    setenv("HOME", data.c_str(), 1);
    EXPECT_EQ(CLakePlugin::ObstaclesFilePath(), (data / ".local/share/talvera/obstacles.txt").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(CLakePlugin::ObstaclesFilePath(), (data / ".local/share/talvera/obstacles.txt").string());
}

TEST_F(EditorKeys, F1WritesNothingWhereTheFileCannotBeMade)
{
    const std::filesystem::path blocker = lake.models.path / "blocker";
    // The temporary stream is closed at the end of the statement, so the file is in place before
    // F1 tries to create a folder beneath it.
    std::ofstream(blocker) << "a file where the folder would be";
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    Poll({VK_F1});
    EXPECT_FALSE(std::filesystem::exists(blocker / "talvera"));
    unsetenv("XDG_DATA_HOME");
}

} // namespace
