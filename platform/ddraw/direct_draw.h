// The DirectDraw object: display mode, cooperative level, surface creation, and the Direct3D
// object (IDirect3D3) that the same object answers for.
#pragma once

#include "formats.h"
#include "gl_context.h"

#include <platform/d3d.h>

#include <memory>
#include <vector>

#include <SDL_rect.h>

// Used only through pointers here, so SDL_rect.h, needed for the savedPlace_ member, is the one
// SDL header included.
struct SDL_Window;

namespace ddraw {

class Surface;

// A mode as the program sees it, not necessarily that of the real display.
struct DisplayMode {
    DWORD width;
    DWORD height;
    // 16 or 32 in every mode that SetDisplayMode accepts or that Mode() makes up from the desktop.
    DWORD bitsPerPixel;
};

// One object with one reference count behind three COM interfaces. Each of them derives from
// IUnknown, and the single QueryInterface, AddRef and Release here override the methods of all
// three, so a reference taken through one interface may be released through another.
class DirectDraw final : public IDirectDraw, public IDirectDraw4, public IDirect3D3 {
public:
    // The way to get an object, since the constructor is private. The caller receives one
    // reference.
    static HRESULT Create(DirectDraw** out);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Deletes the object at zero, so no pointer to any of its interfaces may be used after the
    // last release.
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirectDraw and IDirectDraw4
    HRESULT STDMETHODCALLTYPE Compact() override;
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                            IUnknown* outer) override;
    // Many methods come in pairs that differ in their structure types: the older one belongs to
    // IDirectDraw, the one with DDSURFACEDESC2 or a version 4 surface to IDirectDraw4. The
    // argument types alone decide which is called.
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE source, LPDIRECTDRAWSURFACE* copy) override;
    HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4* copy) override;
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                               LPDDENUMMODESCALLBACK callback) override;
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                                               LPDDENUMMODESCALLBACK2 callback) override;
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                           LPDDENUMSURFACESCALLBACK callback) override;
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                                           LPDDENUMSURFACESCALLBACK2 callback) override;
    HRESULT STDMETHODCALLTYPE FlipToGDISurface() override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC desc) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD count, LPDWORD codes) override;
    HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE* surface) override;
    HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE4* surface) override;
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) override;
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) override;
    HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(BOOL* inBlank) override;
    HRESULT STDMETHODCALLTYPE Initialize(GUID* driver) override;
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override;
    // The IDirectDraw form; it forwards to the five-argument form of IDirectDraw4, where the
    // checks are.
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                             DWORD flags) override;
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) override;
    HRESULT STDMETHODCALLTYPE GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceFromDC(HDC dc, LPDIRECTDRAWSURFACE4* surface) override;
    HRESULT STDMETHODCALLTYPE RestoreAllSurfaces() override;
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(LPDDDEVICEIDENTIFIER identifier, DWORD flags) override;

    // IDirect3D3
    HRESULT STDMETHODCALLTYPE EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override;
    HRESULT STDMETHODCALLTYPE CreateLight(LPDIRECT3DLIGHT* light, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateMaterial(LPDIRECT3DMATERIAL3* material, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateViewport(LPDIRECT3DVIEWPORT3* viewport, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE4 renderTarget,
                                           LPDIRECT3DDEVICE3* device, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER* buffer,
                                                 DWORD flags, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID deviceGuid, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                 LPVOID context) override;
    HRESULT STDMETHODCALLTYPE EvictManagedTextures() override;

    // What surfaces and the device use.
    const std::shared_ptr<GlContext>& Gl() const { return gl_; }
    // The mode the program sees: the one it set in exclusive mode, else the desktop's.
    DisplayMode Mode() const;
    // Follows Mode(), so the answer can change after SetDisplayMode, RestoreDisplayMode or a
    // return to the normal level.
    Format DisplayFormat() const { return Mode().bitsPerPixel == 16 ? Format::R5G6B5 : Format::X8R8G8B8; }
    // Zero can stand for "not set" because SetCooperativeLevel refuses flags with neither
    // DDSCL_EXCLUSIVE nor DDSCL_NORMAL.
    bool CooperativeLevelSet() const { return cooperativeFlags_ != 0; }
    bool Exclusive() const { return cooperativeFlags_ & DDSCL_EXCLUSIVE; }
    // Stores the pointer without taking ownership or looking for duplicates. A surface has to be
    // unregistered before it is destroyed, since the loops over surfaces_ call into every entry.
    void Register(Surface* surface) { surfaces_.push_back(surface); }
    void Unregister(Surface* surface);
    // Asks the registered surfaces each time instead of keeping a flag, so the answer follows
    // Register and Unregister.
    bool PrimaryExists() const;
    // Marks each registered surface as lost; RestoreAllSurfaces is the way back for all of them
    // together.
    void LoseSurfaces();
    // Shows the source rectangle of a surface on the cooperative window: full screen, the
    // destination rectangle of the program's mode, scaled onto the desktop keeping its aspect;
    // windowed, the whole window.
    HRESULT Present(Surface& source, const RECT& sourceRect, const RECT* destRect);

private:
    DirectDraw() = default;
    // Private, so that outside code cannot delete the object and must go through Release.
    ~DirectDraw();
    // Calls must alternate with Uncover, because there is a single savedPlace_ and covering
    // overwrites it.
    void CoverDesktop(SDL_Window* window);
    void Uncover(SDL_Window* window);

    // Starts at 1 for the caller of Create. It is a plain integer, so AddRef and Release must not
    // run on two threads at once.
    ULONG refs_ = 1;
    // Shared, so the context lives on as long as anyone holds a copy of this pointer, even after
    // this object is gone.
    std::shared_ptr<GlContext> gl_;
    // The window from the last successful SetCooperativeLevel, not owned. It may be null at the
    // normal level, but exclusive mode requires an SDL window behind it.
    HWND window_ = nullptr;
    DWORD cooperativeFlags_ = 0;
    // Says whether mode_ counts. While it is false, Mode() ignores mode_ and describes the
    // desktop.
    bool modeSet_ = false;
    DisplayMode mode_{};
    // Not owning, in order of registration.
    std::vector<Surface*> surfaces_;
    // All zero while there is nothing to put back.
    SDL_Rect savedPlace_{}; // where the cooperative window was before it covered the desktop
};

// The SDL window behind a Win32 window, or null.
SDL_Window* SdlWindowOf(HWND window);

} // namespace ddraw
