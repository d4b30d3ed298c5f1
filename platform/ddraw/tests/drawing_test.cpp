// Drawing through the device, read back through Lock: each case draws and compares pixels with
// what the platform's device produces.
#include <testing/DDrawFixture.h>

#include <cstring>

namespace {

// Every channel differs among the three colours, so a stage that takes a wrong argument changes
// the result.
constexpr D3DCOLOR kTexel = 0x80C86432;   // a 128, r 200, g 100, b 50
constexpr D3DCOLOR kDiffuse = 0x40204080; // a 64, r 32, g 64, b 128
constexpr D3DCOLOR kFactor = 0xC0102030;  // a 192, r 16, g 32, b 48

// The values go to the device as they stand. The field order matters, because the table below
// fills them by position.
struct StageSetting {
    DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

struct StageCase {
    const char* name;
    // Entries past stageCount are zero and never reach the device, so a one-stage case leaves
    // stage 1 as the fixture set it up.
    StageSetting stages[2];
    int stageCount;
    // When false the texture is still made but not set, so the stage has none to read; the
    // expected result is then white with alpha 255.
    bool textured;      // the texel texture on the stages
    bool opaqueTexture; // ... in X8R8G8B8, whose fourth byte must read as alpha 1
    // In b, g, r, a order: selecting kTexel gives {50, 100, 200, 128}.
    Pixel expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StageCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

// D3DTA_COMPLEMENT and D3DTA_ALPHAREPLICATE are flags that the table ORs onto one of these.
constexpr DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, C = D3DTA_CURRENT, F = D3DTA_TFACTOR;

// Values are fractions of 255. Modulate in red is 200 * 32 / 255 = 25, and Modulate2x doubles that
// to 50. Add in blue is 50 + 128 = 178. A blend weighs argument 1 by the chosen alpha: with
// diffuse alpha 64 / 255 = 0.251, blue is 50 * 0.251 + 128 * 0.749 = 108. BlendCurrentAlpha first
// makes the factor the current colour, so its alpha 192 gives the same numbers as
// BlendFactorAlpha. Complement in blue is 255 - 50 = 205.
const StageCase kStageCases[] = {
    {"SelectArg1", {{D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D}}, 1, true, false, {50, 100, 200, 128}},
    {"SelectArg2", {{D3DTOP_SELECTARG2, T, D, D3DTOP_SELECTARG2, T, D}}, 1, true, false, {128, 64, 32, 64}},
    {"Modulate", {{D3DTOP_MODULATE, T, D, D3DTOP_MODULATE, T, D}}, 1, true, false, {25, 25, 25, 32}},
    {"Modulate2x", {{D3DTOP_MODULATE2X, T, D, D3DTOP_MODULATE2X, T, D}}, 1, true, false, {50, 50, 50, 64}},
    {"Add", {{D3DTOP_ADD, T, D, D3DTOP_ADD, T, D}}, 1, true, false, {178, 164, 232, 192}},
    {"BlendDiffuseAlpha", {{D3DTOP_BLENDDIFFUSEALPHA, T, D, D3DTOP_BLENDDIFFUSEALPHA, T, D}}, 1, true, false,
     {108, 73, 74, 80}},
    {"BlendTextureAlpha", {{D3DTOP_BLENDTEXTUREALPHA, T, D, D3DTOP_BLENDTEXTUREALPHA, T, D}}, 1, true, false,
     {89, 82, 116, 96}},
    {"BlendFactorAlpha", {{D3DTOP_BLENDFACTORALPHA, T, D, D3DTOP_BLENDFACTORALPHA, T, D}}, 1, true, false,
     {69, 91, 158, 112}},
    {"BlendCurrentAlpha",
     {{D3DTOP_SELECTARG1, F, D, D3DTOP_SELECTARG1, F, D},
      {D3DTOP_BLENDCURRENTALPHA, T, D, D3DTOP_BLENDCURRENTALPHA, T, D}},
     2, true, false, {69, 91, 158, 112}},
    {"DisabledFirstStageGivesDiffuse", {{D3DTOP_DISABLE, T, D, D3DTOP_DISABLE, T, D}}, 1, true, false,
     {128, 64, 32, 64}},
    {"TextureFactorArgument", {{D3DTOP_SELECTARG1, F, D, D3DTOP_SELECTARG1, F, D}}, 1, true, false,
     {48, 32, 16, 192}},
    {"CurrentArgument",
     {{D3DTOP_MODULATE, T, D, D3DTOP_MODULATE, T, D}, {D3DTOP_SELECTARG1, C, T, D3DTOP_SELECTARG1, C, T}}, 2, true,
     false, {25, 25, 25, 32}},
    {"SecondStageDisabledEndsTheCascade",
     {{D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D}, {D3DTOP_DISABLE, D, D, D3DTOP_SELECTARG1, D, D}}, 2, true,
     false, {50, 100, 200, 128}},
    {"TextureWithoutTextureReadsWhite", {{D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D}}, 1, false, false,
     {255, 255, 255, 255}},
    {"TextureWithoutAlphaReadsAlphaOne", {{D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, T, D}}, 1, true, true,
     {50, 100, 200, 255}},
    {"Complement",
     {{D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT, D, D3DTOP_SELECTARG1, T | D3DTA_COMPLEMENT, D}}, 1, true, false,
     {205, 155, 55, 127}},
    {"AlphaReplicate", {{D3DTOP_SELECTARG1, T | D3DTA_ALPHAREPLICATE, D, D3DTOP_SELECTARG1, T, D}}, 1, true, false,
     {128, 128, 128, 128}},
};

// Pairs the device fixture with one table row, so each row runs as its own test on a freshly built
// fixture.
class StageOperation : public DDrawFixture, public testing::WithParamInterface<StageCase> {};

TEST_P(StageOperation, ProducesThePlatformsColour)
{
    const StageCase& c = GetParam();
    IDirectDrawSurface4* texture;
    if (c.opaqueTexture) {
        const DDPIXELFORMAT x8 = kX8R8G8B8;
        texture = MakeSurface(4, 4, &x8, DDSCAPS_TEXTURE);
        // The fourth byte written here is 0x80. A result alpha of 128 would mean that byte was
        // read as alpha; the case expects 255.
        Fill32(texture, kTexel);
    } else {
        texture = SolidTexture(4, 4, kTexel);
    }
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Stages are set in full, both arguments included, so no case depends on default arguments in
    // the stages it uses.
    for (int i = 0; i < c.stageCount; ++i) {
        const StageSetting& s = c.stages[i];
        device->SetTextureStageState(i, D3DTSS_COLOROP, s.colorOp);
        device->SetTextureStageState(i, D3DTSS_COLORARG1, s.colorArg1);
        device->SetTextureStageState(i, D3DTSS_COLORARG2, s.colorArg2);
        device->SetTextureStageState(i, D3DTSS_ALPHAOP, s.alphaOp);
        device->SetTextureStageState(i, D3DTSS_ALPHAARG1, s.alphaArg1);
        device->SetTextureStageState(i, D3DTSS_ALPHAARG2, s.alphaArg2);
        // Both stages read coordinate set 0, so a second stage does not need a second set in the
        // vertices.
        device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0);
        if (c.textured) {
            ASSERT_EQ(device->SetTexture(i, TextureOf(texture)), D3D_OK);
        }
    }
    // Set for all cases, though it matters just to those that name the factor as an argument or
    // blend by its alpha, 192.
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, kFactor);
    DrawQuad(0, 0, kWidth, kHeight, kDiffuse);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // The centre pixel lies well away from the quad's edges. The tolerance of 2 takes up rounding
    // in the fractions, such as 25.1 for Modulate. Alpha is compared too, although the back
    // buffer's format has none: what the stages produced is still expected in the fourth byte.
    ExpectNear(Read(kWidth / 2, kHeight / 2), c.expected, 2, c.name);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters and digits, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(DDraw, StageOperation, testing::ValuesIn(kStageCases),
                         [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// The self-test's frame: three stages square the texture colour and cube its alpha, and the quad
// is blended over a grey background.
TEST_F(DDrawFixture, ThreeStageCascadeGivesTheSelfTestsFirstPixel)
{
    // The solid colour makes filtering and coordinates irrelevant to the result, so just the stage
    // arithmetic and the blend are measured.
    IDirectDrawSurface4* texture = SolidTexture(128, 128, 0x888180FF); // a 136, r 129, g 128, b 255
    IDirect3DTexture2* t = TextureOf(texture);
    // Puts 128 in all four channels, alpha included, which is the destination value the blend
    // starts from.
    Clear(0x80808080);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Stage 0 passes the texture on, stage 1 multiplies colour and alpha by the texture again, and
    // stage 2 keeps that colour but multiplies alpha once more. Stage 2 reads coordinate set 1,
    // which is why the vertices carry two sets.
    const struct {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } states[] = {
        {0, D3DTSS_MINFILTER, D3DTFN_LINEAR},     {0, D3DTSS_MAGFILTER, D3DTFG_LINEAR},
        {0, D3DTSS_MIPFILTER, D3DTFP_NONE},       {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},     {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},     {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {1, D3DTSS_COLORARG1, D3DTA_TEXTURE},     {1, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},     {1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {1, D3DTSS_ALPHAARG2, D3DTA_CURRENT},     {2, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
        {2, D3DTSS_COLORARG1, D3DTA_CURRENT},     {2, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {2, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},     {2, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
        {0, D3DTSS_TEXCOORDINDEX, 0},             {1, D3DTSS_TEXCOORDINDEX, 0},
        {2, D3DTSS_TEXCOORDINDEX, 1},
    };
    // Each state's return value is checked, so a state the device refuses fails here and not as a
    // puzzling colour later.
    for (const auto& s : states)
        ASSERT_EQ(device->SetTextureStageState(s.stage, s.type, s.value), D3D_OK);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    // None of the three stages reads the factor, so this value must have no influence on the
    // pixel.
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0x80000000);
    for (DWORD stage = 0; stage < 3; ++stage)
        ASSERT_EQ(device->SetTexture(stage, t), D3D_OK);
    // The members lie in memory as the device reads them: position with rhw, then two coordinate
    // pairs, and no colour. The vertex format 0x204 in the draw call has to describe this same
    // layout.
    struct {
        float x, y, z, rhw, u0, v0, u1, v1;
    } strip[4] = {
        {0, kHeight, 0, 1, 0, 1, 0, 1},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {kWidth, kHeight, 0, 1, 1, 1, 1, 1},
        {kWidth, 0, 0, 1, 1, 0, 1, 0},
    };
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0x204, strip, 4, D3DDP_WAIT), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    // Source alpha is (136 / 255)³ = 0.152, or 38.7 of 255. Blue stays 255, so it blends to 255 *
    // 0.152 + 128 * 0.848 = 147. Green is 128² / 255 = 64 and blends to 9.7 + 108.6 = 118. Alpha
    // is blended the same way: 38.7 * 0.152 + 108.6 = 114.
    const Pixel first = Read(0, 0);
    // Colour squared, alpha cubed, blended over grey 128 (alpha too).
    ExpectNear(first, {147, 118, 118, 114}, 3, "blended pixel");
    // A second, much looser comparison in b, g, r, a order. A computed blue of 147 is 4 away from
    // 143, where 114 is allowed; the check above is the strict one.
    const int expected[4] = {143, 119, 118, 115}, allowed[4] = {114, 95, 94, 92};
    const int got[4] = {first.b, first.g, first.r, first.a};
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(got[i] - expected[i]), allowed[i]) << "byte " << i;
}

// One comparison function with its outcome just below, at and just above the reference, which is
// enough to tell all eight functions apart.
struct AlphaTestCase {
    D3DCMPFUNC func;
    bool passes[3]; // for alpha 127, 128, 129 against the reference 128
};

class AlphaTest : public DDrawFixture, public testing::WithParamInterface<AlphaTestCase> {};

TEST_P(AlphaTest, ComparesAlphaWithReference128)
{
    const AlphaTestCase& c = GetParam();
    // Black background, so a rejected strip leaves red at 0 and a passing white strip shows 255.
    Clear(0xFF000000);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Alpha is taken from the vertex unchanged. Any multiplication could round 127 or 129 onto the
    // reference and blur the comparison.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, c.func);
    device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 128);
    // Each alpha gets a strip 20 pixels wide: 0 to 20, 20 to 40 and 40 to 60. The colour for 127
    // is 0x7FFFFFFF. Blending is not turned on here, so a strip that passes is full white whatever
    // its alpha.
    const DWORD alphas[3] = {127, 128, 129};
    for (int i = 0; i < 3; ++i)
        DrawQuad(float(i * 20), 0, float(i * 20 + 20), kHeight, (alphas[i] << 24) | 0xFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Samples the middle column of each strip, 10, 30 and 50, clear of the borders between them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(i * 20 + 10, 10).r, c.passes[i] ? 255 : 0) << "alpha " << alphas[i];
}

// Covers the eight D3DCMPFUNC values. LESS, for example, lets through 127 alone, while NOTEQUAL
// drops 128 alone.
INSTANTIATE_TEST_SUITE_P(DDraw, AlphaTest,
                         testing::Values(AlphaTestCase{D3DCMP_NEVER, {false, false, false}},
                                         AlphaTestCase{D3DCMP_LESS, {true, false, false}},
                                         AlphaTestCase{D3DCMP_EQUAL, {false, true, false}},
                                         AlphaTestCase{D3DCMP_LESSEQUAL, {true, true, false}},
                                         AlphaTestCase{D3DCMP_GREATER, {false, false, true}},
                                         AlphaTestCase{D3DCMP_NOTEQUAL, {true, false, true}},
                                         AlphaTestCase{D3DCMP_GREATEREQUAL, {false, true, true}},
                                         AlphaTestCase{D3DCMP_ALWAYS, {true, true, true}}));

// Shares the stage setup of the blend and depth tests below, which vary render states and not
// texture stages.
class Blending : public DDrawFixture {
protected:
    // Makes the vertex colour the blend's source, alpha included, so the expected values follow
    // from the colour given to DrawQuad. It changes stage 0 alone.
    void DiffuseOnly()
    {
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
};

TEST_F(Blending, SourceAlphaOverInverseSourceAlpha)
{
    Clear(0xFF0000FF);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DiffuseOnly();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawQuad(0, 0, kWidth, kHeight, 0x40FF0000);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Source alpha is 64 / 255 = 0.251. Red is 255 * 0.251 = 64, blue keeps 255 * 0.749 = 191, and
    // alpha is 64 * 0.251 + 255 * 0.749 = 207.
    ExpectNear(Read(5, 5), {191, 0, 64, 207}, 2, "blend");
}

// The back buffer is X8R8G8B8: it has no alpha, so DESTALPHA reads 1 and INVDESTALPHA 0, whatever
// alpha a clear or an earlier draw left in its storage.
TEST_F(Blending, ATargetWithoutAlphaReadsItsAlphaAsOne)
{
    // DirectDraw structures carry their own size, which has to be filled in before the call.
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    ASSERT_EQ(backBuffer->GetPixelFormat(&format), DD_OK);
    // The expected colours hold just for a target without alpha, so the test stops here if the
    // format has any.
    ASSERT_FALSE(format.dwFlags & DDPF_ALPHAPIXELS);
    struct Case {
        DWORD source, destination;
        Pixel expected;
    };
    // With alpha read as 1, the first pair weighs the source by 1 and the target by 0, so the red
    // quad replaces the blue; the second pair does the opposite. If the stored 0 were used, the
    // two results would change places.
    for (const Case& c : {Case{D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, {0, 0, 255, 255}},
                          Case{D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA, {255, 0, 0, 255}}}) {
        // The clear has to be repeated for each case: the quad of the first leaves red and its own
        // alpha of 255 behind.
        Clear(0x000000FF); // blue, with 0 in the alpha byte
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        DiffuseOnly();
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, c.source);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, c.destination);
        DrawQuad(0, 0, kWidth, kHeight, 0xFFFF0000);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        const Pixel p = Read(5, 5);
        // Red and blue alone decide which side of the blend won. The alpha in the expected values
        // is not compared.
        EXPECT_EQ(p.r, c.expected.r) << c.source;
        EXPECT_EQ(p.b, c.expected.b) << c.source;
    }
}

// A depth-only pass: ZERO/ONE leaves the colour as it is and still writes Z, so a later quad
// behind it is hidden and one in front of it shows.
TEST_F(Blending, ZeroOneWritesOnlyDepth)
{
    // The second argument is the depth, here the far end, so the first quad at 0.5 passes the LESS
    // test.
    Clear(0xFF0000FF, 1.0f);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DiffuseOnly();
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // The result is source * 0 + target * 1, so the red quad must not show even though its pixels
    // pass the depth test.
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFF0000, 0.5f);
    // Blending goes off again so that the two probing quads show their own colour wherever they
    // pass.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    // Left part: 0.7 is not less than the stored 0.5, so the blue background stays. Right part:
    // 0.3 is less, so green appears. Without the depth write the left part would turn green as
    // well.
    DrawQuad(0, 0, 32, kHeight, 0xFF00FF00, 0.7f);
    DrawQuad(32, 0, kWidth, kHeight, 0xFF00FF00, 0.3f);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ExpectNear(Read(10, 10), {255, 0, 0, 255}, 0, "hidden behind the depth-only quad");
    ExpectNear(Read(50, 10), {0, 255, 0, 255}, 0, "in front of it");
}

TEST_F(Blending, ZWriteOffLeavesDepthAsItWas)
{
    Clear(0xFF000000, 1.0f);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DiffuseOnly();
    // ZENABLE is not set in this test, so it relies on depth testing being on already.
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    // Red passes at 0.5 against the cleared 1.0 but must leave that 1.0 in place. Had it stored
    // 0.5, the green quad at 0.7 would be rejected and red would remain.
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFF0000, 0.5f);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    DrawQuad(0, 0, kWidth, kHeight, 0xFF00FF00, 0.7f);
    // The green quad stored 0.7, so blue at 0.8 must fail. This shows that depth writes really
    // came back on and that the depth test was active throughout.
    DrawQuad(0, 0, 32, kHeight, 0xFF0000FF, 0.8f);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ExpectNear(Read(50, 10), {0, 255, 0, 255}, 0, "drawn over the quad that wrote no depth");
    ExpectNear(Read(10, 10), {0, 255, 0, 255}, 0, "hidden behind the quad that wrote depth");
}

TEST_F(DDrawFixture, PretransformedQuadCoversExactlyItsPixels)
{
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    DrawQuad(10, 20, 30, 40, 0xFFFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // The right and bottom edges are exclusive: 10 to 30 covers columns 10 to 29, and 20 to 40
    // covers rows 20 to 39. The first four reads are the corner pixels inside, the next four lie
    // one pixel beyond each side.
    EXPECT_EQ(Read(10, 20).r, 255);
    EXPECT_EQ(Read(29, 39).r, 255);
    EXPECT_EQ(Read(29, 20).r, 255);
    EXPECT_EQ(Read(10, 39).r, 255);
    EXPECT_EQ(Read(9, 20).r, 0);
    EXPECT_EQ(Read(30, 20).r, 0);
    EXPECT_EQ(Read(10, 19).r, 0);
    EXPECT_EQ(Read(10, 40).r, 0);
}

TEST_F(DDrawFixture, TexelsLandOnPixelsOneToOne)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* texture = MakeSurface(4, 4, &pf, DDSCAPS_TEXTURE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Each texel encodes its position: red is x * 60 and blue is y * 60, so texel (3, 1) has red
    // 180 and blue 60. Rows are stepped by lPitch because a row may take more than the 16 bytes of
    // its pixels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch)[x] =
                0xFF000000 | DWORD(x * 60) << 16 | DWORD(y * 60);
    ASSERT_EQ(texture->Unlock(nullptr), DD_OK);
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTexture(0, TextureOf(texture));
    // Linear filtering makes the test strict, since a sample off a texel's centre mixes in its
    // neighbour. Pixel 0 lies 0.5 into a quad 4 wide, so u = 0.5 / 4 = 0.125, exactly the centre
    // of texel 0. Half a texel of error would shift a channel by up to 30, far beyond the
    // tolerance of 1.
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    // The usual half-texel offset of pixel-exact drawing.
    ColorVertex quad[4] = {
        {-0.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 1},
        {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
        {3.5f, 3.5f, 0, 1, 0xFFFFFFFF, 1, 1},
        {3.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
    };
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColorVertexFormat, quad, 4, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ExpectNear(Read(x, y), {y * 60, 0, x * 60, 255}, 1, "texel");
}

// Position without rhw, matching D3DFVF_XYZ | D3DFVF_DIFFUSE, so the device has to run these
// vertices through its matrices.
struct TransformVertex {
    float x, y, z;
    D3DCOLOR diffuse;
};

TEST_F(DDrawFixture, TransformsUseRowVectorsAndTheHomogeneousWeight)
{
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    D3DMATRIX world = identity;
    // Row vectors take their translation from the fourth row: x' = x * _11 + ... + _41. Read with
    // rows and columns exchanged, this element would feed w instead.
    world._41 = 1.0f; // moves x by one unit after the rest of the matrix
    D3DMATRIX projection{};
    projection._11 = projection._22 = 1;
    // At z = 2 the projected z is 1 and w is 2, so the depth is 0.5 and the quad is not clipped.
    // In y, -2 to 2 becomes -1 to 1, the full height.
    projection._33 = 0.5f;
    projection._34 = 1; // w = z
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // With culling off, the outcome depends on the matrices and not on which way the strip's
    // triangles face.
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);
    // At z = 2 the quad from x -1 to 1 (moved to 0..2) covers x 0..1 of the clip space: the right half.
    TransformVertex quad[4] = {
        {-1, -2, 2, 0xFFFF0000}, {-1, 2, 2, 0xFFFF0000}, {1, -2, 2, 0xFFFF0000}, {1, 2, 2, 0xFFFF0000}};
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_DIFFUSE, quad, 4, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Read(40, 32).r, 255);
    EXPECT_EQ(Read(33, 5).r, 255);
    // This pixel must stay dark. If the translation were lost, the quad would span -0.5 to 0.5 in
    // clip space and cover it.
    EXPECT_EQ(Read(30, 32).r, 0);
}

TEST_F(DDrawFixture, VertexFormatsMayChangeFromDrawToDraw)
{
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // The first and last quads are given in screen pixels and the middle one goes through the
    // matrices, so the device must switch its vertex handling in both directions.
    DrawQuad(0, 0, 32, 32, 0xFFFF0000);
    // No matrix is set here, so the positions are meant to pass through unchanged: x and y from 0
    // to 1 fill the upper right quarter of the target.
    TransformVertex right[4] = {
        {0, 0, 0.5f, 0xFF00FF00}, {0, 1, 0.5f, 0xFF00FF00}, {1, 0, 0.5f, 0xFF00FF00}, {1, 1, 0.5f, 0xFF00FF00}};
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_DIFFUSE, right, 4, 0), D3D_OK);
    DrawQuad(0, 40, 8, 48, 0xFF0000FF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Read(10, 10).r, 255);
    EXPECT_EQ(Read(50, 10).g, 255);
    EXPECT_EQ(Read(4, 44).b, 255);
}

TEST_F(DDrawFixture, TwoDevicesKeepTheirOwnStates)
{
    IDirectDrawSurface4* otherTarget = MakeSurface(16, 16, nullptr, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    IDirect3DDevice3* other = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(IID_IDirect3DHALDevice, otherTarget, &other, nullptr), D3D_OK);
    // Hands the device's reference to the fixture's list; the test does not release it itself.
    owned.push_back(other);

    Clear(0xFFFF0000);
    // ZERO/ONE makes the first device's draws leave no trace, so its green quads must never appear
    // over the red clear.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DrawQuad(0, 0, 8, 8, 0xFF00FF00);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    // The second device gets no state calls at all. If the blend states leaked across, its blue
    // quad would vanish like the green ones.
    ColorVertex quad[4] = {{0, 16, 0, 1, 0xFF0000FF, 0, 1}, {0, 0, 0, 1, 0xFF0000FF, 0, 0},
                           {16, 16, 0, 1, 0xFF0000FF, 1, 1}, {16, 0, 0, 1, 0xFF0000FF, 1, 0}};
    ASSERT_EQ(other->BeginScene(), D3D_OK);
    ASSERT_EQ(other->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColorVertexFormat, quad, 4, 0), D3D_OK);
    ASSERT_EQ(other->EndScene(), D3D_OK);

