// The steering kit's annotation on the device: vertex lists, colours, the stage set-up that
// every list is drawn with and put back after, and the deferred lines.
#include "RecordingDevice.h"

#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>

#include <gtest/gtest.h>

namespace {

using namespace OpenSteer;

// Points the kit at the recording device for one test. The destructor's body runs before the
// device member is destroyed, so the kit is not left with a dangling pointer.
struct Annotation : testing::Test {
    Annotation() { setDrawDevice(&device); }
    ~Annotation() override { setDrawDevice(nullptr); }
    RecordingDevice device;
};

TEST_F(Annotation, ALineCarriesItsColourAndIsDrawnWithTheDiffuseAlone)
{
    testing::NiceMock<MockTexture2> texture0, texture2;
    IDirect3DTexture2* stage0 = &texture0;
    IDirect3DTexture2* stage2 = &texture2;
    device.textures[0] = stage0;
    device.textures[2] = stage2;
    // Starts from a value other than the one the line is drawn with, so a missing restore would
    // show.
    device.stageStates[{0, D3DTSS_COLOROP}] = D3DTOP_MODULATE;
    device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE] = 1;
    // The render states are compared as a whole map later, so even reading an unset one would fail
    // the test. The stage states are compared key by key, since saving them can add zero entries.
    const auto renderStatesBefore = device.renderStates;
    const auto stageStatesBefore = device.stageStates;

    drawLine(Vec3(1, 2, 3), Vec3(4, 5, 6), Color(1, 0.5f, 0));
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.type, D3DPT_LINELIST);
    EXPECT_EQ(d.vertexFormat, D3DFVF_LVERTEX);
    EXPECT_EQ(d.vertexCount, 2u);
    // Half of 255 is 127.5, cut down to 127, or 0x7F; alpha is full.
    EXPECT_EQ(d.As<D3DLVERTEX>(0).color, 0xFFFF7F00u);
    EXPECT_EQ(d.As<D3DLVERTEX>(0).specular, 0xFFFFFFFFu);
    EXPECT_EQ(d.As<D3DLVERTEX>(1).x, 4.0f);
    EXPECT_EQ(d.textures[0], nullptr);
    EXPECT_EQ(d.textures[1], nullptr);
    EXPECT_EQ(d.textures[2], stage2) << "stage 2's texture is not touched";
    EXPECT_EQ((d.stageStates.at({0, D3DTSS_COLOROP})), D3DTOP_SELECTARG1);
    EXPECT_EQ((d.stageStates.at({0, D3DTSS_COLORARG1})), D3DTA_DIFFUSE);
    EXPECT_EQ((d.stageStates.at({0, D3DTSS_ALPHAARG1})), D3DTA_DIFFUSE);
    EXPECT_EQ((d.stageStates.at({1, D3DTSS_COLOROP})), D3DTOP_DISABLE);
    EXPECT_EQ((d.stageStates.at({2, D3DTSS_ALPHAOP})), D3DTOP_DISABLE);

    // Everything is put back afterwards; render states were never touched.
    EXPECT_EQ(device.textures[0], stage0);
    EXPECT_EQ(device.textures[2], stage2);
    EXPECT_EQ(device.renderStates, renderStatesBefore);
    for (const auto& [key, value] : stageStatesBefore)
        EXPECT_EQ(device.stageStates[key], value);
    EXPECT_EQ((device.stageStates[{0, D3DTSS_COLOROP}]), D3DTOP_MODULATE);
}

TEST_F(Annotation, ACircleIsAClosedStripAndADiskAFanFromItsCentre)
{
    // A circle of radius 2 about (1, 0, 1) in 20 segments, then a filled disk of radius 1 about
    // (0, 3, 0) in 10 segments, whose second argument is its axis.
    drawCircleOrDisk(2, Vec3::zero, Vec3(1, 0, 1), Color(1, 1, 1), 20, false, false);
    drawCircleOrDisk(1, Vec3(0, 1, 0), Vec3(0, 3, 0), Color(0, 1, 0), 10, true, true);
    ASSERT_EQ(device.draws.size(), 2u);
    const RecordedDraw& circle = device.draws[0];
    EXPECT_EQ(circle.type, D3DPT_LINESTRIP);
    // Twenty segments need 21 vertices, since a strip closes only when its first point is repeated
    // at the end.
    ASSERT_EQ(circle.vertexCount, 21u);
    const auto& first = circle.As<D3DLVERTEX>(0);
    const auto& last = circle.As<D3DLVERTEX>(20);
    EXPECT_NEAR(first.x, 3, 1e-5f);
    EXPECT_NEAR(first.z, 1, 1e-5f);
    EXPECT_NEAR(last.x, first.x, 1e-4f);
    EXPECT_NEAR(last.z, first.z, 1e-4f);
    for (DWORD i = 0; i < 21; ++i) {
        const auto& v = circle.As<D3DLVERTEX>(i);
        EXPECT_NEAR(std::hypot(v.x - 1, v.z - 1), 2, 1e-4f);
        EXPECT_EQ(v.y, 0);
    }
    const RecordedDraw& disk = device.draws[1];
    EXPECT_EQ(disk.type, D3DPT_TRIANGLEFAN);
    // The centre, ten points on the rim and the first rim point again to close the fan: 1 + 10 +
    // 1.
    ASSERT_EQ(disk.vertexCount, 12u);
    EXPECT_EQ(disk.As<D3DLVERTEX>(0).y, 3.0f) << "the centre comes first";
    EXPECT_EQ(disk.As<D3DLVERTEX>(0).x, 0.0f);
    // Starts at 1 to pass over the centre, which is not at distance 1 from the axis.
    for (DWORD i = 1; i < 12; ++i) {
        const auto& v = disk.As<D3DLVERTEX>(i);
        EXPECT_NEAR(v.y, 3, 1e-5f) << "a disk about the y axis lies flat";
        EXPECT_NEAR(std::hypot(v.x, v.z), 1, 1e-5f);
    }
}

