// The textures the scene loads by name from the resource archive, scene by scene, with the format
// each load asks for: the list the demo content must fill.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

enum class LoadFormat { kScreen, kAlpha, kOpaque };

struct TextureLoad {
    std::string name;
    std::string path;
    LoadFormat format;
    bool mip;
};

// Every load of scene 1, 2 or 3 in order: the common textures, the scene's list, the closing
// common textures.
inline std::vector<TextureLoad> SceneTextures(int scene)
{
    std::vector<TextureLoad> loads;
    for (const char* name : {"empty", "leaves_t", "leaves", "snowflake"})
        loads.push_back({name, std::string(name) + ".dds", LoadFormat::kAlpha, false});
    const std::string folder = "0" + std::to_string(scene) + "/";
    auto add = [&](const std::string& name, const char* extension, LoadFormat format) {
        loads.push_back({name, folder + name + extension, format, false});
    };
    auto photos = [&](const char* prefix) {
        for (const char* season : {"spring", "summer", "autumn", "winter"})
            add(std::string(prefix) + season, ".jpg", LoadFormat::kScreen);
    };
    auto alphas = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            add(name, ".dds", LoadFormat::kAlpha);
    };
    if (scene == 3) {
        photos("bg_");
        photos("water_reflection_");
        alphas({"water_stencil", "clouds_spring", "clouds_winter", "clouds_autumn", "clouds_stencil"});
    } else if (scene == 2) {
        photos("bg_");
        photos("water_reflection_");
        alphas({"ice", "ice_t", "water_stencil", "clouds_summer", "clouds_spring", "clouds_stencil", "grass_summer",
                "grass_autumn"});
    } else {
        photos("bg_");
        alphas({"ice", "ice_t"});
        add("ice_completed", ".jpg", LoadFormat::kScreen);
        char name[16];
        const std::pair<const char*, int> leafPictures[] = {
            {"leaves%02d", 9}, {"leaves%02d_", 4}, {"leaves%02da", 9}, {"leaves%02d_a", 4}};
        for (const auto& [pattern, count] : leafPictures)
            for (int i = 1; i <= count; ++i) {
                std::snprintf(name, sizeof name, pattern, i);
                add(name, ".dds", LoadFormat::kAlpha);
            }
        photos("water_reflection_");
        alphas({"water_stencil", "clouds_summer", "clouds_autumn", "clouds_stencil"});
        add("ring", ".jpg", LoadFormat::kOpaque);
    }
    for (const char* name : {"water_a", "ducktale", "spray"})
        loads.push_back({name, std::string(name) + ".dds", LoadFormat::kAlpha, true});
    return loads;
}

// Pictures read by name outside the texture lists: the loading and preview pictures, and the
// backgrounds the settings window shows as its three scenes (a summer lake under mountains, an
// autumn lake, a winter shore with a lighthouse).
inline std::vector<std::string> OtherPictures()
{
    return {"splash.jpg", "splash_small.jpg", "02/bg_summer.jpg", "01/bg_autumn.jpg", "03/bg_winter.jpg"};
}
