// The wakes: when points are sampled and dropped, and the strip drawn from them.
#include "RecordingDevice.h"

#include <wildlife/CDuckTale.h>

#include <framework/Vertices.h>

#include <gtest/gtest.h>

namespace {

using OpenSteer::Vec3;

// Birds that move along +x by one unit per sampling.
class MovingBirds : public IDuckTaleCallback {
public:
    Vec3 GetPosition(int item) override
    {
        asked.push_back(item);
        return Vec3(static_cast<float>(samples++), 0, static_cast<float>(item));
    }
    std::vector<int> asked;
    int samples = 0;
};

TEST(Wakes, TheFirstSampleComesOnceMoreThanTheIntervalHasPassed)
{
    MovingBirds birds;
    CDuckTale wakes(&birds, 200);
    wakes.AddTrail(3, 5000);
    wakes.AddTrail(7, 5000);
    wakes.Update(150);
    wakes.Update(50); // exactly the interval: not yet
    EXPECT_TRUE(wakes.Trails()[0].points.empty());
    wakes.Update(1);
    EXPECT_EQ(birds.asked, (std::vector<int>{3, 7}));
    ASSERT_EQ(wakes.Trails()[1].points.size(), 1u);
    EXPECT_EQ(wakes.Trails()[1].points[0].age, 1.0f);
    EXPECT_EQ(wakes.Trails()[1].points[0].z, 7.0f);
    // The overshoot is dropped: the next sample is a whole interval later.
    wakes.Update(199);
    EXPECT_EQ(wakes.Trails()[0].points.size(), 1u);
    wakes.Update(2);
    EXPECT_EQ(wakes.Trails()[0].points.size(), 2u);
}

TEST(Wakes, APointLivesItsLifetimeThenGoes)
{
    MovingBirds birds;
    CDuckTale wakes(&birds, 1e9); // one sample only
    wakes.AddTrail(0, 5000);
    wakes.Update(1e9 + 1);
    ASSERT_EQ(wakes.Trails()[0].points.size(), 1u);
    int updates = 0;
    while (!wakes.Trails()[0].points.empty() && updates < 1000) {
        wakes.Update(20);
        ++updates;
    }
    // Its age falls by 20 / 5000 per update, below 0 after about 250 of them.
    EXPECT_GE(updates, 250);
    EXPECT_LE(updates, 252);
}

TEST(Wakes, TheStripWidensAndFadesWithAgeAndItsOldestPairIsClear)
{
    MovingBirds birds;
    CDuckTale wakes(&birds, 10);
    wakes.AddTrail(0, 100);
    wakes.Update(11); // point 0 at x 0
    wakes.Update(5);
    wakes.Update(6);  // point 1 at x 1; ages 0.89 and 1
    wakes.Update(11); // point 2 at x 2; ages 0.78, 0.89, 1
    ASSERT_EQ(wakes.Trails()[0].points.size(), 3u);
    const float age1 = wakes.Trails()[0].points[1].age;

    RecordingDevice device;
    ASSERT_EQ(wakes.Render(&device), 0);
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(d.vertexFormat, kVertexColorTexFVF);
    EXPECT_EQ(d.vertexCount, 4u) << "two pairs: the newest point only gives the last piece's direction";
    const auto& oldest = d.As<VertexColorTex>(0);
    EXPECT_EQ(oldest.color >> 24, 0u) << "the oldest pair is fully transparent";
    const auto& left = d.As<VertexColorTex>(2);
    const auto& right = d.As<VertexColorTex>(3);
    EXPECT_EQ(left.color, static_cast<D3DCOLOR>(age1 * age1 * 255) << 24);
    // Across the direction of travel (+x): the pair spreads along z by the half width.
    const float w = (1 - age1) * 0.5f;
    EXPECT_NEAR(left.z, w, 1e-5f);
    EXPECT_NEAR(right.z, -w, 1e-5f);
    EXPECT_EQ(left.x, 1.0f);
    EXPECT_EQ(left.u, 0.0f);
    EXPECT_EQ(right.u, 1.0f);
    // The states stay as the strip left them.
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 0u);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE], 1u);
    EXPECT_EQ((device.stageStates[{0, D3DTSS_ALPHAOP}]), D3DTOP_MODULATE);
    EXPECT_EQ((device.stageStates[{0, D3DTSS_ALPHAARG2}]), D3DTA_DIFFUSE);
    EXPECT_EQ((device.stageStates[{2, D3DTSS_COLOROP}]), D3DTOP_DISABLE);
}

TEST(Wakes, AHalfAgedPointHasAlpha63AndHalfWidthAQuarter)
{
    // A bird sampled every 10 ms, in a trail of 20 ms: the middle of three points is half aged.
    MovingBirds birds;
    CDuckTale wakes(&birds, 9);
    wakes.AddTrail(0, 20);
    wakes.Update(10); // point at x 0, age 1
    wakes.Update(10); // ages 0.5, 1 (x 1)
    wakes.Update(10); // ages 0 (kept: not below 0), 0.5, 1
    const auto& points = wakes.Trails()[0].points;
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(points[1].age, 0.5f);
    RecordingDevice device;
    wakes.Render(&device);
    const auto& v = device.draws.at(0).As<VertexColorTex>(2);
    EXPECT_EQ(v.color >> 24, 63u);
    EXPECT_NEAR(v.z, 0.25f, 1e-6f);
}

TEST(Wakes, ShortTrailsDrawNothingAndAFailedDrawStopsTheRest)
{
    MovingBirds birds;
    CDuckTale wakes(&birds, 10);
    wakes.AddTrail(0, 1000);
    wakes.AddTrail(1, 1000);
    RecordingDevice device;
    EXPECT_EQ(wakes.Render(&device), 0);
    wakes.Update(11);
    EXPECT_EQ(wakes.Render(&device), 0);
    EXPECT_TRUE(device.draws.empty()) << "0 or 1 point: nothing to draw";
    wakes.Update(11);
    device.drawResult = DDERR_SURFACELOST;
    EXPECT_EQ(wakes.Render(&device), DDERR_SURFACELOST);
    EXPECT_EQ(device.draws.size(), 1u) << "the second trail is not drawn";
}

} // namespace
