// Snow, leaves, rain and rings: emission at a rate, the spread over the emitter box, the fall,
// the wrapping at the box's +x side, the fading, and what each draws.
#include <scene/CLeaves.h>
#include <scene/CRain.h>
#include <scene/CSnow.h>
#include <scene/CWaterRings.h>

#include <testing/MockDirectX.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testing::_;
using testing::NiceMock;

// The weather constructors take the wind by address, so the directions stand at namespace scope,
// where they outlast every object a test makes. Both have length 1, so the separate speed argument
// alone sets how far a second of wind carries a particle.
constexpr D3DVECTOR kTowardMinusX{-1.0f, 0.0f, 0.0f};
constexpr D3DVECTOR kTowardPlusX{1.0f, 0.0f, 0.0f};

// A device that keeps the vertices of every draw.
struct DrawRecorder {
    // The action captures this, so a recorder has to stay where it was built for as long as its
    // device is drawn to.
    DrawRecorder()
    {
        ON_CALL(device, DrawPrimitive(_, _, _, _, _))
            .WillByDefault([this](D3DPRIMITIVETYPE type, DWORD format, LPVOID vertices, DWORD count, DWORD) {
                // The mock gets an untyped pointer, so the vertex size has to come from the
                // format. Any format other than the textured one is taken as VertexColor.
                const std::size_t size = format == kVertexColorTexFVF ? sizeof(VertexColorTex) : sizeof(VertexColor);
                const auto* bytes = static_cast<const BYTE*>(vertices);
                // The bytes are copied because the caller's vertices need not outlive the call,
                // while the tests read them afterwards.
                draws.push_back({type, format, count, std::vector<BYTE>(bytes, bytes + size * count)});
                return HRESULT(0);
            });
    }
    struct Draw {
        D3DPRIMITIVETYPE type;
        DWORD format;
        DWORD count;
        std::vector<BYTE> bytes;
        template <class Vertex>
        const Vertex& At(std::size_t i) const
        {
            // The index is not checked against count, and Vertex has to be the layout that belongs
            // to format, or the fields come from the wrong offsets.
            return reinterpret_cast<const Vertex*>(bytes.data())[i];
        }
    };
    // NiceMock lets the render state and texture calls that no test names pass without a warning.
    NiceMock<MockDevice3> device;
    std::vector<Draw> draws;
};

// The expectations below rest on these numbers: the box runs from -5 to 5 in x and from 0 to 14 in
// z, its floor lies at 0, and the wind carries a flake 0.3 units per second toward -x.
CSnow MakeSnow(float rate) { return CSnow(rate, &kTowardMinusX, 0.3f, 0, 7, 10, 14, 7, 0); }

TEST(Particles, NothingIsEmittedAtRateZeroAndTheLiveOnesKeepFalling)
{
    CSnow snow = MakeSnow(400.0f);
    snow.Update(100.0);
    // 100 ms at 400 per second is worth about 40 flakes; the test needs just one or more.
    const std::size_t emitted = snow.particles.size();
    ASSERT_GT(emitted, 0u);
    const float y = snow.particles[0].y;
    // The rate is read anew by the next Update, so setting the field is enough to stop the
    // emission. The equal count below also shows that no flake died, so index 0 is still the same
    // flake.
    snow.rate = 0.0f;
    snow.Update(100.0);
    EXPECT_EQ(snow.particles.size(), emitted);
    EXPECT_LT(snow.particles[0].y, y);
}

TEST(Particles, TheTimeAtRateZeroIsEmittedAtOnceWhenTheRateRises)
{
    CSnow snow = MakeSnow(0.0f);
    // 100.01 s at 0.5 per second is 50.005 flakes. The extra 10 ms keep the product clear of
    // exactly 50, where rounding could give 49.
    snow.Update(100010.0);
    EXPECT_TRUE(snow.particles.empty());
    snow.rate = 0.5f;
    // An update of no length adds no time of its own, so all 50 flakes come from the time saved up
    // at rate zero.
    snow.Update(0.0);
    EXPECT_EQ(snow.particles.size(), 50u);
}

