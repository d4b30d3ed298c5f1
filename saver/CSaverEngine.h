// The layer between the framework and the scene: the screen saver's own handling of the
// framework hooks (hidden cursor, the input that ends the saver, the per-frame transforms and
// timers), its resource archive and install folder, and the camera the scene sets.
#pragma once

#include <archive/KVeskVFS.h>
#include <framework/CDX6App.h>
#include <saver/CSaver.h>
#include <saver/CTimer.h>

#include <cstdint>
#include <string>

class CSaverEngine : public CDX6App, public CSaver, public CTimer {
public:
    CSaverEngine();
    ~CSaverEngine() override;

    HRESULT OneTimeSceneInit() override;
    HRESULT FinalCleanup() override;
    HRESULT ProcessFrame() override;
    LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual HRESULT SetPerspective(float fovDegrees, float zNear, float zFar);
    virtual HRESULT SetView(const D3DVECTOR* up);

    // Opens the resource archive of the install folder; false when it cannot be read.
    bool OpenResources(const char* installFolder);

    D3DVECTOR cameraEye{0.0f, 0.0f, 0.0f};
    D3DVECTOR cameraTarget{0.0f, 0.0f, 0.0f};
    VeskVFS::KVeskVFS archive;
    std::string installDir;
    // 1 while the virtual key of that index is down.
    std::int32_t keyState[256] = {};
};
