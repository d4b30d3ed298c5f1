/*
 * Answers IDirectDraw, IDirectDraw4 and IDirect3D3 calls on top of SDL and OpenGL.
 * DirectDrawCreate makes one object through Create, which must first get a GL context, and
 * QueryInterface hands the same object out under its other interfaces. SetCooperativeLevel chooses
 * the window and may stretch it over the desktop, while SetDisplayMode only records a mode; Mode()
 * gives back that record or, without one, the desktop's size. CreateSurface passes this object to
 * the surface it makes, and the list in surfaces_ is how a mode change reaches surfaces to mark
 * them lost. CreateDevice in turn needs one of those surfaces as its target.
 */
#include "direct_draw.h"

#include "caps.h"
#include "device.h"
#include "material.h"
#include "not_implemented.h"
#include "surface.h"
#include "viewport.h"

#include <platform/ddraw_test.h>
#include <platform/debug_channel.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace ddraw {

using platform::DebugCall;
using platform::DebugChannel;

namespace {

// The modes SetDisplayMode accepts, at 16 and 32 bits each. Full screen never switches the real
// mode: the program's mode is drawn scaled onto the desktop's.
constexpr std::array<std::pair<DWORD, DWORD>, 15> kModes = {{{640, 480},
                                                              {800, 600},
                                                              {1024, 768},
                                                              {1152, 864},
                                                              {1280, 720},
                                                              {1280, 800},
                                                              {1280, 960},
                                                              {1280, 1024},
                                                              {1366, 768},
                                                              {1440, 900},
                                                              {1600, 900},
                                                              {1600, 1200},
                                                              {1680, 1050},
                                                              {1920, 1080},
                                                              {1920, 1200}}};
// Reported both in mode descriptions and by GetMonitorFrequency, so the two answers agree; it is
// not read from the real display.
constexpr DWORD kRefreshRate = 60;

// Fills the description from a plain DisplayMode, so GetDisplayMode and EnumDisplayModes describe
// a mode in the same way. dwFlags must name each field set below, because callers use it to tell
// which fields are valid.
DDSURFACEDESC2 ModeDescription(const DisplayMode& mode)
{
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(DDSURFACEDESC2);
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    d.dwWidth = mode.width;
    d.dwHeight = mode.height;
    // Bytes per row without padding: 640 pixels at 16 bits give 640 * 2 = 1280, at 32 bits 640 * 4
    // = 2560.
    d.lPitch = LONG(mode.width * (mode.bitsPerPixel / 8));
    d.dwRefreshRate = kRefreshRate;
    // Any depth other than 16 is described as X8R8G8B8, the same choice DisplayFormat makes, so
    // surfaces and mode descriptions match.
    d.ddpfPixelFormat = Info(mode.bitsPerPixel == 16 ? Format::R5G6B5 : Format::X8R8G8B8).pixelFormat;
    return d;
}

// True for either of the two device classes accepted here. CreateDevice and EnumZBufferFormats
// both ask this, so a class accepted by one is accepted by the other; EnumDevices lists just the
// HAL one.
bool SameGuid(REFCLSID guid) { return guid == IID_IDirect3DHALDevice || guid == IID_IDirect3DRGBDevice; }

} // namespace

// On success the caller owns the one reference the object is born with (refs_ starts at 1) and
// gives it up with Release. On failure *out stays null.
HRESULT DirectDraw::Create(DirectDraw** out)
{
    *out = nullptr;
    // The context comes before the object, so a failure here leaves nothing to undo.
    auto gl = GlContext::Acquire();
    if (!gl)
        return DDERR_NODIRECTDRAWHW; // no display or no OpenGL 3.3
    auto* dd = new DirectDraw();
    dd->gl_ = std::move(gl);
    *out = dd;
    return DD_OK;
}

// Reached through Release when the count falls to zero. Surfaces may still exist then, so they are
// told that their owner is going.
DirectDraw::~DirectDraw()
{
    // A window still stretched over the desktop gets its old place back, as if the program had
    // left exclusive mode itself.
    if (Exclusive())
        if (SDL_Window* w = SdlWindowOf(window_))
            Uncover(w);
    // The list holds plain pointers and the surfaces are not deleted here. Unowned must not call
    // Unregister, which would change the vector under this loop.
    for (Surface* s : surfaces_)
        s->Unowned();
}

