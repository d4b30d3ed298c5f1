/*
 * Loads models from text and checks the resulting meshes, frames and animation sets. Each test
 * builds its text from kHeader and helper strings, passes it to LoadText and examines the model; a
 * result of 0 means success. The mesh tests cover grouping by material, normals and data that is
 * refused, and the later ones follow frames and controllers across one or more loads into the same
 * model.
 */
#include "ModelText.h"

#include "models/CD3DMesh.h"

#include <platform/dxfile.h>

#include <gtest/gtest.h>

namespace {

// Four vertices, three faces (0 1 2), (0 2 3), (1 2 3), and a material list of two materials.
std::string TwoMaterialMesh(const std::string& faceIndexes, const std::string& extra = "")
{
    // faceIndexes carries its own count before the material numbers, so a test can give a list of
    // the wrong length. Red has a texture and blue has none, which lets the tests tell the two
    // subsets' handling apart.
    return "Mesh quad { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,2,3;, 3;1,2,3;;\n"
           "MeshMaterialList { 2; " + faceIndexes + "\n"
           "  Material red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { \"red.dds\"; } }\n"
           "  Material blue { 0;0;1;0.5;; 1; 0.5;0.5;0.5;; 0.1;0.2;0.3;; } } " + extra + " }\n";
}

// Takes the indices in use only, as indexCount and not the vector's size says how many are valid.
std::vector<WORD> Indices(const CD3DMesh& mesh)
{
    const auto& g = *mesh.geometry;
    return std::vector<WORD>(g.indices.begin(), g.indices.begin() + g.indexCount);
}

TEST(CD3DFileLoader, FacesAreGroupedByMaterialInFileOrder)
{
    CD3DModel model;
    TestDelegate textures;
    ASSERT_EQ(LoadText(model, kHeader + TwoMaterialMesh("3; 1, 0, 1;"), &textures), 0);
    const CD3DMesh& mesh = *model.file.mesh;
    ASSERT_EQ(mesh.subsetCount, 2u);
    EXPECT_EQ(mesh.materials[0].indexCount, 3u);
    EXPECT_EQ(mesh.materials[1].indexCount, 6u);
    // Face 1 belongs to red and comes first as 0 2 3; faces 0 and 2 belong to blue and follow in
    // their file order.
    EXPECT_EQ(Indices(mesh), (std::vector<WORD>{0, 2, 3, 0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(*mesh.renderCopy->indices.data(), 0);

    // Blue names no texture, so there is exactly one request.
    EXPECT_EQ(textures.requests, (std::vector<std::string>{"red.dds|red.dds"}));
    EXPECT_STREQ(mesh.textures[0].textureName, "red.dds");
    EXPECT_NE(mesh.textures[0].texture, nullptr);
    EXPECT_EQ(mesh.textures[1].texture, nullptr);
    EXPECT_STREQ(mesh.materials[0].materialName, "red");
    const D3DMATERIAL& blue = mesh.materials[1].material;
    EXPECT_EQ(blue.dwSize, 80u);
    EXPECT_FLOAT_EQ(blue.diffuse.a, 0.5f);
    // The text gives no ambient colour: blue's diffuse value is expected here as well. Specular is
    // given as three numbers, so its alpha is expected to be 0.
    EXPECT_FLOAT_EQ(blue.ambient.b, 1.0f);
    EXPECT_FLOAT_EQ(blue.specular.r, 0.5f);
    EXPECT_FLOAT_EQ(blue.specular.a, 0.0f);
    EXPECT_FLOAT_EQ(blue.emissive.b, 0.3f);
    EXPECT_FLOAT_EQ(blue.power, 1.0f);
}

TEST(CD3DFileLoader, AFaceListOfAnotherLengthPutsEveryFaceInTheFirstSubset)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + TwoMaterialMesh("2; 1, 1;")), 0);
    const CD3DMesh& mesh = *model.file.mesh;
    // Two entries cannot cover three faces, so the whole list is disregarded: 3 x 3 = 9 indices go
    // to red and blue's subset is empty, though both entries name blue.
    EXPECT_EQ(mesh.materials[0].indexCount, 9u);
    EXPECT_EQ(mesh.materials[1].indexCount, 0u);
    EXPECT_EQ(Indices(mesh), (std::vector<WORD>{0, 1, 2, 0, 2, 3, 1, 2, 3}));
}

TEST(CD3DFileLoader, FacesNamingNoMaterialOfTheListAreDropped)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + TwoMaterialMesh("3; 1, 5, 0;")), 0);
    // Face 1 names material 5 of 2 and vanishes. Face 2 is red's and comes first, then blue's face
    // 0.
    EXPECT_EQ(Indices(*model.file.mesh), (std::vector<WORD>{1, 2, 3, 0, 1, 2}));
}