    // Draws again without setting the states anew. Green at (4, 4) would mean that using the other
    // device had disturbed this one's blending.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DrawQuad(0, 0, 8, 8, 0xFF00FF00);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ExpectNear(Read(4, 4), {0, 0, 255, 255}, 0, "the first device still blends ZERO/ONE");
    ExpectNear(Read(otherTarget, 4, 4), {255, 0, 0, 255}, 0, "the second draws with its defaults");
}

TEST_F(DDrawFixture, CounterClockwiseTrianglesAreCulledByDefault)
{
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // Screen y runs downwards, so (0,0), (32,0), (0,32) turns clockwise. The second triangle goes
    // down first and then up to the right, which is counter-clockwise. The cull mode is left unset
    // because its default is what is tested.
    ColorVertex clockwise[3] = {{0, 0, 0, 1, 0xFFFF0000, 0, 0}, {32, 0, 0, 1, 0xFFFF0000, 0, 0},
                                {0, 32, 0, 1, 0xFFFF0000, 0, 0}};
    ColorVertex counter[3] = {{32, 32, 0, 1, 0xFF00FF00, 0, 0}, {32, 64, 0, 1, 0xFF00FF00, 0, 0},
                              {64, 32, 0, 1, 0xFF00FF00, 0, 0}};
    device->DrawPrimitive(D3DPT_TRIANGLELIST, kColorVertexFormat, clockwise, 3, 0);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, kColorVertexFormat, counter, 3, 0);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Read(5, 5).r, 255);
    // (36, 36) lies inside the second triangle, so green would show here if it were not culled.
    EXPECT_EQ(Read(36, 36).g, 0);
}

