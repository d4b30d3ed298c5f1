// gmock stand-ins for the DirectDraw and Direct3D interfaces, for tests where the calls made
// are the point.
#pragma once

#include <platform/d3d.h>

#include <gmock/gmock.h>

// Calls are answered by the expectations a test sets. Without an action gmock returns zero, which
// as an HRESULT is DD_OK, so an unprepared call looks like success while its output pointers stay
// unwritten. A plain mock also prints a warning for a call to a method that has no expectation;
// NiceMock silences it and StrictMock turns it into a failure. The directDraw pointer in
// fakewin32::State can hold this mock, and DirectDrawCreate then hands it to the code under test.
class MockDirectDraw : public IDirectDraw {
public:
    // A successful query needs an action that writes argument 1 as well as returning 0; with the
    // return value alone, the caller goes on to use whatever its pointer held before.
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    // No count is kept and reaching zero deletes nothing: the default answer is 0 and the mock's
    // lifetime belongs to the test. Balanced references have to be checked by expecting as many
    // Release calls as the code owes.
    MOCK_METHOD(ULONG, Release, (), (override));
    MOCK_METHOD(HRESULT, Compact, (), (override));
    MOCK_METHOD(HRESULT, CreateClipper, (DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer), (override));
    // The parameter list has parentheses of its own because MOCK_METHOD is a macro and would
    // otherwise split it at the commas. The override at the end makes the compiler reject a
    // signature that differs from the interface.
    MOCK_METHOD(HRESULT, CreatePalette,
                (DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette, IUnknown* outer), (override));
    // A matcher given a plain pointer for desc compares addresses. To check the fields, look
    // through the pointer with Pointee or Field, which gmock does during the call, while a
    // caller's local description still exists.
    MOCK_METHOD(HRESULT, CreateSurface, (LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface, IUnknown* outer),
                (override));
    MOCK_METHOD(HRESULT, DuplicateSurface, (LPDIRECTDRAWSURFACE source, LPDIRECTDRAWSURFACE* copy), (override));
    // The mock never runs the callback by itself, so the caller sees an empty list. An action that
    // offers modes calls argument 3 with a description and argument 2 as the context, and should
    // stop once it gets DDENUMRET_CANCEL.
    MOCK_METHOD(HRESULT, EnumDisplayModes,
                (DWORD flags, LPDDSURFACEDESC desc, LPVOID context, LPDDENUMMODESCALLBACK callback), (override));
    MOCK_METHOD(HRESULT, EnumSurfaces,
                (DWORD flags, LPDDSURFACEDESC desc, LPVOID context, LPDDENUMSURFACESCALLBACK callback), (override));
    MOCK_METHOD(HRESULT, FlipToGDISurface, (), (override));
    MOCK_METHOD(HRESULT, GetCaps, (LPDDCAPS driverCaps, LPDDCAPS helCaps), (override));
    MOCK_METHOD(HRESULT, GetDisplayMode, (LPDDSURFACEDESC desc), (override));
    MOCK_METHOD(HRESULT, GetFourCCCodes, (LPDWORD count, LPDWORD codes), (override));
    MOCK_METHOD(HRESULT, GetGDISurface, (LPDIRECTDRAWSURFACE * surface), (override));
    MOCK_METHOD(HRESULT, GetMonitorFrequency, (LPDWORD frequency), (override));
    MOCK_METHOD(HRESULT, GetScanLine, (LPDWORD line), (override));
    // Code that polls until the blank starts needs an action that changes inBlank between calls,
    // FALSE and then TRUE for instance; the default never writes it.
    MOCK_METHOD(HRESULT, GetVerticalBlankStatus, (BOOL * inBlank), (override));
    MOCK_METHOD(HRESULT, Initialize, (GUID * driver), (override));
    MOCK_METHOD(HRESULT, RestoreDisplayMode, (), (override));
    MOCK_METHOD(HRESULT, SetCooperativeLevel, (HWND window, DWORD flags), (override));
    MOCK_METHOD(HRESULT, SetDisplayMode, (DWORD width, DWORD height, DWORD bitsPerPixel), (override));
    MOCK_METHOD(HRESULT, WaitForVerticalBlank, (DWORD flags, HANDLE event), (override));
};