HRESULT DirectDraw::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::ddraw, "IUnknown::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    // Each base class has its own address inside the object, so each interface needs its own cast
    // before the pointer becomes a void*. IUnknown is always answered with the IDirectDraw base:
    // COM callers compare IUnknown pointers to tell whether two interfaces belong to one object.
    if (riid == IID_IUnknown || riid == IID_IDirectDraw)
        *object = static_cast<IDirectDraw*>(this);
    else if (riid == IID_IDirectDraw4)
        *object = static_cast<IDirectDraw4*>(this);
    else if (riid == IID_IDirect3D3)
        *object = static_cast<IDirect3D3*>(this);
    else
        return call.Failed(E_NOINTERFACE);
    // Only a successful query takes a reference; the failing paths above return before this with
    // *object null or, for a null argument, untouched.
    AddRef();
    return S_OK;
}

ULONG DirectDraw::AddRef() { return ++refs_; }

ULONG DirectDraw::Release()
{
    // The count is copied to a local because refs_ is gone once the object has deleted itself.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// ---- Display mode and cooperative level -------------------------------------------------------

DisplayMode DirectDraw::Mode() const
{
    if (modeSet_)
        return mode_;
    // Without a recorded mode the program sees the size of display 0, always stated as 32 bits
    // deep whatever SDL reports. If SDL cannot tell, or gives an empty size, 640x480 stands in so
    // that callers never get a zero dimension.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
        return DisplayMode{640, 480, 32};
    return DisplayMode{DWORD(desktop.w), DWORD(desktop.h), 32};
}

HRESULT DirectDraw::GetDisplayMode(LPDDSURFACEDESC2 desc)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::GetDisplayMode", desc);
    // The caller must set dwSize before the call. It proves that the buffer is as large as the
    // structure about to be written over it.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return call.Failed(DDERR_INVALIDPARAMS);
    *desc = ModeDescription(Mode());
    return DD_OK;
}

// The two unnamed arguments, refresh rate and flags, have no effect. Nothing on the real display
// changes either: success means that Mode() answers with the new values from now on.
HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::SetDisplayMode", width, height, bitsPerPixel);
    // Depth is checked apart from the size because kModes lists sizes only: 640x480 at 24 bits
    // fails here, 320x200 at 16 bits fails in the table search below.
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
        return call.Failed(DDERR_INVALIDMODE);
    if (std::find(kModes.begin(), kModes.end(), std::pair{width, height}) == kModes.end())
        return call.Failed(DDERR_INVALIDMODE);
    // As on the platform, a mode change loses the surfaces made for the old mode.
    if (modeSet_ && (mode_.width != width || mode_.height != height || mode_.bitsPerPixel != bitsPerPixel))
        LoseSurfaces();
    // Stored after the comparison above, which needs the old values. Going from 640x480x16 to
    // 800x600x16 loses the surfaces; asking for 640x480x16 twice does not, nor does the first mode
    // set.
    mode_ = DisplayMode{width, height, bitsPerPixel};
    modeSet_ = true;
    return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::SetDisplayMode", width, height, bitsPerPixel);
    return call.Result(SetDisplayMode(width, height, bitsPerPixel, 0, 0));
}

HRESULT DirectDraw::RestoreDisplayMode()
{
    // Only the flag is cleared. mode_ keeps its old values, but they no longer count, and Mode()
    // goes back to the desktop.
    modeSet_ = false;
    return DD_OK;
}

// The flags and the filter description are ignored, so the callback is offered the full table: 15
// sizes at 16 bits, then the same 15 at 32 bits, 30 calls unless it cancels. Cancelling is a
// normal end and still returns DD_OK.
HRESULT DirectDraw::EnumDisplayModes(DWORD, LPDDSURFACEDESC2, LPVOID context, LPDDENUMMODESCALLBACK2 callback)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::EnumDisplayModes", context, callback);
    if (!callback)
        return call.Failed(DDERR_INVALIDPARAMS);
    for (DWORD bits : {16u, 32u})
        for (auto [w, h] : kModes) {
            // Built afresh for each call, since the callback gets a writable pointer and may
            // change what it is given.
            DDSURFACEDESC2 d = ModeDescription(DisplayMode{w, h, bits});
            if (callback(&d, context) == DDENUMRET_CANCEL)
                return DD_OK;
        }
    return DD_OK;
}

// Exclusive full-screen mode covers the whole desktop with the cooperative window, without
// changing the real display mode; leaving it puts the window back where it was.
void DirectDraw::CoverDesktop(SDL_Window* window)
{
    // The place has to be read before the window moves, or Uncover would have only the covering
    // rectangle to go back to.
    SDL_GetWindowPosition(window, &savedPlace_.x, &savedPlace_.y);
    SDL_GetWindowSize(window, &savedPlace_.w, &savedPlace_.h);
    // Covers the display the window is on, which also gives the position: on a second display the
    // origin need not be 0, 0. If the bounds cannot be read the window stays as it is.
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &desktop) != 0)
        return;
    SDL_SetWindowPosition(window, desktop.x, desktop.y);
    SDL_SetWindowSize(window, desktop.w, desktop.h);
    SDL_RaiseWindow(window);
}