TEST(CD3DFileLoader, AMissingTextureLeavesItsSubsetZero)
{
    CD3DModel model;
    TestDelegate textures;
    // The delegate now fails its texture requests. The load as a whole must still succeed, and
    // only the subset that wanted the texture is affected.
    textures.failing = true;
    ASSERT_EQ(LoadText(model, kHeader + TwoMaterialMesh("3; 1, 0, 1;"), &textures), 0);
    const CD3DMesh& mesh = *model.file.mesh;
    EXPECT_FLOAT_EQ(mesh.materials[0].material.diffuse.a, 0.0f);
    EXPECT_STREQ(mesh.materials[0].materialName, "");
    EXPECT_EQ(mesh.materials[0].indexCount, 3u); // the list's grouping stays
    EXPECT_FLOAT_EQ(mesh.materials[1].material.diffuse.a, 0.5f);
}

TEST(CD3DFileLoader, MaterialsByReferenceFillTheirSubsets)
{
    CD3DModel model;
    // The material stands at the top level and the list names it in braces, so the loader has to
    // follow a reference instead of reading a nested object.
    std::string text = std::string(kHeader) +
                       "Material shared { 0;1;0;1;; 2; 0;0;0;; 0;0;0;; }\n"
                       "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { shared } } }\n";
    ASSERT_EQ(LoadText(model, text), 0);
    EXPECT_FLOAT_EQ(model.file.mesh->materials[0].material.diffuse.g, 1.0f);
    EXPECT_STREQ(model.file.mesh->materials[0].materialName, "shared");
}

TEST(CD3DFileLoader, TooFewNormalsAreIgnoredAndNormalsComputed)
{
    CD3DModel model;
    // One normal cannot serve three vertices. It points along -z while the faces give +z, so the
    // sign of nz tells which source was used.
    std::string normals = "MeshNormals { 1; 0;0;-1;; 1; 3;0,0,0;; } MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; }";
    ASSERT_EQ(LoadText(model, kHeader + TriangleMesh("m", 1, normals)), 0);
    const CD3DVertex& v = model.file.mesh->geometry->vertices[1];
    // (V1 - V0) x (V2 - V1) of the triangle (0,0,0) (1,0,0) (0,1,0) points along +z.
    EXPECT_FLOAT_EQ(v.nz, 1.0f);
    EXPECT_FLOAT_EQ(v.u, 1.0f);
    EXPECT_FLOAT_EQ(model.file.mesh->geometry->vertices[2].v, 1.0f);
}

TEST(CD3DFileLoader, NormalsForEveryVertexAreTaken)
{
    CD3DModel model;
    // Again opposite to what the faces would give. Reading the render copy also shows that the
    // copy was made after the normals were filled in.
    std::string normals = "MeshNormals { 3; 0;0;-1;, 0;0;-1;, 0;0;-1;; 1; 3;0,1,2;; }";
    ASSERT_EQ(LoadText(model, kHeader + TriangleMesh("m", 1, normals)), 0);
    EXPECT_FLOAT_EQ(model.file.mesh->renderCopy->vertices[0].nz, -1.0f);
}

// A mesh text that must be refused, with the name its test gets.
struct BadMeshCase {
    const char* name;
    const char* mesh;
};

class UnreadableMesh : public testing::TestWithParam<BadMeshCase> {};

TEST_P(UnreadableMesh, IsDroppedAndTheFrameStays)
{
    CD3DModel model;
    // The load reports success although the mesh is refused: damage inside one mesh costs the
    // frame its mesh and nothing more.
    ASSERT_EQ(LoadText(model, kHeader + FrameText("holder", 0, 0, 0, GetParam().mesh)), 0);
    ASSERT_NE(model.file.Find("holder"), nullptr);
    EXPECT_EQ(model.file.Find("holder")->mesh, nullptr);
}

