// Do-nothing versions of the DirectDraw and Direct3D interfaces the texture manager and the
// text renderer talk to: every method fails with E_NOTIMPL, so a test's fake overrides only
// the calls it is about.
#pragma once

#include <platform/d3d.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Base for a fake DirectDraw object. The failing methods write nothing through their out pointers,
// so a caller's variables keep the values they had. E_NOTIMPL is a negative HRESULT, so FAILED()
// and a comparison with DD_OK both notice it. The override keyword makes the build fail if a
// signature stops matching the interface, instead of quietly adding a new method.
struct StubDirectDraw4 : IDirectDraw4 {
    // Lets a fake be deleted through a StubDirectDraw4 pointer and still run its own destructor.
    virtual ~StubDirectDraw4() = default;
    // Leaves *object untouched, so the caller must go by the result and not by the pointer. A fake
    // that should lead on to another interface, such as Direct3D, has to override this.
    HRESULT QueryInterface(REFIID riid, void** object) override { return E_NOINTERFACE; }
    // No count is kept; the constant 1 only satisfies callers that look at the result.
    ULONG AddRef() override { return 1; }
    // Never reports 0 and never deletes the object, so whoever created the fake still owns it
    // after the code under test has released it. This also allows a fake to live on the stack or
    // as a member.
    ULONG Release() override { return 1; }
    HRESULT Compact() override { return E_NOTIMPL; }
    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override { return E_NOTIMPL; }
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette, IUnknown* outer) override
    {
        return E_NOTIMPL;
    }
    // No surface is made and *surface is not set to null. A fake that supplies surfaces overrides
    // this and chooses by the description it is given.
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface, IUnknown* outer) override
    {
        return E_NOTIMPL;
    }
    HRESULT DuplicateSurface(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4* copy) override { return E_NOTIMPL; }
    // The callback is never called, so the caller gets a failure and not a successful, empty list
    // of modes.
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                             LPDDENUMMODESCALLBACK2 callback) override
    {
        return E_NOTIMPL;
    }
    // As with the display modes, the callback is not run and context is not touched.
    HRESULT EnumSurfaces(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                         LPDDENUMSURFACESCALLBACK2 callback) override
    {
        return E_NOTIMPL;
    }
    HRESULT FlipToGDISurface() override { return E_NOTIMPL; }
    // Neither capability structure is filled in, so values the caller put there beforehand, such
    // as the size field, remain.
    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps) override { return E_NOTIMPL; }
    // The description stays as the caller prepared it; a test that depends on the screen's size or
    // pixel format must supply them in an override.
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc) override { return E_NOTIMPL; }
    HRESULT GetFourCCCodes(LPDWORD count, LPDWORD codes) override { return E_NOTIMPL; }
    HRESULT GetGDISurface(LPDIRECTDRAWSURFACE4* surface) override { return E_NOTIMPL; }
    HRESULT GetMonitorFrequency(LPDWORD frequency) override { return E_NOTIMPL; }
    HRESULT GetScanLine(LPDWORD line) override { return E_NOTIMPL; }
    HRESULT GetVerticalBlankStatus(BOOL* inBlank) override { return E_NOTIMPL; }
    HRESULT Initialize(GUID* driver) override { return E_NOTIMPL; }
    HRESULT RestoreDisplayMode() override { return E_NOTIMPL; }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override { return E_NOTIMPL; }
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override { return E_NOTIMPL; }
    // Neither total nor free is written. Code that reports or budgets video memory sees whatever
    // it initialised these variables to unless the fake overrides this.
    HRESULT GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) override { return E_NOTIMPL; }
    HRESULT GetSurfaceFromDC(HDC dc, LPDIRECTDRAWSURFACE4* surface) override { return E_NOTIMPL; }
    HRESULT RestoreAllSurfaces() override { return E_NOTIMPL; }
    // This is not one of DirectDraw's own codes for a lost or exclusive mode. A caller that
    // accepts only DD_OK sees a display that is not ready, and one that looks for a particular
    // DDERR code finds no match.
    HRESULT TestCooperativeLevel() override { return E_NOTIMPL; }
    HRESULT GetDeviceIdentifier(LPDDDEVICEIDENTIFIER identifier, DWORD flags) override { return E_NOTIMPL; }
};

