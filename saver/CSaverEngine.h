// The layer between the framework and the scene: the screen saver's own handling of the
// framework hooks (hidden cursor, image library, audio thread, screen format, resource loading,
// the system's screen saver switched off and back on, the input that ends the saver, lost
// surfaces, teardown), its resource archive and install folder, and the small toolkit the scene
// draws and sounds with.
#pragma once

#include <archive/KVeskVFS.h>
#include <audio/CAudioSystem.h>
#include <framework/CDX6App.h>
#include <framework/CTexManager6.h>
#include <saver/CSaver.h>
#include <saver/CTimer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaverEngine : public CDX6App, public CSaver, public CTimer {
public:
    CSaverEngine();
    ~CSaverEngine() override;

    // ---- Framework hooks ----
    // Seeds the random numbers, hides the cursor, starts the image library, reads the password
    // setting.
    HRESULT OneTimeSceneInit() override;
    // Texture manager, audio thread, screen format, the scene's resources; then the system's
    // screen saver goes off. E_FAIL for an unknown screen format or resources that do not load.
    HRESULT InitDeviceObjects() override;
    // The texture surfaces after a lost device; their contents are not reloaded.
    HRESULT RestoreDeviceObjects() override;
    // Ends the audio thread and frees the textures.
    HRESULT DeleteDeviceObjects() override;
    // The system's screen saver as it was, and the cursor back.
    HRESULT FinalCleanup() override;
    // Identity world, the camera and the perspective, and the timers.
    HRESULT ProcessFrame() override;
    // Any key, a mouse button, a move of more than 5 pixels, or an inactive or minimised window
    // ends the saver, once the password check (where one applies) agrees.
    LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Toolkit ----
    // Transforms for a virtual 1024 x 768 screen, origin at the top left, y down.
    virtual HRESULT Set2D(float zNear, float zFar);
    // The vertical angle is fovDegrees times the aspect.
    virtual HRESULT SetPerspective(float fovDegrees, float zNear, float zFar);
    // View from cameraEye to cameraTarget.
    virtual HRESULT SetView(const D3DVECTOR* up);
    // Loads the scene's textures; true here.
    virtual bool LoadResources();

    HRESULT ResetWorldTransform();
    // Opens the resource archive of the install folder; false when it cannot be read.
    bool OpenResources(const char* installFolder);
    // False (and the error flag) when the archive has no such file; a file that does not
    // decode gives true and leaves the name without a texture.
    bool LoadTexture(const char* name, const char* archivePath, TexFormatChoice formatChoice, TexMemory memory,
                     TexFlags flags);
    // Stretches the picture into 640 x 480 at the centre of the visible screen; 1 on success.
    HRESULT ShowSplash(const char* archivePath);
    // One textured quad from (x1, y1) to (x2, y2) in the current transforms; a name without a
    // texture draws it untextured. The states it sets are put back.
    HRESULT DrawSprite(const char* textureName, float x1, float y1, float x2, float y2, bool alphaBlend,
                       bool zWrite, bool alphaTest);
    // Draws nothing; 0.
    HRESULT DrawGrid(IDirect3DTexture2* texture, const D3DVECTOR* position);
    // False (and the error flag) when the archive has no such file; *out is null when the audio
    // thread cannot make the sound.
    bool LoadSound(const char* archivePath, CAudio** out, bool streaming, int instances);
    // Asynchronous.
    void PlaySound(CAudio* sound, float volume, float pan, bool loop);

    CAudioSystem audio;
    CTexManager6 texManager;
    D3DVECTOR cameraEye{0.0f, 0.0f, 0.0f};
    D3DVECTOR cameraTarget{0.0f, 0.0f, 0.0f};
    VeskVFS::KVeskVFS archive;
    std::string installDir;
    // The primary surface's pixel format (TexFormat); 0 while unknown.
    std::int32_t screenFormat = TEXFMT_UNKNOWN;
    // 1 while the virtual key of that index is down.
    std::int32_t keyState[256] = {};
    // The file records that streamed sounds read from while they play; kept until destruction.
    std::vector<std::unique_ptr<VeskVFS::KVeskFile>> streamedSoundFiles;
};
