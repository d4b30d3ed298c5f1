/*
 * Builds small models from .X text and checks the frame tree, drawing, bounding boxes and scaling
 * against hand-worked numbers. FrameText and TriangleMesh produce the text, LoadText parses it
 * into a CD3DModel, and Find reaches into the resulting tree. The drawing tests then render into a
 * FakeDevice and read back the draws it recorded and the world matrix it was left with. Animation
 * matrices have to be set after the load and before Render, which reads them.
 */
#include "ModelText.h"
#include <testing/FakeDirectDraw.h>

#include "models/CD3DMesh.h"

#include <framework/D3DMath.h>

#include <gtest/gtest.h>

namespace {

// Starts from identity because a local D3DMATRIX holds no defined values. The offset goes in the
// fourth row, as Direct3D multiplies row vectors from the left.
D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX m;
    MatrixIdentity(&m);
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// Compares the translation row only, so a wrong rotation or scale would pass unnoticed here.
void ExpectPlacedAt(const D3DMATRIX& m, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(m._41, x);
    EXPECT_FLOAT_EQ(m._42, y);
    EXPECT_FLOAT_EQ(m._43, z);
}

TEST(CD3DFile, AFreshModelIsAnEmptyRoot)
{
    CD3DModel model;
    EXPECT_STREQ(model.file.name, "CD3DFile_Root");
    EXPECT_EQ(model.file.firstChild, nullptr);
    EXPECT_EQ(model.file.mesh, nullptr);
    EXPECT_EQ(model.controller, nullptr);
    EXPECT_EQ(model.scaleMatrix._22, 1);
}

TEST(CD3DFile, BindPoseMatricesMultiplyDownTheTree)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + FrameText("outer", 1, 0, 0, FrameText("inner", 0, 2, 0))), 0);
    // The frame is called "inner" in the text, so this lookup also shows that names match without
    // regard to case.
    CD3DFrame* inner = model.file.Find("INNER");
    ASSERT_NE(inner, nullptr);
    EXPECT_FLOAT_EQ(inner->combined._41, 1);
    EXPECT_FLOAT_EQ(inner->combined._42, 2);
}

TEST(CD3DFile, DrawingUsesOnlyTheAnimationMatricesOfTheFirstTopLevelSubtree)
{
    CD3DModel model;
    // A then B: B leads the root's child list and is recomputed on each draw.
    std::string text = std::string(kHeader) + FrameText("A", 5, 0, 0, TriangleMesh("meshA")) +
                       FrameText("B", 7, 0, 0, FrameText("B2", 0, 3, 0, TriangleMesh("meshB")));
    ASSERT_EQ(LoadText(model, text), 0);
    ASSERT_STREQ(model.file.firstChild->name, "B");
    // Each offset uses the z axis, which no transform in the text touches, so the recorded z tells
    // whether an animation matrix took part: 4 arrives for B2, while the 9 on A must not.
    model.file.Find("B2")->animationMatrix = Translation(0, 0, 4);
    model.file.Find("A")->animationMatrix = Translation(0, 0, 9);

    FakeDevice device;
    device.world = Translation(100, 0, 0);
    EXPECT_EQ(model.file.Render(&device, nullptr), 0);
    // B2's mesh is drawn before A's, following the child list rather than the order in the text.
    // B's own 7 and B2's 3 are absent from the first draw, while A's 5 adds to the caller's 100 to
    // give 105.
    ASSERT_EQ(device.draws.size(), 2u);
    // B's subtree: the animation matrices alone (transforms take no part), times the world.
    ExpectPlacedAt(device.draws[0].world, 100, 0, 4);
    // A's subtree keeps its bind-pose matrix from the load.
    ExpectPlacedAt(device.draws[1].world, 105, 0, 0);
    // The caller's world is back afterwards.
    ExpectPlacedAt(device.world, 100, 0, 0);
}