// Base for a fake surface. It holds no pixels, description or attachments, so a fake that needs
// any of these keeps them itself and overrides the methods that expose them.
struct StubSurface4 : IDirectDrawSurface4 {
    virtual ~StubSurface4() = default;
    // In this generation of DirectX a texture interface is obtained by querying its surface, so a
    // fake surface that serves as a texture must override this and set *object.
    HRESULT QueryInterface(REFIID riid, void** object) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    // The surface survives any number of releases; a test that wants to check for balanced
    // references has to count them in its own override.
    ULONG Release() override { return 1; }
    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE4 surface) override { return E_NOTIMPL; }
    HRESULT AddOverlayDirtyRect(LPRECT rect) override { return E_NOTIMPL; }
    // Nothing is copied or filled, and neither rectangle, source nor effects is read, so null
    // pointers are accepted here.
    HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX effects) override
    {
        return E_NOTIMPL;
    }
    HRESULT BltBatch(LPDDBLTBATCH batch, DWORD count, DWORD flags) override { return E_NOTIMPL; }
    HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE4 surface) override { return E_NOTIMPL; }
    HRESULT EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK2 callback) override { return E_NOTIMPL; }
    HRESULT EnumOverlayZOrders(DWORD flags, LPVOID context, LPDDENUMSURFACESCALLBACK2 callback) override
    {
        return E_NOTIMPL;
    }
    HRESULT Flip(LPDIRECTDRAWSURFACE4 targetOverride, DWORD flags) override { return E_NOTIMPL; }
    // Code that walks a mip chain or looks for a back buffer gets a failure at its first step,
    // with *surface unchanged. A fake with several levels returns the next surface here and a
    // failure after the last one.
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE4* surface) override { return E_NOTIMPL; }
    HRESULT GetBltStatus(DWORD flags) override { return E_NOTIMPL; }
    HRESULT GetCaps(LPDDSCAPS2 caps) override { return E_NOTIMPL; }
    HRESULT GetClipper(LPDIRECTDRAWCLIPPER* clipper) override { return E_NOTIMPL; }
    HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key) override { return E_NOTIMPL; }
    // No device context is produced and *dc keeps its old value, so text drawing through GDI needs
    // a fake that overrides both this and ReleaseDC.
    HRESULT GetDC(HDC* dc) override { return E_NOTIMPL; }
    HRESULT GetFlipStatus(DWORD flags) override { return E_NOTIMPL; }
    HRESULT GetOverlayPosition(LPLONG x, LPLONG y) override { return E_NOTIMPL; }
    HRESULT GetPalette(LPDIRECTDRAWPALETTE* palette) override { return E_NOTIMPL; }
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override { return E_NOTIMPL; }
    // The size, pitch and pixel format stay as the caller left them. An override should be kept
    // consistent with what the fake's Lock reports.
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) override { return E_NOTIMPL; }
    HRESULT Initialize(LPDIRECTDRAW directDraw, LPDDSURFACEDESC2 desc) override { return E_NOTIMPL; }
    // The result is neither DD_OK nor DDERR_SURFACELOST: a test for equality with the lost code
    // reads it as not lost, while a test for any failure reads it as lost. A fake used with such
    // checks should state its answer explicitly.
    HRESULT IsLost() override { return E_NOTIMPL; }
    // The description receives no pixel pointer or pitch, so the caller must not write after this
    // failure. A fake with a pixel buffer overrides this and fills in lpSurface and lPitch for
    // memory that lasts at least until Unlock.
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override { return E_NOTIMPL; }
    HRESULT ReleaseDC(HDC dc) override { return E_NOTIMPL; }
    HRESULT Restore() override { return E_NOTIMPL; }
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override { return E_NOTIMPL; }
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override { return E_NOTIMPL; }
    HRESULT SetOverlayPosition(LONG x, LONG y) override { return E_NOTIMPL; }
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override { return E_NOTIMPL; }
    // Still fails when only Lock is overridden, so the two are best overridden together if the
    // caller checks both results.
    HRESULT Unlock(LPRECT rect) override { return E_NOTIMPL; }
    HRESULT UpdateOverlay(LPRECT sourceRect, LPDIRECTDRAWSURFACE4 dest, LPRECT destRect, DWORD flags,
                          LPDDOVERLAYFX effects) override
    {
        return E_NOTIMPL;
    }
    HRESULT UpdateOverlayDisplay(DWORD flags) override { return E_NOTIMPL; }
    HRESULT UpdateOverlayZOrder(DWORD flags, LPDIRECTDRAWSURFACE4 reference) override { return E_NOTIMPL; }
    HRESULT GetDDInterface(LPVOID* directDraw) override { return E_NOTIMPL; }
    HRESULT PageLock(DWORD flags) override { return E_NOTIMPL; }
    HRESULT PageUnlock(DWORD flags) override { return E_NOTIMPL; }
    HRESULT SetSurfaceDesc(LPDDSURFACEDESC2 desc, DWORD flags) override { return E_NOTIMPL; }
    HRESULT SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags) override { return E_NOTIMPL; }
    HRESULT GetPrivateData(REFGUID tag, LPVOID data, LPDWORD size) override { return E_NOTIMPL; }
    HRESULT FreePrivateData(REFGUID tag) override { return E_NOTIMPL; }
    HRESULT GetUniquenessValue(LPDWORD value) override { return E_NOTIMPL; }
    HRESULT ChangeUniquenessValue() override { return E_NOTIMPL; }
};