// Not related to MockDirectDraw by inheritance, so expectations set on one do not count for the
// other. Code that starts from IDirectDraw reaches this mock only if the first mock's
// QueryInterface action writes its address. Descriptions and surfaces here are the DDSURFACEDESC2
// and IDirectDrawSurface4 kinds.
class MockDirectDraw4 : public IDirectDraw4 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    MOCK_METHOD(HRESULT, Compact, (), (override));
    MOCK_METHOD(HRESULT, CreateClipper, (DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer), (override));
    MOCK_METHOD(HRESULT, CreatePalette,
                (DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette, IUnknown* outer), (override));
    // The new surface goes out through argument 1. When the code makes several, give each call its
    // own WillOnce in order; one repeated action hands the same surface out again and again.
    MOCK_METHOD(HRESULT, CreateSurface, (LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface, IUnknown* outer),
                (override));
    MOCK_METHOD(HRESULT, DuplicateSurface, (LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4* copy), (override));
    MOCK_METHOD(HRESULT, EnumDisplayModes,
                (DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context, LPDDENUMMODESCALLBACK2 callback), (override));
    MOCK_METHOD(HRESULT, EnumSurfaces,
                (DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context, LPDDENUMSURFACESCALLBACK2 callback), (override));
    MOCK_METHOD(HRESULT, FlipToGDISurface, (), (override));
    MOCK_METHOD(HRESULT, GetCaps, (LPDDCAPS driverCaps, LPDDCAPS helCaps), (override));
    // The default leaves desc as the caller prepared it, so code that reads the width, height or
    // pixel format needs an action that fills them in.
    MOCK_METHOD(HRESULT, GetDisplayMode, (LPDDSURFACEDESC2 desc), (override));
    MOCK_METHOD(HRESULT, GetFourCCCodes, (LPDWORD count, LPDWORD codes), (override));
    MOCK_METHOD(HRESULT, GetGDISurface, (LPDIRECTDRAWSURFACE4 * surface), (override));
    MOCK_METHOD(HRESULT, GetMonitorFrequency, (LPDWORD frequency), (override));
    MOCK_METHOD(HRESULT, GetScanLine, (LPDWORD line), (override));
    MOCK_METHOD(HRESULT, GetVerticalBlankStatus, (BOOL * inBlank), (override));
    MOCK_METHOD(HRESULT, Initialize, (GUID * driver), (override));
    MOCK_METHOD(HRESULT, RestoreDisplayMode, (), (override));
    MOCK_METHOD(HRESULT, SetCooperativeLevel, (HWND window, DWORD flags), (override));
    // Takes five arguments where the older interface takes three, so an expectation needs five
    // matchers. A refresh rate of 0 asks for the driver's default.
    MOCK_METHOD(HRESULT, SetDisplayMode,
                (DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags), (override));
    MOCK_METHOD(HRESULT, WaitForVerticalBlank, (DWORD flags, HANDLE event), (override));
    // Two results come back, the total in argument 1 and the free amount in argument 2; an action
    // has to write both for code that compares them.
    MOCK_METHOD(HRESULT, GetAvailableVidMem, (LPDDSCAPS2 caps, LPDWORD total, LPDWORD free), (override));
    MOCK_METHOD(HRESULT, GetSurfaceFromDC, (HDC dc, LPDIRECTDRAWSURFACE4* surface), (override));
    // Has no effect on surface mocks: their Restore is not called and their IsLost answers stay
    // the same unless an action arranges it.
    MOCK_METHOD(HRESULT, RestoreAllSurfaces, (), (override));
    MOCK_METHOD(HRESULT, TestCooperativeLevel, (), (override));
    MOCK_METHOD(HRESULT, GetDeviceIdentifier, (LPDDDEVICEIDENTIFIER identifier, DWORD flags), (override));
};

