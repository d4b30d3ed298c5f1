/*
 * Carries the application from window class to final release, with the derived class filling in
 * the hooks. Run makes the DirectDraw objects, the scene and the device in that order, hands over
 * to the frame loop and then releases them. The loop and the window procedure talk through flags:
 * MsgProc sets active and quitRequested while messages are dispatched, and the loop tests them
 * again before it draws. A frame is clock, ProcessFrame and PresentFrame, with RestoreDevice
 * called when either of the last two fails.
 */
#include <framework/CDX6App.h>

#include <framework/DX6AppRoutines.h>

// device points at this object itself, so calls through it pass the forwarding overrides;
// realDevice is the one they forward to. active starts false, so the loop draws nothing until
// WM_ACTIVATEAPP arrives.
CDX6App::CDX6App()
    : hInstance(nullptr),
      hWnd(nullptr),
      quitRequested(false),
      errorFlag(false),
      deviceReady(false),
      fullScreen(true),
      directDraw(nullptr),
      directDraw4(nullptr),
      primarySurface(nullptr),
      backBuffer(nullptr),
      zBuffer(nullptr),
      direct3D(nullptr),
      device(this),
      realDevice(nullptr),
      viewport(nullptr),
      mouseX(0),
      mouseY(0),
      width(800),
      height(600),
      bitsPerPixel(32),
      stencilBits(0),
      windowRect{0, 0, 0, 0},
      counterFrequency(0),
      lastTickMs(0),
      lastCounter(0),
      currentTimeMs(0.0),
      frameTimeMs(0.0),
      active(false),
      clockStarted(false),
      recordingRenderStates(false),
      renderStateMarked{},
      renderStateSaved{},
      renderStateNext{},
      renderStateHead(-1),
      recordingStageStates(false),
      stageStateMarked{},
      stageStateSaved{},
      stageStateNext{},
      stageStateHead{-1, -1}
{
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency))
        counterFrequency = frequency.QuadPart;
}

// Everything the object made is released by Run and DestroyDevice.
CDX6App::~CDX6App() = default;

// The default hooks succeed, so a derived class overrides only what it needs. A negative result
// from OneTimeSceneInit ends the run, while one from ProcessFrame only leads to RestoreDevice.
HRESULT CDX6App::OneTimeSceneInit() { return S_OK; }
HRESULT CDX6App::InitDeviceObjects() { return S_OK; }
HRESULT CDX6App::RestoreDeviceObjects() { return S_OK; }
HRESULT CDX6App::DeleteDeviceObjects() { return S_OK; }
HRESULT CDX6App::FinalCleanup() { return S_OK; }
HRESULT CDX6App::ProcessFrame() { return S_OK; }

void CDX6App::Run(HINSTANCE instance)
{
    hInstance = instance;

    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = DX6AppWndProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    windowClass.hInstance = instance;
    RegisterClassA(&windowClass);

    // Failures set errorFlag instead of returning, so the cleanup at the end of Run still takes
    // place.
    if (DirectDrawCreate(nullptr, &directDraw, nullptr) < 0)
        errorFlag = true;
    else if (directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw4)) < 0)
        errorFlag = true;

    if (!errorFlag) {
        if (OneTimeSceneInit() < 0) {
            errorFlag = true;
        } else if (CreateDevice() < 0) {
            errorFlag = true;
            // Device creation may have failed halfway, so whatever it did make is released here. A
            // failed OneTimeSceneInit needs no such call, as no device was begun.
            DestroyDevice();
        } else {
            // A quit asked for while the scene or the device was made ends without a frame.
            if (!quitRequested)
                RunFrameLoop();
            DestroyDevice();
        }
    }

    // Reached on failures too, even when OneTimeSceneInit never ran, so an override must cope with
    // objects that were not made.
    FinalCleanup();
    ReleaseAndClear(directDraw4);
    ReleaseAndClear(directDraw);
    // Windows refuses to unregister a class that still has a window, so this comes after
    // DestroyDevice.
    UnregisterClassA(kWindowClass, hInstance);
}