TEST_F(DDrawFixture, IndexedFansAndLinesDraw)
{
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    ColorVertex corners[4] = {{0, 0, 0, 1, 0xFFFF0000, 0, 0}, {32, 0, 0, 1, 0xFFFF0000, 0, 0},
                              {32, 32, 0, 1, 0xFFFF0000, 0, 0}, {0, 32, 0, 1, 0xFFFF0000, 0, 0}};
    // The fan yields triangles 0-1-2 and 0-2-3. Pixel (28, 5) lies in the first and (5, 28) in the
    // second, so both must have been drawn.
    WORD fan[4] = {0, 1, 2, 3};
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, kColorVertexFormat, corners, 4, fan, 4, 0), D3D_OK);
    ColorVertex line[2] = {{40, 50, 0, 1, 0xFF00FF00, 0, 0}, {60, 50, 0, 1, 0xFF00FF00, 0, 0}};
    ASSERT_EQ(device->DrawPrimitive(D3DPT_LINESTRIP, kColorVertexFormat, line, 2, 0), D3D_OK);
    // Four vertices allow indices 0 to 3. Index 9 has to be refused, as following it would read
    // past the array.
    WORD outOfRange[3] = {0, 1, 9};
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kColorVertexFormat, corners, 4, outOfRange, 3, 0),
              DDERR_INVALIDPARAMS);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Read(5, 28).r, 255);
    EXPECT_EQ(Read(28, 5).r, 255);
    EXPECT_EQ(Read(50, 50).g, 255);
    // Two rows below the line, so a line that is too thick or drawn as a filled shape is noticed.
    EXPECT_EQ(Read(50, 52).g, 0);
}

