#include <scene/CTalveraEngine.h>

#include <scene/CLeaves.h>
#include <scene/CRain.h>
#include <scene/CSnow.h>
#include <scene/CWaterRings.h>

#include <wildlife/CBehaviourSystem.h>

#include <archive/KVeskFile.h>
#include <framework/CFont_monospaced.h>
#include <framework/CTexManager6.h>

#include <string>

namespace {

// An emitter box: centre on the ground plane, extent along x and z, top and floor heights.
struct Box {
    float centreX, centreZ, sizeX, sizeZ, topY, floorY;
};

// What each scene sets up, by sceneIndex 1, 2 and 3.
struct SceneSetUp {
    D3DVECTOR eye;
    D3DVECTOR target;
    Box snow;
    Box rain;
    float leavesRate;
    Box leaves;
    bool waterRings;
};

constexpr SceneSetUp kScenes[3] = {
    {{0, 1, 0}, {0, 1, 10}, {0, 7, 10, 14, 7, 0}, {0, 20, 40, 40, 7, -2}, 2, {-3, 10, 2, 2, 4, -4}, true},
    {{0, 10, 0}, {0, 9, 10}, {0, 5, 10, 10, 18, 5}, {0, 20, 40, 40, 18, 0}, 20, {21, 67, 20, 10, 15, -10}, false},
    {{0, 10, 0}, {0, 9, 10}, {0, 5, 10, 10, 18, 5}, {0, 20, 40, 40, 15, 0}, 9, {-20, 69, 10, 10, 15, -10}, false},
};

constexpr D3DVECTOR kSnowDirection{-1.0f, 0.0f, 0.0f};
constexpr float kSnowSpeed = 0.3f;
constexpr int kRainDrops = 300;
constexpr float kRainSpeed = 0.02f;
constexpr D3DVECTOR kLeavesDirection{1.0f, 0.0f, 0.0f};
constexpr float kLeavesSpeed = 0.1f;

constexpr const char* kMusic[4] = {"Muz Winter.ogg", "Muz Spring.ogg", "Muz Summer.ogg", "Muz Autumn.ogg"};
constexpr const char* kSounds[8] = {"Autumn loop.ogg",    "Spring birds 1.ogg", "Spring birds 2.ogg",
                                    "Spring birds 3.ogg", "Spring birds 4.ogg", "Spring Loop.ogg",
                                    "Summer Loop.ogg",    "Winter loop 2.ogg"};
constexpr const char* kEventsFiles[3] = {"01/events.xml", "02/events.xml", "03/events.xml"};

} // namespace

CTalveraEngine::CTalveraEngine() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

CTalveraEngine::~CTalveraEngine()
{
    sounds.clear();
    for (CLeaves* emitter : leaves)
        delete emitter;
    leaves.clear();
}

HRESULT CTalveraEngine::OneTimeSceneInit()
{
    const HRESULT result = CSaverEngine::OneTimeSceneInit();
    if (result < 0)
        return result;
    ReadSettings();
    fullScreen = true;

    if (sceneIndex >= 1 && sceneIndex <= 3) {
        const SceneSetUp& scene = kScenes[sceneIndex - 1];
        cameraEye = scene.eye;
        cameraTarget = scene.target;
        const Box& s = scene.snow;
        snow = new CSnow(0.0f, &kSnowDirection, kSnowSpeed, s.centreX, s.centreZ, s.sizeX, s.sizeZ, s.topY, s.floorY);
        const Box& r = scene.rain;
        rain = new CRain(kRainDrops, kRainSpeed, r.centreX, r.centreZ, r.sizeX, r.sizeZ, r.topY, r.floorY);
        const Box& l = scene.leaves;
        leaves.push_back(new CLeaves(scene.leavesRate, &kLeavesDirection, kLeavesSpeed, l.centreX, l.centreZ, l.sizeX,
                                     l.sizeZ, l.topY, l.floorY));
        if (scene.waterRings)
            waterRings = new CWaterRings;
    }
    SetUpWildlife();
    return 0;
}

HRESULT CTalveraEngine::InitDeviceObjects()
{
    HRESULT result = CSaverEngine::InitDeviceObjects();
    if (result < 0)
        return result;

    D3DDEVICEDESC hardware{};
    D3DDEVICEDESC emulation{};
    hardware.dwSize = sizeof(D3DDEVICEDESC);
    emulation.dwSize = sizeof(D3DDEVICEDESC);
    device->GetCaps(&hardware, &emulation);
    lowCaps = hardware.wMaxSimultaneousTextures < 3;
    StartSteering();

    if (soundEnabled == 0 && musicEnabled == 0) {
        audio.Stop();
    } else {
        if (musicEnabled != 0) {
            for (int season = 0; season < 4; ++season)
                if (!LoadSound(kMusic[season], &music[season], true, 1))
                    return E_FAIL;
        }
        if (soundEnabled != 0) {
            for (const char* name : kSounds) {
                CAudio* sound = nullptr;
                if (!LoadSound((std::string("Sound/") + name).c_str(), &sound, false, 1))
                    return E_FAIL;
                sounds[name] = sound;
            }
        }
    }

    font = new CFont_monospaced(device, texManager.GetTexture("font"), 16, 8, 2.0f);

    // A scene without an events file cannot run.
    VeskVFS::KVeskFile events;
    if (sceneIndex < 1 || sceneIndex > 3 || archive.OpenFile(kEventsFiles[sceneIndex - 1], events) < 0)
        return E_FAIL;
    // The parser reads up to a NUL, which the file itself does not end with.
    const std::string text(reinterpret_cast<const char*>(events.data), events.size);
    yearControl = new CYearControl(text.c_str(), this);

    if (LoadModel("swift.x", swiftModel) == 0)
        return E_FAIL;
    if (swiftModel.controller)
        swiftModel.controller->SetTrackAnimation(0, "fly", 1.0f, 1);
    CreateBirds();

    SetTimer(kLandingTimer, 0.0, -1, false);
    SetTimer(kDepartureTimer, 0.0, -1, false);
    SetTimer(kBirdCallTimer, 0.0, -1, false);
    return 0;
}

HRESULT CTalveraEngine::DeleteDeviceObjects()
{
    delete font;
    font = nullptr;
    return CSaverEngine::DeleteDeviceObjects();
}

HRESULT CTalveraEngine::FinalCleanup()
{
    delete snow;
    snow = nullptr;
    delete rain;
    rain = nullptr;
    delete waterRings;
    waterRings = nullptr;
    for (CLeaves* emitter : leaves)
        delete emitter;
    leaves.clear();
    delete behaviourSystem;
    behaviourSystem = nullptr;
    delete yearControl;
    yearControl = nullptr;
    return CSaverEngine::FinalCleanup();
}

LRESULT CTalveraEngine::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CSaverEngine::MsgProc(window, message, wParam, lParam);
}
