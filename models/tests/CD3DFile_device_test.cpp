// A model drawn through the real device under Xvfb: its pixels land where its placement and
// its animation put them.
#include "ModelText.h"

#include <testing/DDrawFixture.h>

namespace {

// A square of half-size 0.25 around the origin at depth 0.5, in a frame that the set "slide"
// moves by (0.5, 0, 0).
const char kSlidingSquare[] = R"(xof 0303txt 0032
Frame body {
  Mesh square {
    4; -0.25;-0.25;0.5;, -0.25;0.25;0.5;, 0.25;0.25;0.5;, 0.25;-0.25;0.5;;
    2; 3;0,1,2;, 3;0,2,3;;
    MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
  }
}
AnimationSet slide {
  Animation {
    AnimationKey { 2; 1; 0; 3; 0.5, 0, 0;;; }
    AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; }
    AnimationKey { 0; 1; 0; 4; 1, 0, 0, 0;;; }
    { body }
  }
}
)";

class ModelOnDevice : public DDrawFixture {};

TEST_F(ModelOnDevice, PixelsLandWhereWorldAndAnimationPlaceTheModel)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kSlidingSquare), 0);
    ASSERT_NE(model.controller, nullptr);
    model.controller->SetTime(0);

    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    D3DMATRIX world = identity;
    world._42 = 0.5f; // the caller places the model half a unit up
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &identity);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    EXPECT_EQ(model.file.Render(device, nullptr), 0);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    // The square's centre is at clip (0.5, 0.5): pixel (48, 16) of the 64 x 64 target; it spans
    // clip 0.25..0.75, pixels 40..56 across and 8..24 down.
    EXPECT_EQ(Read(48, 16).r, 255);
    EXPECT_EQ(Read(42, 10).g, 255);
    EXPECT_EQ(Read(54, 22).b, 255);
    EXPECT_EQ(Read(32, 32).r, 0); // where it would be without placement or animation
    EXPECT_EQ(Read(48, 48).r, 0); // without the caller's placement
    EXPECT_EQ(Read(16, 16).r, 0); // without the animation
    EXPECT_EQ(Read(37, 16).r, 0);
}

} // namespace