TEST_F(Annotation, AVehicleSeenFromAboveIsATriangleInAWhiteCircle)
{
    SimpleVehicle v;
    v.setRadius(0.5f);
    v.setPosition(Vec3(2, 0, 3));
    drawBasic2dCircularVehicle(v, Color(0.5f, 0.5f, 0.5f));
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].type, D3DPT_TRIANGLELIST);
    // The first vertex is the tip: z is 3 + 0.5, and y lies 0.025, a twentieth of the radius,
    // above the vehicle's own 0.
    const auto& nose = device.draws[0].As<D3DLVERTEX>(0);
    EXPECT_NEAR(nose.z, 3.5f, 1e-6f); // along forward (0, 0, 1) by the radius
    EXPECT_NEAR(nose.y, 0.025f, 1e-6f);
    EXPECT_EQ(nose.color, 0xFF7F7F7Fu);
    EXPECT_EQ(device.draws[1].type, D3DPT_LINESTRIP);
    EXPECT_EQ(device.draws[1].vertexCount, 21u);
    EXPECT_EQ(device.draws[1].As<D3DLVERTEX>(0).color, 0xFFFFFFFFu);
}

TEST_F(Annotation, DeferredLinesWaitForTheFlushAndTheBufferHolds3000)
{
    // The x of the end point is the line's number, so the order can be checked after the flush.
    // The last of these is already one more than the buffer holds.
    for (int i = 0; i < 3001; ++i)
        deferredDrawLine(Vec3(0, 0, 0), Vec3(static_cast<float>(i), 0, 0), Color(1, 0, 0));
    EXPECT_TRUE(device.draws.empty());
    // Capture begins after the loop, so the message found must come from the next call.
    testing::internal::CaptureStderr();
    deferredDrawLine(Vec3(0, 0, 0), Vec3(1, 1, 1), Color(1, 0, 0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("overflow in deferredDrawLine buffer"), std::string::npos);
    drawAllDeferredLines();
    // The flush makes one draw call per line, and the last one kept is number 2999.
    ASSERT_EQ(device.draws.size(), 3000u);
    EXPECT_EQ(device.draws[2999].As<D3DLVERTEX>(1).x, 2999.0f) << "in the order queued; the extra lines dropped";
    device.draws.clear();
    drawAllDeferredLines();
    drawAllDeferredCirclesOrDisks();
    EXPECT_TRUE(device.draws.empty()) << "the next frame starts empty";
}

TEST_F(Annotation, WithAnnotationOffTheKitsLinesAreNeitherDrawnNorDeferred)
{
    // The flag is global, so the test first makes sure that no earlier test has left it on.
    ASSERT_FALSE(enableAnnotation);
    SimpleVehicle v;
    v.setSpeed(1);
    v.annotationVelocityAcceleration(3, 3);
    // A deferred line would not show in the draws until a flush, so both queues are emptied before
    // the check.
    drawAllDeferredLines();
    drawAllDeferredCirclesOrDisks();
    EXPECT_TRUE(device.draws.empty());

    enableAnnotation = true;
    v.annotationVelocityAcceleration(3, 3); // outside the update phase: drawn at once
    // Turned off again before the check, so a failure there cannot leave annotation on for later
    // tests.
    enableAnnotation = false;
    // One line for velocity and one for acceleration, although only the speed was set.
    EXPECT_EQ(device.draws.size(), 2u);
}

TEST_F(Annotation, DrawingDuringTheUpdateIsReportedAndStillDone)
{
    // A plug-in whose update draws a line, which the kit expects to happen in redraw; the other
    // methods do nothing that could add a draw.
    class Drawing : public PlugIn {
    public:
        void open() override {}
        void update(float, float) override { drawLine(Vec3(), Vec3(1, 0, 0), Color(1, 1, 1)); }
        void redraw(float, float) override {}
        void close() override {}
        const char* name() override { return "drawing"; }
        void handleFunctionKeys(int) override {}
        void printMiniHelpForFunctionKeys() override {}
        AVGroup allVehicles() override { return {}; }
    };
    // The lake plug-in of the program registered first; this one asks to be chosen.
    struct Chosen : Drawing {
        bool requestInitialSelection() override { return true; }
    } plugIn;
    // The plug-in must exist by now, because this call picks the one to run.
    OpenSteerDemo::initialize();
    testing::internal::CaptureStderr();
    OpenSteerDemo::updateSimulationAndRedraw();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "use annotation (during simulation update, do not call iDrawLine)"),
              std::string::npos);
    // The warning does not stop the line: it still reaches the device.
    EXPECT_EQ(device.draws.size(), 1u);
    // The plug-in is a local object, so the static pointer to it must be cleared before the test
    // returns.
    OpenSteerDemo::selectedPlugIn = nullptr;
}

} // namespace
