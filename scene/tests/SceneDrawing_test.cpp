// The engine's drawing routines on a device that notes its calls: the ripple quad and its drift,
// the water grid, the fade, the ice and growing quads, the rotation of the swaying quads, the
// water strip's passes and the clouds' drift.
#include <scene/CTalveraEngine.h>
#include <scene/CYear_Quad2Quad.h>

#include <framework/Vertices.h>
#include <testing/MockDirectX.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using testing::_;
using testing::NiceMock;

// The bytes of one vertex of a flexible vertex format.
std::size_t VertexSize(DWORD format)
{
    // Position, then an optional 4-byte colour, then two floats for each texture coordinate set.
    // XYZRHW with TEX2 gives 16 + 16 = 32 bytes, the size of RippleVertex. Normals, specular
    // colours and sets of another size are not counted, so a format with them needs an addition
    // here.
    std::size_t size = (format & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW ? 16 : 12;
    if (format & D3DFVF_DIFFUSE)
        size += 4;
    return size + 8 * ((format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

// The engine with a device in place of the real one that keeps the states set and the vertices
// of every draw, in order.
class SceneDrawing : public testing::Test {
protected:
    // One recorded DrawPrimitive call. The vertices are copied, since the caller's array need not
    // outlive the call.
    struct Draw {
        D3DPRIMITIVETYPE type;
        DWORD format;
        DWORD count;
        std::vector<BYTE> bytes;
        std::map<int, DWORD> renderStates;  // as they stood at the draw
        template <class Vertex>
        const Vertex& At(std::size_t i) const
        {
            // Vertex has to match the recorded format, and i has to be below count; neither is
            // checked.
            return reinterpret_cast<const Vertex*>(bytes.data())[i];
        }
    };

    void SetUp() override
    {
        // The engine now draws into the mock. The default actions below work as a small device:
        // what is set is stored and can be read back, and each draw takes a snapshot.
        engine.realDevice = &device;
        ON_CALL(device, SetRenderState(_, _)).WillByDefault([this](D3DRENDERSTATETYPE state, DWORD value) {
            renderStates[state] = value;
            renderLog.push_back({state, value});
            return HRESULT(0);
        });
        ON_CALL(device, SetTextureStageState(_, _, _))
            .WillByDefault([this](DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
                stageStates[{stage, type}] = value;
                return HRESULT(0);
            });
        // The recording saves what the device holds before a change.
        ON_CALL(device, GetRenderState(_, _)).WillByDefault([this](D3DRENDERSTATETYPE state, LPDWORD value) {
            *value = renderStates[state];
            return HRESULT(0);
        });
        ON_CALL(device, GetTextureStageState(_, _, _))
            .WillByDefault([this](DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value) {
                *value = stageStates[{stage, type}];
                return HRESULT(0);
            });
        ON_CALL(device, DrawPrimitive(_, _, _, _, _))
            .WillByDefault([this](D3DPRIMITIVETYPE type, DWORD format, LPVOID vertices, DWORD count, DWORD) {
                // In this interface count is the number of vertices, not of primitives, so it
                // gives the byte length directly.
                const auto* bytes = static_cast<const BYTE*>(vertices);
                draws.push_back({type, format, count,
                                 std::vector<BYTE>(bytes, bytes + VertexSize(format) * count), renderStates});
                // Kept in step with draws: entry i holds the stage states of draw i, until a test
                // clears draws.
                stageStatesAtDraw.push_back(stageStates);
                return HRESULT(0);
            });
    }
    void TearDown() override
    {
        // The device, the viewport and the texture record are members of the fixture, so the
        // engine has to let go of them before its destructor runs.
        engine.realDevice = nullptr;
        engine.viewport = nullptr;
        engine.texManager.records.clear();
    }

    // A render target of the texture manager, as a surface that gives its size.
    void AddTarget(const char* name, int size)
    {
        // size is captured by value because the action runs after AddTarget has returned.
        ON_CALL(target, GetSurfaceDesc(_)).WillByDefault([size](LPDDSURFACEDESC2 desc) {
            desc->dwWidth = static_cast<DWORD>(size);
            desc->dwHeight = static_cast<DWORD>(size);
            return HRESULT(0);
        });
        targetRecord.name = name;
        targetRecord.width = targetRecord.height = size;
        targetRecord.surface = &target;
        engine.texManager.records.push_back(&targetRecord);
        engine.viewport = &viewport;
    }

    // The stage state as it stood at the given draw, or 0 if it was never set. No D3DTOP operation
    // has the value 0, so an unset operation cannot pass for an expected one. The index counts
    // from the start of the test, so it no longer fits draws once that has been cleared.
    DWORD Stage(std::size_t draw, DWORD stage, D3DTEXTURESTAGESTATETYPE type)
    {
        const auto& states = stageStatesAtDraw.at(draw);
        const auto found = states.find({stage, type});
        return found == states.end() ? 0 : found->second;
    }

    // NiceMock keeps calls without an action silent, and they return 0, which is success for an
    // HRESULT.
    NiceMock<MockDevice3> device;
    NiceMock<MockSurface4> target;
    NiceMock<MockViewport3> viewport;
    TextureRecord targetRecord;
    CTalveraEngine engine;
    std::map<int, DWORD> renderStates;
    std::vector<std::pair<int, DWORD>> renderLog;
    std::map<std::pair<DWORD, int>, DWORD> stageStates;
    std::vector<std::map<std::pair<DWORD, int>, DWORD>> stageStatesAtDraw;
    std::vector<Draw> draws;
};

// The pre-transformed ripple vertex.
struct RippleVertex {
    float x, y, z, rhw, u0, v0, u1, v1;
};

TEST_F(SceneDrawing, TheRippleQuadDriftsFromItsStartOffsets)
{
    // The offsets are global and outlast a test, so the start values are set here. The second pair
    // starts from floats, which is why its checks below allow 1e-6 where the first pair allows
    // 1e-9.
    rippleOffsets = {0.0, 0.0, static_cast<double>(0.67f), static_cast<double>(0.33f)};
    AddTarget("water_alpha", 256);
    engine.backBuffer = &target;
    // Without frame time the quad shows the start offsets themselves. The first vertex has u = -s
    // and v = 1 + t, so 0.67 and 0.33 give -0.67 and 1.33.
    engine.frameTimeMs = 0.0;
    ASSERT_EQ(engine.RenderWaterAlpha(), 0);
    ASSERT_EQ(draws.size(), 1u);
    const RippleVertex& first = draws[0].At<RippleVertex>(0);
    EXPECT_EQ(first.u0, 0.0f);
    EXPECT_EQ(first.v0, 1.0f);
    EXPECT_FLOAT_EQ(first.u1, -0.67f);
    EXPECT_FLOAT_EQ(first.v1, 1.33f);
    EXPECT_EQ(draws[0].format, DWORD(D3DFVF_XYZRHW | D3DFVF_TEX2));

    // A hundred frames of 100 ms make ten seconds. The first pair gains 0.25, or 0.025 a second,
    // and the second loses 1.0, or 0.1 a second. The second ends at -0.33 and -0.67, so negative
    // offsets are not wrapped.
    engine.frameTimeMs = 100.0;
    for (int frame = 0; frame < 100; ++frame)
        engine.RenderWaterAlpha();
    EXPECT_NEAR(rippleOffsets.s1, 0.25, 1e-9);
    EXPECT_NEAR(rippleOffsets.t1, 0.25, 1e-9);
    EXPECT_NEAR(rippleOffsets.s2, 0.67 - 1.0, 1e-6);
    EXPECT_NEAR(rippleOffsets.t2, 0.33 - 1.0, 1e-6);
    // TearDown does not reset this pointer, and target belongs to the fixture.
    engine.backBuffer = nullptr;
}

TEST_F(SceneDrawing, WithoutItsTargetTheRipplePassDrawsNothing)
{
    // AddTarget has not been called, so no "water_alpha" record exists; the pass still reports
    // success.
    EXPECT_EQ(engine.RenderWaterAlpha(), 0);
    EXPECT_TRUE(draws.empty());
}

TEST_F(SceneDrawing, TheWaterGridOfSceneOneIsTwentyFiveCells)
{
    engine.sceneIndex = 1;
    ASSERT_EQ(engine.DrawSceneWater(), 0);
    ASSERT_EQ(draws.size(), 25u);
    // Vertices 0 and 3 are opposite corners of a cell, so their differences give its width, height
    // and texture span.
    const VertexTex& a = draws[0].At<VertexTex>(0);
    const VertexTex& d = draws[0].At<VertexTex>(3);
    EXPECT_FLOAT_EQ(d.x - a.x, 4.0f);
    EXPECT_FLOAT_EQ(a.y - d.y, 4.8f);
    EXPECT_FLOAT_EQ(d.u - a.u, 1.2f);
    EXPECT_FLOAT_EQ(d.v - a.v, 1.6f);
    // This fits five columns of 4 centred on x = 0, which start at -10, and five rows of 4.8
    // rising from y = 0, which end at 24.
    EXPECT_FLOAT_EQ(a.x, -10.0f);
    EXPECT_FLOAT_EQ(a.y, 24.0f);

    draws.clear();
    engine.sceneIndex = 2;
    engine.DrawSceneWater();
    ASSERT_EQ(draws.size(), 100u);
    EXPECT_FLOAT_EQ(draws[0].At<VertexTex>(3).x - draws[0].At<VertexTex>(0).x, 16.0f);
    EXPECT_FLOAT_EQ(draws[0].At<VertexTex>(0).y - draws[0].At<VertexTex>(3).y, 27.0f);
}

TEST_F(SceneDrawing, AGridWithANegativeReferenceKeepsThePixelsBelowIt)
{
    D3DMATRIX world{};
    engine.DrawWaterGrid(&world, 1, 1, 1, 1, "water_alpha", false, -100, 1, 1);
    ASSERT_EQ(draws.size(), 1u);
    // The sign of the reference picks the comparison and its size the threshold: -100 becomes
    // "less than 100".
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_ALPHATESTENABLE], DWORD(TRUE));
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_ALPHAFUNC], DWORD(D3DCMP_LESS));
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_ALPHAREF], 100u);
}