TEST_F(DDrawFixture, DrawingOutsideASceneFails)
{
    EXPECT_EQ(device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    // The contents do not matter: the draws that use these vertices are expected to be refused
    // before anything is drawn.
    ColorVertex v[3] = {};
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, kColorVertexFormat, v, 3, 0), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // A refused BeginScene must leave the open scene alone, and so must the refused draw after it;
    // the final EndScene still has to succeed.
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x1000 | D3DFVF_XYZ, v, 3, 0), D3DERR_INVALIDVERTEXFORMAT);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(DDrawFixture, RenderToTextureKeepsAlphaAndCanBeSampled)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* target = MakeSurface(32, 32, &pf, DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    DDPIXELFORMAT z16{};
    z16.dwSize = sizeof z16;
    z16.dwFlags = DDPF_ZBUFFER;
    z16.dwZBufferBitDepth = 16;
    // The Z surface has the target's size, 32 by 32, and is attached before the target is
    // selected, so the target brings its own depth along.
    IDirectDrawSurface4* targetZ = MakeSurface(32, 32, &z16, DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY);
    ASSERT_EQ(target->AddAttachedSurface(targetZ), DD_OK);

    // The viewport does not follow the render target in this test: it is set by hand after each
    // switch, first to the small texture and then to the whole back buffer.
    D3DVIEWPORT2 small{sizeof(D3DVIEWPORT2), 0, 0, 32, 32, -1, 1, 2, 2, 0, 1};
    D3DVIEWPORT2 whole{sizeof(D3DVIEWPORT2), 0, 0, kWidth, kHeight, -1, 1, 2, 2, 0, 1};
    ASSERT_EQ(device->SetRenderTarget(target, 0), D3D_OK);
    ASSERT_EQ(viewport->SetViewport2(&small), D3D_OK);
    Clear(0x80FF0000);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    // Covers the left half, so the texture ends up half drawn and half cleared and both kinds of
    // content can be checked.
    DrawQuad(0, 0, 16, 32, 0xFF00FF00);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    // The texture stops being the render target before it is sampled, since reading a surface
    // while drawing into it has no defined result.
    ASSERT_EQ(device->SetRenderTarget(backBuffer, 0), D3D_OK);
    ASSERT_EQ(viewport->SetViewport2(&whole), D3D_OK);
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Stage states outlast a change of render target, so the arguments set to diffuse above must
    // be put back to the texture.
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    ASSERT_EQ(device->SetTexture(0, TextureOf(target)), D3D_OK);
    DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    // The full-size quad stretches the texture, so the left half of the screen shows the drawn
    // green and the right half the cleared red. The 0x80 of the clear comes through as alpha 128
    // on both ways out, by sampling and by Lock.
    ExpectNear(Read(10, 32), {0, 255, 0, 255}, 0, "drawn into the texture");
    ExpectNear(Read(50, 32), {0, 0, 255, 128}, 0, "cleared in the texture, alpha kept");
    ExpectNear(Read(target, 20, 5), {0, 0, 255, 128}, 0, "the texture read back");
}