TEST(Particles, FourHundredPerSecondGiveSixOrSevenPerFrame)
{
    CSnow snow = MakeSnow(400.0f);
    std::size_t before = 0;
    for (int frame = 0; frame < 50; ++frame) {
        // 16 ms at 400 per second is 6.4 flakes. The fraction has to carry over, so most frames
        // give 6 and some give 7; dropping it would give 6 every time and too few in the long run.
        snow.Update(16.0);
        // The growth equals the number emitted only while no flake dies. The 50 frames last 0.8 s,
        // in which a flake falls less than one unit.
        const std::size_t made = snow.particles.size() - before;
        EXPECT_TRUE(made == 6 || made == 7) << made;
        before = snow.particles.size();
    }
}

TEST(Particles, NewParticlesLieOnTheBoxsThousandSteps)
{
    CSnow snow = MakeSnow(1000.0f);
    // One single update, so the flakes are still where they were emitted; a second one would add
    // the wind to x and move them off the steps.
    snow.Update(2000.0);
    ASSERT_GT(snow.particles.size(), 1000u);
    for (const CSnowFlake& flake : snow.particles) {
        // x is -5 plus a whole number of steps of 10 / 1000 = 0.01. Step 999 gives 4.99, so the
        // far edge itself is not reached; in z the last step is 999 * 0.014 = 13.986.
        const float stepX = (flake.x - (0.0f - 5.0f)) / 0.01f;
        EXPECT_NEAR(stepX, std::round(stepX), 1e-2);
        EXPECT_GE(flake.x, -5.0f);
        EXPECT_LE(flake.x, 4.99f + 1e-4f);
        EXPECT_GE(flake.z, 0.0f);
        EXPECT_LE(flake.z, 13.986f + 1e-4f);
    }
}

TEST(Snow, FallsOneUnitPerSecondWithTheWindAndDiesBelowTheFloor)
{
    // UpdateParticle is called directly on flakes that the snow does not hold, so emission plays
    // no part here.
    CSnow snow = MakeSnow(0.0f);
    CSnowFlake flake{1.0f, 5.0f, 7.0f};
    EXPECT_TRUE(snow.UpdateParticle(flake, 1000.0));
    EXPECT_NEAR(flake.y, 4.0f, 1e-5);
    EXPECT_NEAR(flake.x, 0.7f, 1e-5);
    // 0.01 - 0.1 = -0.09 lies below the floor at 0, and the false result is what marks a flake as
    // dead.
    CSnowFlake low{1.0f, 0.01f, 7.0f};
    EXPECT_FALSE(snow.UpdateParticle(low, 100.0));
}

TEST(Snow, OnlyTheBoxsPlusXSideWraps)
{
    // -4.99 - 0.3 = -5.29 is past the -x side of the box, yet the flake keeps that position and
    // stays alive.
    CSnow west = MakeSnow(0.0f);
    CSnowFlake leaving{-4.99f, 5.0f, 7.0f};
    EXPECT_TRUE(west.UpdateParticle(leaving, 1000.0));
    EXPECT_NEAR(leaving.x, -5.29f, 1e-4);

    // The same box with the wind reversed. 4.9 + 0.3 = 5.2 passes the side at 5, so the width of
    // 10 is taken off and the flake comes in again at -4.8.
    CSnow east(0.0f, &kTowardPlusX, 0.3f, 0, 7, 10, 14, 7, 0);
    CSnowFlake passing{4.9f, 5.0f, 7.0f};
    EXPECT_TRUE(east.UpdateParticle(passing, 1000.0));
    EXPECT_NEAR(passing.x, 5.2f - 10.0f, 1e-4);
}