TEST_F(SceneDrawing, TheFadeIsBlackAtItsAlpha)
{
    // The alpha is cut off, not rounded: 0.5 * 255 = 127.5 gives 127. The colour below it stays 0,
    // which is black.
    for (const auto& [amount, alpha] : {std::pair{0.5f, 127u}, std::pair{1.0f, 255u}, std::pair{0.0f, 0u}}) {
        draws.clear();
        engine.DrawFade(amount);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].At<VertexColor>(0).color, alpha << 24) << amount;
        EXPECT_EQ(draws[0].At<VertexColor>(3).x, 1024.0f);
        EXPECT_EQ(draws[0].At<VertexColor>(3).y, 768.0f);
    }
}

TEST_F(SceneDrawing, TheIceGrowsInTwoHalves)
{
    const struct {
        float p;
        DWORD op;
        // Each half runs through the whole alpha range. At 0.49 the first is nearly done (0.98 *
        // 255 = 249.9, expected as 250), at 0.5 the operation changes to ADD and alpha starts
        // again from 0, and at 1.0 it reaches 255.
        unsigned alpha;
    } cases[] = {{0.49f, D3DTOP_MODULATE, 250}, {0.5f, D3DTOP_ADD, 0}, {1.0f, D3DTOP_ADD, 255}};
    for (const auto& c : cases) {
        // The draws add up over the cases, so the index is taken before the call and also fits
        // Stage().
        const std::size_t draw = draws.size();
        engine.DrawIceQuad(c.p, nullptr, nullptr, 10, 20, 100, 50);
        ASSERT_EQ(draws.size(), draw + 1);
        EXPECT_EQ(Stage(draw, 0, D3DTSS_ALPHAOP), c.op) << c.p;
        EXPECT_EQ(draws[draw].At<VertexColorTex2>(0).color >> 24, c.alpha) << c.p;
        // The last four arguments are left, top, width and height: the right edge is 10 + 100 and
        // the bottom 20 + 50.
        EXPECT_EQ(draws[draw].At<VertexColorTex2>(3).x, 110.0f);
        EXPECT_EQ(draws[draw].At<VertexColorTex2>(0).y, 70.0f);
    }
}

