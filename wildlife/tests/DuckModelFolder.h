// Small bird models for the lake's tests and benchmark: the four model files of the geese and
// mallards with every animation set the birds look up, written into a temporary folder that
// an archive object opens as a plain folder.
#pragma once

#include <archive/KVeskVFS.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Two crossed squares of size units (seen from any heading) in a frame "body", their foot at
// the origin, textured with "bird.bmp" under a material of alpha 0.99, and one set per name,
// each lasting its seconds.
inline std::string DuckModelText(const std::vector<std::pair<std::string, float>>& sets, int size)
{
    const std::string h = std::to_string(size / 2), s = std::to_string(size);
    std::string text = "xof 0303txt 0032\nFrame body {\n  Mesh crossed {\n    8; -" + h + ";0;0;, -" + h + ";" + s +
                       ";0;, " + h + ";" + s + ";0;, " + h + ";0;0;, 0;0;-" + h + ";, 0;" + s + ";-" + h + ";, 0;" + s +
                       ";" + h + ";, 0;0;" + h + ";;" + R"(
    4; 3;0,1,2;, 3;0,2,3;, 3;4,5,6;, 3;4,6,7;;
    MeshMaterialList { 1; 4; 0, 0, 0, 0;; Material { 1;1;1;0.99;; 0; 0;0;0;; 0;0;0;; TextureFilename { "bird.bmp"; } } }
    MeshTextureCoords { 8; 0;0;, 0;1;, 1;1;, 1;0;, 0;0;, 0;1;, 1;1;, 1;0;; }
  }
}
)";
    for (const auto& [name, seconds] : sets) {
        const std::string end = std::to_string(static_cast<int>(seconds * 4800));
        text += "AnimationSet " + name + " { Animation { AnimationKey { 2; 2; 0; 3; 0,0,0;;, " + end +
                "; 3; 0,0,0;;; } { body } } }\n";
    }
    return text;
}

inline std::string SwimModelText()
{
    return DuckModelText({{"swim", 1}, {"eat", 1}, {"eat001", 1}, {"eat002", 1}, {"left", 1}, {"right", 1},
                          {"golova", 1}},
                         100);
}

inline std::string FlyModelText()
{
    // Twice the swim model's size, so that a draw shows which model it was.
    return DuckModelText({{"fly", 0.5f}, {"fly_sit", 0.8f}, {"sit_fly", 0.6f}, {"sit_wing", 1}}, 200);
}

class DuckModelFolder {
public:
    DuckModelFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvera-birds-XXXXXX").string();
        path = mkdtemp(pattern.data());
        Write("goose/goose_swim.X", SwimModelText());
        Write("goose/goose_fly.X", FlyModelText());
        Write("mallard/mallard_swim.X", SwimModelText());
        Write("mallard/mallard_fly.X", FlyModelText());
        archive.Open(path.string().c_str());
    }
    ~DuckModelFolder() { std::filesystem::remove_all(path); }
    DuckModelFolder(const DuckModelFolder&) = delete;
    DuckModelFolder& operator=(const DuckModelFolder&) = delete;

    void Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path path;
    VeskVFS::KVeskVFS archive;
};