TEST_F(DDrawFixture, MipLevelsAreSampledByFootprint)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* top = MakeSurface(8, 8, &pf, DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, 3);
    const D3DCOLOR colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    IDirectDrawSurface4* level = top;
    // An extra reference on the top level lets the loop release each level it leaves in the same
    // way, while top stays valid for SetTexture later.
    level->AddRef();
    for (int i = 0; i < 3; ++i) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(level->GetSurfaceDesc(&desc), DD_OK);
        // Each level halves the one above it: 8, 4, 2.
        EXPECT_EQ(desc.dwWidth, DWORD(8 >> i));
        Fill32(level, colours[i]);
        DDSCAPS2 caps{DDSCAPS_MIPMAP, 0, 0, 0};
        IDirectDrawSurface4* next = nullptr;
        // GetAttachedSurface returns the next level with a reference of its own, so the current
        // one can be released right after and the walk goes on with next.
        const HRESULT hr = level->GetAttachedSurface(&caps, &next);
        level->Release();
        if (i < 2) {
            ASSERT_EQ(hr, DD_OK);
            level = next;
        } else {
            EXPECT_EQ(hr, DDERR_NOTFOUND) << "the chain ends at the last level asked for";
        }
    }
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTexture(0, TextureOf(top));
    // Point filtering between levels picks a single level, so the colours come out unmixed.
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
    // The same 8-texel texture is drawn 8, 4 and 2 pixels wide. That is 1, 2 and 4 texels per
    // pixel, hence levels 0, 1 and 2: red, green and blue.
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    DrawQuad(16, 0, 20, 4, 0xFFFFFFFF);
    DrawQuad(32, 0, 34, 2, 0xFFFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Read(4, 4).r, 255);
    EXPECT_EQ(Read(17, 1).g, 255);
    EXPECT_EQ(Read(32, 0).b, 255);
}