TEST_F(SceneDrawing, GrowingQuadsShowTheStrongestPartsOfTheirMapFirst)
{
    // The threshold falls from 255 to 0 over the first half: at 0.25 it is 255 * (1 - 0.5) =
    // 127.5, cut to 127. From 0.5 on the alpha test is off and the stage adds alpha instead.
    engine.DrawGrowingQuad(0.0f, "a", "b", 0, 0, 10, 10, 0, 0, 0, 1);
    engine.DrawGrowingQuad(0.25f, "a", "b", 0, 0, 10, 10, 0, 0, 0, 1);
    engine.DrawGrowingQuad(0.5f, "a", "b", 0, 0, 10, 10, 0, 0, 0, 1);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_ALPHAREF], 255u);
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_ALPHATESTENABLE], DWORD(TRUE));
    EXPECT_EQ(draws[1].renderStates[D3DRENDERSTATE_ALPHAREF], 127u);
    EXPECT_EQ(draws[2].renderStates[D3DRENDERSTATE_ALPHATESTENABLE], DWORD(FALSE));
    EXPECT_EQ(Stage(2, 0, D3DTSS_ALPHAOP), DWORD(D3DTOP_ADD));
}

TEST_F(SceneDrawing, APositiveAngleTurnsTheQuadCounterClockwiseOnTheScreen)
{
    // The pivot (100, 150) is the rectangle's left bottom corner, so one vertex must stay put
    // under any angle.
    engine.DrawRotatedQuad("a", "b", 0.5f, 100, 100, 200, 150, true, false, false, 100, 150, 0.0f);
    engine.DrawRotatedQuad("a", "b", 0.5f, 100, 100, 200, 150, true, false, false, 100, 150, 0.1f);
    ASSERT_EQ(draws.size(), 2u);
    // Unturned: the rectangle itself, in strip order.
    const VertexColorTex& leftBottom = draws[0].At<VertexColorTex>(0);
    const VertexColorTex& rightTop = draws[0].At<VertexColorTex>(3);
    EXPECT_FLOAT_EQ(leftBottom.x, 100.0f);
    EXPECT_FLOAT_EQ(leftBottom.y, 150.0f);
    EXPECT_FLOAT_EQ(rightTop.x, 200.0f);
    EXPECT_FLOAT_EQ(rightTop.y, 100.0f);
    // Turned about the left bottom corner: it stays, the corner to its right moves up.
    const VertexColorTex& pivot = draws[1].At<VertexColorTex>(0);
    const VertexColorTex& rightBottom = draws[1].At<VertexColorTex>(2);
    EXPECT_NEAR(pivot.x, 100.0f, 1e-4);
    EXPECT_NEAR(pivot.y, 150.0f, 1e-4);
    // Screen y grows downwards, so a smaller y is higher up. The corner lies 100 to the right of
    // the pivot and rises by 100 * sin(0.1), about 9.98, to 140.02.
    EXPECT_LT(rightBottom.y, 150.0f);
    EXPECT_NEAR(rightBottom.y, 150.0f - 100.0f * std::sin(0.1f), 1e-3);
    // The blend sits in the factor's alpha byte: 0.5 * 255 is cut to 127, or 0x7F.
    EXPECT_EQ(draws[1].renderStates[D3DRENDERSTATE_TEXTUREFACTOR], 0x7F000000u);
}

