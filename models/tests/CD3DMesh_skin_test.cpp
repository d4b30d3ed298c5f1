/*
 * Checks how skinned meshes follow their bone frames. Each test loads a four-vertex mesh with
 * chosen weights, most through the Skinning fixture, and may then move the bone's combined matrix
 * by hand. Drawn renders the model and reads one vertex back from the bytes the FakeDevice
 * recorded. A hand-made move has to come after Load and before Drawn, because skinning reads the
 * frame matrices when the model is drawn.
 */
#include "ModelText.h"
#include <testing/FakeDirectDraw.h>

#include "models/CD3DMesh.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An identity offset matrix leaves the vertices in place, so the expected positions follow from
// the weights and the bone frame alone.
const char kIdentity[] = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;";

// Four vertices along x (1, 2, 3 and a duplicate of vertex 0); bones named in skin.
std::string SkinnedMesh(const std::string& skin, const std::string& duplication = "4; 3; 0, 1, 2, 0;")
{
    // The second face uses vertex 3 where the first uses vertex 0. The default duplication list
    // says the same: four entries, three original vertices, and entry 3 pointing back to 0.
    return "Mesh body { 4; 1;0;0;, 2;0;0;, 3;0;0;, 1;0;0;; 2; 3;0,1,2;, 3;3,1,2;;\n"
           "MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n"
           "XSkinMeshHeader { 2; 2; 2; }\n"
           "VertexDuplicationIndices { " + duplication + " }\n" + skin + " }\n";
}

// The count must equal the number of entries in both lists, since it is written into the text as
// given.
std::string Weights(const std::string& bone, const std::string& indices, const std::string& weights, int count)
{
    return "SkinWeights { \"" + bone + "\"; " + std::to_string(count) + "; " + indices + "; " + weights + "; " +
           kIdentity + " }\n";
}

// The skinned position of vertex i after one draw.
D3DVECTOR Drawn(CD3DModel& model, std::uint32_t i)
{
    // A new device for each call means draw 0 belongs to this render and not to an earlier one.
    FakeDevice device;
    model.file.Render(&device, nullptr);
    CD3DVertex v;
    // Vertices lie 32 bytes apart in the recorded buffer. The copy is needed because that buffer
    // holds plain bytes, not CD3DVertex objects.
    std::memcpy(&v, device.draws.at(0).vertexBytes.data() + 32 * i, sizeof(v));
    return {v.x, v.y, v.z};
}

class Skinning : public testing::Test {
protected:
    // A failed ASSERT here returns from Load only, and the test body goes on. The bone frame is
    // written before the holder so that the holder leads the child list.
    void Load(const std::string& skin, const std::string& duplication = "4; 3; 0, 1, 2, 0;")
    {
        std::string text = std::string(kHeader) + FrameText("bone", 0, 0, 0) + FrameText("holder", 0, 0, 0, SkinnedMesh(skin, duplication));
        ASSERT_EQ(LoadText(model, text), 0);
        mesh = model.file.Find("holder")->mesh;
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->skinned, 1);
        bone = model.file.Find("bone");
    }
    CD3DModel model;
    CD3DMesh* mesh = nullptr;
    CD3DFrame* bone = nullptr;
};

TEST_F(Skinning, VerticesFollowTheirBoneFrames)
{
    // Vertex 0 has weight 1 and ends at (1, 10, 0). Vertex 2 has weight 0.5, so its x of 3 becomes
    // 1.5 and the bone's 10 becomes 5.
    Load(Weights("bone", "0, 1, 2", "1, 1, 0.5", 3));
    // holder leads the root's child list and is recomputed on draw; bone keeps its bind pose,
    // which the test moves by hand.
    bone->combined._42 = 10;
    D3DVECTOR v0 = Drawn(model, 0);
    EXPECT_FLOAT_EQ(v0.x, 1);
    EXPECT_FLOAT_EQ(v0.y, 10);
    // Weights summing to 0.5 land at half the position.
    D3DVECTOR v2 = Drawn(model, 2);
    EXPECT_FLOAT_EQ(v2.x, 1.5f);
    EXPECT_FLOAT_EQ(v2.y, 5);
}

TEST_F(Skinning, ADuplicateTakesThePositionOfTheVertexItDuplicates)
{
    // No weight names vertex 3, so without the duplication list it would have no position of its
    // own. It must take vertex 0's x of 1 and the bone's z of 2.
    Load(Weights("bone", "0, 1, 2", "1, 1, 1", 3));
    bone->combined._43 = 2;
    D3DVECTOR v3 = Drawn(model, 3); // index 3 = originalVertexCount: a duplicate of vertex 0
    EXPECT_FLOAT_EQ(v3.x, 1);
    EXPECT_FLOAT_EQ(v3.z, 2);
}

