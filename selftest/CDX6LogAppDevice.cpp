// Making and taking down the framework's window, DirectDraw objects, surfaces, Z buffer, HAL
// device and viewport. Each failing step logs its own text and gives back its code.
#include <selftest/CDX6LogApp.h>

#include <framework/DX6AppRoutines.h>

namespace {

constexpr const char* kWindowTitle = "DirectX6 Application";
// The driver offers no Z-buffer format with enough bits and the wanted stencil.
constexpr HRESULT kNoZBufferFormat = static_cast<HRESULT>(0x88760037u);
constexpr int kWindowedPosition = 20;

} // namespace

// The steps build on each other: surfaces, Z buffer, device, viewport. A failing step returns at
// once and releases nothing; Run then calls DestroyDevice to take down the part that was made.
HRESULT CDX6LogApp::CreateDevice()
{
    Log("> Device initializing...");
    deviceReady = false;

    HRESULT result = CreateSurfaces();
    if (result < 0)
        return result;

    // The pixel format serves both ways: it carries the wanted stencil bits into the enumeration
    // and the chosen format out. Its dwSize starts at 0, and a 0 afterwards means that no format
    // was chosen.
    DDSURFACEDESC2 depth{};
    depth.dwSize = sizeof(DDSURFACEDESC2);
    depth.ddpfPixelFormat.dwStencilBitDepth = static_cast<DWORD>(stencilBits);
    direct3D->EnumZBufferFormats(IID_IDirect3DHALDevice, EnumZBufferFormatsCallback, &depth.ddpfPixelFormat);
    if (depth.ddpfPixelFormat.dwSize == 0) {
        // Run sets errorFlag for this one.
        Log("ERROR: can't enumerate Z-Buffer formats");
        return kNoZBufferFormat;
    }
    // The Z buffer must match the render target's size. In windowed mode width and height already
    // hold the client size that CreateSurfaces stored.
    depth.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    depth.dwWidth = static_cast<DWORD>(width);
    depth.dwHeight = static_cast<DWORD>(height);
    depth.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    if ((result = directDraw4->CreateSurface(&depth, &zBuffer, nullptr)) < 0)
        return Fail("ERROR: while creating Z-Buffer surface", result);
    // The Z buffer is attached before the device is created, because the device takes up the depth
    // surface it finds on its render target at that moment.
    if ((result = backBuffer->AddAttachedSurface(zBuffer)) < 0)
        return Fail("ERROR: can't add attached surface (Z-Buffer)", result);

    if ((result = direct3D->CreateDevice(IID_IDirect3DHALDevice, backBuffer, &device, nullptr)) < 0)
        return Fail("ERROR: while creating Direct3D device", result);

    if ((result = direct3D->CreateViewport(&viewport, nullptr)) < 0)
        return Fail("ERROR: while creating viewport", result);
    // A viewport has to belong to a device before its data can be set or it can be made current,
    // which fixes the order of these three calls.
    if ((result = device->AddViewport(viewport)) < 0)
        return Fail("ERROR: can't add viewport", result);
    D3DVIEWPORT2 data = ViewportRecord(0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height));
    if ((result = viewport->SetViewport2(&data)) < 0)
        return Fail("ERROR: can't set viewport (Viewport)", result);
    if ((result = device->SetCurrentViewport(viewport)) < 0)
        return Fail("ERROR: can't set current viewport (D3D device)", result);

    // Set before InitDeviceObjects runs, so DestroyDevice calls DeleteDeviceObjects even when
    // InitDeviceObjects fails or throws. That hook must therefore accept objects that were only
    // partly made.
    deviceReady = true;
    POINT cursor{};
    GetCursorPos(&cursor);
    // GetCursorPos gives screen coordinates, and subtracting the window origin makes them client
    // coordinates: a cursor at 70, 50 with the window at 20, 20 gives 50, 30.
    mouseX = cursor.x - windowRect.left;
    mouseY = cursor.y - windowRect.top;
    Log("> Device initializing... done");

    try {
        result = InitDeviceObjects();
    } catch (...) {
        Log("EXCEPTION WHILE DEVICE OBJECTS INIT");
        // Any negative code would do here: it makes Run skip the frame loop and go on to
        // DestroyDevice.
        result = E_OUTOFMEMORY;
    }
    clockStarted = false;
    return result;
}