// Both message calls filter on the window, so thread messages such as WM_QUIT never reach this
// loop: only quitRequested and errorFlag end it.
void CDX6App::RunFrameLoop()
{
    for (;;) {
        if (errorFlag)
            return;
        Sleep(1);

        MSG msg{};
        if (!active) {
            // Nothing is drawn or timed while inactive: wait for the window's next message.
            GetMessageA(&msg, hWnd, 0, 0);
            DispatchMessageA(&msg);
            TranslateMessage(&msg);
        } else {
            if (quitRequested)
                return;
            // Empties the queue without blocking before the frame. active is tested for each
            // message, because the one just dispatched may have cleared it.
            while (active && !errorFlag && PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
                TranslateMessage(&msg);
                if (quitRequested)
                    break;
            }
        }
        if (quitRequested)
            return;

        if (active && !errorFlag) {
            // The clock moves first, so ProcessFrame works with this frame's time.
            UpdateFrameClock();
            // After a failure the frame is still presented, once the surfaces have been restored.
            if (ProcessFrame() < 0)
                RestoreDevice();
            if (PresentFrame() < 0)
                RestoreDevice();
        }
        if (quitRequested)
            return;
    }
}

HRESULT CDX6App::UpdateFrameClock() { return UpdateFrameClockOf(*this); }

HRESULT CDX6App::PresentFrame()
{
    HRESULT result = 0;
    // Full screen swaps the buffers; in a window the back buffer is copied to windowRect, the
    // screen position that WM_MOVE keeps up to date. The wait flags make DirectDraw retry while
    // the hardware is busy.
    if (fullScreen) {
        result = primarySurface->Flip(nullptr, DDFLIP_WAIT);
    } else {
        RECT source{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        result = primarySurface->Blt(&windowRect, backBuffer, &source, DDBLT_WAIT, nullptr);
    }
    return result < 0 ? result : S_OK;
}

// A lost device is only restored, never made again.
HRESULT CDX6App::RestoreDevice()
{
    // This gives lost surfaces their memory back but not their contents, so RestoreDeviceObjects
    // has to follow and fill them again.
    directDraw4->RestoreAllSurfaces();
    const HRESULT result = RestoreDeviceObjects();
    clockStarted = false;
    return result;
}

HRESULT CDX6App::SetRenderSurface(IDirectDrawSurface4* target, const RECT* area)
{
    D3DVIEWPORT2 data{};
    if (area) {
        // The right and bottom edges are exclusive: 100, 50, 740, 530 gives a 640 by 480 viewport
        // at 100, 50.
        data = ViewportRecord(static_cast<DWORD>(area->left), static_cast<DWORD>(area->top),
                              static_cast<DWORD>(area->right - area->left),
                              static_cast<DWORD>(area->bottom - area->top));
    } else {
        DDSURFACEDESC2 desc{};
        // DirectDraw checks the size field, so it must be set before the call.
        desc.dwSize = sizeof(DDSURFACEDESC2);
        target->GetSurfaceDesc(&desc);
        data = ViewportRecord(0, 0, desc.dwWidth, desc.dwHeight);
    }

    // Through the wrapper, so that a lost target is recovered.
    HRESULT result = device->SetRenderTarget(target, 0);
    // The viewport stays as it was when the target could not be set.
    if (result < 0)
        return result;
    result = viewport->SetViewport2(&data);
    return result < 0 ? result : S_OK;
}

LRESULT CDX6App::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOVE:
        // The message carries the client area's screen position: 100, 50 at 800 by 600 gives 100,
        // 50, 900, 650.
        windowRect.left = LOWORD(static_cast<DWORD_PTR>(lParam));
        windowRect.top = HIWORD(static_cast<DWORD_PTR>(lParam));
        windowRect.right = windowRect.left + static_cast<LONG>(width);
        windowRect.bottom = windowRect.top + static_cast<LONG>(height);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CLOSE:
        // The window lives on until DestroyDevice.
        quitRequested = true;
        // Not passed to DefWindowProcA, which would destroy the window at once.
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam != 0) {
            active = true;
        } else {
            active = false;
            clockStarted = false;
        }
        return 0;
    case WM_MOUSEMOVE:
        mouseX = LOWORD(static_cast<DWORD_PTR>(lParam));
        mouseY = HIWORD(static_cast<DWORD_PTR>(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CDX6App::DX6AppWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AppWindowProcedure<CDX6App>(window, message, wParam, lParam);
}