// Holds no pixels, attachments or lost flag, and its methods do not influence each other: after
// AddAttachedSurface, GetAttachedSurface still answers only what the test told it to. FakeSurface
// in testing/FakeDirectDraw.h does keep such state.
class MockSurface4 : public IDirectDrawSurface4 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    MOCK_METHOD(HRESULT, AddAttachedSurface, (LPDIRECTDRAWSURFACE4 surface), (override));
    MOCK_METHOD(HRESULT, AddOverlayDirtyRect, (LPRECT rect), (override));
    // A colour fill has no source surface and carries its colour in effects, so an expectation for
    // one matches a null argument 1 and looks inside argument 4.
    MOCK_METHOD(HRESULT, Blt,
                (LPRECT destRect, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags, LPDDBLTFX effects),
                (override));
    MOCK_METHOD(HRESULT, BltBatch, (LPDDBLTBATCH batch, DWORD count, DWORD flags), (override));
    MOCK_METHOD(HRESULT, BltFast, (DWORD x, DWORD y, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, DeleteAttachedSurface, (DWORD flags, LPDIRECTDRAWSURFACE4 surface), (override));
    MOCK_METHOD(HRESULT, EnumAttachedSurfaces, (LPVOID context, LPDDENUMSURFACESCALLBACK2 callback), (override));
    MOCK_METHOD(HRESULT, EnumOverlayZOrders, (DWORD flags, LPVOID context, LPDDENUMSURFACESCALLBACK2 callback),
                (override));
    MOCK_METHOD(HRESULT, Flip, (LPDIRECTDRAWSURFACE4 targetOverride, DWORD flags), (override));
    // By COM convention the surface handed out carries a reference that the caller must release.
    // When an action returns another mock here, expect one Release on that mock for each
    // successful call.
    MOCK_METHOD(HRESULT, GetAttachedSurface, (LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE4* surface), (override));
    MOCK_METHOD(HRESULT, GetBltStatus, (DWORD flags), (override));
    MOCK_METHOD(HRESULT, GetCaps, (LPDDSCAPS2 caps), (override));
    MOCK_METHOD(HRESULT, GetClipper, (LPDIRECTDRAWCLIPPER * clipper), (override));
    MOCK_METHOD(HRESULT, GetColorKey, (DWORD flags, LPDDCOLORKEY key), (override));
    // Each successful GetDC has to be matched by ReleaseDC with the same handle. Separate
    // expectations check the counts but not the order, which needs InSequence or After.
    MOCK_METHOD(HRESULT, GetDC, (HDC * dc), (override));
    MOCK_METHOD(HRESULT, GetFlipStatus, (DWORD flags), (override));
    MOCK_METHOD(HRESULT, GetOverlayPosition, (LPLONG x, LPLONG y), (override));
    MOCK_METHOD(HRESULT, GetPalette, (LPDIRECTDRAWPALETTE * palette), (override));
    MOCK_METHOD(HRESULT, GetPixelFormat, (LPDDPIXELFORMAT format), (override));
    MOCK_METHOD(HRESULT, GetSurfaceDesc, (LPDDSURFACEDESC2 desc), (override));
    MOCK_METHOD(HRESULT, Initialize, (LPDIRECTDRAW directDraw, LPDDSURFACEDESC2 desc), (override));
    // The default 0 means that the surface is intact. To lead code through recovery, return
    // DDERR_SURFACELOST once and 0 afterwards, and expect Restore in between.
    MOCK_METHOD(HRESULT, IsLost, (), (override));
    // The default reports success but sets neither lpSurface nor lPitch, so a caller that writes
    // pixels would follow a stray pointer. An action must point argument 1 at memory of at least
    // the pitch times the height, or return a failure.
    MOCK_METHOD(HRESULT, Lock, (LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event), (override));
    MOCK_METHOD(HRESULT, ReleaseDC, (HDC dc), (override));
    MOCK_METHOD(HRESULT, Restore, (), (override));
    MOCK_METHOD(HRESULT, SetClipper, (LPDIRECTDRAWCLIPPER clipper), (override));
    MOCK_METHOD(HRESULT, SetColorKey, (DWORD flags, LPDDCOLORKEY key), (override));
    MOCK_METHOD(HRESULT, SetOverlayPosition, (LONG x, LONG y), (override));
    MOCK_METHOD(HRESULT, SetPalette, (LPDIRECTDRAWPALETTE palette), (override));
    MOCK_METHOD(HRESULT, Unlock, (LPRECT rect), (override));
    MOCK_METHOD(HRESULT, UpdateOverlay,
                (LPRECT sourceRect, LPDIRECTDRAWSURFACE4 dest, LPRECT destRect, DWORD flags, LPDDOVERLAYFX effects),
                (override));
    MOCK_METHOD(HRESULT, UpdateOverlayDisplay, (DWORD flags), (override));
    MOCK_METHOD(HRESULT, UpdateOverlayZOrder, (DWORD flags, LPDIRECTDRAWSURFACE4 reference), (override));
    MOCK_METHOD(HRESULT, GetDDInterface, (LPVOID * directDraw), (override));
    MOCK_METHOD(HRESULT, PageLock, (DWORD flags), (override));
    MOCK_METHOD(HRESULT, PageUnlock, (DWORD flags), (override));
    MOCK_METHOD(HRESULT, SetSurfaceDesc, (LPDDSURFACEDESC2 desc, DWORD flags), (override));
    // The data arrives as an untyped pointer and a size; gmock keeps no copy, so its bytes have to
    // be compared while the call runs.
    MOCK_METHOD(HRESULT, SetPrivateData, (REFGUID tag, LPVOID data, DWORD size, DWORD flags), (override));
    MOCK_METHOD(HRESULT, GetPrivateData, (REFGUID tag, LPVOID data, LPDWORD size), (override));
    MOCK_METHOD(HRESULT, FreePrivateData, (REFGUID tag), (override));
    MOCK_METHOD(HRESULT, GetUniquenessValue, (LPDWORD value), (override));
    MOCK_METHOD(HRESULT, ChangeUniquenessValue, (), (override));
};