// With no frame around it, the mesh hangs on the root itself and no child is created. Nothing is
// multiplied in, so the caller's y of 8 reaches the draw unchanged.
TEST(CD3DFile, AMeshAtTheTopLevelBelongsToTheRootAndDrawsInTheCallersWorld)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + TriangleMesh("loose")), 0);
    ASSERT_NE(model.file.mesh, nullptr);
    EXPECT_EQ(model.file.firstChild, nullptr);
    FakeDevice device;
    device.world = Translation(0, 8, 0);
    model.file.Render(&device, nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(device.draws[0].world._42, 8);
}

TEST(CD3DFile, AFrameNameThatNoFrameBearsDrawsNothing)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + FrameText("A", 0, 0, 0, TriangleMesh("m"))), 0);
    FakeDevice device;
    // An unknown name is not an error for drawing: the device simply receives no draw, and the
    // matrix lookup below answers null.
    model.file.Render(&device, "nobody");
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(model.file.GetAnimationMatrix("nobody"), nullptr);
    model.file.Render(&device, "a");
    EXPECT_EQ(device.draws.size(), 1u);
}

// Pairs a material's diffuse alpha with the blend-enable value expected in force during the draw.
struct AlphaCase {
    float alpha;
    DWORD blending;
};

class SubsetBlending : public testing::TestWithParam<AlphaCase> {};

TEST_P(SubsetBlending, FollowsTheDiffuseAlphaAndRestoresTheStates)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + TriangleMesh("m", GetParam().alpha)), 0);
    FakeDevice device;
    // A non-null texture in stage 1 makes the later null check meaningful: the drawing must have
    // cleared the stage, not merely found it empty.
    device.textures[1] = TextureHandle(3);
    // States the drawing changes and must leave as it found them.
    device.renderStates = {
        {D3DRENDERSTATE_ALPHABLENDENABLE, 7}, {D3DRENDERSTATE_SRCBLEND, 8}, {D3DRENDERSTATE_DESTBLEND, 9}};
    model.file.Render(&device, nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    const DrawCall& d = device.draws[0];
    // The draw record was taken during the call, so it shows the states the drawing set, while
    // device.renderStates below shows what was put back.
    EXPECT_EQ(d.alphaBlend, GetParam().blending);
    EXPECT_EQ(d.srcBlend, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(d.destBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(d.texture0, nullptr); // a subset without a texture
    EXPECT_EQ(d.texture1, nullptr);
    EXPECT_EQ(d.vertexFormat, 0x112u);
    EXPECT_EQ(d.vertexCount, 3u);
    EXPECT_EQ(d.indices, (std::vector<WORD>{0, 1, 2}));
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE], 7u);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_SRCBLEND], 8u);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_DESTBLEND], 9u);
    // Restored destination first, then source, then blending.
    std::vector<std::string> tail(device.calls.end() - 3, device.calls.end());
    // The last number of each entry is the preset value from above: 9, 8 and 7.
    EXPECT_EQ(tail, (std::vector<std::string>{"SetRenderState 20 9", "SetRenderState 19 8", "SetRenderState 27 7"}));
}

INSTANTIATE_TEST_SUITE_P(Alpha, SubsetBlending, testing::Values(AlphaCase{1.0f, 0}, AlphaCase{0.999f, 1}));

// Both transforms are zero, so the placements come from the animation matrices alone. The inner
// one is multiplied by its parent's: (0,1,0) and (1,0,0) give (1,1,0). The identity world must be
// back after the nested draws.
TEST(CD3DFile, NestedMeshFramesDrawEachWithItsOwnMatrix)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + FrameText("outer", 0, 0, 0, TriangleMesh("a") + FrameText("inner", 0, 0, 0, TriangleMesh("b")))), 0);
    CD3DFrame* outer = model.file.Find("outer");
    outer->animationMatrix = Translation(1, 0, 0);
    model.file.Find("inner")->animationMatrix = Translation(0, 1, 0);
    FakeDevice device;
    model.file.Render(&device, nullptr);
    ASSERT_EQ(device.draws.size(), 2u);
    ExpectPlacedAt(device.draws[0].world, 1, 0, 0);
    ExpectPlacedAt(device.draws[1].world, 1, 1, 0);
    ExpectPlacedAt(device.world, 0, 0, 0);
}