// Needs hInstance set and the window class registered, which Run does first. The cooperative level
// must be set before a surface can be created, and it needs the window, hence window, level,
// surfaces.
HRESULT CDX6LogApp::CreateSurfaces()
{
    HRESULT result = DirectDrawCreate(nullptr, &directDraw, nullptr);
    if (result < 0)
        return Fail("ERROR: can't create Direct Draw object", result);
    // Both interfaces are kept and each holds its own reference. The cooperative level and display
    // mode go through the older one, the surfaces through IDirectDraw4.
    if ((result = directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw4))) < 0)
        return Fail("ERROR: can't query IDirectDraw4 interface", result);

    const DWORD style = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
    if (fullScreen) {
        hWnd = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, kWindowTitle, style, 0, 0, width, height, nullptr,
                               nullptr, hInstance, this);
        // Exclusive full-screen access comes before SetDisplayMode, so that the mode change is
        // made by the application that owns the screen.
        if ((result = directDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) < 0)
            return Fail("ERROR: can't set cooperative level", result);
        if ((result = directDraw->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                                 static_cast<DWORD>(bitsPerPixel))) < 0)
            return Fail("ERROR: can't set display mode", result);
    } else {
        hWnd = CreateWindowExA(0, kWindowClass, kWindowTitle, style, kWindowedPosition, kWindowedPosition, width,
                               height, nullptr, nullptr, hInstance, this);
        RECT client{};
        // A client rectangle starts at 0, 0, so right and bottom are its size. Storing them makes
        // the back buffer, Z buffer and viewport fit the real client area even if it differs from
        // the size asked for.
        GetClientRect(hWnd, &client);
        width = client.right;
        height = client.bottom;
        if ((result = directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL)) < 0)
            return Fail("ERROR: can't set cooperative level", result);
    }

    DDSURFACEDESC2 primary{};
    primary.dwSize = sizeof(DDSURFACEDESC2);
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (fullScreen) {
        // In full-screen mode one call creates the primary surface with its back buffer as a
        // flipping chain. A windowed primary cannot flip, so a separate off-screen surface is made
        // further down and PresentFrame copies it.
        primary.dwFlags |= DDSD_BACKBUFFERCOUNT;
        primary.dwBackBufferCount = 1;
        primary.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    }
    if ((result = directDraw4->CreateSurface(&primary, &primarySurface, nullptr)) < 0)
        return Fail("ERROR: while primary device creating", result);

    if (fullScreen) {
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        // The call hands out a reference of its own, which DestroyDevice releases separately from
        // the primary surface.
        if ((result = primarySurface->GetAttachedSurface(&caps, &backBuffer)) < 0)
            return Fail("ERROR: can't get attached surface", result);
    } else {
        DDSURFACEDESC2 back{};
        back.dwSize = sizeof(DDSURFACEDESC2);
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back.dwWidth = static_cast<DWORD>(width);
        back.dwHeight = static_cast<DWORD>(height);
        back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        if ((result = directDraw4->CreateSurface(&back, &backBuffer, nullptr)) < 0)
            return Fail("ERROR: while Back-Buffer creating", result);
    }

    if ((result = directDraw4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&direct3D))) < 0)
        return Fail("ERROR: can't query IDirect3D2 interface", result);
    return 0;
}

HRESULT CDX6LogApp::EnumZBufferFormatsCallback(DDPIXELFORMAT* candidate, void* context)
{
    return ChooseZBufferFormat(candidate, context);
}

HRESULT CDX6LogApp::DestroyDevice()
{
    Log("> Device deleting...");
    // The hook runs while the device and surfaces still exist, so the application can release what
    // depends on them.
    if (deviceReady) {
        try {
            DeleteDeviceObjects();
        } catch (...) {
            Log("EXCEPTION WHILE DEVICE OBJECTS DELETING");
        }
    } else {
        Log("WARNING: Device not initialized. Trying to delete.");
    }

    if (directDraw) {
        // Failures from here on are just logged, so that the releases below still take place.
        if (directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL) < 0)
            Log("WARNING: can't set normal cooperative level");
        if (directDraw->RestoreDisplayMode() < 0)
            Log("WARNING: can't restore display mode");
    }

    // Users go before what they use: the viewport and device before the surfaces, and the
    // DirectDraw interfaces last.
    ReleaseAndClear(viewport);
    ReleaseAndClear(device);
    ReleaseAndClear(zBuffer);
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(primarySurface);
    ReleaseAndClear(direct3D);
    ReleaseAndClear(directDraw4);
    ReleaseAndClear(directDraw);

    // Clearing hWnd keeps Run from destroying the window a second time.
    if (hWnd) {
        DestroyWindow(hWnd);
        hWnd = nullptr;
    }
    deviceReady = false;
    Log("> Device deleting... done");
    return 0;
}
