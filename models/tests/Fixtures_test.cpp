// Every .X file from outside exporters loads, with the counts the file holds.
#include "ModelText.h"

#include "models/CD3DMesh.h"

#include <platform/dxfile.h>

#include <gtest/gtest.h>

namespace {

// Totals over a whole model; they start at zero and the visitor adds to them.
struct Counts {
    int frames = 0;
    int meshes = 0;
    std::uint32_t vertices = 0;
    std::uint32_t indices = 0;
    std::uint32_t subsets = 0;
    std::size_t bones = 0;
};

// Accept calls Visit for each frame in the tree, the root included, which is why the expected
// frame counts are one higher than the file's own.
struct CountVisitor : IVisitor {
    Counts c;
    void Visit(CD3DFrame* frame) override
    {
        ++c.frames;
        // Frames without a mesh count as frames and add nothing else.
        if (CD3DMesh* m = frame->mesh) {
            ++c.meshes;
            c.vertices += m->geometry->vertexCount;
            c.indices += m->geometry->indexCount;
            c.subsets += m->subsetCount;
            c.bones += m->bones.size();
        }
    }
};

// One row of expected totals. Faces are given instead of indices because that is how a mesh in the
// file states its size.
struct FixtureCase {
    const char* file;
    int frames; // with the root
    int meshes;
    std::uint32_t vertices;
    std::uint32_t faces;
    std::uint32_t subsets;
    std::size_t bones;
    std::size_t textures;
    std::uint32_t sets;
};

class Fixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(Fixture, LoadsWithTheCountsItHolds)
{
    // Without the fixture folder the test is skipped, but once the folder is there a single
    // missing file is a failure.
    if (!XFixturesPresent())
        GTEST_SKIP() << "the .X fixtures are not beside the project";
    const FixtureCase& f = GetParam();
    std::string bytes = ReadFixture(f.file);
    ASSERT_FALSE(bytes.empty()) << "fixture missing: " << f.file;
    CD3DModel model;
    // Records every texture the loader asks for, so the number of requests can be compared below.
    TestDelegate textures;
    ASSERT_EQ(LoadText(model, bytes, &textures), 0);
    CountVisitor counter;
    model.file.Accept(&counter);
    EXPECT_EQ(counter.c.frames, f.frames);
    EXPECT_EQ(counter.c.meshes, f.meshes);
    EXPECT_EQ(counter.c.vertices, f.vertices);
    // Faces count as triangles with three indices each: 12 faces make 36 indices, and the 840 of
    // anim_test.x make 2520.
    EXPECT_EQ(counter.c.indices, 3 * f.faces);
    EXPECT_EQ(counter.c.subsets, f.subsets);
    EXPECT_EQ(counter.c.bones, f.bones);
    EXPECT_EQ(textures.requests.size(), f.textures);
    // A file without animation may leave the controller null, which counts as zero sets.
    EXPECT_EQ(model.controller ? model.controller->GetAnimationSetCount() : 0u, f.sets);
}

// The text, binary and compressed cubes carry the same numbers, so all three encodings must load
// to the same totals.
INSTANTIATE_TEST_SUITE_P(
    Files, Fixture,
    testing::Values(FixtureCase{"test_cube_text.x", 3, 1, 24, 12, 1, 1, 0, 0},
                    FixtureCase{"test_cube_binary.x", 3, 1, 24, 12, 1, 1, 0, 0},
                    FixtureCase{"test_cube_compressed.x", 3, 1, 24, 12, 1, 1, 0, 0},
                    FixtureCase{"test.x", 2, 1, 24, 12, 1, 0, 1, 0},
                    FixtureCase{"kwxport_test_cubewithvcolors.x", 2, 1, 24, 12, 3, 0, 3, 0},
                    FixtureCase{"anim_test.x", 5, 1, 1720, 840, 1, 4, 1, 1}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
        std::string name = info.param.file;
        // GoogleTest accepts only letters, digits and underscores in these names, so "test.x"
        // becomes "test_x". The cast keeps isalnum defined for characters with a negative value.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(FixtureFiles, SkinWeightsPastTheMeshAreSkippedCleanly)
{
    if (!XFixturesPresent())
        GTEST_SKIP() << "the .X fixtures are not beside the project";
    CD3DModel model;
    ASSERT_EQ(LoadText(model, ReadFixture("malformed_skinweights_oob.x")), 0);
    CD3DFrame* cube = model.file.Find("Cube");
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->mesh, nullptr);
    CD3DMesh& mesh = *cube->mesh;
    // One influence list per vertex of the cube; the out-of-range entry must not enlarge it.
    ASSERT_EQ(mesh.influences.size(), 24u);
    EXPECT_TRUE(mesh.influences[23].empty()); // its entry named vertex 1000000
    // Skinning still has to succeed for a vertex whose influence list is empty.
    EXPECT_EQ(mesh.Skin(), 0);
}

TEST(FixtureFiles, AnimatedFramesAreBoundAndMove)
{
    if (!XFixturesPresent())
        GTEST_SKIP() << "the .X fixtures are not beside the project";
    CD3DModel model;
    // No texture source is passed, although the table above counts one texture for this file; the
    // load must succeed without it.
    ASSERT_EQ(LoadText(model, ReadFixture("anim_test.x")), 0);
    ASSERT_NE(model.controller, nullptr);
    CAnimSet* set = model.controller->GetAnimationSetByIndex(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->setName, "cylinder_test");
    EXPECT_EQ(set->animations.count, 4u);
    EXPECT_GT(set->length, 0);
    // No draw follows, so SetTime alone must have written the new matrix into the frame.
    model.controller->SetTime(0.5f);
    CD3DFrame* joint2 = model.file.Find("joint2");
    ASSERT_NE(joint2, nullptr);
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    // Any byte that differs from identity passes. The test asks whether the joint is bound and
    // moves, not where it goes.
    EXPECT_NE(0, std::memcmp(&joint2->animationMatrix, &identity, sizeof(identity)));
}

} // namespace
