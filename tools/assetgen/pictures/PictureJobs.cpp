/*
 * Lists the painting work as independent closures and runs them in parallel. AllPictureJobs builds
 * the scenes and fixes the seeds up front, and each closure carries what it needs by value and
 * returns finished pictures. RunPictureJobs passes these to the sink as each job ends, then
 * returns them all in job order, so scheduling decides neither a picture's seed nor its place in
 * the result.
 */
#include "PictureJobs.h"

#include "Clouds.h"
#include "CommonPictures.h"
#include "Foliage.h"
#include "LakeView.h"

#include <assetgen/common/RunParallel.h>

#include <atomic>

namespace assetgen {
namespace {

constexpr std::uint32_t kGrainSeed = 0x6A41u;

// The background and the reflection of one season, and the pictures made from the same view:
// the frozen lake of scene 1, the splash pictures from the mountain lake's summer.
std::vector<Picture> PaintSeason(const LakeScene& scene, Season season)
{
    const std::string folder = scene.Folder();
    const std::string name = SeasonName(season);
    // The folder name must have the scene's digit at index 1. Its character code times 16 keeps
    // scenes apart, with the season added in between: "02/" gives 50 * 16 = 800 plus the season.
    // The offsets of 1000 and up below give each kind of picture its own grain.
    const std::uint32_t seed = kGrainSeed + static_cast<std::uint32_t>(folder[1]) * 16 + season;
    const FarView view = PaintFarView(scene, season, 1024, 1024);
    const Canvas& far = view.combined;
    // The reflection is made from the far view before the near layer exists, and the background
    // then needs all three.
    const Canvas reflection = PaintReflection(scene, season, view, 1024, 512);
    Canvas near(1024, 1024, {}, Canvas::kLayer);
    scene.PaintNear(season, near);
    const Canvas background = ComposeBackground(scene, far, reflection, near);
    std::vector<Picture> pictures{Photo(folder + "bg_" + name + ".jpg", background, seed),
                                  Photo(folder + "water_reflection_" + name + ".jpg", reflection, seed + 1000)};
    if (folder == "01/" && season == kWinter)
        pictures.push_back(Photo("01/ice_completed.jpg", PaintFrozenLake(scene, far, 1024, 512), seed + 2000));
    if (folder == "02/" && season == kSummer) {
        // These paths carry no folder, unlike the others here. Both sizes sample the same finished
        // background.
        for (auto [path, w, h] : {std::tuple{"splash.jpg", 640, 480}, std::tuple{"splash_small.jpg", 256, 192}}) {
            Canvas splash(w, h);
            splash.Fill([&](float sx, float sy, float* out) {
                const Color c = background.SampleColor(sx, sy);
                // A gentle vignette frames the picture.
                const float dx = sx / 512 - 1, dy = sy / 384 - 1;
                // Brightness is 1 at the centre, 0.75 at the middle of each side and 0.5 in the
                // corners, where dx and dy are both 1 in size.
                const float v = 1 - 0.25f * (dx * dx + dy * dy);
                out[0] = c.r * v, out[1] = c.g * v, out[2] = c.b * v, out[3] = 1;
            });
            pictures.push_back(Photo(path, splash, seed + 3000, 1.5f));
        }
    }
    return pictures;
}

// The season-free masks of a scene: water stencil, clouds stencil, and its ice.
std::vector<Picture> PaintMasks(const LakeScene& scene)
{
    const std::string folder = scene.Folder();
    std::vector<Picture> pictures{AlphaPicture(folder + "water_stencil.dds", PaintWaterStencil(scene, 1024, 512)),
                                  AlphaPicture(folder + "clouds_stencil.dds", PaintCloudsStencil(scene, 512, 256))};
    if (scene.HasIce()) {
        // The winter view is painted again here, because jobs share no results and may run in any
        // order.
        const Canvas winterFar = PaintFarView(scene, kWinter, 1024, 1024).combined;
        pictures.push_back(AlphaPicture(folder + "ice.dds", PaintIce(scene, winterFar, 1024, 512)));
        pictures.push_back(AlphaPicture(folder + "ice_t.dds", PaintIceGrowth(scene, 512, 256)));
    }
    return pictures;
}

// Shared ownership, since several closures hold the same scene and it must live until the last of
// them is gone. An index other than 1 or 2 gives the lighthouse.
std::shared_ptr<LakeScene> Scene(int index)
{
    switch (index) {
    case 1:
        return MakeAutumnLake();
    case 2:
        return MakeMountainLake();
    default:
        return MakeLighthouseShore();
    }
}

} // namespace

std::vector<PictureJob> AllPictureJobs()
{
    // The heavy jobs come first in the list, so the light ones fill the cores at the end.
    std::vector<PictureJob> jobs;
    for (int s = 1; s <= 3; ++s) {
        const std::shared_ptr<LakeScene> scene = Scene(s);
        for (Season season : kSeasons)
            jobs.push_back([scene, season] { return PaintSeason(*scene, season); });
        jobs.push_back([scene] { return PaintMasks(*scene); });
    }
    // The clouds each scene scrolls, by the names its texture list loads.
    const std::pair<const char*, Season> clouds[] = {
        {"01/clouds_summer.dds", kSummer}, {"01/clouds_autumn.dds", kAutumn}, {"02/clouds_summer.dds", kSummer},
        {"02/clouds_spring.dds", kSpring}, {"03/clouds_spring.dds", kSpring}, {"03/clouds_winter.dds", kWinter},
        {"03/clouds_autumn.dds", kAutumn},
    };
    // Seeds follow the order of the table, so an entry inserted in the middle changes the clouds
    // after it; one added at the end leaves them as they are.
    std::uint32_t cloudSeed = 0xC10Du;
    for (const auto& [path, season] : clouds) {
        // Plain copies, because lambdas cannot capture structured bindings before C++20, and a
        // reference into the local table would dangle once this function returns.
        const std::string p = path;
        const Season s = season;
        const std::uint32_t seed = cloudSeed++;
        jobs.push_back([p, s, seed] { return std::vector<Picture>{PaintClouds(p, s, seed)}; });
    }
    for (int clump = 0; clump < 9; ++clump)
        jobs.push_back([clump] { return PaintAutumnLakeFoliage(clump); });
    jobs.push_back([] { return PaintAutumnLakeLeafMaps(); });
    jobs.push_back([] { return PaintMeadowGrass(); });
    jobs.push_back([] {
        std::vector<Picture> pictures = PaintCommonPictures();
        pictures.push_back(PaintRing());
        return pictures;
    });
    return jobs;
}

// The sink is called from inside the parallel loop, so it has to cope with concurrent calls. A
// failure is recorded but stops neither the remaining pictures nor the other jobs.
std::vector<Picture> RunPictureJobs(const std::vector<PictureJob>& jobs, const std::function<bool(const Picture&)>& sink,
                                    bool& allSunk)
{
    // Sized before the run so that each job writes only its own slot, which needs no lock and
    // keeps job order.
    std::vector<std::vector<Picture>> results(jobs.size());
    std::atomic<bool> ok{true};
    RunParallel(jobs.size(), [&](std::size_t j) {
        results[j] = jobs[j]();
        for (const Picture& picture : results[j])
            if (!sink(picture))
                ok = false;
    });
    // Reading the flag and the results here relies on RunParallel returning only after every job
    // has finished.
    allSunk = ok;
    std::vector<Picture> pictures;
    for (auto& list : results)
        for (auto& picture : list)
            pictures.push_back(std::move(picture));
    return pictures;
}

} // namespace assetgen
