// The generated bird models, read back through the real model reader as the scene reads them.
#include "BirdPlacement.h"

#include <assetgen/models/Models.h>

#include "models/CD3DMesh.h"
#include "models/CD3DModel.h"

#include <framework/IDelegate.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Writes the models on the first call and hands the same folder to each later one. The process id
// keeps test processes running side by side out of each other's files. A failed write is reported
// once and the folder is returned all the same.
std::string Generated()
{
    static const std::string folder = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("birdmodels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(assetgen::WriteModels(dir.string()));
        return dir.string();
    }();
    return folder;
}

// A file that cannot be opened reads as an empty string, so callers check the size or compare the
// content.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the place of the scene's texture loader: it notes the names the reader asks for, in order,
// without opening a file or needing a device.
class Textures : public IDelegate {
public:
    IDirect3DTexture2* LoadTexture(const char* name, const char*) override
    {
        names.emplace_back(name);
        // Any value but null tells the reader that the texture was loaded. No object lies behind
        // it, so these tests must not draw with it.
        return reinterpret_cast<IDirect3DTexture2*>(static_cast<std::uintptr_t>(0x1000));
    }
    std::vector<std::string> names;
};

// Loads one model afresh for each test, so tracks and times set by one test do not carry over to
// the next. A failed assertion in SetUp keeps the test body from running.
class BirdModel : public testing::TestWithParam<BirdPlacement> {
protected:
    void SetUp() override
    {
        text = ReadAll(Generated() + "/" + GetParam().path);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(model.file.Load(text.data(), static_cast<std::uint32_t>(text.size()), &textures, &model.controller), 0);
        ASSERT_NE(model.controller, nullptr);
    }
    // Every frame's animation matrix after the controller plays one set alone at a time.
    std::map<std::string, D3DMATRIX> PoseAt(const std::string& set, float seconds)
    {
        // Other tracks would blend into the result, so they are switched off before track 0 gets
        // the set. The time is set last, and only then are the frames read.
        for (int track = 1; track < 8; ++track)
            model.controller->SetTrackEnable(track, 0);
        EXPECT_EQ(model.controller->SetTrackAnimation(0, set.c_str(), 1.0f, 1), 0);
        model.controller->SetTime(seconds);
        std::map<std::string, D3DMATRIX> pose;
        // The matrices are copied out, so a later call can pose the same frames again without
        // changing a result already held.
        Collect(model.file.firstChild, pose);
        return pose;
    }
    // Walks siblings in the loop and children by recursion. Frames are told apart by name alone,
    // so two with the same name would leave just the later one in the map.
    static void Collect(const CD3DFrame* frame, std::map<std::string, D3DMATRIX>& pose)
    {
        for (; frame; frame = frame->nextSibling) {
            pose[frame->name] = frame->animationMatrix;
            Collect(frame->firstChild, pose);
        }
    }
    std::string text;
    CD3DModel model;
    Textures textures;
};

TEST_P(BirdModel, HoldsEveryNamedSetAndATexturedSkinnedMesh)
{
    for (const std::string& name : GetParam().sets) {
        CAnimSet* set = model.controller->GetAnimationSet(name.c_str());
        ASSERT_NE(set, nullptr) << name;
        // Lengths are in ticks, so a set must last longer than 960 of them.
        EXPECT_GT(set->length, 0.2f * 4800) << name;
        // Every bone is animated in every set: a bone no set moves would be drawn at its
        // parent's joint.
        EXPECT_EQ(set->animations.count, model.controller->GetAnimationSetByIndex(0)->animations.count) << name;
    }
    const CD3DFrame* top = model.file.firstChild;
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->nextSibling, nullptr); // one top frame: the one the drawing recomputes
    ASSERT_NE(top->mesh, nullptr);
    EXPECT_EQ(top->mesh->skinned, 1);
    EXPECT_EQ(top->mesh->subsetCount, 1u);
    EXPECT_LT(top->mesh->materials[0].material.diffuse.a, 1.0f); // the reflection blends it
    // The whole model asks for a single texture, and the name it asks for is a path below the
    // generated folder.
    ASSERT_EQ(textures.names.size(), 1u);
    const std::string dds = ReadAll(Generated() + "/" + textures.names[0]);
    // A DDS file starts with 4 bytes of magic and a header of 124, so anything shorter could not
    // hold the level count read below.
    ASSERT_GE(dds.size(), 128u);
    EXPECT_EQ(dds.substr(0, 4), "DDS ");
    std::uint32_t levels = 0;
    // The mip level count lies 28 bytes in; copying it out avoids reading an integer from an
    // address that may not be aligned.
    std::memcpy(&levels, dds.data() + 28, 4);
    EXPECT_EQ(levels, 9u); // 256 down to 1
}