// Index 3 is one past the vertices 0 to 2. The quad's indices are all in range, so it is refused
// for its four corners alone. The last case claims 4,000,000,000 materials for a single face, a
// count that must be turned down before storage is sized by it.
INSTANTIATE_TEST_SUITE_P(
    Meshes, UnreadableMesh,
    testing::Values(BadMeshCase{"IndexPastTheVertices", "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
                    BadMeshCase{"Quad", "Mesh m { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; }"},
                    BadMeshCase{"HugeMaterialCount",
                                "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 4000000000; 1; 0;; } }"}),
    [](const testing::TestParamInfo<BadMeshCase>& info) { return std::string(info.param.name); });

TEST(CD3DFileLoader, AMeshWithoutFacesLoadsWithoutFaces)
{
    // Runs once with a material list of no entries and once without a list, since the two take
    // their subsets from different sources. In both cases there is no face record to read, yet the
    // mesh and its three vertices must remain.
    for (const char* list : {"MeshMaterialList { 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }", ""}) {
        CD3DModel model;
        ASSERT_EQ(LoadText(model, kHeader + FrameText("holder", 0, 0, 0,
                                                      std::string("Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; ") + list + " }")),
                  0);
        const CD3DMesh* mesh = model.file.Find("holder")->mesh;
        ASSERT_NE(mesh, nullptr) << list;
        EXPECT_EQ(mesh->geometry->vertexCount, 3u);
        EXPECT_EQ(mesh->geometry->indexCount, 0u);
        EXPECT_EQ(mesh->renderCopy->indexCount, 0u);
    }
}

TEST(CD3DFileLoader, ChildListsHoldTheirFramesInReverseFileOrder)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + FrameText("first", 0, 0, 0) + FrameText("second", 0, 0, 0)), 0);
    // Each frame is put at the head of the list, so the last one read is the first child.
    ASSERT_NE(model.file.firstChild, nullptr);
    EXPECT_STREQ(model.file.firstChild->name, "second");
    EXPECT_STREQ(model.file.firstChild->nextSibling->name, "first");
}

TEST(CD3DFileLoader, DamageAfterSomeObjectsKeepsThemAndFails)
{
    CD3DModel model;
    // The matrix has 2 of its 16 numbers and the frame is never closed. The frame before it was
    // complete and stays in the tree despite the error.
    std::string text = kHeader + FrameText("kept", 0, 0, 0) + "Frame broken { FrameTransformMatrix { 1, 2;; } ";
    EXPECT_EQ(LoadText(model, text), DXFILEERR_PARSEERROR);
    EXPECT_NE(model.file.Find("kept"), nullptr);
    // Text without a valid header fails with a different code from damage further on.
    EXPECT_EQ(LoadText(model, "not a model"), DXFILEERR_BADFILETYPE);
}

// A key object holds its type (0 rotation, 1 scale, 2 position), the number of keys, then for each
// key its time, its value count and the values. The first Animation has its frame reference after
// three keys, the second before them. In fly the scale key appears twice, so that its reference
// also follows three key objects.
const char kAnimation[] = R"(
AnimationSet walk {
  Animation {
    AnimationKey { 0; 2; 0; 4; 1, 0, 0, 0;;, 4800; 4; 0, 0, 0, 1;;; }
    AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; }
    AnimationKey { 2; 2; 0; 3; 0, 0, 0;;, 9600; 3; 10, 0, 0;;; }
    { legs }
  }
  Animation {
    { legs }
    AnimationKey { 0; 1; 0; 4; 1, 0, 0, 0;;; }
    AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; }
    AnimationKey { 2; 1; 0; 3; 5, 5, 5;;; }
  }
}
AnimationSet fly { Animation { AnimationKey { 2; 1; 0; 3; 0, 0, 0;;; } AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; } AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; } { wings } } }
)";