TEST(Snow, FlakesFadeTowardTheFarSideOfTheBox)
{
    CSnow snow = MakeSnow(0.0f);
    // The flakes stand at the near side, the middle and almost the far side of the box, which is
    // 14 deep.
    snow.particles = {{0, 3, 0}, {0, 3, 7}, {0, 3, 13.9f}};
    DrawRecorder recorder;
    EXPECT_EQ(snow.Render(&recorder.device), 0);
    ASSERT_EQ(recorder.draws.size(), 1u);
    const auto& draw = recorder.draws[0];
    EXPECT_EQ(draw.type, D3DPT_TRIANGLELIST);
    // Two triangles of three vertices for each of three flakes, so vertices 0, 6 and 12 are the
    // first of each flake.
    ASSERT_EQ(draw.count, 18u);
    EXPECT_EQ(draw.At<VertexColorTex>(0).color >> 24, 255u);
    // The fade is not linear, which would give 127 here. The value fits 1 - (z / 14)², which is
    // 0.75 in the middle: 0.75 * 255 = 191.25, cut to 191.
    EXPECT_EQ(draw.At<VertexColorTex>(6).color >> 24, 191u);
    EXPECT_LT(draw.At<VertexColorTex>(12).color >> 24, 5u);
    // A square of side 0.04 about the flake.
    EXPECT_NEAR(draw.At<VertexColorTex>(5).x - draw.At<VertexColorTex>(0).x, 0.04f, 1e-6);
}

TEST(Snow, DrawsOneBatchPer499Flakes)
{
    CSnow snow = MakeSnow(0.0f);
    // 1000 flakes split into 499, 499 and 2. A full batch is 998 triangles, and the last holds 2
    // flakes * 2 triangles * 3 vertices = 12. The remainder must be drawn too, though it fills no
    // batch.
    snow.particles.assign(1000, CSnowFlake{0, 3, 1});
    DrawRecorder recorder;
    snow.Render(&recorder.device);
    ASSERT_EQ(recorder.draws.size(), 3u);
    EXPECT_EQ(recorder.draws[0].count, 998u * 3);
    EXPECT_EQ(recorder.draws[1].count, 998u * 3);
    EXPECT_EQ(recorder.draws[2].count, 2u * 3 * 2);
}

// Rate 0 keeps the leaves from emitting, so each test sets up its own leaf. A leaf starts at
// height 4 and dies below -4.
CLeaves MakeLeaves() { return CLeaves(0.0f, &kTowardPlusX, 0.1f, -3, 10, 2, 2, 4, -4); }

TEST(Leaves, SwingAnglesSwingBackByFortyFiveTo404Degrees)
{
    // Zeroed, so the first step starts from equal angles, which count as not rising.
    CLeavesFlake leaf{};
    for (int step = 0; step < 200; ++step) {
        const float before = leaf.swing[3];
        // Both values are taken before SwingStep, which changes the array. The newest angle is at
        // index 3 and the one before it at index 2.
        const bool rising = leaf.swing[3] > leaf.swing[2];
        CLeaves::SwingStep(leaf);
        const float change = leaf.swing[3] - before;
        EXPECT_GE(std::fabs(change), 45.0f);
        EXPECT_LE(std::fabs(change), 404.0f);
        // A rise has to be followed by a fall. After a fall the test checks the size of the change
        // but not its direction.
        if (rising) {
            EXPECT_LT(change, 0.0f);
        }
    }
}

TEST(Leaves, TheSplineRunsFromTheSecondToTheThirdAngle)
{
    // The outer angles 0 and 200 may shape the curve between the ends but must not show at the
    // ends themselves; otherwise the leaf would jump when one stretch of the swing hands over to
    // the next.
    const float k[4] = {0, 90, -30, 200};
    EXPECT_FLOAT_EQ(CLeaves::SwingAngle(k, 0.0f), 90.0f);
    EXPECT_NEAR(CLeaves::SwingAngle(k, 1.0f), -30.0f, 1e-4);
}

