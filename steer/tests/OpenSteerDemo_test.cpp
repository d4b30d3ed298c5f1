// The kit's driver: plug-in selection, the order of update and redraw on the wall clock, and
// the end of the program when there is nothing to run.
#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>

#include <platform/win32.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace OpenSteer;

// Starting values are the opposite of what the tests expect, or out of range, so a callback that
// never runs can't pass for one that ran correctly. The tests make no registration call:
// constructing a plug-in is enough for findDefault to see it, and destroying it takes it out
// again.
class RecordingPlugIn : public PlugIn {
public:
    void open() override { calls.push_back("open"); }
    void update(float current, float elapsed) override
    {
        calls.push_back("update");
        updateInPhase = OpenSteerDemo::updatePhaseActive();
        lastElapsed = elapsed;
        lastCurrent = current;
    }
    void redraw(float, float elapsed) override
    {
        calls.push_back("redraw");
        redrawInPhase = OpenSteerDemo::updatePhaseActive();
        lastRedrawElapsed = elapsed;
    }
    void close() override {}
    const char* name() override { return "recording"; }
    void handleFunctionKeys(int) override {}
    void printMiniHelpForFunctionKeys() override {}
    AVGroup allVehicles() override { return vehicles; }

    std::vector<std::string> calls;
    AVGroup vehicles;
    bool updateInPhase = false, redrawInPhase = true;
    float lastElapsed = -1, lastCurrent = -1, lastRedrawElapsed = -1;
};

TEST(OpenSteerDemo, WithoutAPlugInTheProgramEndsWithTheKitsMessage)
{
    // The exit below depends on an empty registry, so this stops the test early if some plug-in is
    // alive. EXPECT_EXIT then runs initialize in a child process, which keeps the exit from ending
    // the test program.
    ASSERT_EQ(PlugIn::findDefault(), nullptr);
    EXPECT_EXIT(OpenSteerDemo::initialize(), testing::ExitedWithCode(255),
                "OpenSteerDemo Unfortunate Event: no default PlugIn");
}

TEST(OpenSteerDemo, OpensTheDefaultPlugInAndRunsUpdateThenRedraw)
{
    RecordingPlugIn plugIn;
    SimpleVehicle first, second;
    plugIn.vehicles = {&first, &second};
    // Selecting a vehicle beforehand makes the null check after initialize meaningful: it shows
    // the selection was cleared, not that it was never set.
    OpenSteerDemo::selectedVehicle = &second;
    OpenSteerDemo::initialize();
    EXPECT_EQ(OpenSteerDemo::selectedPlugIn, &plugIn);
    EXPECT_EQ(OpenSteerDemo::selectedVehicle, nullptr);

    Sleep(20);
    OpenSteerDemo::updateSimulationAndRedraw();
    EXPECT_EQ(plugIn.calls, (std::vector<std::string>{"open", "update", "redraw"}));
    EXPECT_EQ(OpenSteerDemo::selectedVehicle, &first) << "the first vehicle is selected when none is";
    EXPECT_TRUE(plugIn.updateInPhase);
    EXPECT_FALSE(plugIn.redrawInPhase);
    // Elapsed time is the wall clock since the previous call, in seconds.
    EXPECT_GE(plugIn.lastElapsed, 0.015f);
    EXPECT_LT(plugIn.lastElapsed, 1.0f);
    EXPECT_EQ(plugIn.lastRedrawElapsed, plugIn.lastElapsed);

    Sleep(10);
    OpenSteerDemo::updateSimulationAndRedraw();
    EXPECT_GE(plugIn.lastElapsed, 0.008f);
    // The current time runs on across calls while elapsed covers one step, so after the 20 ms and
    // 10 ms sleeps the second step must be the smaller of the two.
    EXPECT_LT(plugIn.lastElapsed, plugIn.lastCurrent);
    // The selections are static and outlive this test's local plug-in and vehicles, so they are
    // cleared to leave no dangling pointers for a later test.
    OpenSteerDemo::selectedPlugIn = nullptr;
    OpenSteerDemo::selectedVehicle = nullptr;
}

TEST(OpenSteerDemo, AskingPlugInComesFirstAndADestroyedOneLeavesTheRegistry)
{
    struct Asking : RecordingPlugIn {
        bool requestInitialSelection() override { return true; }
    };
    // Made before the asking one and still alive after it, so the inner scope's end changes the
    // default from asking to plain.
    RecordingPlugIn plain;
    {
        Asking asking;
        EXPECT_EQ(PlugIn::findDefault(), &asking);
        EXPECT_EQ(PlugIn::registry().size(), 2u);
    }
    EXPECT_EQ(PlugIn::findDefault(), &plain);
    EXPECT_EQ(PlugIn::registry().size(), 1u);
}

} // namespace