TEST(CD3DFileLoader, AnimationSetsFillANewControllerAndBindTheirFrames)
{
    CD3DModel model;
    // Both frames come before the sets in the text, so the references to legs and wings can be
    // resolved.
    ASSERT_EQ(LoadText(model, kHeader + FrameText("legs", 0, 0, 0) + FrameText("wings", 0, 0, 0) + kAnimation), 0);
    ASSERT_NE(model.controller, nullptr);
    ASSERT_EQ(model.controller->GetAnimationSetCount(), 2u);
    CAnimSet* walk = model.controller->GetAnimationSet("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->animations.count, 2u);
    const CAnimation& full = *walk->animations.data[0];
    EXPECT_EQ(full.frameName, "legs");
    ASSERT_EQ(full.rotationKeys.count, 2u);
    // Stored as (w, x, y, z) = (1, 0, 0, 0): x, y, z = 0 and w = 1.
    EXPECT_EQ(full.rotationKeys.data[0].w, 1);
    EXPECT_EQ(full.rotationKeys.data[0].x, 0);
    // The second key is stored as (0, 0, 0, 1): w comes first in the file, so the final 1 is z.
    EXPECT_EQ(full.rotationKeys.data[1].z, 1);
    EXPECT_EQ(full.scaleKeys.count, 1u);
    EXPECT_EQ(full.positionKeys.count, 2u);
    // The position keys end at 9600 and the rotation keys at 4800; the later time counts.
    EXPECT_EQ(walk->length, 9600);
    // The reference came first: it took the place of one key, so the position keys were not read.
    const CAnimation& early = *walk->animations.data[1];
    EXPECT_EQ(early.frameName, "legs");
    EXPECT_EQ(early.rotationKeys.count, 1u);
    EXPECT_EQ(early.scaleKeys.count, 1u);
    EXPECT_EQ(early.positionKeys.count, 0u);

    // Track 0 plays the first set: at 1 second legs are 5 along x.
    model.controller->SetTime(1.0f);
    // Tick 4800 is halfway to the key at x = 10. Both animations of walk name legs, and the value
    // shows that the first one is used: the second has no position keys and would give 0. Walk
    // does not touch wings, which stay at 0.
    EXPECT_FLOAT_EQ(model.file.Find("legs")->animationMatrix._41, 5.0f);
    EXPECT_FLOAT_EQ(model.file.Find("wings")->animationMatrix._41, 0.0f);
}

TEST(CD3DFileLoader, ASecondFileAddsCopiesOfItsSetsBoundToNoFrame)
{
    CD3DModel model;
    ASSERT_EQ(LoadText(model, kHeader + FrameText("legs", 0, 0, 0) + FrameText("wings", 0, 0, 0) +
                                  "AnimationSet walk { Animation { AnimationKey { 2; 1; 0; 3; 1, 0, 0;;; } "
                                  "AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; } AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; } { legs } } }"),
              0);
    CAnimController* first = model.controller;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(LoadText(model, kHeader + FrameText("tail", 0, 0, 0) +
                                  "AnimationSet wag { Animation { AnimationKey { 2; 1; 0; 3; 0, 7, 0;;; } "
                                  "AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; } AnimationKey { 1; 1; 0; 3; 1, 1, 1;;; } { tail } } }"),
              0);
    // The second load keeps the controller object, so a pointer taken after the first load still
    // holds, and wag joins walk in it.
    EXPECT_EQ(model.controller, first);
    ASSERT_EQ(model.controller->GetAnimationSetCount(), 2u);
    EXPECT_STREQ(model.file.firstChild->name, "tail"); // the new file's frames come first
    model.controller->SetTrackAnimation(0, "wag", 1, 1);
    model.controller->SetTime(0.0f);
    // Wag's only position key would lift tail to y = 7. It stays at 0 because frames of a later
    // file are not bound to the existing controller, even though the set itself can be played.
    EXPECT_FLOAT_EQ(model.file.Find("tail")->animationMatrix._42, 0.0f);
    // A file without sets leaves the controller as it is.
    ASSERT_EQ(LoadText(model, kHeader + FrameText("more", 0, 0, 0)), 0);
    EXPECT_EQ(model.controller->GetAnimationSetCount(), 2u);
}

TEST(CD3DFileLoader, WithoutAControllerSlotNoSetIsRead)
{
    CD3DFile file;
    std::string text = kHeader + FrameText("legs", 0, 0, 0) + kAnimation;
    // With both pointers null there is nowhere to put a controller. The animation sets in the text
    // must then neither fail the load nor keep the frames from being read.
    ASSERT_EQ(file.Load(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, nullptr), 0);
    EXPECT_NE(file.Find("legs"), nullptr);
}

} // namespace
