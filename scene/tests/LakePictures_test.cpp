// The lake in summer through the real engine and device: a bird on the water shows above the
// water line in its own colours and below it as a mirrored, dimmer reflection. The frame is
// drawn twice at the same month, with the birds and without them, and the two are compared
// where the birds and their reflections stand: once with small orange test birds, once with
// the demo content's geese and mallards.
#include "SceneContent.h"
#include "SceneRunner.h"

#include <assetgen/models/Models.h>
#include <framework/D3DMath.h>
#include <testing/TestPictures.h>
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
        StartImageLibrary();
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path file = folder / "resources" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The small test birds: crossed orange squares.
    void WriteTestBirds() const
    {
        Write("goose/goose_swim.X", SwimModelText());
        Write("goose/goose_fly.X", FlyModelText());
        Write("mallard/mallard_swim.X", SwimModelText());
        Write("mallard/mallard_fly.X", FlyModelText());
        const Bytes bmp = MakeBmp(8, 8, [](int, int) { return 0xFFFF8000u; });
        Write("bird.bmp", std::string(bmp.begin(), bmp.end()));
    }

    // Two pictures of scene 1 in summer: the placed birds (by index) swimming still at their
    // spots, then none; the other birds away throughout.
    using Placed = std::vector<std::pair<std::size_t, OpenSteer::Vec3>>;
    std::vector<ScenePicture> Run(SceneRunner::Plan& plan, const Placed& placed)
    {
        plan.contentFolder = folder.string();
        plan.scene = 1;
        plan.width = 640;
        plan.height = 480;
        plan.months = {6.0f, 6.0f};
        plan.framesPerMonth = 30;
        // No frame time: the water stands still, so the two pictures differ only by the birds.
        plan.frameMs = 0;
        SceneRunner runner(plan);
        runner.afterFrame = [&](SceneRunner& r) {
            // Set up the next frame.
            const bool nextInFirst = r.monthIndex == 0 && r.framesAtMonth + 1 < r.plan.framesPerMonth;
            for (std::size_t i = 0; i < gLakePlugin.ducks.size(); ++i) {
                CDuck& duck = *gLakePlugin.ducks[i];
                duck.setMaxSpeed(0);
                duck.setSpeed(0);
                duck.setPosition(kSpot + OpenSteer::Vec3(0, 0, static_cast<float>(i)));
                duck.setForward(OpenSteer::Vec3(1, 0, 0));
                duck.onWater = false;
                duck.state = Away;
            }
            birdPoints.clear();
            reflectionPoints.clear();
            waterPoints.clear();
            for (const auto& [index, spot] : placed) {
                CDuck& duck = *gLakePlugin.ducks.at(index);
                duck.setPosition(spot);
                duck.onWater = nextInFirst;
                duck.state = nextInFirst ? Swim : Away;
                birdPoints.push_back(Project(r, spot + OpenSteer::Vec3(0, 0.3f, 0)));
                reflectionPoints.push_back(Project(r, spot - OpenSteer::Vec3(0, 0.3f, 0)));
                waterPoints.push_back(Project(r, spot));
            }
        };
        std::string error;
        EXPECT_TRUE(runner.RunPlan(error)) << error;
        return std::move(runner.pictures);
    }

    std::vector<ScreenPoint> birdPoints, reflectionPoints, waterPoints;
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

std::uint32_t At(const ScenePicture& p, ScreenPoint s) { return p.pixels[static_cast<std::size_t>(s.y) * p.width + s.x]; }

TEST_F(LakePictures, ABirdInSummerShowsAboveTheWaterWithADimmerReflectionBelow)
{
    WriteTestBirds();
    SceneRunner::Plan plan;
    const std::vector<ScenePicture> pictures = Run(plan, {{0, kSpot}});
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(gLakePlugin.ducks[0]->isGoose);
    const ScenePicture& with = pictures[0];
    const ScenePicture& without = pictures[1];
    const ScreenPoint bird = birdPoints[0], reflection = reflectionPoints[0];
    ASSERT_GT(reflection.y, bird.y);
    // The bird in its texture's orange over whatever was behind it.
    const std::uint32_t birdPixel = At(with, bird);
    EXPECT_NEAR(birdPixel >> 16 & 0xFF, 255, 8);
    EXPECT_NEAR(birdPixel >> 8 & 0xFF, 128, 8);
    EXPECT_NEAR(birdPixel & 0xFF, 0, 8);
    // Its reflection blends a quarter of that orange over the water: visible, but dimmer.
    const double birdChange = Difference(birdPixel, At(without, bird));
    const double reflectionChange = Difference(At(with, reflection), At(without, reflection));
    EXPECT_GT(reflectionChange, 8);
    EXPECT_LT(reflectionChange, 0.5 * birdChange);
    EXPECT_GT(At(with, reflection) >> 16 & 0xFF, At(without, reflection) >> 16 & 0xFF)
        << "more red where the bird is mirrored";
    // Away from the bird the two pictures agree.
    EXPECT_LT(Difference(At(with, {bird.x + 120, bird.y}), At(without, {bird.x + 120, bird.y})), 2);
}

TEST_F(LakePictures, TheDemoContentsGooseAndMallardShowWithTheirDimmerReflections)
{
    ASSERT_TRUE(assetgen::WriteModels((folder / "resources").string()));
    SceneRunner::Plan plan;
    // The settings' default flock: four geese, then four mallards; the first of each swims.
    const std::vector<ScenePicture> pictures =
        Run(plan, {{0, kSpot + OpenSteer::Vec3(-1, 0, 0)}, {4, kSpot + OpenSteer::Vec3(1, 0, 0)}});
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_GE(gLakePlugin.ducks.size(), 8u);
    const ScenePicture& with = pictures[0];
    const ScenePicture& without = pictures[1];
    // Round each bird the picture changes above the water line, where the bird is, and below
    // it, where its reflection is, by less in all.
    for (std::size_t b = 0; b < 2; ++b) {
        const ScreenPoint water = waterPoints[b];
        double above = 0, below = 0;
        int changedAbove = 0, changedBelow = 0;
        for (int y = water.y - 60; y < water.y + 60; ++y)
            for (int x = water.x - 40; x < water.x + 40; ++x) {
                if (x < 0 || y < 0 || x >= with.width || y >= with.height || std::abs(y - water.y) < 3)
                    continue;
                const double d = Difference(At(with, {x, y}), At(without, {x, y}));
                if (d < 6)
                    continue;
                (y < water.y ? above : below) += d;
                ++(y < water.y ? changedAbove : changedBelow);
            }
        EXPECT_GT(changedAbove, 30) << "bird " << b << " shows above the water";
        EXPECT_GT(changedBelow, 10) << "bird " << b << " has a reflection";
        EXPECT_LT(below, 0.6 * above) << "bird " << b << "'s reflection is dimmer";
    }
}

TEST_F(LakePictures, ARunAfterAnotherInTheSameProcessHasOnlyItsOwnFlock)
{
    WriteTestBirds();
    for (int run = 0; run < 2; ++run) {
        SceneRunner::Plan plan;
        plan.contentFolder = folder.string();
        plan.months = {6.0f};
        plan.framesPerMonth = 3;
        SceneRunner runner(plan);
        std::string error;
        ASSERT_TRUE(runner.RunPlan(error)) << error;
        // The settings' flock of four geese and four mallards, drawn on this run's device.
        EXPECT_EQ(gLakePlugin.ducks.size(), 8u) << "run " << run;
    }
}

} // namespace
