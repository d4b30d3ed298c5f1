// Making and taking down the window, the display mode, the surfaces, the Z buffer, the HAL
// device and its viewport.
#include <framework/CDX6App.h>
#include <framework/CDX6AppDirect3D3.h>
#include <framework/DX6AppRoutines.h>

#include <new>

namespace {

// CreateDevice gives this title to both kinds of window, though neither style asks for a caption
// bar.
constexpr const char* kWindowTitle = "DirectX6 Application";

} // namespace

// Each step needs the objects of the steps before it: window, cooperative level, surfaces, Z
// buffer, device, viewport. The first failing step returns its code at once and leaves what was
// made so far in the members, where DestroyDevice finds it.
HRESULT CDX6App::CreateDevice()
{
    HRESULT result = 0;
    deviceReady = false;

    if (fullScreen) {
        // Without a window the exclusive cooperative level below fails.
        hWnd = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, kWindowTitle, WS_POPUP | WS_VISIBLE, 0, 0,
                               static_cast<int>(width), static_cast<int>(height), nullptr, nullptr, hInstance, this);
        DDSURFACEDESC2 mode{};
        mode.dwSize = sizeof(DDSURFACEDESC2);
        if ((result = directDraw4->GetDisplayMode(&mode)) < 0)
            return result;
        if ((result = directDraw4->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) < 0)
            return result;
        if ((result = directDraw4->SetDisplayMode(width, height, bitsPerPixel, 0, 0)) < 0)
            return result;
    } else {
        hWnd = CreateWindowExA(0, kWindowClass, kWindowTitle, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0,
                               static_cast<int>(width), static_cast<int>(height), nullptr, nullptr, hInstance, this);
        // The client area decides the size from here on, since Windows may not grant the size
        // asked for. A client rectangle starts at 0,0, so right and bottom are the width and
        // height that the back buffer, Z buffer and viewport then use.
        RECT client{};
        GetClientRect(hWnd, &client);
        width = static_cast<std::uint32_t>(client.right);
        height = static_cast<std::uint32_t>(client.bottom);
        if ((result = directDraw4->SetCooperativeLevel(hWnd, DDSCL_NORMAL)) < 0)
            return result;
    }

    DDSURFACEDESC2 primary{};
    // DirectDraw checks dwSize before it reads a descriptor, and of the zeroed fields it takes
    // only those named in dwFlags.
    primary.dwSize = sizeof(DDSURFACEDESC2);
    if (fullScreen) {
        // One back buffer makes a chain of two surfaces that can be flipped. In a window the
        // primary surface is the desktop's own, so the back buffer there is a separate surface.
        primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        primary.dwBackBufferCount = 1;
        primary.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    } else {
        primary.dwFlags = DDSD_CAPS;
        primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    }
    if ((result = directDraw4->CreateSurface(&primary, &primarySurface, nullptr)) < 0)
        return result;

    if (fullScreen) {
        // The back buffer came with the flip chain and is only looked up here. The lookup adds a
        // reference, which DestroyDevice gives back.
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if ((result = primarySurface->GetAttachedSurface(&caps, &backBuffer)) < 0)
            return result;
    } else {
        DDSURFACEDESC2 back{};
        back.dwSize = sizeof(DDSURFACEDESC2);
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back.dwWidth = width;
        back.dwHeight = height;
        back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        if ((result = directDraw4->CreateSurface(&back, &backBuffer, nullptr)) < 0)
            return result;
    }

    IDirect3D3* realDirect3D = nullptr;
    if ((result = directDraw4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&realDirect3D))) < 0)
        return result;
    // The wrapper takes over the reference that QueryInterface returned, so only the failure path
    // below releases it by hand.
    direct3D = new (std::nothrow) CDX6AppDirect3D3(realDirect3D);
    if (!direct3D) {
        realDirect3D->Release();
        return E_OUTOFMEMORY;
    }

    DDSURFACEDESC2 depth{};
    depth.dwSize = sizeof(DDSURFACEDESC2);
    depth.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    depth.dwWidth = width;
    depth.dwHeight = height;
    depth.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    // The wanted stencil depth goes in, and the chosen format comes back, through the same
    // structure. Its own dwSize is still 0 before the enumeration, which is how the check below
    // tells that nothing was chosen.
    depth.ddpfPixelFormat.dwStencilBitDepth = stencilBits;
    direct3D->EnumZBufferFormats(IID_IDirect3DHALDevice, EnumZBufferFormatsCallback, &depth.ddpfPixelFormat);
    if (depth.ddpfPixelFormat.dwSize == 0)
        return DDERR_EXCEPTION;  // no Z-buffer format with enough bits and the wanted stencil
    if ((result = directDraw4->CreateSurface(&depth, &zBuffer, nullptr)) < 0)
        return result;
    // The Z buffer has to hang on the back buffer before the device is created, because the device
    // takes its depth buffer from the render target at that moment.
    if ((result = backBuffer->AddAttachedSurface(zBuffer)) < 0)
        return result;

    if ((result = direct3D->CreateDevice(IID_IDirect3DHALDevice, backBuffer, &realDevice, nullptr)) < 0)
        return result;

    // From here on every device call goes through the wrapper, with its recovery.
    device = this;
    D3DVIEWPORT2 data = ViewportRecord(0, 0, width, height);
    if ((result = direct3D->CreateViewport(&viewport, nullptr)) < 0)
        return result;
    // A viewport must belong to a device before its data can be set or it can be made current, so
    // these three calls keep this order.
    if ((result = device->AddViewport(viewport)) < 0)
        return result;
    if ((result = viewport->SetViewport2(&data)) < 0)
        return result;
    if ((result = device->SetCurrentViewport(viewport)) < 0)
        return result;

    // Set before InitDeviceObjects, so that DestroyDevice also calls DeleteDeviceObjects when that
    // initialisation fails halfway.
    deviceReady = true;

    // The first mouse move is compared with this position (the WM_MOVE of the window's
    // creation has set windowRect).
    POINT cursor{};
    // The cursor comes in screen coordinates and is made relative to the window: a cursor at
    // 500,300 with the window at 100,50 gives 400,250.
    GetCursorPos(&cursor);
    mouseX = cursor.x - windowRect.left;
    mouseY = cursor.y - windowRect.top;

    result = InitDeviceObjects();
    clockStarted = false;
    return result;
}

HRESULT CDX6App::EnumZBufferFormatsCallback(DDPIXELFORMAT* candidate, void* context)
{
    return ChooseZBufferFormat(candidate, context);
}

// Goes roughly backwards through CreateDevice: device objects first, while the device still
// exists, then viewport, device, surfaces, the Direct3D object and the window.
HRESULT CDX6App::DestroyDevice()
{
    if (deviceReady)
        DeleteDeviceObjects();

    ReleaseAndClear(viewport);
    // Releasing through the wrapper releases the real device; before the real device exists
    // there is nothing to release.
    if (device && realDevice) {
        // device is this application object, so the call lands in its own Release and drops the
        // real device's reference without deleting the application. Clearing both pointers keeps a
        // second call from releasing again.
        device->Release();
        device = nullptr;
        realDevice = nullptr;
    }
    ReleaseAndClear(zBuffer);
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(primarySurface);
    ReleaseAndClear(direct3D);

    // Leaving exclusive mode gives the desktop its display mode back.
    if (fullScreen) {
        // The window must still exist here, because the cooperative level is set on its handle.
        const HRESULT result = directDraw4->SetCooperativeLevel(hWnd, DDSCL_NORMAL);
        if (result < 0)
            return result;
    }
    DestroyWindow(hWnd);
    deviceReady = false;
    return S_OK;
}
