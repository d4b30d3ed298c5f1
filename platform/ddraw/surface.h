// A DirectDraw surface. Colour surfaces keep their pixels in a GL texture (RGBA8 storage;
// compressed where the driver takes DXT) for drawing, and in their own format in system memory
// only while they are locked: Lock reads the texture back (zeros before anything reached it),
// Unlock uploads what was written and lets the memory go. Render targets are drawn through a
// framebuffer. Compressed levels keep their blocks in memory all along.
// A Z surface is a depth renderbuffer, attached to the colour surface it is attached to. The
// primary surface has no pixels: Flip and Blt onto it present.
#pragma once

#include "formats.h"
#include "gl_context.h"
#include "gl_framebuffer.h"
#include "gl_texture.h"

#include <platform/d3d.h>

#include <memory>
#include <vector>

namespace ddraw {

class DirectDraw;

class Surface final : public IDirectDrawSurface4, public IDirect3DTexture2 {
public:
    // Makes the surface the description asks for, with its back buffer or mip levels.
    static HRESULT Create(DirectDraw& owner, const DDSURFACEDESC2& desc, Surface** out);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirectDrawSurface4
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE4 surface) override;
    HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT rect) override;
    HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags,
                                  LPDDBLTFX effects) override;
    HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH batch, DWORD count, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect,
                                      DWORD flags) override;
    HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE4 surface) override;
    HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK2 callback) override;
    HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD flags, LPVOID context,
                                                 LPDDENUMSURFACESCALLBACK2 callback) override;
    HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE4 targetOverride, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE4* surface) override;
    HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2 caps) override;
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper) override;
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
    HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG x, LPLONG y) override;
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) override;
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW directDraw, LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE IsLost() override;
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;
    HRESULT STDMETHODCALLTYPE Restore() override;
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG x, LONG y) override;
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect) override;
    HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT sourceRect, LPDIRECTDRAWSURFACE4 dest, LPRECT destRect,
                                            DWORD flags, LPDDOVERLAYFX effects) override;
    HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD flags, LPDIRECTDRAWSURFACE4 reference) override;
    HRESULT STDMETHODCALLTYPE GetDDInterface(LPVOID* directDraw) override;
    HRESULT STDMETHODCALLTYPE PageLock(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE PageUnlock(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetSurfaceDesc(LPDDSURFACEDESC2 desc, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID tag, LPVOID data, LPDWORD size) override;
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID tag) override;
    HRESULT STDMETHODCALLTYPE GetUniquenessValue(LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE ChangeUniquenessValue() override;

    // IDirect3DTexture2
    HRESULT STDMETHODCALLTYPE GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle) override;
    HRESULT STDMETHODCALLTYPE PaletteChanged(DWORD start, DWORD count) override;
    HRESULT STDMETHODCALLTYPE Load(LPDIRECT3DTEXTURE2 source) override;

    // What the device and the DirectDraw object use.
    // This stand-in's own surface behind an interface pointer, or null for any other object.
    static Surface* From(IDirectDrawSurface4* surface);
    static Surface* From(IDirect3DTexture2* texture);
    Format PixelFormatKind() const { return format_; }
    DWORD Width() const { return desc_.dwWidth; }
    DWORD Height() const { return desc_.dwHeight; }
    DWORD Caps() const { return desc_.ddsCaps.dwCaps; }
    bool IsPrimary() const { return Caps() & DDSCAPS_PRIMARYSURFACE; }
    bool IsDepth() const { return ddraw::IsDepth(format_); }
    bool CanRender() const { return !IsPrimary() && !IsDepth() && !IsCompressed(format_); }
    bool Lost() const { return lost_; }
    void MarkLost() { lost_ = true; }
    void Unowned() { owner_ = nullptr; }
    Surface* ZSurface() const { return zSurface_; }
    GLuint Texture() const { return texture_ ? texture_->id : 0; }
    // The framebuffer that draws into this surface, with its attached Z surface.
    GLuint RenderFramebuffer();
    // After drawing into it: the GL copy holds its pixels.
    void MarkDrawn() { gpuHolds_ = true; }

private:
    Surface(DirectDraw& owner, const DDSURFACEDESC2& desc, Format format);
    ~Surface();
    HRESULT Allocate(std::shared_ptr<SharedTexture> texture, int level);
    // The bytes of the pixels in memory, in the surface's own format and pitch.
    size_t MemoryBytes() const;
    // This surface's level of its texture, as its memory holds it.
    TextureLevel Level() const;
    void Attach(Surface* child) { attached_.push_back(child); }
    DDSURFACEDESC2 Description() const;

    DirectDraw* owner_;
    std::shared_ptr<GlContext> gl_;
    ULONG refs_ = 1;
    DDSURFACEDESC2 desc_;
    Format format_;
    long pitch_ = 0;
    std::vector<BYTE> pixels_;
    std::shared_ptr<SharedTexture> texture_;
    int level_ = 0;
    GLuint renderbuffer_ = 0; // Z surfaces
    GLuint framebuffer_ = 0;
    GLuint framebufferDepth_ = 0;    // the renderbuffer attached to framebuffer_ now
    std::vector<Surface*> attached_; // back buffer or next mip level; each holds one reference
    Surface* zSurface_ = nullptr;    // holds one reference
    bool lost_ = false;
    bool locked_ = false;
    DWORD lockFlags_ = 0;
    bool gpuHolds_ = false; // something was uploaded or drawn into the GL copy
};

} // namespace ddraw