// Code under DirectX 6 gets this interface by querying the DirectDraw object, so the link is an
// action on MockDirectDraw4's QueryInterface. The objects it creates, such as the device and the
// viewport, are mocks the test makes and hands out through the output arguments.
class MockDirect3D3 : public IDirect3D3 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    // Here the callback is argument 0 and the context argument 1, the reverse of the DirectDraw
    // enumerations, where the context comes first. An action copied from one to the other has to
    // swap the indexes.
    MOCK_METHOD(HRESULT, EnumDevices, (LPD3DENUMDEVICESCALLBACK callback, LPVOID context), (override));
    // The new object is argument 0 in this method and the two after it, whereas CreateDevice puts
    // it in argument 2.
    MOCK_METHOD(HRESULT, CreateLight, (LPDIRECT3DLIGHT * light, IUnknown* outer), (override));
    MOCK_METHOD(HRESULT, CreateMaterial, (LPDIRECT3DMATERIAL3 * material, IUnknown* outer), (override));
    MOCK_METHOD(HRESULT, CreateViewport, (LPDIRECT3DVIEWPORT3 * viewport, IUnknown* outer), (override));
    MOCK_METHOD(HRESULT, FindDevice, (LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result), (override));
    MOCK_METHOD(HRESULT, CreateDevice,
                (REFCLSID deviceGuid, LPDIRECTDRAWSURFACE4 renderTarget, LPDIRECT3DDEVICE3* device, IUnknown* outer),
                (override));
    MOCK_METHOD(HRESULT, CreateVertexBuffer,
                (LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER* buffer, DWORD flags, IUnknown* outer), (override));
    // With no action the callback is not run, and the caller finds no depth format at all. The
    // callback is argument 1 and its context argument 2.
    MOCK_METHOD(HRESULT, EnumZBufferFormats,
                (REFCLSID deviceGuid, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context), (override));
    MOCK_METHOD(HRESULT, EvictManagedTextures, (), (override));
};