void DirectDraw::Uncover(SDL_Window* window)
{
    // An empty rectangle means that no place was saved. Clearing it afterwards makes a second call
    // harmless.
    if (savedPlace_.w > 0 && savedPlace_.h > 0) {
        SDL_SetWindowSize(window, savedPlace_.w, savedPlace_.h);
        SDL_SetWindowPosition(window, savedPlace_.x, savedPlace_.y);
    }
    savedPlace_ = SDL_Rect{};
}

// Arguments are checked before any window is touched, so a refused call leaves the window, the
// flags and the mode as they were. When both DDSCL_EXCLUSIVE and DDSCL_NORMAL are given, exclusive
// wins.
HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::SetCooperativeLevel", window, flags);
    // The window covering the desktop now, or null outside exclusive mode. It is worked out first
    // because window_ and cooperativeFlags_ are overwritten at the end.
    SDL_Window* previous = Exclusive() ? SdlWindowOf(window_) : nullptr;
    if (flags & DDSCL_EXCLUSIVE) {
        SDL_Window* w = SdlWindowOf(window);
        if (!(flags & DDSCL_FULLSCREEN) || !w)
            return call.Failed(DDERR_INVALIDPARAMS);
        // Asking again for the same window must not cover it twice: CoverDesktop would then save
        // the desktop-sized rectangle and the window's real place would be lost.
        if (previous != w) {
            // savedPlace_ has room for one window, so the old one is put back before the new one
            // is covered.
            if (previous)
                Uncover(previous);
            CoverDesktop(w);
        }
    } else if (flags & DDSCL_NORMAL) {
        // Leaving exclusive mode gives the desktop its mode back.
        if (previous)
            Uncover(previous);
        // Also done when the level was already normal: a mode set earlier stops counting at this
        // call.
        modeSet_ = false;
    } else {
        return call.Failed(DDERR_INVALIDPARAMS);
    }
    window_ = window;
    cooperativeFlags_ = flags;
    return DD_OK;
}

HRESULT DirectDraw::TestCooperativeLevel() { return CooperativeLevelSet() ? DD_OK : DDERR_NOCOOPERATIVELEVELSET; }

// ---- Surfaces ---------------------------------------------------------------------------------

HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface, IUnknown* outer)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::CreateSurface", desc, surface, outer);
    // Aggregation is not supported, so a non-null outer is refused here and in the other creating
    // methods.
    if (!desc || !surface || outer)
        return call.Failed(DDERR_INVALIDPARAMS);
    *surface = nullptr;
    // Create fills a Surface pointer, which is converted to the interface type on assignment. The
    // caller's pointer stays null if creation fails.
    Surface* made = nullptr;
    const HRESULT hr = Surface::Create(*this, *desc, &made);
    if (SUCCEEDED(hr))
        *surface = made;
    return call.Result(hr);
}

// Removes the pointer wherever it stands and keeps the order of the rest; a pointer that is not in
// the list changes nothing.
void DirectDraw::Unregister(Surface* surface)
{
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

bool DirectDraw::PrimaryExists() const
{
    return std::any_of(surfaces_.begin(), surfaces_.end(), [](const Surface* s) { return s->IsPrimary(); });
}

HRESULT DirectDraw::RestoreAllSurfaces()
{
    // Restore must not register or unregister surfaces, as that would invalidate this loop's
    // iterators. The same holds for MarkLost in LoseSurfaces.
    for (Surface* s : surfaces_)
        s->Restore();
    return DD_OK;
}

void DirectDraw::LoseSurfaces()
{
    for (Surface* s : surfaces_)
        s->MarkLost();
}

HRESULT DirectDraw::EnumSurfaces(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context, LPDDENUMSURFACESCALLBACK2 callback)
{
    return NotImplemented("IDirectDraw::EnumSurfaces", flags, desc, context, callback);
}

// ---- Direct3D ---------------------------------------------------------------------------------

HRESULT DirectDraw::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3D3::EnumDevices", callback, context);
    if (!callback)
        return call.Failed(DDERR_INVALIDPARAMS);
    D3DDEVICEDESC hardware = DeviceCapabilities();
    // Zero apart from its size, so the program finds no emulation capabilities and takes those of
    // the hardware description.
    D3DDEVICEDESC emulation{};
    emulation.dwSize = sizeof(D3DDEVICEDESC);
    // The callback takes non-const pointers, hence local copies instead of constants. They live
    // only until this method returns, so a program that wants to keep them must copy them.
    GUID guid = IID_IDirect3DHALDevice;
    char description[] = "OpenGL 3.3 device";
    char name[] = "Direct3D HAL";
    // There is a single device to offer, so the callback's answer about going on is not needed.
    callback(&guid, description, name, &hardware, &emulation, context);
    return D3D_OK;
}

