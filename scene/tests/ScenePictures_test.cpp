// The real engine on the real device with the test content, its pictures read back and compared
// coarsely: the seasons' colours, the moving water, the showers and the snow in their months,
// and the order in which a missing picture stops the loading.
#include "SceneContent.h"
#include "SceneRunner.h"

#include <framework/CTexManager6.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The mean colour of a region of a picture.
struct Mean {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3; }
};

struct Region {
    int left, top, right, bottom;
};

// The sky of the test content: the background alone, above the water.
constexpr Region kSky{0, 0, 1024, 380};
// The water strip below it.
constexpr Region kWater{0, 400, 1024, 768};

Mean MeanOf(const ScenePicture& picture, const Region& region)
{
    Mean mean;
    long count = 0;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            mean.r += p >> 16 & 0xFF;
            mean.g += p >> 8 & 0xFF;
            mean.b += p & 0xFF;
            ++count;
        }
    }
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
    return mean;
}

int Brightness(std::uint32_t p) { return static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3; }

// Pixels of the region clearly brighter than the region's typical (median) pixel: flakes and
// drops over a plain background.
long Speckles(const ScenePicture& picture, const Region& region)
{
    std::vector<int> levels;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            levels.push_back(Brightness(picture.pixels[static_cast<std::size_t>(y) * picture.width + x]));
    std::vector<int> sorted = levels;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const int median = sorted[sorted.size() / 2];
    return std::count_if(levels.begin(), levels.end(), [median](int level) { return level > median + 12; });
}

long DifferentPixels(const ScenePicture& a, const ScenePicture& b, const Region& region)
{
    long count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
            count += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
        }
    return count;
}

class ScenePictures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        content = new TempFolder;
        WriteSceneContent(content->path);
    }
    static void TearDownTestSuite() { delete content; }

    // The pictures of a scene at the months, each after frames of 100 ms there.
    std::vector<ScenePicture> Shoot(int scene, std::vector<float> months, int frames)
    {
        SceneRunner::Plan plan;
        plan.contentFolder = content->path.string();
        plan.scene = scene;
        plan.months = std::move(months);
        plan.framesPerMonth = frames;
        plan.frameMs = 100.0;
        SceneRunner runner(plan);
        std::string error;
        EXPECT_TRUE(runner.RunPlan(error)) << error;
        return runner.pictures;
    }

    static TempFolder* content;
};

TempFolder* ScenePictures::content = nullptr;

TEST_F(ScenePictures, WinterIsBrighterAndBluerThanSummerAndAutumnIsWarmer)
{
    for (int scene = 1; scene <= 3; ++scene) {
        const std::vector<ScenePicture> pictures = Shoot(scene, {0.5f, 6.5f, 9.25f}, 2);
        ASSERT_EQ(pictures.size(), 3u);
        const Mean winter = MeanOf(pictures[0], kSky);
        const Mean summer = MeanOf(pictures[1], kSky);
        const Mean autumn = MeanOf(pictures[2], kSky);
        EXPECT_GT(winter.Brightness(), summer.Brightness() + 40) << scene;
        EXPECT_GT(winter.b - winter.r, summer.b - summer.r + 20) << scene;
        EXPECT_GT(autumn.r - autumn.b, summer.r - summer.b + 40) << scene;
        EXPECT_GT(autumn.r - autumn.b, winter.r - winter.b + 40) << scene;
        // The water is the season's reflection: darker than its sky.
        EXPECT_LT(MeanOf(pictures[0], kWater).Brightness(), winter.Brightness()) << scene;
    }
}

TEST_F(ScenePictures, TheWaterMovesFromFrameToFrame)
{
    const std::vector<ScenePicture> pictures = Shoot(2, {6.5f, 6.5f, 6.5f}, 1);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_GT(DifferentPixels(pictures[0], pictures[1], kWater), 1000);
    EXPECT_GT(DifferentPixels(pictures[1], pictures[2], kWater), 1000);
    // The sky of summer holds nothing that moves.
    EXPECT_EQ(DifferentPixels(pictures[0], pictures[1], kSky), 0);
}

TEST_F(ScenePictures, RainAndRingsShowInTheirMonthsOnly)
{
    const std::vector<ScenePicture> pictures = Shoot(1, {3.9f, 4.5f, 6.5f, 9.5f, 10.2f}, 20);
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_LT(Speckles(pictures[0], kSky), 50);
    EXPECT_GT(Speckles(pictures[1], kSky), 2000);
    EXPECT_LT(Speckles(pictures[2], kSky), 50);
    EXPECT_GT(Speckles(pictures[3], kSky), 2000);
    // The rings add to the water where the drops come down.
    EXPECT_GT(MeanOf(pictures[1], kWater).Brightness(), MeanOf(pictures[2], kWater).Brightness());
}

TEST_F(ScenePictures, SnowFallsInWinter)
{
    // The flakes start well above the view of scene 2: ten seconds bring them down into it.
    const std::vector<ScenePicture> pictures = Shoot(2, {6.5f, 0.5f}, 100);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_LT(Speckles(pictures[0], kSky), 50);
    EXPECT_GT(Speckles(pictures[1], kSky), 500);
}

TEST_F(ScenePictures, EveryStepPutsBackTheStatesItChanges)
{
    // After each frame the device holds the frame's base states again, whatever the weather drew.
    SceneRunner::Plan plan;
    plan.contentFolder = content->path.string();
    plan.scene = 1;
    plan.months = {0.5f, 4.5f, 9.5f};
    plan.framesPerMonth = 30;
    plan.frameMs = 100.0;
    SceneRunner runner(plan);
    int frames = 0;
    int kept = 0;
    runner.afterFrame = [&](SceneRunner& engine) {
        DWORD zWrite = 0, blend = 1, alphaOp = 0;
        engine.device->GetRenderState(D3DRENDERSTATE_ZWRITEENABLE, &zWrite);
        engine.device->GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &blend);
        engine.device->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
        ++frames;
        kept += zWrite == TRUE && blend == FALSE && alphaOp == D3DTOP_SELECTARG1;
    };
    std::string error;
    ASSERT_TRUE(runner.RunPlan(error)) << error;
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(kept, frames);
}

// Notes which textures exist once the scene's loading has ended.
struct LoadingProbe : SceneRunner {
    using SceneRunner::SceneRunner;
    bool LoadResources() override
    {
        loaded = CTalveraEngine::LoadResources();
        for (const char* name : {"water_alpha", "scene_water", "water_stencil", "clouds_autumn", "water_a", "font",
                                 "ducktale", "spray"})
            if (texManager.Find(name))
                present.push_back(name);
        return loaded;
    }
    bool loaded = true;
    std::vector<std::string> present;
};

TEST(SceneLoading, AMissingCloudStencilFailsBeforeTheClosingTextures)
{
    TempFolder folder;
    WriteSceneContent(folder.path, "03/clouds_stencil.dds");
    SceneRunner::Plan plan;
    plan.contentFolder = folder.path.string();
    plan.scene = 3;
    plan.months = {6.0f};
    LoadingProbe probe(plan);
    std::string error;
    EXPECT_FALSE(probe.RunPlan(error));
    EXPECT_FALSE(probe.loaded);
    EXPECT_TRUE(probe.errorFlag);
    EXPECT_EQ(probe.present, (std::vector<std::string>{"water_alpha", "scene_water", "water_stencil", "clouds_autumn"}));
}

} // namespace
