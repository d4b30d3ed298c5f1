// scenereview: renders every scene of an install folder's content at the review months through
// the real engine and device, off-screen, and writes each picture as a PNG.
//
//   scenereview <install folder> <output folder>
#include "SceneRunner.h"

#include <assetgen/common/Png.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr float kMonths[] = {0.5f, 2.0f, 3.5f, 4.25f, 6.0f, 8.0f, 9.75f, 11.0f};
// Each picture after this many frames of 100 ms at its month, so that snow and leaves have
// come down and the showers have started.
constexpr int kFramesPerMonth = 100;

std::string MonthText(float month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05.2f", month);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: scenereview <install folder> <output folder>\n");
        return 2;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    int failures = 0;
    for (int scene = 1; scene <= 3; ++scene) {
        SceneRunner::Plan plan;
        plan.contentFolder = argv[1];
        plan.scene = scene;
        plan.months.assign(std::begin(kMonths), std::end(kMonths));
        plan.framesPerMonth = kFramesPerMonth;
        plan.frameMs = 100.0;
        SceneRunner runner(plan);
        runner.onPicture = [&](SceneRunner&, ScenePicture&& picture) {
            std::vector<std::uint8_t> rgba(picture.pixels.size() * 4);
            for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
                const std::uint32_t p = picture.pixels[i];
                rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
                rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
                rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
                rgba[i * 4 + 3] = 255;
            }
            const std::string name = "scene" + std::to_string(scene) + "_month" + MonthText(picture.month) + ".png";
            if (!assetgen::WritePng((output / name).string(), picture.width, picture.height, rgba)) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                ++failures;
            } else {
                std::printf("%s\n", (output / name).c_str());
            }
        };
        std::string error;
        if (!runner.RunPlan(error)) {
            std::fprintf(stderr, "scene %d: %s\n", scene, error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