// Base for a fake rendering device. It remembers no state: what is passed to a Set method is
// dropped, and the matching Get method fails without writing. A test that follows state changes
// records them in its own overrides.
struct StubDevice3 : IDirect3DDevice3 {
    virtual ~StubDevice3() = default;
    HRESULT QueryInterface(REFIID riid, void** object) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Both descriptions stay unfilled, so limits such as the largest texture size are those the
    // caller initialised.
    HRESULT GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC emulation) override { return E_NOTIMPL; }
    HRESULT GetStats(LPD3DSTATS stats) override { return E_NOTIMPL; }
    HRESULT AddViewport(LPDIRECT3DVIEWPORT3 viewport) override { return E_NOTIMPL; }
    HRESULT DeleteViewport(LPDIRECT3DVIEWPORT3 viewport) override { return E_NOTIMPL; }
    HRESULT NextViewport(LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    // The callback is not called, so code that collects formats ends up with none. A fake that
    // offers formats calls it once for each and stops when it returns DDENUMRET_CANCEL.
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override { return E_NOTIMPL; }
    // A caller that checks this result skips its drawing, so a fake meant to record draw calls
    // usually needs this to succeed.
    HRESULT BeginScene() override { return E_NOTIMPL; }
    HRESULT EndScene() override { return E_NOTIMPL; }
    HRESULT GetDirect3D(LPDIRECT3D3* direct3D) override { return E_NOTIMPL; }
    HRESULT SetCurrentViewport(LPDIRECT3DVIEWPORT3 viewport) override { return E_NOTIMPL; }
    HRESULT GetCurrentViewport(LPDIRECT3DVIEWPORT3* viewport) override { return E_NOTIMPL; }
    HRESULT SetRenderTarget(LPDIRECTDRAWSURFACE4 surface, DWORD flags) override { return E_NOTIMPL; }
    HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE4* surface) override { return E_NOTIMPL; }
    HRESULT Begin(D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD flags) override { return E_NOTIMPL; }
    HRESULT BeginIndexed(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount,
                         DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT Vertex(LPVOID vertex) override { return E_NOTIMPL; }
    HRESULT Index(WORD index) override { return E_NOTIMPL; }
    HRESULT End(DWORD flags) override { return E_NOTIMPL; }
    // *value is not written, so code that saves a state in order to restore it later would restore
    // its own initial value unless this is overridden.
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override { return E_NOTIMPL; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override { return E_NOTIMPL; }
    HRESULT GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) override { return E_NOTIMPL; }
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override { return E_NOTIMPL; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override { return E_NOTIMPL; }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override { return E_NOTIMPL; }
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override { return E_NOTIMPL; }
    // The vertices are not read, so their format and count do not matter here. An override that
    // keeps them must copy them, because the caller may reuse its buffer after the call.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount,
                          DWORD flags) override
    {
        return E_NOTIMPL;
    }
    // The index list is ignored like the vertices; neither array is dereferenced.
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount,
                                 LPWORD indices, DWORD indexCount, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetClipStatus(LPD3DCLIPSTATUS status) override { return E_NOTIMPL; }
    HRESULT GetClipStatus(LPD3DCLIPSTATUS status) override { return E_NOTIMPL; }
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data,
                                 DWORD vertexCount, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data,
                                        DWORD vertexCount, LPWORD indices, DWORD indexCount, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, DWORD startVertex, DWORD vertexCount,
                            DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, LPWORD indices,
                                   DWORD indexCount, DWORD flags) override
    {
        return E_NOTIMPL;
    }
    HRESULT ComputeSphereVisibility(LPD3DVECTOR centers, LPD3DVALUE radii, DWORD sphereCount, DWORD flags,
                                    LPDWORD returnValues) override
    {
        return E_NOTIMPL;
    }
    // Sets no pointer and adds no reference, so after the failure there is nothing for the caller
    // to release.
    HRESULT GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture) override { return E_NOTIMPL; }
    // The texture is not retained, so binding it here does not extend its life.
    HRESULT SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture) override { return E_NOTIMPL; }
    // Like the render states, stage states are not stored, and *value stays unchanged.
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value) override
    {
        return E_NOTIMPL;
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override { return E_NOTIMPL; }
    // The pass count is not written; a caller that tries out blending setups sees each one
    // refused.
    HRESULT ValidateDevice(LPDWORD passes) override { return E_NOTIMPL; }
};

// Base for a fake texture, mostly useful as a distinct address that can be bound and compared. It
// has no link to a surface; a fake that needs one adds it and answers QueryInterface.
struct StubTexture2 : IDirect3DTexture2 {
    virtual ~StubTexture2() = default;
    HRESULT QueryInterface(REFIID riid, void** object) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // The handle is not written, so it must not be used after this call.
    HRESULT GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle) override { return E_NOTIMPL; }
    HRESULT PaletteChanged(DWORD start, DWORD count) override { return E_NOTIMPL; }
    // Copies nothing from source, so a test of texture uploads overrides this to see which texture
    // was loaded from which.
    HRESULT Load(LPDIRECT3DTEXTURE2 source) override { return E_NOTIMPL; }
};

#pragma GCC diagnostic pop
