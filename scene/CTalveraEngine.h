// The scene engine: the one object of the screen saver, built by WinMain in every mode. It reads
// the settings, runs the year clock with its music and season loops, owns the weather and the
// year control with its scene objects, and draws each frame: the water passes, the scene's
// layers, the weather, the water depth for the lake, the text overlay and the fade.
#pragma once

#include <saver/CSaverEngine.h>
#include <scene/CYearControl.h>
#include <scene/IYearControlCallback.h>

#include <framework/IDelegate.h>
#include <models/CD3DModel.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAudio;
class CBehaviourSystem;
class CFont_monospaced;
class CLeaves;
class CRain;
class CSnow;
class CWaterRings;

// The drift of the cloud pictures under their masks, advanced by every clouds draw and shared by
// all clouds objects; kept within 0 .. 1 (the textures wrap).
extern float cloudScrollU;
extern float cloudScrollV;

// The drift of the two copies of the ripple picture, advanced by every ripple pass.
struct RippleOffsets {
    double s1, t1, s2, t2;
};
extern RippleOffsets rippleOffsets;

class CTalveraEngine : public CSaverEngine, public IDelegate, public IYearControlCallback {
public:
    // The kinds of scene object that the events files name.
    class CYear_Quad2Quad;
    class CYear_Quad;
    class CYear_IceQuad;
    class CYear_GrowingQuad;
    class CYear_QuadEx;
    class CYear_Water;
    class CYear_Clouds;

    CTalveraEngine();
    ~CTalveraEngine() override;
    CTalveraEngine(const CTalveraEngine&) = delete;
    CTalveraEngine& operator=(const CTalveraEngine&) = delete;

    // ---- Framework hooks ----
    HRESULT OneTimeSceneInit() override;
    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT FinalCleanup() override;
    HRESULT ProcessFrame() override;
    LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool LoadResources() override;
    // The landing, departure and bird-call timers.
    void OnTimer(int id, int param) override;

    // ---- Settings file ----
    // Reads "settings.xml" of the install folder into the fields and writes it back (only
    // `last` changes); a missing or damaged file leaves every field and the file as they were.
    void ReadSettings();

    // ---- Year clock, music and season loops ----
    // Advances the clock by the frame time at the pace of its season; gives the old month.
    float AdvanceYearClock();
    // Restarts msSinceMark when the clock crossed a season mark, then adds the frame time.
    void UpdateSeasonMark(float oldMonth);
    // Cross-fades the music and the season loops of the current and the next season.
    void UpdateMusic();
    // The music season of a month (0 winter .. 3 autumn) and the weights of the current and the
    // next season's tracks.
    static int MusicSeason(float month);
    static void MusicWeights(float month, float& current, float& next);
    // The month at which the year clock passes from one season length to the next, less one
    // second of that season's pace; index 0 winter .. 3 autumn.
    float SeasonMark(int season) const;
    // The handle of a sound of the table; null for a name it does not hold.
    CAudio* Sound(const char* name) const;

    // ---- Frame composition ----
    void SetBaseStates();
    HRESULT SetDefaultView();
    // The effect windows of the year: the snow and leaves emission rates per second, the rain's
    // alpha (false outside its months) and the fade of low-capability devices (false when none).
    static float SnowRate(float month);
    static float LeavesRate(float month);
    static bool RainAlpha(float month, float& alpha);
    static bool FadeAmount(bool lowCaps, double msSinceMark, float& amount);

    // ---- Water, ripple, ground-depth and fade passes ----
    HRESULT RenderWaterAlpha();
    HRESULT DrawWaterGrid(const D3DMATRIX* world, float sizeX, float sizeZ, unsigned cellsX, unsigned cellsZ,
                          const char* textureName, bool alphaBlend, int alphaRef, float uRepeat, float vRepeat);
    HRESULT DrawSceneWater();
    HRESULT DrawGroundDepth(float halfSize);
    HRESULT DrawFade(float amount);

    // ---- The lake's birds and the martins ----
    // The martins' behaviour system with its obstacle box, and the lake's scene and counts.
    void SetUpWildlife();
    // The steering kit opens the lake and draws its annotation on the device.
    void StartSteering();
    // The martins, placed at random in their box, and the lake's flock.
    void CreateBirds();
    // Moves and draws the martins in their months.
    void DrawMartins(float month);
    // The kit's step of the lake, then the birds mirrored under the water.
    void DrawLakeReflections();
    // The wakes, then the birds themselves.
    void DrawLakeBirds();
    // One bird starts landing in the landing months, one leaves outside them.
    static void MoveDucksByMonth(float month);

    // ---- Textures and models ----
    using CSaverEngine::LoadTexture;
    // The model reader's and the lake's texture requests; a failed load ends the run.
    IDirect3DTexture2* LoadTexture(const char* name, const char* path) override;
    // 1 when the model was read, 0 when the path does not end in ".x" or cannot be opened.
    int LoadModel(const char* path, CD3DModel& model);

    // ---- Year control ----
    CYearControl::CObject* CreateObject(const char* kind, float start, float end,
                                        const TiXmlElement* element) override;

    // ---- Quads of the scene objects ----
    HRESULT DrawIceQuad(float p, IDirect3DTexture2* texture1, IDirect3DTexture2* texture2, float left, float top,
                        float width, float height);
    HRESULT DrawGrowingQuad(float p, const char* name1, const char* name2, float left, float top, float right,
                            float bottom, float pivotX, float pivotY, float angle, float alphaScale);
    HRESULT DrawRotatedQuad(const char* name1, const char* name2, float p, float left, float top, float right,
                            float bottom, bool alphaBlend, bool zWrite, bool alphaTest, float pivotX, float pivotY,
                            float angle);
    HRESULT DrawWaterStrip(float left, float top, float width, float height, const char* name1, const char* name2,
                           float p, const char* name3, int passes, float wave);
    HRESULT DrawClouds(const char* name1, const char* name2, const char* name3, float p, float left, float top,
                       float right, float bottom, float speed);

    // The season loops by season index, winter to autumn.
    static constexpr const char* kSeasonLoops[4] = {"Winter loop 2.ogg", "Spring Loop.ogg", "Summer Loop.ogg",
                                                    "Autumn loop.ogg"};
    // The timers of the timer list.
    static constexpr int kLandingTimer = 234;
    static constexpr int kDepartureTimer = 235;
    static constexpr int kBirdCallTimer = 224;

    std::int32_t sceneIndex = 3;
    std::int32_t musicEnabled = 0;
    std::int32_t soundEnabled = 1;
    std::int32_t cloudsEnabled = 1;
    std::int32_t duckCount = 4;
    std::int32_t gooseCount = 4;
    std::int32_t martinCount = 1;
    std::int32_t seasonLength[4] = {60, 60, 60, 60};
    CFont_monospaced* font = nullptr;
    CYearControl* yearControl = nullptr;
    CSnow* snow = nullptr;
    CRain* rain = nullptr;
    CWaterRings* waterRings = nullptr;
    float yearMonth = 5.0f;
    std::vector<CLeaves*> leaves;
    CD3DModel swiftModel;
    CBehaviourSystem* behaviourSystem = nullptr;
    D3DVECTOR birdBoxMax{0.0f, 0.0f, 0.0f};
    D3DVECTOR birdBoxMin{0.0f, 0.0f, 0.0f};
    std::map<std::string, CAudio*> sounds;
    CAudio* music[4] = {};
    double msSinceMark = 100000.0;
    bool lowCaps = false;
    // The music season whose neighbours were last stopped; -1 before the first frame.
    std::int32_t musicSeason = -1;
};