HRESULT DirectDraw::CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE4 renderTarget, LPDIRECT3DDEVICE3* device,
                                 IUnknown* outer)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3D3::CreateDevice", deviceGuid, renderTarget, device, outer);
    if (!device || outer)
        return call.Failed(DDERR_INVALIDPARAMS);
    *device = nullptr;
    // The checks run from the device class to the surface's kind and then to its present state,
    // each with its own error code. *device is already null, so it stays null on each of these
    // failures.
    if (!SameGuid(deviceGuid))
        return call.Failed(D3DERR_INVALID_DEVICE);
    Surface* target = Surface::From(renderTarget);
    if (!target)
        return call.Failed(DDERR_INVALIDPARAMS);
    // Being renderable is not enough: the program must also have asked for DDSCAPS_3DDEVICE on the
    // surface. A suitable surface that is lost gets DDERR_SURFACELOST below instead, which tells
    // the program to restore it and try again.
    if (!target->CanRender() || !(target->Caps() & DDSCAPS_3DDEVICE))
        return call.Failed(DDERR_INVALIDCAPS);
    if (target->Lost())
        return call.Failed(DDERR_SURFACELOST);
    *device = new Device(gl_, static_cast<IDirect3D3*>(this), *target);
    return D3D_OK;
}

// The viewport is made without reference to this object or to a device, as are the materials of
// CreateMaterial.
HRESULT DirectDraw::CreateViewport(LPDIRECT3DVIEWPORT3* viewport, IUnknown* outer)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3D3::CreateViewport", viewport, outer);
    if (!viewport || outer)
        return call.Failed(DDERR_INVALIDPARAMS);
    *viewport = new Viewport();
    return D3D_OK;
}

HRESULT DirectDraw::CreateMaterial(LPDIRECT3DMATERIAL3* material, IUnknown* outer)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3D3::CreateMaterial", material, outer);
    if (!material || outer)
        return call.Failed(DDERR_INVALIDPARAMS);
    *material = new Material();
    return D3D_OK;
}

