// Each background and its water reflection join at the shoreline: in every column the stencil
// opens the water at the shore, the reflection's rows just below it mirror the background's rows
// just above it, darker but alike, and the background's own water is the reflection.
#include "DecodedPicture.h"
#include "EventsFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    int scene;
    const char* season;
};

class Shoreline : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { StartDecoder(); }
};

TEST_P(Shoreline, ReflectionMirrorsTheBackgroundAtTheShore)
{
    const Case c = GetParam();
    const std::string folder = "0" + std::to_string(c.scene) + "/";
    InstalledArchive archive;
    std::string problem;
    const std::vector<Event> events = ReadEvents(archive, c.scene, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    const auto water = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.kind == "water"; });
    ASSERT_NE(water, events.end());

    Decoded background, reflection, stencil;
    ASSERT_TRUE(Decode(archive, folder + "bg_" + c.season + ".jpg", background));
    ASSERT_TRUE(Decode(archive, folder + "water_reflection_" + c.season + ".jpg", reflection));
    ASSERT_TRUE(Decode(archive, folder + "water_stencil.dds", stencil));
    for (Decoded* d : {&reflection, &stencil}) {
        d->top = water->y;
        d->bottom = water->y + water->height;
    }

    // Rows at a few distances from the shore, one value per column: the background above the
    // shore, the reflection below it.
    constexpr float kDistances[] = {4, 9, 15, 22, 30};
    std::vector<float> above[5], below[5];
    double waterDifference = 0;
    int waterSamples = 0;
    for (float x = 2; x < 1024; x += 3) {
        // The shore of this column: the first row the stencil opens for good.
        float shore = -1;
        for (float y = water->y; y < 760 && shore < 0; y += 1) {
            bool open = true;
            for (float k = 0; k < 10 && open; k += 1)
                open = stencil.At(x, y + k)[3] < 128;
            if (open)
                shore = y;
        }
        if (shore < 0)
            continue;
        for (int i = 0; i < 5; ++i) {
            // Averaged over a few units across, as ripples move the mirror sideways a little.
            float a = 0, b = 0;
            for (float dx = -3; dx <= 3; dx += 1.5f) {
                a += background.Luma(x + dx, shore - kDistances[i]) / 5;
                b += reflection.Luma(x + dx, shore + kDistances[i]) / 5;
            }
            above[i].push_back(a);
            below[i].push_back(b);
        }
        for (float y = shore + 6; y < 768; y += 9)
            if (stencil.At(x, y)[3] < 128) {
                const std::uint8_t* p = background.At(x, y);
                const std::uint8_t* q = reflection.At(x, y);
                for (int ch = 0; ch < 3; ++ch)
                    waterDifference += std::abs(int(p[ch]) - int(q[ch]));
                waterSamples += 3;
            }
    }
    ASSERT_GT(above[0].size(), 100u) << "the stencil opens too little water";
    // Darker but alike: the mean ratio, and the likeness of the rows' ups and downs along the
    // shore, measured per distance and pooled.
    double sumAbove = 0, sumBelow = 0, product = 0, squareAbove = 0, squareBelow = 0;
    for (int i = 0; i < 5; ++i) {
        double meanAbove = 0, meanBelow = 0;
        for (std::size_t k = 0; k < above[i].size(); ++k)
            meanAbove += above[i][k], meanBelow += below[i][k];
        sumAbove += meanAbove, sumBelow += meanBelow;
        meanAbove /= above[i].size(), meanBelow /= below[i].size();
        for (std::size_t k = 0; k < above[i].size(); ++k) {
            const double a = above[i][k] - meanAbove, b = below[i][k] - meanBelow;
            product += a * b, squareAbove += a * a, squareBelow += b * b;
        }
    }
    const double ratio = sumBelow / sumAbove;
    EXPECT_GT(ratio, 0.45) << "the reflection is far darker than what it mirrors";
    EXPECT_LT(ratio, 1.05) << "the reflection is brighter than what it mirrors";
    const double spread = std::sqrt(squareAbove / (5.0 * above[0].size()));
    if (spread > 4) {  // a shore with features along it; open sea under a plain sky has none
        // Ripples, the blur of the mirror and see-through winter crowns keep it well below 1; a
        // mirror a dozen rows off falls far under this.
        EXPECT_GT(product / std::sqrt(squareAbove * squareBelow), 0.45)
            << "the rows below the shore do not mirror the rows above it";
    }
    EXPECT_LT(waterDifference / waterSamples, 12.0) << "the background's water is not its reflection";
}

void PrintTo(const Case& c, std::ostream* out) { *out << "scene " << c.scene << " " << c.season; }

// The ice of scenes 1 and 2 lies over exactly the water that the stencil opens, and the frozen
// lake of scene 1 shows that ice.
TEST(Ice, CoversExactlyTheWater)
{
    StartDecoder();
    InstalledArchive archive;
    for (int scene : {1, 2}) {
        const std::string folder = "0" + std::to_string(scene) + "/";
        Decoded ice, stencil;
        ASSERT_TRUE(Decode(archive, folder + "ice.dds", ice));
        ASSERT_TRUE(Decode(archive, folder + "water_stencil.dds", stencil));
        int samples = 0, mismatches = 0;
        for (float u = 0.005f; u < 1; u += 0.01f)
            for (float v = 0.005f; v < 1; v += 0.01f) {
                const int iceAlpha = ice.At(u * 1024, v * 768)[3];  // both cover the same rectangle
                const int water = 255 - stencil.At(u * 1024, v * 768)[3];
                ++samples;
                mismatches += std::abs(iceAlpha - water) > 48;
            }
        EXPECT_LT(mismatches, samples / 50) << folder << ": the ice and the water differ";
    }
}

std::string Name(const ::testing::TestParamInfo<Case>& info)
{
    return "scene" + std::to_string(info.param.scene) + "_" + info.param.season;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Shoreline,
                         ::testing::Values(Case{1, "winter"}, Case{1, "spring"}, Case{1, "summer"}, Case{1, "autumn"},
                                           Case{2, "winter"}, Case{2, "spring"}, Case{2, "summer"}, Case{2, "autumn"},
                                           Case{3, "winter"}, Case{3, "spring"}, Case{3, "summer"}, Case{3, "autumn"}),
                         Name);

} // namespace