TEST(CD3DFile, BoundingBoxCoversTheTransformedRestPose)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + FrameText("A", 10, 0, 0, TriangleMesh("tri"))), 0);
    BoundBox box;
    // The triangle spans 0 to 1 on x and y, and its frame moves it by 10 on x, which gives 10 to
    // 11. No draw or SetTime comes first, so the box rests on what the load computed.
    model.file.GetBoundBox(&box, nullptr, nullptr);
    EXPECT_EQ(box.valid, 1);
    EXPECT_FLOAT_EQ(box.min[0], 10);
    EXPECT_FLOAT_EQ(box.max[0], 11);
    EXPECT_FLOAT_EQ(box.max[1], 1);

    BoundBox none;
    // When no name matches and there is no starting box, the result is marked invalid and its
    // corners are zero.
    model.file.GetBoundBox(&none, "other", nullptr);
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.min[0], 0);
    EXPECT_EQ(none.max[2], 0);

    BoundBox initial{1, {-1, -2, -3}, {1, 2, 3}};
    BoundBox kept;
    // With a starting box and no match, that box comes back byte for byte.
    model.file.GetBoundBox(&kept, "other", &initial);
    EXPECT_EQ(0, std::memcmp(&kept, &initial, sizeof(BoundBox)));

    BoundBox grown;
    // The name given is the mesh's, in another case, not that of its frame A. The result is the
    // union: the minimum of -1 and 10, and the maximum of 1 and 11.
    model.file.GetBoundBox(&grown, "TRI", &initial);
    EXPECT_FLOAT_EQ(grown.min[0], -1);
    EXPECT_FLOAT_EQ(grown.max[0], 11);
}

TEST(CD3DModel, ScalesToTheBoxSize)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + TriangleMesh("tri")), 0);
    // The triangle is 1 unit high, so a height of 4 needs a factor of 4 / 1, applied to all axes
    // alike.
    model.ScaleToHeight(4);
    EXPECT_FLOAT_EQ(model.height, 4);
    EXPECT_FLOAT_EQ(model.scale, 4);
    EXPECT_FLOAT_EQ(model.scaleMatrix._11, 4);
    EXPECT_FLOAT_EQ(model.scaleMatrix._33, 4);
    model.ScaleToDepth(2); // the triangle has no depth: nothing changes
    EXPECT_FLOAT_EQ(model.scale, 4);
    // The width is also 1, so the factor becomes 0.5. The earlier 4 does not carry over into it.
    model.ScaleToWidth(0.5f);
    EXPECT_FLOAT_EQ(model.scale, 0.5f);
}

// A walk that made one nested call per sibling would risk exhausting the stack on 200000 frames,
// so each operation below has to loop along the list.
TEST(CD3DFrame, LongSiblingListsAreWalkedWithoutDeepRecursion)
{
    CD3DFile root;
    for (int i = 0; i < 200000; ++i) {
        auto* f = new CD3DFrame(("f" + std::to_string(i)).c_str());
        // Each frame is linked in front of the previous ones, so f0 ends up last and finding it
        // walks the whole list.
        f->nextSibling = root.firstChild;
        root.firstChild = f;
    }
    EXPECT_NE(root.Find("f0"), nullptr);
    root.UpdateCombined(nullptr);
    FakeDevice device;
    // The qualified name picks the base class version that takes only a device, not the CD3DFile
    // one that takes a frame name.
    root.CD3DFrame::Render(&device);
    EXPECT_EQ(root.Destroy(), 0);
    EXPECT_EQ(root.firstChild, nullptr);
}

} // namespace