TEST_F(Skinning, AVertexNoWeightNamesIsAtTheOrigin)
{
    // The duplication list is empty here, so vertex 1 cannot borrow a position. Its weighted sum
    // has no terms and stays zero, although its rest position is x = 2.
    Load(Weights("bone", "0, 2", "1, 1", 2), "0; 4;");
    D3DVECTOR v1 = Drawn(model, 1);
    EXPECT_EQ(v1.x, 0);
    EXPECT_EQ(v1.y, 0);
    EXPECT_EQ(v1.z, 0);
}

TEST_F(Skinning, TheLaterBoneOfANameCounts)
{
    // Both blocks name the same bone, and one entry remains. The result 0.25 is the second weight
    // times x = 1; adding both would give 1.25.
    Load(Weights("bone", "0", "1", 1) + Weights("bone", "0", "0.25", 1));
    ASSERT_EQ(mesh->bones.size(), 1u);
    EXPECT_FLOAT_EQ(Drawn(model, 0).x, 0.25f);
}

TEST_F(Skinning, SkinMatricesFollowTheFramesOnEveryPass)
{
    Load(Weights("bone", "0, 1, 2", "1, 1, 1", 3));
    // The first draw happens before the bone moves, so the second one would still show 0 if skin
    // matrices were kept from an earlier pass.
    EXPECT_FLOAT_EQ(Drawn(model, 0).y, 0);
    bone->combined._42 = 3;
    EXPECT_FLOAT_EQ(Drawn(model, 0).y, 3);
    EXPECT_FLOAT_EQ(mesh->geometry->vertices[0].y, 0); // the rest pose is untouched
}

TEST_F(Skinning, WeightsNamingVerticesPastTheMeshAreSkipped)
{
    Load(Weights("bone", "0, 1000000, 2", "1, 1, 1", 3));
    // The list keeps one slot per mesh vertex and does not grow for index 1000000. The entry after
    // the bad one still applies, which the drawn x of 3 confirms.
    EXPECT_EQ(mesh->influences.size(), 4u);
    EXPECT_FLOAT_EQ(Drawn(model, 2).x, 3);
}

TEST_F(Skinning, ABoneWithoutAFrameLeavesItsVerticesAtTheirOffsetPlace)
{
    Load(Weights("nobody", "0, 1, 2", "1, 1, 1", 3));
    EXPECT_FLOAT_EQ(Drawn(model, 1).x, 2);
}

TEST_F(Skinning, TheSkinnedMeshFrameHasNoAnimationMatrix)
{
    Load(Weights("bone", "0", "1", 1));
    // Null does not mean a missing frame here, as Load has already found "holder"; the frame that
    // carries the skinned mesh is refused.
    EXPECT_EQ(model.file.GetAnimationMatrix("holder"), nullptr);
    EXPECT_NE(model.file.GetAnimationMatrix("bone"), nullptr);
}

TEST(SkinningReload, ASecondFileBindsOnlyItsOwnMeshesByNameFromTheRoot)
{
    CD3DModel model;
    std::string first = std::string(kHeader) + FrameText("bone", 0, 1, 0) +
                        FrameText("holder", 0, 0, 0, SkinnedMesh(Weights("bone", "0, 1, 2", "1, 1, 1", 3)));
    ASSERT_EQ(LoadText(model, first), 0);
    CD3DMesh* oldMesh = model.file.Find("holder")->mesh;
    // Remembers the address, not the matrix values, so the comparison after the second load shows
    // which frame the old bone is tied to.
    const D3DMATRIX* oldBinding = oldMesh->bones["bone"]->frameMatrix;
    // The second file brings a frame of the same name: it comes first in the tree now.
    std::string second = std::string(kHeader) + FrameText("bone", 0, 5, 0) +
                         FrameText("holder2", 0, 0, 0, SkinnedMesh(Weights("bone", "0, 1, 2", "1, 1, 1", 3)));
    ASSERT_EQ(LoadText(model, second), 0);
    // Binding every mesh again by name would have moved this pointer to the new "bone" frame,
    // which a search from the root now meets first.
    EXPECT_EQ(oldMesh->bones["bone"]->frameMatrix, oldBinding);
    CD3DMesh* newMesh = model.file.Find("holder2")->mesh;
    EXPECT_EQ(newMesh->bones["bone"]->frameMatrix, &model.file.Find("bone")->combined);
    EXPECT_NE(newMesh->bones["bone"]->frameMatrix, oldBinding);
}

} // namespace
