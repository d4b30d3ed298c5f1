// The framework's life cycle: Run with its guarded hooks, the frame loop, the frame clock,
// presenting, restoring lost surfaces and the window's messages.
#include <selftest/CDX6LogApp.h>

#include <framework/DX6AppRoutines.h>

// The pointers and hWnd start null because DestroyDevice and Run test directDraw and hWnd to see
// what was made. The size, depth and mode values are defaults that OneTimeSceneInit may replace,
// since Run calls it before CreateDevice reads them.
CDX6LogApp::CDX6LogApp()
    : hInstance(nullptr),
      hWnd(nullptr),
      active(false),
      quitRequested(false),
      deviceReady(false),
      errorFlag(false),
      fullScreen(true),
      directDraw(nullptr),
      directDraw4(nullptr),
      primarySurface(nullptr),
      backBuffer(nullptr),
      zBuffer(nullptr),
      direct3D(nullptr),
      device(nullptr),
      viewport(nullptr),
      mouseX(0),
      mouseY(0),
      width(800),
      height(600),
      bitsPerPixel(32),
      stencilBits(0),
      windowRect{0, 0, 0, 0},
      clockStarted(false),
      counterFrequency(0),
      lastTickMs(0),
      lastCounter(0),
      currentTimeMs(0.0),
      frameTimeMs(0.0)
{
    // When the query fails, counterFrequency keeps its initial 0.
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency))
        counterFrequency = frequency.QuadPart;
}

CDX6LogApp::~CDX6LogApp() = default;

void CDX6LogApp::Log(const char*) {}
// The default hooks return 0, which passes the framework's "< 0" tests as success, so a derived
// class overrides just the ones it needs.
HRESULT CDX6LogApp::OneTimeSceneInit() { return 0; }
HRESULT CDX6LogApp::InitDeviceObjects() { return 0; }
HRESULT CDX6LogApp::RestoreDeviceObjects() { return 0; }
HRESULT CDX6LogApp::ReservedHook() { return 0; }
HRESULT CDX6LogApp::DeleteDeviceObjects() { return 0; }
HRESULT CDX6LogApp::FinalCleanup() { return 0; }
HRESULT CDX6LogApp::ProcessFrame() { return 0; }

HRESULT CDX6LogApp::Fail(const char* text, HRESULT result)
{
    Log(text);
    errorFlag = true;
    return result;
}

// DestroyDevice runs whether CreateDevice succeeded or not, because a failed CreateDevice leaves
// behind what it had already made. When OneTimeSceneInit fails, the device steps are skipped but
// FinalCleanup still runs, so that hook must cope with an application that was never fully set up.
void CDX6LogApp::Run(HINSTANCE instance)
{
    try {
        hInstance = instance;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DX6AppWndProc;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = kWindowClass;
        RegisterClassA(&windowClass);

        if (OneTimeSceneInit() < 0) {
            errorFlag = true;
            Log("ERROR: while one time scene initializing");
            Log("> =============Closing application ===============");
        } else {
            if (CreateDevice() < 0) {
                errorFlag = true;
                Log("ERROR: while device initializing process");
            } else {
                Log("> ========= Application rendering cycle ==========");
                RunFrameLoop();
            }
            Log("> =============Closing application ===============");
            DestroyDevice();
        }

        FinalCleanup();
        // DestroyDevice has normally destroyed the window and cleared hWnd by now. A window that
        // still exists must go first, because Windows refuses to unregister a class that has a
        // window.
        if (hWnd) {
            DestroyWindow(hWnd);
            hWnd = nullptr;
        }
        UnregisterClassA(kWindowClass, hInstance);
    } catch (...) {
        if (hWnd) {
            DestroyWindow(hWnd);
            hWnd = nullptr;
        }
        UnregisterClassA(kWindowClass, hInstance);
        errorFlag = true;
        Log("EXCEPTION WHILE APPLICATION RUN");
        ShowCursor(TRUE);
    }
}

// Both message calls filter on the window, so only quitRequested and errorFlag end the loop.
// A frame is drawn only while the application is active and no message for the window waits;
// while inactive the loop blocks in the message wait.
void CDX6LogApp::RunFrameLoop()
{
    while (!quitRequested && !errorFlag) {
        MSG msg{};
        GetMessageA(&msg, hWnd, 0, 0);
        DispatchMessageA(&msg);
        TranslateMessage(&msg);
        // PM_NOREMOVE leaves the waiting message in the queue, so the outer loop's GetMessageA
        // fetches it after drawing stops.
        while (active && !quitRequested && !errorFlag && !PeekMessageA(&msg, hWnd, 0, 0, PM_NOREMOVE)) {
            if (!DrawFrame())
                break;
        }
    }
}