// Records calls but keeps no device state, which suits tests of which calls are made and how
// often. FakeDevice is the one that remembers render states, textures and the world transform and
// copies the drawn vertices. Order across methods is checked only where a test asks for it, with
// InSequence for example.
class MockDevice3 : public IDirect3DDevice3 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    // Both descriptions stay as the caller left them by default, so code that chooses a path by
    // capability needs an action that fills the one it reads.
    MOCK_METHOD(HRESULT, GetCaps, (LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC emulation), (override));
    MOCK_METHOD(HRESULT, GetStats, (LPD3DSTATS stats), (override));
    MOCK_METHOD(HRESULT, AddViewport, (LPDIRECT3DVIEWPORT3 viewport), (override));
    MOCK_METHOD(HRESULT, DeleteViewport, (LPDIRECT3DVIEWPORT3 viewport), (override));
    MOCK_METHOD(HRESULT, NextViewport, (LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport, DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, EnumTextureFormats, (LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context), (override));
    // Drawing belongs between BeginScene and EndScene. The mock does not enforce this, so a test
    // that cares puts the two and the draws in one sequence.
    MOCK_METHOD(HRESULT, BeginScene, (), (override));
    MOCK_METHOD(HRESULT, EndScene, (), (override));
    MOCK_METHOD(HRESULT, GetDirect3D, (LPDIRECT3D3 * direct3D), (override));
    MOCK_METHOD(HRESULT, SetCurrentViewport, (LPDIRECT3DVIEWPORT3 viewport), (override));
    MOCK_METHOD(HRESULT, GetCurrentViewport, (LPDIRECT3DVIEWPORT3 * viewport), (override));
    MOCK_METHOD(HRESULT, SetRenderTarget, (LPDIRECTDRAWSURFACE4 surface, DWORD flags), (override));
    MOCK_METHOD(HRESULT, GetRenderTarget, (LPDIRECTDRAWSURFACE4 * surface), (override));
    MOCK_METHOD(HRESULT, Begin, (D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD flags), (override));
    MOCK_METHOD(HRESULT, BeginIndexed,
                (D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, Vertex, (LPVOID vertex), (override));
    MOCK_METHOD(HRESULT, Index, (WORD index), (override));
    MOCK_METHOD(HRESULT, End, (DWORD flags), (override));
    // Does not see what SetRenderState was given: after setting a state to 1, this still leaves
    // value unwritten. Code that saves a state and restores it later needs an action that supplies
    // the old value.
    MOCK_METHOD(HRESULT, GetRenderState, (D3DRENDERSTATETYPE state, LPDWORD value), (override));
    MOCK_METHOD(HRESULT, SetRenderState, (D3DRENDERSTATETYPE state, DWORD value), (override));
    MOCK_METHOD(HRESULT, GetLightState, (D3DLIGHTSTATETYPE state, LPDWORD value), (override));
    MOCK_METHOD(HRESULT, SetLightState, (D3DLIGHTSTATETYPE state, DWORD value), (override));
    // The matrix comes by address, often that of a local variable, so its elements must be checked
    // or copied in an action during the call.
    MOCK_METHOD(HRESULT, SetTransform, (D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix), (override));
    MOCK_METHOD(HRESULT, GetTransform, (D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix), (override));
    MOCK_METHOD(HRESULT, MultiplyTransform, (D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix), (override));
    // The vertices are a bare pointer whose layout depends on vertexFormat. gmock stores no copy,
    // so an action has to cast and read argument 2 before returning, for no more than argument 3
    // vertices.
    MOCK_METHOD(HRESULT, DrawPrimitive,
                (D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD flags),
                (override));
    // The two counts are independent. Two triangles that share an edge, drawn as a triangle list,
    // come as vertexCount 4 and indexCount 6, and each index must be below 4.
    MOCK_METHOD(HRESULT, DrawIndexedPrimitive,
                (D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, LPWORD indices,
                 DWORD indexCount, DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, SetClipStatus, (LPD3DCLIPSTATUS status), (override));
    MOCK_METHOD(HRESULT, GetClipStatus, (LPD3DCLIPSTATUS status), (override));
    // Strided data names a separate array and step for each vertex component, so a check has to
    // follow those pointers and not one packed vertex block.
    MOCK_METHOD(HRESULT, DrawPrimitiveStrided,
                (D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount,
                 DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, DrawIndexedPrimitiveStrided,
                (D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount,
                 LPWORD indices, DWORD indexCount, DWORD flags),
                (override));
    // The vertices live in the buffer object, so the call shows only which range is drawn:
    // startVertex 4 with vertexCount 3 covers vertices 4, 5 and 6. The indexed form below has no
    // range and picks its vertices by index alone.
    MOCK_METHOD(HRESULT, DrawPrimitiveVB,
                (D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, DWORD startVertex, DWORD vertexCount,
                 DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, DrawIndexedPrimitiveVB,
                (D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, LPWORD indices, DWORD indexCount, DWORD flags),
                (override));
    MOCK_METHOD(HRESULT, ComputeSphereVisibility,
                (LPD3DVECTOR centers, LPD3DVALUE radii, DWORD sphereCount, DWORD flags, LPDWORD returnValues),
                (override));
    // Unrelated to what SetTexture received. A real device adds a reference to the texture it
    // returns, so an action that hands out a mock should go with an expected Release.
    MOCK_METHOD(HRESULT, GetTexture, (DWORD stage, LPDIRECT3DTEXTURE2* texture), (override));
    MOCK_METHOD(HRESULT, SetTexture, (DWORD stage, LPDIRECT3DTEXTURE2 texture), (override));
    MOCK_METHOD(HRESULT, GetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value), (override));
    MOCK_METHOD(HRESULT, SetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value), (override));
    // Returns its verdict twice, as the HRESULT and as the number of passes. With the default the
    // first says success and the second is unwritten.
    MOCK_METHOD(HRESULT, ValidateDevice, (LPDWORD passes), (override));
};

// Stands alone from the device mock: making it current there is only a recorded SetCurrentViewport
// call and changes nothing here.
class MockViewport3 : public IDirect3DViewport3 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    MOCK_METHOD(HRESULT, Initialize, (LPDIRECT3D direct3D), (override));
    MOCK_METHOD(HRESULT, GetViewport, (LPD3DVIEWPORT data), (override));
    MOCK_METHOD(HRESULT, SetViewport, (LPD3DVIEWPORT data), (override));
    MOCK_METHOD(HRESULT, TransformVertices, (DWORD count, LPD3DTRANSFORMDATA data, DWORD flags, LPDWORD offscreen),
                (override));
    MOCK_METHOD(HRESULT, LightElements, (DWORD count, LPD3DLIGHTDATA data), (override));
    MOCK_METHOD(HRESULT, SetBackground, (D3DMATERIALHANDLE material), (override));
    // Has two outputs, the handle and a flag that tells whether a background is set; an action
    // should write both. GetBackgroundDepth and GetBackgroundDepth2 follow the same pattern.
    MOCK_METHOD(HRESULT, GetBackground, (LPD3DMATERIALHANDLE material, BOOL* valid), (override));
    MOCK_METHOD(HRESULT, SetBackgroundDepth, (LPDIRECTDRAWSURFACE surface), (override));
    MOCK_METHOD(HRESULT, GetBackgroundDepth, (LPDIRECTDRAWSURFACE * surface, BOOL* valid), (override));
    // Carries no colour, since this form fills with the background material. Clear2 below passes
    // colour, depth and stencil itself, so expectations on one say nothing about code that uses
    // the other.
    MOCK_METHOD(HRESULT, Clear, (DWORD count, LPD3DRECT rects, DWORD flags), (override));
    MOCK_METHOD(HRESULT, AddLight, (LPDIRECT3DLIGHT light), (override));
    MOCK_METHOD(HRESULT, DeleteLight, (LPDIRECT3DLIGHT light), (override));
    MOCK_METHOD(HRESULT, NextLight, (LPDIRECT3DLIGHT reference, LPDIRECT3DLIGHT* light, DWORD flags), (override));
    MOCK_METHOD(HRESULT, GetViewport2, (LPD3DVIEWPORT2 data), (override));
    // The viewport data comes by address, so its size and clip fields are checked through the
    // pointer during the call.
    MOCK_METHOD(HRESULT, SetViewport2, (LPD3DVIEWPORT2 data), (override));
    MOCK_METHOD(HRESULT, SetBackgroundDepth2, (LPDIRECTDRAWSURFACE4 surface), (override));
    MOCK_METHOD(HRESULT, GetBackgroundDepth2, (LPDIRECTDRAWSURFACE4 * surface, BOOL* valid), (override));
    MOCK_METHOD(HRESULT, Clear2, (DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil),
                (override));
};

// Remembers no material: what SetMaterial receives is not what GetMaterial gives back unless an
// action copies it.
class MockMaterial3 : public IDirect3DMaterial3 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    MOCK_METHOD(HRESULT, SetMaterial, (LPD3DMATERIAL material), (override));
    MOCK_METHOD(HRESULT, GetMaterial, (LPD3DMATERIAL material), (override));
    // The handle goes out through argument 1 and is what a viewport's SetBackground takes. Choose
    // a recognisable nonzero number in the action, and expect the same number there to prove that
    // the two calls are connected.
    MOCK_METHOD(HRESULT, GetHandle, (LPDIRECT3DDEVICE3 device, LPD3DMATERIALHANDLE handle), (override));
};

// Counts its references apart from a surface mock, unlike FakeTexture, which forwards AddRef and
// Release to its surface. A test that hands this out from a surface's QueryInterface therefore
// sets the Release expectations on each object separately.
class MockTexture2 : public IDirect3DTexture2 {
public:
    MOCK_METHOD(HRESULT, QueryInterface, (REFIID riid, void** object), (override));
    MOCK_METHOD(ULONG, AddRef, (), (override));
    MOCK_METHOD(ULONG, Release, (), (override));
    MOCK_METHOD(HRESULT, GetHandle, (LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle), (override));
    MOCK_METHOD(HRESULT, PaletteChanged, (DWORD start, DWORD count), (override));
    // Copies no pixels; only the source pointer can be checked. The call is made on the
    // destination, so the mock that carries this expectation is the texture being filled.
    MOCK_METHOD(HRESULT, Load, (LPDIRECT3DTEXTURE2 source), (override));
};