TEST_F(SceneDrawing, TheCrossFadeShowsOnlyTheFirstPictureOnLowCapabilityDevices)
{
    CYearControl control(R"(<yearcontrol><event name="quad2quad" start="0" end="1" layer="0">
                              <textures tex1="a" tex2="b" /><coords x="0" y="0" width="8" height="8" /></event>
                            </yearcontrol>)",
                         &engine);
    ASSERT_EQ(control.objects.size(), 1u);
    // Both draws use the same object and progress; only lowCaps differs between them. A progress
    // of 0.25 gives 63.75, cut to 0x3F in the texture factor.
    control.Draw(&engine, 0.25f, 0);
    engine.lowCaps = true;
    control.Draw(&engine, 0.25f, 0);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Stage(0, 1, D3DTSS_COLOROP), DWORD(D3DTOP_BLENDFACTORALPHA));
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_TEXTUREFACTOR], 0x3F000000u);
    // The state recording put stage 1 back after the first draw, and the second leaves it alone.
    EXPECT_NE(Stage(1, 1, D3DTSS_COLOROP), DWORD(D3DTOP_BLENDFACTORALPHA));
}

TEST_F(SceneDrawing, TheWaterStripShearsItsBottomRowFurtherWithEachPass)
{
    engine.DrawWaterStrip(0, 384, 1024, 384, "a", "b", 0.5f, "stencil", 12, 0.002f);
    // The stencil quad, then one strip per pass.
    ASSERT_EQ(draws.size(), 13u);
    EXPECT_EQ(draws[0].renderStates[D3DRENDERSTATE_ALPHAFUNC], DWORD(D3DCMP_GREATEREQUAL));
    // The thresholds are 255 * (j + 1) / 12 cut to whole numbers: 21.25 gives 21 for the first
    // pass, and the last reaches 255.
    const unsigned references[12] = {21, 42, 63, 85, 106, 127, 148, 170, 191, 212, 233, 255};
    for (int j = 0; j < 12; ++j) {
        Draw& pass = draws[1 + j];
        // Twenty columns need 21 pairs of a bottom and a top vertex, which makes 42. Each column
        // is 1024 / 20 = 51.2 wide, as the x of vertex 2 shows below.
        EXPECT_EQ(pass.count, 42u);
        EXPECT_EQ(pass.renderStates[D3DRENDERSTATE_ALPHAREF], references[j]) << j;
        EXPECT_EQ(pass.renderStates[D3DRENDERSTATE_ALPHAFUNC], DWORD(D3DCMP_LESSEQUAL));
        // D3DCMP_LESS rejects a pixel at the same depth as one already written.
        EXPECT_EQ(pass.renderStates[D3DRENDERSTATE_ZFUNC], DWORD(D3DCMP_LESS));
    }
    const Draw& last = draws[12];
    const VertexTex2& bottom = last.At<VertexTex2>(0);
    const VertexTex2& top = last.At<VertexTex2>(1);
    // Only the bottom row is displaced; the top row keeps its plain coordinates, so the picture
    // stays fixed along its upper edge.
    EXPECT_NEAR(bottom.v0, 1.0f - 0.22f, 1e-5);
    EXPECT_NEAR(bottom.u0, 0.01f, 1e-6);
    EXPECT_EQ(top.u0, 0.0f);
    EXPECT_EQ(top.v0, 0.0f);
    // The second pair of coordinates is the screen position in the "scene_water" target.
    EXPECT_FLOAT_EQ(last.At<VertexTex2>(41).u1, 1.0f);
    // The strip's bottom lies at 384 + 384 = 768, the full screen height, and its top at 384, half
    // of it.
    EXPECT_NEAR(bottom.v1, 1.0f, 1e-6);
    EXPECT_NEAR(top.v1, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(last.At<VertexTex2>(2).x, 51.2f);
}

TEST_F(SceneDrawing, TheCloudsDriftWithTheFrameTimeUnlessSwitchedOff)
{
    // The scroll position is global and shared by every engine in the process, so the test starts
    // it from 0.
    cloudScrollU = 0.0f;
    cloudScrollV = 0.0f;
    engine.frameTimeMs = 0.0;
    engine.DrawClouds("a", "b", "mask", 0.5f, 0, 0, 1024, 300, 1.0f);
    EXPECT_EQ(cloudScrollU, 0.0f);
    EXPECT_EQ(cloudScrollV, 0.0f);

    // One second moves the clouds by 0.003 in u and 0.001 in v.
    engine.frameTimeMs = 1000.0;
    engine.DrawClouds("a", "b", "mask", 0.5f, 0, 0, 1024, 300, 1.0f);
    EXPECT_NEAR(cloudScrollU, 0.003f, 1e-7);
    EXPECT_NEAR(cloudScrollV, 0.001f, 1e-7);
    ASSERT_EQ(draws.size(), 2u);
    // Vertex 3 is the right top corner, plainly (1, 0). The first coordinate set carries the
    // scroll, while the second stays where it is.
    const VertexTex2& corner = draws[1].At<VertexTex2>(3);
    EXPECT_NEAR(corner.u0, 1.003f, 1e-6);
    EXPECT_NEAR(corner.v0, 0.001f, 1e-6);
    EXPECT_EQ(corner.u1, 1.0f);
    EXPECT_EQ(corner.v1, 0.0f);

    // Switched off, the call must neither draw nor move the scroll position, although a second of
    // frame time is still set.
    engine.cloudsEnabled = 0;
    engine.DrawClouds("a", "b", "mask", 0.5f, 0, 0, 1024, 300, 1.0f);
    EXPECT_EQ(draws.size(), 2u);
    EXPECT_NEAR(cloudScrollU, 0.003f, 1e-7);
}

} // namespace