TEST_P(BirdModel, HasABirdsSizeAtTheScenesScale)
{
    BoundBox box{};
    model.file.GetBoundBox(&box, nullptr, nullptr);
    ASSERT_EQ(box.valid, 1);
    float longest = 0;
    // The longest side is what counts, whichever axis it lies on, so the test does not depend on
    // how the model is turned.
    for (int a = 0; a < 3; ++a)
        longest = std::max(longest, (box.max[a] - box.min[a]) * GetParam().scale);
    // In metres: a sand martin spans about 0.27, a mallard 0.9 and a greylag goose 1.6 with
    // spread wings; on the water a mallard is about 0.58 long and a goose 0.8.
    const std::map<std::string, std::pair<float, float>> sizes = {
        {"goose/goose_swim.X", {0.65f, 1.0f}}, {"goose/goose_fly.X", {1.3f, 1.8f}},
        {"mallard/mallard_swim.X", {0.45f, 0.7f}}, {"mallard/mallard_fly.X", {0.75f, 1.0f}},
        {"swift.x", {0.2f, 0.35f}},
    };
    // A path without a row in the table throws here, so a new bird needs its size range added
    // above.
    const auto [low, high] = sizes.at(GetParam().path);
    EXPECT_GE(longest, low);
    EXPECT_LE(longest, high);
}

TEST_P(BirdModel, LoopingSetsEndWhereTheyStart)
{
    for (const std::string& name : GetParam().loopingSets) {
        const float seconds = model.controller->GetAnimationSet(name.c_str())->length / 4800.0f;
        // The third pose, taken at 0.37 of the length, shows that the set moves at all; a still
        // set would pass the comparison of start and end.
        const auto start = PoseAt(name, 0), end = PoseAt(name, seconds), middle = PoseAt(name, seconds * 0.37f);
        bool moves = false;
        for (const auto& [frame, matrix] : start) {
            const float* a = &matrix._11;
            const float* b = &end.at(frame)._11;
            const float* c = &middle.at(frame)._11;
            for (int i = 0; i < 16; ++i) {
                // The tolerance grows with the value: 0.001 near 0, but 0.01 for an element of 9,
                // as translations can be far larger than the parts of a rotation.
                EXPECT_NEAR(a[i], b[i], 1e-3f * (1 + std::fabs(a[i]))) << name << " " << frame << " " << i;
                moves = moves || std::fabs(a[i] - c[i]) > 1e-3f * (1 + std::fabs(a[i]));
            }
        }
        EXPECT_TRUE(moves) << name;
    }
}

// The landing ends and the take-off begins in the pose on the water, and both leave from the
// flying pose, so the scene's switches between the models' tracks do not jump.
class FlyModel : public BirdModel {};

TEST_P(FlyModel, LandingAndTakeOffMeetTheWaterAndTheFlight)
{
    const float landing = model.controller->GetAnimationSet("fly_sit")->length / 4800.0f;
    const float takeOff = model.controller->GetAnimationSet("sit_fly")->length / 4800.0f;
    // Three pairs are compared: the ends of fly_sit and sit_fly, their starts, and the start of
    // fly_sit with that of fly. Both sets are thus held to the flying pose at their time 0 and to
    // one common pose at their end.
    for (const auto& [a, b] : {std::pair{PoseAt("fly_sit", landing), PoseAt("sit_fly", takeOff)},
                               std::pair{PoseAt("fly_sit", 0), PoseAt("sit_fly", 0)}, std::pair{PoseAt("fly_sit", 0), PoseAt("fly", 0)}}) {
        for (const auto& [frame, matrix] : a) {
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR((&matrix._11)[i], (&b.at(frame)._11)[i], 1e-3f * (1 + std::fabs((&matrix._11)[i]))) << frame << " " << i;
        }
    }
}

// Test names may hold only letters, digits and underscores, so "goose/goose_swim.X" becomes
// goose_swim. Two models with the same stem would clash.
std::string ModelName(const testing::TestParamInfo<BirdPlacement>& info)
{
    std::string name = std::filesystem::path(info.param.path).stem().string();
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Picks the birds that list fly_sit, since the landing test uses that set without checking that it
// exists.
std::vector<BirdPlacement> Landing()
{
    std::vector<BirdPlacement> fly;
    for (const BirdPlacement& bird : BirdPlacements()) {
        if (std::find(bird.sets.begin(), bird.sets.end(), "fly_sit") != bird.sets.end())
            fly.push_back(bird);
    }
    return fly;
}

INSTANTIATE_TEST_SUITE_P(Birds, BirdModel, testing::ValuesIn(BirdPlacements()), ModelName);
// Tests belong to the suite they are named after, so this runs the landing test alone and does not
// repeat those of BirdModel.
INSTANTIATE_TEST_SUITE_P(Birds, FlyModel, testing::ValuesIn(Landing()), ModelName);

} // namespace

namespace {

TEST(BirdModels, ASecondRunWritesTheSameBytes)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("birdmodels-again-" + std::to_string(::getpid()));
    ASSERT_TRUE(assetgen::WriteModels(dir.string()));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Generated())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const auto again = dir / std::filesystem::relative(entry.path(), Generated());
        // Comparing inside EXPECT_TRUE makes a failure print the path and not two whole files. A
        // file the second run left out reads as empty and so differs.
        EXPECT_TRUE(ReadAll(entry.path().string()) == ReadAll(again.string())) << again;
    }
    EXPECT_EQ(files, 8); // five models and three textures
    std::filesystem::remove_all(dir);
}

} // namespace