TEST_F(DDrawFixture, SixteenBitTextureDrawsItsColours)
{
    const DDPIXELFORMAT r5g6b5 = kR5G6B5;
    IDirectDrawSurface4* texture = MakeSurface(4, 4, &r5g6b5, DDSCAPS_TEXTURE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    // Just the first row is written, so the test later reads pixels of row 0 and no others.
    auto* row = static_cast<WORD*>(desc.lpSurface);
    row[0] = 0xF800;
    row[1] = 0x07E0;
    row[2] = 0x001F;
    row[3] = 0x8410;
    ASSERT_EQ(texture->Unlock(nullptr), DD_OK);
    // The texture holds RGBA8, so this second lock converts back. 0x8410 has red 16 of 31, stored
    // as 132, and 132 * 31 / 255 rounds to 16 again; the exact comparison proves that the round
    // trip loses nothing.
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    // The pointer is taken anew, because memory from the earlier lock is not valid after Unlock.
    row = static_cast<WORD*>(desc.lpSurface);
    EXPECT_EQ(row[0], 0xF800);
    EXPECT_EQ(row[3], 0x8410);
    ASSERT_EQ(texture->Unlock(nullptr), DD_OK);

    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTexture(0, TextureOf(texture));
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ExpectNear(Read(0, 0), {0, 0, 255, 255}, 0, "red");
    ExpectNear(Read(1, 0), {0, 255, 0, 255}, 0, "green");
    ExpectNear(Read(2, 0), {255, 0, 0, 255}, 0, "blue");
    // 16 * 255 / 31 = 132 for red and blue, and 32 * 255 / 63 = 130 for green, which has one bit
    // more.
    ExpectNear(Read(3, 0), {132, 130, 132, 255}, 0, "grey");
}

TEST_F(DDrawFixture, SixteenBitRenderTargetReadsBackInItsFormat)
{
    const DDPIXELFORMAT r5g6b5 = kR5G6B5;
    IDirectDrawSurface4* target = MakeSurface(8, 8, &r5g6b5, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    ASSERT_EQ(device->SetRenderTarget(target, 0), D3D_OK);
    D3DVIEWPORT2 small{sizeof(D3DVIEWPORT2), 0, 0, 8, 8, -1, 1, 2, 2, 0, 1};
    ASSERT_EQ(viewport->SetViewport2(&small), D3D_OK);
    D3DRECT all{0, 0, 8, 8};
    // Clears colour alone, as this test attaches no Z surface to the target.
    ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    DrawQuad(0, 0, 4, 8, 0xFFFF0000);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    const auto* row = static_cast<const WORD*>(desc.lpSurface);
    // Columns 0 to 3 were drawn red and 4 to 7 keep the green clear. Full red is 31 << 11 = 0xF800
    // and full green is 63 << 5 = 0x07E0.
    EXPECT_EQ(row[0], 0xF800);
    EXPECT_EQ(row[7], 0x07E0);
    ASSERT_EQ(target->Unlock(nullptr), DD_OK);
}

TEST_F(DDrawFixture, Dxt1TextureIsDecoded)
{
    DDPIXELFORMAT dxt1{};
    dxt1.dwSize = sizeof dxt1;
    dxt1.dwFlags = DDPF_FOURCC;
    dxt1.dwFourCC = FOURCC_DXT1;
    IDirectDrawSurface4* texture = MakeSurface(4, 4, &dxt1, DDSCAPS_TEXTURE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // A 4 by 4 DXT1 texture is a single block of 8 bytes, so one copy fills it and the pitch plays
    // no part.
    const BYTE block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x55}; // red, blue; last row blue
    std::memcpy(desc.lpSurface, block, sizeof block);
    ASSERT_EQ(texture->Unlock(nullptr), DD_OK);
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTexture(0, TextureOf(texture));
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ExpectNear(Read(0, 0), {0, 0, 255, 255}, 0, "first row");
    ExpectNear(Read(0, 3), {255, 0, 0, 255}, 0, "last row");
}

TEST_F(DDrawFixture, OneTextureOnTwoStagesKeepsEachStagesAddressing)
{
    const DDPIXELFORMAT pf = kA8R8G8B8;
    IDirectDrawSurface4* texture = MakeSurface(2, 1, &pf, DDSCAPS_TEXTURE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    static_cast<DWORD*>(desc.lpSurface)[0] = 0xFFFF0000;
    static_cast<DWORD*>(desc.lpSurface)[1] = 0xFF00FF00;
    ASSERT_EQ(texture->Unlock(nullptr), DD_OK);
    IDirect3DTexture2* t = TextureOf(texture);
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTexture(0, t);
    device->SetTexture(1, t);
    // Direct3D keeps the addressing mode with the stage, while a GL texture object carries a wrap
    // mode of its own. With one texture on both stages, a mode written to the shared object would
    // make them read the same texel. Stage 1 is left at its default, wrapping.
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    // The vertices carry one coordinate set, so stage 1 has to share set 0.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // u = 1.25 everywhere: clamped it reads the right texel (green), wrapped the left (red).
    ColorVertex quad[4] = {
        {0, 8, 0, 1, 0xFFFFFFFF, 1.25f, 0.5f},
        {0, 0, 0, 1, 0xFFFFFFFF, 1.25f, 0.5f},
        {8, 8, 0, 1, 0xFFFFFFFF, 1.25f, 0.5f},
        {8, 0, 0, 1, 0xFFFFFFFF, 1.25f, 0.5f},
    };
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColorVertexFormat, quad, 4, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Wrapped, 1.25 becomes 0.25, the centre of the left of two texels. The two stages add up to
    // yellow; pure red or green would mean they used the same addressing.
    ExpectNear(Read(4, 4), {0, 255, 255, 255}, 0, "green from stage 0 plus red from stage 1");
}

TEST_F(DDrawFixture, LockInsideASceneSeesTheDrawsSoFar)
{
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    DrawQuad(0, 0, 8, 8, 0xFFFF0000);
    // Read locks the back buffer while the scene is open, so the quad before it must have reached
    // the surface by then. The second draw and read show that drawing carries on after such a
    // lock.
    EXPECT_EQ(Read(4, 4).r, 255);
    DrawQuad(0, 0, 8, 8, 0xFF00FF00);
    EXPECT_EQ(Read(4, 4).g, 255);
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(DDrawFixture, BeginVertexEndDrawsOneVertexAtATime)
{
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(device->Begin(D3DPT_TRIANGLELIST, kColorVertexFormat, 0), D3D_OK);
    ColorVertex corners[3] = {{0, 0, 0, 1, 0xFF0000FF, 0, 0}, {16, 0, 0, 1, 0xFF0000FF, 0, 0},
                              {0, 16, 0, 1, 0xFF0000FF, 0, 0}};
    for (ColorVertex& v : corners)
        ASSERT_EQ(device->Vertex(&v), D3D_OK);
    // Index belongs to an indexed primitive, and this one was opened with Begin. The refusal must
    // not spoil the vertices collected so far, as End still draws the triangle.
    EXPECT_EQ(device->Index(0), D3DERR_NOTINBEGIN);
    ASSERT_EQ(device->End(0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Read(3, 3).b, 255);
    // The slanted edge runs where x + y = 16: (3, 3) adds up to 6 and is inside, (14, 14) to 28
    // and is outside.
    EXPECT_EQ(Read(14, 14).b, 0);
}

TEST_F(DDrawFixture, ClearOnlyTouchesItsRectangleInsideTheViewport)
{
    Clear(0xFF000000);
    // The right edge, 200, reaches past the viewport and has to be cut off there without the call
    // failing. Right and bottom are exclusive, so row 15 is cleared and row 16 is not.
    D3DRECT part{8, 8, 200, 16};
    ASSERT_EQ(viewport->Clear2(1, &part, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0), D3D_OK);
    EXPECT_EQ(Read(8, 8).r, 255);
    EXPECT_EQ(Read(63, 15).r, 255);
    EXPECT_EQ(Read(7, 8).r, 0);
    EXPECT_EQ(Read(8, 16).r, 0);
}

} // namespace
