// The self-test program's small DirectX 6 application framework: a window, a windowed or
// full-screen DirectDraw/Direct3D device, a message and frame loop with its frame clock, and
// lost-surface recovery. Unlike the screen saver's CDX6App it is not a device wrapper; it hands
// every step of its work to the virtual text log, and every hook call is guarded so that an
// exception inside the application becomes a failure and never leaves the framework.
#pragma once

#include <platform/d3d.h>
#include <platform/win32.h>

#include <cstdint>

class CDX6LogApp {
public:
    CDX6LogApp();
    // Releases nothing: Run has released everything by the time the object goes.
    virtual ~CDX6LogApp();

    // ---- Virtual operations, in the order the framework's table holds them ----
    // Receives every progress, warning and error text of the framework; empty.
    virtual void Log(const char* text);
    virtual HRESULT OneTimeSceneInit();
    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    // Nothing calls it.
    virtual HRESULT ReservedHook();
    virtual HRESULT DeleteDeviceObjects();
    virtual HRESULT FinalCleanup();
    virtual HRESULT ProcessFrame();
    virtual LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The whole life of the application: class, one-time hook, device, frame loop, closing.
    void Run(HINSTANCE instance);
    HRESULT CreateDevice();
    HRESULT DestroyDevice();
    HRESULT RestoreDevice();
    HRESULT PresentFrame();
    HRESULT UpdateFrameClock();
    static HRESULT EnumZBufferFormatsCallback(DDPIXELFORMAT* candidate, void* context);
    static LRESULT CALLBACK DX6AppWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr const char* kWindowClass = "DX6APP";

    HINSTANCE hInstance;
    HWND hWnd;
    bool active;
    bool quitRequested;
    bool deviceReady;
    bool errorFlag;
    bool fullScreen;
    IDirectDraw* directDraw;
    IDirectDraw4* directDraw4;
    IDirectDrawSurface4* primarySurface;
    IDirectDrawSurface4* backBuffer;
    IDirectDrawSurface4* zBuffer;
    IDirect3D3* direct3D;
    IDirect3DDevice3* device;
    IDirect3DViewport3* viewport;
    std::int32_t mouseX;
    std::int32_t mouseY;
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel;
    std::int32_t stencilBits;
    RECT windowRect;
    bool clockStarted;
    std::int64_t counterFrequency;
    std::uint32_t lastTickMs;
    std::int64_t lastCounter;
    double currentTimeMs;
    double frameTimeMs;

private:
    void RunFrameLoop();
    // Draws and presents one frame; false when a caught exception ends it early.
    bool DrawFrame();
    // The part of CreateDevice that makes the DirectDraw objects, the window and the surfaces.
    HRESULT CreateSurfaces();
    // Logs text, sets errorFlag and gives back result.
    HRESULT Fail(const char* text, HRESULT result);
};