TEST(Leaves, RockInTheUpperHalfThenLieFlatAndFadeOut)
{
    CLeaves leaves = MakeLeaves();
    CLeavesFlake leaf{};
    leaves.InitParticle(leaf);
    EXPECT_EQ(leaf.y, 4.0f);
    EXPECT_GE(leaf.variant, 0);
    EXPECT_LE(leaf.variant, 3);
    bool rocked = false;
    while (leaf.y > 0.0f) {
        ASSERT_TRUE(leaves.UpdateParticle(leaf, 50.0));
        // _22 is 1 when the leaf is not turned. One frame that differs is enough, as a swinging
        // leaf can pass through level at any moment.
        rocked = rocked || std::fabs(leaf.world._22 - 1.0f) > 1e-3f;
        // The update that takes the leaf to 0 or below ends the rocking, so the matrix is compared
        // with the height only above that.
        if (leaf.y > 0.0f) {
            EXPECT_EQ(leaf.world._42, leaf.y);
        }
    }
    EXPECT_TRUE(rocked);
    // Lying flat: no turn, drawn at height 0, falling 1/3 unit per second.
    ASSERT_TRUE(leaves.UpdateParticle(leaf, 50.0));
    EXPECT_EQ(leaf.world._22, 1.0f);
    EXPECT_EQ(leaf.world._42, 0.0f);
    EXPECT_EQ(leaf.world._43, leaf.z);
    const float y = leaf.y;
    // 300 ms at 1/3 unit per second is 0.1.
    ASSERT_TRUE(leaves.UpdateParticle(leaf, 300.0));
    EXPECT_NEAR(y - leaf.y, 0.1f, 1e-5);

    DrawRecorder recorder;
    // A quarter unit above the end at -4 the leaf has half its alpha: 0.5 * 255 = 127.5, cut to
    // 127. One unit above the end it is still opaque.
    leaf.y = -3.75f;
    leaves.BuildParticle(&recorder.device, leaf);
    leaf.y = -3.0f;
    leaves.BuildParticle(&recorder.device, leaf);
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_EQ(recorder.draws[0].At<VertexColorTex>(0).color >> 24, 127u);
    EXPECT_EQ(recorder.draws[1].At<VertexColorTex>(0).color >> 24, 255u);

    // The body is empty because the update itself is the condition; the loop ends with the first
    // false.
    while (leaves.UpdateParticle(leaf, 50.0)) {
    }
    EXPECT_LT(leaf.y, -4.0f);
}