HRESULT DirectDraw::EnumZBufferFormats(REFCLSID deviceGuid, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3D3::EnumZBufferFormats", deviceGuid, callback, context);
    if (!callback)
        return call.Failed(DDERR_INVALIDPARAMS);
    if (!SameGuid(deviceGuid))
        return call.Failed(D3DERR_INVALID_DEVICE);
    for (Format f : ZBufferFormats()) {
        // A copy, so a callback that writes to the format does not alter the shared format table.
        DDPIXELFORMAT pf = Info(f).pixelFormat;
        if (callback(&pf, context) == DDENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

// Succeeds without doing anything, like Compact, FlipToGDISurface and WaitForVerticalBlank below.
HRESULT DirectDraw::EvictManagedTextures() { return D3D_OK; }

// ---- Parts of the interfaces this system has no use for ---------------------------------------

HRESULT DirectDraw::Compact() { return DD_OK; }
HRESULT DirectDraw::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer)
{
    return NotImplemented("IDirectDraw::CreateClipper", flags, clipper, outer);
}
HRESULT DirectDraw::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette, IUnknown* outer)
{
    return NotImplemented("IDirectDraw::CreatePalette", flags, entries, palette, outer);
}
HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface, IUnknown* outer)
{
    return NotImplemented("IDirectDraw::CreateSurface", desc, surface, outer);
}
HRESULT DirectDraw::DuplicateSurface(LPDIRECTDRAWSURFACE source, LPDIRECTDRAWSURFACE* copy)
{
    return NotImplemented("IDirectDraw::DuplicateSurface", source, copy);
}
HRESULT DirectDraw::DuplicateSurface(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4* copy)
{
    return NotImplemented("IDirectDraw::DuplicateSurface", source, copy);
}
HRESULT DirectDraw::EnumDisplayModes(DWORD flags, LPDDSURFACEDESC desc, LPVOID context, LPDDENUMMODESCALLBACK callback)
{
    return NotImplemented("IDirectDraw::EnumDisplayModes", flags, desc, context, callback);
}
HRESULT DirectDraw::EnumSurfaces(DWORD flags, LPDDSURFACEDESC desc, LPVOID context, LPDDENUMSURFACESCALLBACK callback)
{
    return NotImplemented("IDirectDraw::EnumSurfaces", flags, desc, context, callback);
}
HRESULT DirectDraw::FlipToGDISurface() { return DD_OK; }
HRESULT DirectDraw::GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps)
{
    return NotImplemented("IDirectDraw::GetCaps", driverCaps, helCaps);
}
HRESULT DirectDraw::GetDisplayMode(LPDDSURFACEDESC desc) { return NotImplemented("IDirectDraw::GetDisplayMode", desc); }
HRESULT DirectDraw::GetFourCCCodes(LPDWORD count, LPDWORD codes)
{
    return NotImplemented("IDirectDraw::GetFourCCCodes", count, codes);
}
HRESULT DirectDraw::GetGDISurface(LPDIRECTDRAWSURFACE* surface)
{
    return NotImplemented("IDirectDraw::GetGDISurface", surface);
}
HRESULT DirectDraw::GetGDISurface(LPDIRECTDRAWSURFACE4* surface)
{
    return NotImplemented("IDirectDraw::GetGDISurface", surface);
}
HRESULT DirectDraw::GetMonitorFrequency(LPDWORD frequency)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDraw::GetMonitorFrequency", frequency);
    if (!frequency)
        return call.Failed(DDERR_INVALIDPARAMS);
    *frequency = kRefreshRate;
    return DD_OK;
}
HRESULT DirectDraw::GetScanLine(LPDWORD line) { return NotImplemented("IDirectDraw::GetScanLine", line); }
HRESULT DirectDraw::GetVerticalBlankStatus(BOOL* inBlank)
{
    return NotImplemented("IDirectDraw::GetVerticalBlankStatus", inBlank);
}
// An object from DirectDrawCreate is ready for use at once, so a later Initialize is told that
// this has already been done.
HRESULT DirectDraw::Initialize(GUID* driver)
{
    return DebugCall(DebugChannel::ddraw, "IDirectDraw::Initialize", driver).Unimplemented(DDERR_ALREADYINITIALIZED);
}
// Returns at once without waiting, so a program's loop is not paced by this call.
HRESULT DirectDraw::WaitForVerticalBlank(DWORD, HANDLE) { return DD_OK; }
HRESULT DirectDraw::GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free)
{
    return NotImplemented("IDirectDraw::GetAvailableVidMem", caps, total, free);
}
HRESULT DirectDraw::GetSurfaceFromDC(HDC dc, LPDIRECTDRAWSURFACE4* surface)
{
    return NotImplemented("IDirectDraw::GetSurfaceFromDC", dc, surface);
}
HRESULT DirectDraw::GetDeviceIdentifier(LPDDDEVICEIDENTIFIER identifier, DWORD flags)
{
    return NotImplemented("IDirectDraw::GetDeviceIdentifier", identifier, flags);
}
HRESULT DirectDraw::CreateLight(LPDIRECT3DLIGHT* light, IUnknown* outer)
{
    return NotImplemented("IDirect3D3::CreateLight", light, outer);
}
HRESULT DirectDraw::FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result)
{
    return NotImplemented("IDirect3D3::FindDevice", search, result);
}
HRESULT DirectDraw::CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER* buffer, DWORD flags,
                                       IUnknown* outer)
{
    return NotImplemented("IDirect3D3::CreateVertexBuffer", desc, buffer, flags, outer);
}

} // namespace ddraw

// The program's entry point. The reference made by Create passes straight to the caller, so no
// AddRef is needed.
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer)
{
    if (!directDraw || outer)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (guid)
        return DDERR_INVALIDDIRECTDRAWGUID; // only the default driver exists
    ddraw::DirectDraw* dd = nullptr;
    // The cast to IDirectDraw happens only on success and picks one of the three interface bases;
    // the others are reached from it through QueryInterface.
    const HRESULT hr = ddraw::DirectDraw::Create(&dd);
    if (SUCCEEDED(hr))
        *directDraw = static_cast<IDirectDraw*>(dd);
    return hr;
}

// Lets a test bring about the loss of surfaces without a mode change. The cast yields null for a
// null pointer or for an object of another class, and the call then does nothing.
void DDrawTestLoseSurfaces(IDirectDraw4* directDraw)
{
    if (auto* dd = dynamic_cast<ddraw::DirectDraw*>(directDraw))
        dd->LoseSurfaces();
}

bool DDrawTestGlErrorFree() { return ddraw::GlErrorFree(); }