// Only a caught exception gives false. Other failures return true and end the loops through
// quitRequested or errorFlag, which both loop conditions test.
bool CDX6LogApp::DrawFrame()
{
    // A clock failure does not skip the frame: it is still processed and presented, and the loop
    // ends afterwards.
    if (UpdateFrameClock() < 0) {
        quitRequested = true;
        Log("ERROR: while frame preparing");
    }
    HRESULT frame = 0;
    try {
        frame = ProcessFrame();
    } catch (...) {
        Log("EXCEPTION WHILE FRAME PROCESSING");
        errorFlag = true;
        return false;
    }
    // The frame is presented also when ProcessFrame failed.
    try {
        if (PresentFrame() < 0) {
            quitRequested = true;
            Log("ERROR: while frame final processing");
        }
    } catch (...) {
        Log("EXCEPTION WHILE FRAME FINALIZING");
        errorFlag = true;
        return false;
    }
    // ProcessFrame's result is judged after presenting. A lost surface is restored and the loop
    // goes on, a busy surface is ignored so that the next frame tries again, and any other
    // negative code ends the run.
    if (frame == DDERR_SURFACELOST) {
        RestoreDevice();
    } else if (frame < 0 && frame != DDERR_SURFACEBUSY) {
        errorFlag = true;
        Log("ERROR: error while processing frame");
    }
    return true;
}

HRESULT CDX6LogApp::UpdateFrameClock() { return UpdateFrameClockOf(*this); }

HRESULT CDX6LogApp::PresentFrame()
{
    HRESULT result = 0;
    if (fullScreen) {
        // A null target flips to the next surface in the chain, here the single back buffer.
        // DDFLIP_WAIT makes the call wait while the hardware is busy instead of failing.
        result = primarySurface->Flip(nullptr, DDFLIP_WAIT);
        if (result < 0)
            return Fail("ERROR: can't flip surfaces", result);
    } else {
        // The target is in screen coordinates, since the windowed primary surface is the whole
        // desktop. MsgProc keeps windowRect width by height in size, like this source.
        RECT source{0, 0, width, height};
        result = primarySurface->Blt(&windowRect, backBuffer, &source, DDBLT_WAIT, nullptr);
        if (result < 0)
            return Fail("ERROR: can't blit surfaces", result);
    }
    return 0;
}

// The windowed back buffer is not restored here.
HRESULT CDX6LogApp::RestoreDevice()
{
    Log("> Device restoring...");
    // A surface that cannot be restored is just logged; the returned code comes from
    // RestoreDeviceObjects alone.
    if (primarySurface->Restore() < 0)
        Log("WARNING: can't restore Primary surface");
    if (zBuffer->Restore() < 0)
        Log("WARNING: can't restore Z-Buffer surface");
    Log("> Device restoring... done");
    HRESULT result = 0;
    try {
        result = RestoreDeviceObjects();
    } catch (...) {
        Log("EXCEPTION WHILE DEVICE OBJECTS RESTORING");
        result = E_OUTOFMEMORY;
    }
    // Deactivation, restoring and device creation all clear this flag, so it is false when frames
    // resume after such a gap.
    clockStarted = false;
    return result;
}

// An override must pass on the messages it does not fully handle, as windowRect, the mouse
// position and active are kept up to date here.
LRESULT CDX6LogApp::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOVE:
        // WM_MOVE carries the client area's screen position, x in the low word and y in the high
        // word. With x 20, y 20 and a size of 100 x 100 the rectangle becomes 20, 20, 120, 120.
        windowRect.left = LOWORD(static_cast<DWORD_PTR>(lParam));
        windowRect.top = HIWORD(static_cast<DWORD_PTR>(lParam));
        windowRect.right = windowRect.left + width;
        windowRect.bottom = windowRect.top + height;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CLOSE:
        // The window lives on until the device goes.
        Log("(Closing window. Probably Alt+F4)");
        quitRequested = true;
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam != 0) {
            active = true;
            Log("(Application activated)");
            // Activation can arrive while the window is being created, before any surface exists.
            // deviceReady keeps RestoreDevice, which uses primarySurface and zBuffer without a
            // null test, from running then.
            if (deviceReady && fullScreen && RestoreDevice() < 0) {
                errorFlag = true;
                Log("ERROR: while device restoring");
            }
        } else {
            Log("(Application disactivated)");
            active = false;
            clockStarted = false;
        }
        return 0;
    case WM_MOUSEMOVE:
        // These are client coordinates, the same system CreateDevice uses for the starting
        // position.
        mouseX = LOWORD(static_cast<DWORD_PTR>(lParam));
        mouseY = HIWORD(static_cast<DWORD_PTR>(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CDX6LogApp::DX6AppWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return AppWindowProcedure<CDX6LogApp>(window, message, wParam, lParam);
}