TEST(Leaves, EachVariantShowsItsQuarterOfTheTexture)
{
    CLeaves leaves = MakeLeaves();
    CLeavesFlake leaf{};
    leaves.InitParticle(leaf);
    DrawRecorder recorder;
    for (int variant = 0; variant < 4; ++variant) {
        // Overwrites the variant that InitParticle chose, so that all four are drawn in order and
        // draw i belongs to variant i.
        leaf.variant = variant;
        leaves.BuildParticle(&recorder.device, leaf);
    }
    ASSERT_EQ(recorder.draws.size(), 4u);
    // The low bit of the variant picks the column and the high bit the row: variant 2 starts at u
    // = 0, v = 0.5.
    const float quarters[4][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
    for (int variant = 0; variant < 4; ++variant) {
        // The extremes are gathered over all six vertices, so the test does not depend on the
        // order of the corners. The start values are reversed so that the first vertex replaces
        // them.
        float lowU = 1, lowV = 1, highU = 0, highV = 0;
        for (int i = 0; i < 6; ++i) {
            const auto& v = recorder.draws[variant].At<VertexColorTex>(i);
            lowU = std::min(lowU, v.u);
            lowV = std::min(lowV, v.v);
            highU = std::max(highU, v.u);
            highV = std::max(highV, v.v);
        }
        EXPECT_EQ(lowU, quarters[variant][0]) << variant;
        EXPECT_EQ(lowV, quarters[variant][1]) << variant;
        EXPECT_EQ(highU - lowU, 0.5f);
        EXPECT_EQ(highV - lowV, 0.5f);
    }
}

TEST(Rain, DropsStartSpreadOverTheWholeHeight)
{
    // The box runs from -20 to 20 in x, and the drops fall between 7 and the water at -2.
    CRain rain(300, 0.02f, 0, 20, 40, 40, 7, -2);
    ASSERT_EQ(rain.drops.size(), 300u);
    float low = 100, high = -100;
    for (const D3DVECTOR& drop : rain.drops) {
        low = std::min(low, drop.y);
        high = std::max(high, drop.y);
        EXPECT_GE(drop.x, -20.0f);
        EXPECT_LT(drop.x, 20.0f);
    }
    // The bounds lie well inside -2 to 7, so they do not demand an exact spread; they fail if all
    // drops start at the top.
    EXPECT_LT(low, 0.0f);
    EXPECT_GT(high, 5.0f);
}

TEST(Rain, ADropThatHitsTheWaterLeavesARingAndStartsAgainBelowTheTop)
{
    CRain rain(1, 0.02f, 0, 20, 40, 40, 7, -2);
    // In 5 ms at 0.02 units per ms the drop falls 0.1 to -2.05, which is 0.05 below the water. It
    // starts again that same 0.05 below the top, at 6.95, so no distance is lost.
    rain.drops[0] = {3.0f, -1.95f, 12.0f};
    CWaterRings rings;
    rain.Update(5.0, &rings);
    ASSERT_EQ(rings.rings.size(), 1u);
    EXPECT_EQ(rings.rings[0].position.x, 3.0f);
    // The ring lies on the water at -2, not at the -2.05 that the drop reached.
    EXPECT_EQ(rings.rings[0].position.y, -2.0f);
    EXPECT_EQ(rings.rings[0].position.z, 12.0f);
    EXPECT_NEAR(rain.drops[0].y, 6.95f, 1e-5);

    rain.drops[0].y = -1.99f;
    // Without rings the drop has to start again all the same: -1.99 - 0.1 = -2.09, plus the height
    // of 9, is 6.91.
    rain.Update(5.0, nullptr);
    EXPECT_NEAR(rain.drops[0].y, 6.91f, 1e-5);
}

TEST(Rain, EachDropIsTwoCrossedTrianglesAtAQuarterOfTheShowersAlpha)
{
    CRain rain(2, 0.02f, 0, 20, 40, 40, 7, -2);
    DrawRecorder recorder;
    // The newest matching expectation is tried first, so this general one has to come before the
    // exact one. Without it any other render state would fail the test as an unexpected call.
    EXPECT_CALL(recorder.device, SetRenderState(_, _)).Times(testing::AnyNumber());
    // The shower's alpha goes through the texture factor, once per Render: 0.5 * 255 = 127.5, cut
    // to 0x7F.
    EXPECT_CALL(recorder.device, SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0x7F000000u));
    rain.Render(&recorder.device, 0.5f);
    ASSERT_EQ(recorder.draws.size(), 2u);
    const auto& draw = recorder.draws[0];
    EXPECT_EQ(draw.count, 6u);
    // The vertices keep a constant alpha of 64 out of 255, about a quarter, whatever alpha Render
    // is given.
    EXPECT_EQ(draw.At<VertexColor>(0).color, 0x40FFFFFFu);
    EXPECT_NEAR(draw.At<VertexColor>(2).y - rain.drops[0].y, 1.0f, 1e-5);
}

TEST(WaterRings, GrowAndFadeOverThreeQuartersOfASecond)
{
    CWaterRings rings;
    const D3DVECTOR spot{1.0f, 0.0f, 5.0f};
    rings.Add(&spot);
    // 375 ms is half of a ring's 750 ms: half of the final width of 1.6, and half alpha, 127.5 cut
    // to 127.
    rings.Update(375.0);
    DrawRecorder recorder;
    rings.Render(&recorder.device, 1.0f);
    ASSERT_EQ(recorder.draws.size(), 1u);
    const auto& half = recorder.draws[0];
    EXPECT_EQ(half.type, D3DPT_TRIANGLESTRIP);
    EXPECT_NEAR(half.At<VertexColorTex>(3).x - half.At<VertexColorTex>(0).x, 0.8f, 1e-5);
    EXPECT_EQ(half.At<VertexColorTex>(0).color >> 24, 127u);

    rings.Update(375.0);
    // At exactly 750 ms the ring is still held and drawn, at full width and alpha 0; it takes the
    // further millisecond below to remove it.
    ASSERT_EQ(rings.rings.size(), 1u);
    // Cleared so that draws[0] is the later draw and not the one checked above.
    recorder.draws.clear();
    rings.Render(&recorder.device, 1.0f);
    EXPECT_NEAR(recorder.draws[0].At<VertexColorTex>(3).x - recorder.draws[0].At<VertexColorTex>(0).x, 1.6f, 1e-5);
    EXPECT_EQ(recorder.draws[0].At<VertexColorTex>(0).color >> 24, 0u);
    rings.Update(1.0);
    EXPECT_TRUE(rings.rings.empty());
}

} // namespace
