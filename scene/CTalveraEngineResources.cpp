// The scene's textures (the common ones, the scene's own list and the two water targets), the
// texture requests of models and the lake, and the loading of .X models from the archive.
#include <scene/CTalveraEngine.h>

#include <archive/KVeskFile.h>
#include <framework/CTexManager6.h>
#include <framework/FontImage.h>

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One texture load: the name drawing code knows it by, its archive path and its format choice
// (kScreenFormat: the screen's own format).
struct TextureEntry {
    std::string name;
    std::string path;
    TexFormatChoice format;
};

constexpr TexFormatChoice kScreenFormat = 0;

// The pictures of one archive folder, in the order they are loaded.
class TextureList {
public:
    explicit TextureList(std::string folder) : folder(std::move(folder)) {}

    void Photos(std::initializer_list<std::string> names) { Add(names, ".jpg", kScreenFormat); }
    void Alpha(std::initializer_list<std::string> names) { Add(names, ".dds", TEXCHOICE_LARGEST_ALPHA); }
    // The four season pictures of a kind: spring, summer, autumn, winter.
    void Seasons(const std::string& prefix)
    {
        Photos({prefix + "spring", prefix + "summer", prefix + "autumn", prefix + "winter"});
    }
    void Add(std::initializer_list<std::string> names, const char* extension, TexFormatChoice format)
    {
        for (const std::string& name : names)
            entries.push_back({name, folder + name + extension, format});
    }

    std::string folder;
    std::vector<TextureEntry> entries;
};

// The leaf pictures of scene 1: "leaves01" .. "leaves09", "leaves01_" .. "leaves04_", then the
// same again with an "a" at the end.
void AddLeafPictures(TextureList& list)
{
    for (const char* suffix : {"", "a"}) {
        for (int i = 1; i <= 9; ++i)
            list.Alpha({"leaves0" + std::to_string(i) + suffix});
        for (int i = 1; i <= 4; ++i)
            list.Alpha({"leaves0" + std::to_string(i) + "_" + suffix});
    }
}

// The common pictures loaded first, then those of the scene's folder (none for a scene outside
// 1 .. 3).
std::vector<TextureEntry> SceneTextures(int sceneIndex)
{
    TextureList common("");
    common.Alpha({"empty", "leaves_t", "leaves", "snowflake"});
    TextureList list(sceneIndex == 1 ? "01/" : sceneIndex == 2 ? "02/" : "03/");
    switch (sceneIndex) {
    case 1:
        list.Seasons("bg_");
        list.Alpha({"ice", "ice_t"});
        list.Photos({"ice_completed"});
        AddLeafPictures(list);
        list.Seasons("water_reflection_");
        list.Alpha({"water_stencil", "clouds_summer", "clouds_autumn", "clouds_stencil"});
        list.Add({"ring"}, ".jpg", TEXCHOICE_LARGEST_OPAQUE);
        break;
    case 2:
        list.Seasons("bg_");
        list.Seasons("water_reflection_");
        list.Alpha({"ice", "ice_t", "water_stencil", "clouds_summer", "clouds_spring", "clouds_stencil",
                    "grass_summer", "grass_autumn"});
        break;
    case 3:
        list.Seasons("bg_");
        list.Seasons("water_reflection_");
        list.Alpha({"water_stencil", "clouds_spring", "clouds_winter", "clouds_autumn", "clouds_stencil"});
        break;
    default:
        break;
    }
    common.entries.insert(common.entries.end(), list.entries.begin(), list.entries.end());
    return common.entries;
}

// The two render targets: the ripple pattern and the lake surface drawn with it.
constexpr struct {
    const char* name;
    std::int32_t size;
} kRenderTargets[2] = {{"water_alpha", 256}, {"scene_water", 512}};

} // namespace

bool CTalveraEngine::LoadResources()
{
    ShowSplash("splash.jpg");

    for (const auto& target : kRenderTargets) {
        texManager.CreateTexture(target.name, target.size, target.size, TEXFMT_A8R8G8B8, TEXMEM_VIDEO,
                                 TEXFLAG_RENDERTARGET);
        texManager.AttachZBuffer(target.name, zBuffer);
    }

    for (const TextureEntry& entry : SceneTextures(sceneIndex)) {
        const TexFormatChoice format = entry.format == kScreenFormat ? screenFormat : entry.format;
        if (!LoadTexture(entry.name.c_str(), entry.path.c_str(), format, TEXMEM_MANAGED, 0))
            return false;
    }

    if (!LoadTexture("water_a", "water_a.dds", TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP))
        return false;
    texManager.LoadFromMemory("font", kFontImage, kFontImageSize, TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, 0);
    return LoadTexture("ducktale", "ducktale.dds", TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP) &&
           LoadTexture("spray", "spray.dds", TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP);
}

IDirect3DTexture2* CTalveraEngine::LoadTexture(const char* name, const char* path)
{
    if (!CSaverEngine::LoadTexture(name, path, TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP))
        quitRequested = true;
    return texManager.GetTexture(name);
}

int CTalveraEngine::LoadModel(const char* path, CD3DModel& model)
{
    const char* extension = std::strrchr(path, '.');
    if (!extension || strcasecmp(extension, ".x") != 0)
        return 0;
    VeskVFS::KVeskFile file;
    if (archive.OpenFile(path, file) < 0) {
        errorFlag = true;
        return 0;
    }
    // The model is used as far as the reader built it.
    model.file.Load(file.data, file.size, this, &model.controller);
    if (model.controller)
        model.controller->SetTime(0.0f);
    return 1;
}
