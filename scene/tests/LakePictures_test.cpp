// The lake in summer through the real engine and device: a bird on the water shows above the
// water line in its own colours and below it as a mirrored, dimmer reflection. The frame is
// drawn twice at the same month, with the bird and without it, and the two are compared where
// the bird and its reflection stand.
#include "SceneContent.h"
#include "SceneRunner.h"

#include <framework/D3DMath.h>
#include <framework/tests/TestPictures.h>
#include <wildlife/CLakePlugin.h>
#include <wildlife/tests/DuckModelFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Where the goose swims in scene 1, seen by the lake pass's camera.
const OpenSteer::Vec3 kSpot(0, 0, 3);
constexpr D3DVECTOR kLakeEye{0, 2, -10}, kLakeTarget{0, 2, 10};

struct ScreenPoint {
    int x, y;
};

double Difference(std::uint32_t a, std::uint32_t b)
{
    const auto channel = [](std::uint32_t p, int shift) { return static_cast<double>(p >> shift & 0xFF); };
    return (std::fabs(channel(a, 16) - channel(b, 16)) + std::fabs(channel(a, 8) - channel(b, 8)) +
            std::fabs(channel(a, 0) - channel(b, 0))) /
           3;
}

class LakePictures : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talvera-lake-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        WriteSceneContent(folder);
        const fs::path resources = folder / "resources";
        const auto write = [&](const std::string& name, const std::string& bytes) {
            fs::create_directories((resources / name).parent_path());
            std::ofstream(resources / name, std::ios::binary) << bytes;
        };
        write("goose/goose_swim.X", SwimModelText());
        write("goose/goose_fly.X", FlyModelText());
        write("mallard/mallard_swim.X", SwimModelText());
        write("mallard/mallard_fly.X", FlyModelText());
        StartImageLibrary();
        const Bytes bmp = MakeBmp(8, 8, [](int, int) { return 0xFFFF8000u; });
        write("bird.bmp", std::string(bmp.begin(), bmp.end()));
    }
    void TearDown() override { fs::remove_all(folder); }

    // Where a point of the lake lands on the screen of the runner's size.
    static ScreenPoint Project(SceneRunner& runner, const OpenSteer::Vec3& p)
    {
        runner.SetDefaultView();
        D3DMATRIX view, projection, both;
        const D3DVECTOR up{0, 1, 0};
        MatrixLookAtLH(&view, &kLakeEye, &kLakeTarget, &up);
        runner.device->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        MatrixMultiply(&both, &view, &projection);
        D3DXVECTOR4 clip;
        const D3DVECTOR v{p.x, p.y, p.z};
        D3DXVec3Transform(&clip, &v, &both);
        return {static_cast<int>((clip.x / clip.w + 1) / 2 * runner.plan.width),
                static_cast<int>((1 - clip.y / clip.w) / 2 * runner.plan.height)};
    }

    fs::path folder;
};

TEST_F(LakePictures, ABirdInSummerShowsAboveTheWaterWithADimmerReflectionBelow)
{
    SceneRunner::Plan plan;
    plan.contentFolder = folder.string();
    plan.scene = 1;
    plan.width = 640;
    plan.height = 480;
    plan.months = {6.0f, 6.0f}; // with the goose, then without it
    plan.framesPerMonth = 30;
    SceneRunner runner(plan);
    ScreenPoint bird{}, reflection{};
    runner.afterFrame = [&](SceneRunner& r) {
        // Set up the next frame: in the first picture the first bird swims still at the spot;
        // every other bird, and in the second picture that one too, is away.
        const bool nextInFirst = r.monthIndex == 0 && r.framesAtMonth + 1 < r.plan.framesPerMonth;
        for (std::size_t i = 0; i < gLakePlugin.ducks.size(); ++i) {
            CDuck& duck = *gLakePlugin.ducks[i];
            duck.setMaxSpeed(0);
            duck.setSpeed(0);
            duck.setPosition(kSpot + OpenSteer::Vec3(static_cast<float>(i), 0, 0));
            duck.setForward(OpenSteer::Vec3(1, 0, 0));
            duck.onWater = i == 0 && nextInFirst;
            duck.state = duck.onWater ? Swim : Away;
        }
        bird = Project(r, kSpot + OpenSteer::Vec3(0, 0.3f, 0));
        reflection = Project(r, kSpot - OpenSteer::Vec3(0, 0.3f, 0));
    };
    std::string error;
    ASSERT_TRUE(runner.RunPlan(error)) << error;
    ASSERT_EQ(runner.pictures.size(), 2u);
    ASSERT_FALSE(gLakePlugin.ducks.empty());
    EXPECT_TRUE(gLakePlugin.ducks[0]->isGoose);

    const auto at = [](const ScenePicture& p, ScreenPoint s) {
        return p.pixels[static_cast<std::size_t>(s.y) * p.width + s.x];
    };
    const ScenePicture& with = runner.pictures[0];
    const ScenePicture& without = runner.pictures[1];
    ASSERT_GT(reflection.y, bird.y);
    // The bird in its texture's orange over whatever was behind it.
    const std::uint32_t birdPixel = at(with, bird);
    EXPECT_NEAR(birdPixel >> 16 & 0xFF, 255, 8);
    EXPECT_NEAR(birdPixel >> 8 & 0xFF, 128, 8);
    EXPECT_NEAR(birdPixel & 0xFF, 0, 8);
    // Its reflection blends a quarter of that orange over the water: visible, but dimmer.
    const double birdChange = Difference(birdPixel, at(without, bird));
    const double reflectionChange = Difference(at(with, reflection), at(without, reflection));
    EXPECT_GT(reflectionChange, 8);
    EXPECT_LT(reflectionChange, 0.5 * birdChange);
    const std::uint32_t mirrored = at(with, reflection);
    EXPECT_GT(mirrored >> 16 & 0xFF, (at(without, reflection) >> 16 & 0xFF)) << "more red where the bird is mirrored";
    // Away from the bird the two pictures agree.
    EXPECT_LT(Difference(at(with, {bird.x + 120, bird.y}), at(without, {bird.x + 120, bird.y})), 2);
}

} // namespace
