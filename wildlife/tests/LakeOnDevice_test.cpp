// The birds drawn through the real device under Xvfb and read back: a bird above the water in
// full colour and its reflection below, mirrored and dimmer; a bird that is away leaves no
// pixel.
#include "LakeFixture.h"

#include <testing/DDrawFixture.h>

#include <framework/D3DMath.h>

namespace {

class OrangeTextures : public IDelegate {
public:
    explicit OrangeTextures(IDirect3DTexture2* texture) : texture(texture) {}
    IDirect3DTexture2* LoadTexture(const char*, const char*) override { return texture; }
    IDirect3DTexture2* texture;
};

class LakeOnDevice : public DDrawFixture {
protected:
    void SetUp() override
    {
        DDrawFixture::SetUp();
        orange = std::make_unique<OrangeTextures>(TextureOf(SolidTexture(8, 8, 0xFFFF8000)));
        std::srand(3);
        plugin.scene = 1;
        plugin.gooseCount = 1;
        plugin.mallardCount = 0;
        plugin.open();
        plugin.createFlock(&models.archive, orange.get());
        goose = plugin.ducks[0];
        // On the water at the origin, heading +x, seen from 3 units in front.
        goose->onWater = true;
        goose->state = Swim;
        goose->setPosition(OpenSteer::Vec3(0, 0, 0));
        goose->setForward(OpenSteer::Vec3(1, 0, 0));

        D3DMATRIX view, projection;
        const D3DVECTOR eye{0, 0, -3}, at{0, 0, 0}, up{0, 1, 0};
        MatrixLookAtLH(&view, &eye, &at, &up);
        MatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.1f, 100.0f);
        device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
        device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    }
    // The frame's two bird passes: the mirrored one, then the normal one.
    void DrawLake()
    {
        Clear(0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        EXPECT_EQ(plugin.drawDucks(device, true), 0);
        EXPECT_EQ(plugin.drawDucks(device, false), 0);
        ASSERT_EQ(device->EndScene(), D3D_OK);
    }

    DuckModelFolder models;
    std::unique_ptr<OrangeTextures> orange;
    CLakePlugin plugin;
    CDuck* goose = nullptr;
};

TEST_F(LakeOnDevice, TheBirdShowsAboveTheWaterAndItsDimmerReflectionBelow)
{
    DrawLake();
    // The goose stands 0.8 units tall from 0.25 under the water line, and its reflection hangs
    // from 0.25 above it; the bird, drawn second, covers the reflection's top. At 3 units a
    // unit is about 20 rows and the water line is row 33: the bird shows at 0.35 above it,
    // the reflection at 0.35 below.
    const Pixel bird = Read(32, 26);
    EXPECT_NEAR(bird.r, 255, 3) << "the bird in full colour";
    EXPECT_NEAR(bird.g, 128, 3);
    EXPECT_NEAR(bird.b, 0, 3);
    // The reflection's texture alpha is scaled by 0x44 / 255 over the black water.
    const Pixel reflection = Read(32, 40);
    EXPECT_NEAR(reflection.r, 68, 4) << "the reflection, dimmer";
    EXPECT_NEAR(reflection.g, 34, 4);
    EXPECT_NEAR(reflection.b, 0, 3);
    EXPECT_EQ(Read(32, 18).r, 0) << "nothing above the bird";
    EXPECT_EQ(Read(32, 48).r, 0) << "nothing below the reflection";
}

TEST_F(LakeOnDevice, ABirdAwayLeavesNoPixel)
{
    goose->onWater = false;
    goose->state = Away;
    DrawLake();
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4)
            ASSERT_EQ(Read(x, y).r, 0) << x << ", " << y;
}

} // namespace
