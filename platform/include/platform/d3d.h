// Direct3D 6 as this system uses it: the Direct3D object, the device, viewports, textures and
// materials, their identifiers and result codes.
#pragma once

#include <platform/ddraw.h>
#include <platform/d3dcaps.h>
#include <platform/d3dtypes.h>

// Declares the Direct3D 6 calls as abstract COM interfaces, with their error codes and the GUIDs
// that QueryInterface and CreateDevice take. IDirect3D3 is the factory: it makes the device on a
// DirectDraw surface, and the viewports and materials that go with it. A viewport is added to the
// device and made current before drawing, textures are bound to numbered stages, and drawing goes
// between BeginScene and EndScene. The order of the virtual methods fixes the vtable layout, so
// callers and implementations must be built against the same order.
struct IDirect3D;
struct IDirect3D3;
struct IDirect3DDevice2;
struct IDirect3DDevice3;
struct IDirect3DViewport3;
struct IDirect3DTexture2;
struct IDirect3DMaterial3;
struct IDirect3DLight;
struct IDirect3DVertexBuffer;
using LPDIRECT3D = IDirect3D*;
using LPDIRECT3D3 = IDirect3D3*;
using LPDIRECT3DDEVICE2 = IDirect3DDevice2*;
using LPDIRECT3DDEVICE3 = IDirect3DDevice3*;
using LPDIRECT3DVIEWPORT3 = IDirect3DViewport3*;
using LPDIRECT3DTEXTURE2 = IDirect3DTexture2*;
using LPDIRECT3DMATERIAL3 = IDirect3DMaterial3*;
using LPDIRECT3DLIGHT = IDirect3DLight*;
using LPDIRECT3DVERTEXBUFFER = IDirect3DVertexBuffer*;

// Records that only methods this system never calls take; they stay incomplete.
struct D3DFINDDEVICESEARCH;
// With no definition, a pointer to one of these can be declared and passed on, but sizeof or
// member access does not compile.
struct D3DFINDDEVICERESULT;
struct D3DVERTEXBUFFERDESC;
using LPD3DFINDDEVICESEARCH = D3DFINDDEVICESEARCH*;
using LPD3DFINDDEVICERESULT = D3DFINDDEVICERESULT*;
using LPD3DVERTEXBUFFERDESC = D3DVERTEXBUFFERDESC*;

using LPD3DENUMDEVICESCALLBACK = HRESULT (*)(GUID* guid, LPSTR description, LPSTR name, LPD3DDEVICEDESC hardware,
                                             LPD3DDEVICEDESC emulation, LPVOID context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(LPDDPIXELFORMAT format, LPVOID context);

// ---- Result codes --------------------------------------------------------------------------
constexpr HRESULT D3D_OK = DD_OK;
// MAKE_DDHRESULT adds the failure bit and the facility 0x876, so 705 (0x2C1) becomes 0x887602C1.
// The DDERR_ codes use the same facility, so a new number here must not repeat one from ddraw.h.
constexpr HRESULT D3DERR_INVALID_DEVICE = MAKE_DDHRESULT(705);
constexpr HRESULT D3DERR_INITFAILED = MAKE_DDHRESULT(706);
// BeginScene and EndScene must alternate: this code is for a second BeginScene while a scene is
// open, the next one for ending a scene that was never begun.
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MAKE_DDHRESULT(790);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MAKE_DDHRESULT(791);
constexpr HRESULT D3DERR_SCENE_BEGIN_FAILED = MAKE_DDHRESULT(792);
constexpr HRESULT D3DERR_SCENE_END_FAILED = MAKE_DDHRESULT(793);
// This code and the next concern the Begin, Vertex, Index, End sequence for a single primitive,
// not the scene.
constexpr HRESULT D3DERR_INBEGIN = MAKE_DDHRESULT(800);
constexpr HRESULT D3DERR_NOTINBEGIN = MAKE_DDHRESULT(801);
// The four viewport codes tell apart the steps of the setup: none added to the device, no data
// set, a viewport that belongs to no device, and none made current.
constexpr HRESULT D3DERR_NOVIEWPORTS = MAKE_DDHRESULT(802);
constexpr HRESULT D3DERR_VIEWPORTDATANOTSET = MAKE_DDHRESULT(803);
constexpr HRESULT D3DERR_VIEWPORTHASNODEVICE = MAKE_DDHRESULT(804);
constexpr HRESULT D3DERR_NOCURRENTVIEWPORT = MAKE_DDHRESULT(805);
constexpr HRESULT D3DERR_INVALIDVERTEXFORMAT = MAKE_DDHRESULT(2048);
constexpr HRESULT D3DERR_ZBUFFER_NOTPRESENT = MAKE_DDHRESULT(2070);
// Most of the codes from here on describe a combination of texture stage and render states that
// cannot work together, which is what ValidateDevice reports; each state may be acceptable when
// set alone.
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MAKE_DDHRESULT(2072);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = MAKE_DDHRESULT(2073);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = MAKE_DDHRESULT(2074);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = MAKE_DDHRESULT(2075);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = MAKE_DDHRESULT(2076);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = MAKE_DDHRESULT(2077);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = MAKE_DDHRESULT(2078);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = MAKE_DDHRESULT(2079);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MAKE_DDHRESULT(2081);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = MAKE_DDHRESULT(2082);

// ---- Interfaces ------------------------------------------------------------------------------
struct IDirect3D3 : IUnknown {
    // The callback asks for the next device with DDENUMRET_OK (1) and stops with DDENUMRET_CANCEL
    // (0). Returning D3D_OK, which is also 0, therefore ends the enumeration early.
    virtual HRESULT STDMETHODCALLTYPE EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) = 0;
    // In all the create methods outer is the COM aggregation parameter, for which DirectX callers
    // pass null.
    virtual HRESULT STDMETHODCALLTYPE CreateLight(LPDIRECT3DLIGHT* light, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateMaterial(LPDIRECT3DMATERIAL3* material, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateViewport(LPDIRECT3DVIEWPORT3* viewport, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result) = 0;
    // Direct3D 6 expects renderTarget to have been created with DDSCAPS_3DDEVICE, and its depth
    // buffer to be attached before this call.
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE4 renderTarget,
                                                   LPDIRECT3DDEVICE3* device, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER* buffer,
                                                         DWORD flags, IUnknown* outer) = 0;
    // Reports depth formats as DDPIXELFORMAT records, so that a caller can choose one for its
    // depth surface before creating the device.
    virtual HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID deviceGuid, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                         LPVOID context) = 0;
    virtual HRESULT STDMETHODCALLTYPE EvictManagedTextures() = 0;

protected:
    // Protected and non-virtual: delete through an interface pointer does not compile, which
    // leaves Release as the way to give the object up, and the destructor takes no vtable slot.
    ~IDirect3D3() = default;
};

// IDirect3DDevice3::NextViewport: which viewport it gives.
constexpr DWORD D3DNEXT_NEXT = 0x1;
// Head and tail name an end of the device's viewport list, so they do not depend on the reference
// argument; D3DNEXT_NEXT steps on from it.
constexpr DWORD D3DNEXT_HEAD = 0x2;
constexpr DWORD D3DNEXT_TAIL = 0x4;

// The 42 methods in interface order.
struct IDirect3DDevice3 : IUnknown {
    // Counting the three methods inherited from IUnknown, this is the fourth vtable slot.
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC emulation) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStats(LPD3DSTATS stats) = 0;
    // A viewport has to be added here before SetCurrentViewport can select it or its own
    // SetViewport2 can take effect on a device.
    virtual HRESULT STDMETHODCALLTYPE AddViewport(LPDIRECT3DVIEWPORT3 viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteViewport(LPDIRECT3DVIEWPORT3 viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE NextViewport(LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport,
                                                   DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDirect3D(LPDIRECT3D3* direct3D) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentViewport(LPDIRECT3DVIEWPORT3 viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentViewport(LPDIRECT3DVIEWPORT3* viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRenderTarget(LPDIRECTDRAWSURFACE4 surface, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderTarget(LPDIRECTDRAWSURFACE4* surface) = 0;
    // Begin opens a primitive whose vertices arrive one by one through Vertex. BeginIndexed gets
    // the whole vertex array at once and takes the following Index calls instead. End closes
    // either form.
    virtual HRESULT STDMETHODCALLTYPE Begin(D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginIndexed(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                                   DWORD vertexCount, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Vertex(LPVOID vertex) = 0;
    virtual HRESULT STDMETHODCALLTYPE Index(WORD index) = 0;
    virtual HRESULT STDMETHODCALLTYPE End(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) = 0;
    // The value is a raw DWORD. A state that holds a float takes the float's bits, so 1.0f is
    // passed as 0x3F800000 and not as 1.
    virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLightState(D3DLIGHTSTATETYPE state, DWORD value) = 0;
    // Matrices use the row-vector layout of D3DMATRIX, so a vertex is multiplied by world, then
    // view, then projection.
    virtual HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) = 0;
    // vertexCount counts vertices, not primitives: a list of two separate triangles needs 6. As
    // vertices is untyped, vertexFormat alone gives the layout and stride of each one.
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                                    DWORD vertexCount, DWORD flags) = 0;
    // Indices are 16-bit words, so one call can reach vertices 0 to 65535. A quad drawn as a
    // triangle list passes vertexCount 4 and indexCount 6.
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                                           DWORD vertexCount, LPWORD indices, DWORD indexCount,
                                                           DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClipStatus(LPD3DCLIPSTATUS status) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipStatus(LPD3DCLIPSTATUS status) = 0;
    // The strided forms take a separate pointer and stride for each vertex component, so
    // positions, normals and colours need not be interleaved.
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                                           LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount,
                                                           DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                                                  LPD3DDRAWPRIMITIVESTRIDEDDATA data,
                                                                  DWORD vertexCount, LPWORD indices,
                                                                  DWORD indexCount, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer,
                                                      DWORD startVertex, DWORD vertexCount, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer,
                                                             LPWORD indices, DWORD indexCount, DWORD flags) = 0;
    // centers, radii and returnValues are parallel arrays that must each hold sphereCount
    // elements.
    virtual HRESULT STDMETHODCALLTYPE ComputeSphereVisibility(LPD3DVECTOR centers, LPD3DVALUE radii,
                                                              DWORD sphereCount, DWORD flags,
                                                              LPDWORD returnValues) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture) = 0;
    // A null texture unbinds the stage. In Direct3D the device holds a reference to a bound
    // texture, so it must be unbound before its last reference can go.
    virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                           LPDWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                           DWORD value) = 0;
    // Judges the states and textures set at the moment of the call, so it belongs after the setup;
    // passes receives how many rendering passes that setup needs.
    virtual HRESULT STDMETHODCALLTYPE ValidateDevice(LPDWORD passes) = 0;

protected:
    ~IDirect3DDevice3() = default;
};

struct IDirect3DViewport3 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Initialize(LPDIRECT3D direct3D) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewport(LPD3DVIEWPORT data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT data) = 0;
    virtual HRESULT STDMETHODCALLTYPE TransformVertices(DWORD count, LPD3DTRANSFORMDATA data, DWORD flags,
                                                        LPDWORD offscreen) = 0;
    virtual HRESULT STDMETHODCALLTYPE LightElements(DWORD count, LPD3DLIGHTDATA data) = 0;
    // Takes a material handle, not an interface pointer; the handle comes from
    // IDirect3DMaterial3::GetHandle for the device in use.
    virtual HRESULT STDMETHODCALLTYPE SetBackground(D3DMATERIALHANDLE material) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackground(LPD3DMATERIALHANDLE material, BOOL* valid) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundDepth(LPDIRECTDRAWSURFACE surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackgroundDepth(LPDIRECTDRAWSURFACE* surface, BOOL* valid) = 0;
    // count is the number of rectangles in rects. The fill colour comes from the background
    // material, so one must be set before the target is cleared this way.
    virtual HRESULT STDMETHODCALLTYPE Clear(DWORD count, LPD3DRECT rects, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddLight(LPDIRECT3DLIGHT light) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteLight(LPDIRECT3DLIGHT light) = 0;
    virtual HRESULT STDMETHODCALLTYPE NextLight(LPDIRECT3DLIGHT reference, LPDIRECT3DLIGHT* light, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewport2(LPD3DVIEWPORT2 data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetViewport2(LPD3DVIEWPORT2 data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundDepth2(LPDIRECTDRAWSURFACE4 surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackgroundDepth2(LPDIRECTDRAWSURFACE4* surface, BOOL* valid) = 0;
    // Gets the colour, depth and stencil values directly, so it needs no background material.
    virtual HRESULT STDMETHODCALLTYPE Clear2(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                                             DWORD stencil) = 0;

protected:
    ~IDirect3DViewport3() = default;
};

// IDirect3D3 has no method that creates a texture: this interface is obtained by QueryInterface on
// a DirectDraw surface made with DDSCAPS_TEXTURE.
struct IDirect3DTexture2 : IUnknown {
    // Takes the older device interface, which is only forward declared here;
    // IDirect3DDevice3::SetTexture binds the interface pointer itself and needs no handle.
    virtual HRESULT STDMETHODCALLTYPE GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE PaletteChanged(DWORD start, DWORD count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(LPDIRECT3DTEXTURE2 source) = 0;

protected:
    ~IDirect3DTexture2() = default;
};

struct IDirect3DMaterial3 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetMaterial(LPD3DMATERIAL material) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaterial(LPD3DMATERIAL material) = 0;
    // A handle belongs to the device it was asked for, so a material used with another device
    // needs another call.
    virtual HRESULT STDMETHODCALLTYPE GetHandle(LPDIRECT3DDEVICE3 device, LPD3DMATERIALHANDLE handle) = 0;

protected:
    ~IDirect3DMaterial3() = default;
};

// As inline constexpr variables the GUIDs have one definition across all files that include the
// header, and no separate GUID library has to be linked.
inline constexpr GUID IID_IDirect3D3 = {0xBB223240, 0xE72B, 0x11D0, {0xA9, 0xB4, 0x00, 0xAA, 0x00, 0xC0, 0x99, 0x3E}};
inline constexpr GUID IID_IDirect3DDevice3 = {0xB0AB3B60, 0x33D7, 0x11D1,
                                              {0xA9, 0x81, 0x00, 0xC0, 0x4F, 0xD7, 0xB1, 0x74}};
// Differs from the device's identifier only in the last digit of the first field, 61 against 60.
inline constexpr GUID IID_IDirect3DViewport3 = {0xB0AB3B61, 0x33D7, 0x11D1,
                                                {0xA9, 0x81, 0x00, 0xC0, 0x4F, 0xD7, 0xB1, 0x74}};
inline constexpr GUID IID_IDirect3DTexture2 = {0x93281502, 0x8CF8, 0x11D0,
                                               {0x89, 0xAB, 0x00, 0xA0, 0xC9, 0x05, 0x41, 0x29}};
inline constexpr GUID IID_IDirect3DMaterial3 = {0xCA9C46F4, 0xD3C5, 0x11D1,
                                                {0xB7, 0x5A, 0x00, 0x60, 0x08, 0x52, 0xB3, 0x12}};
// Device kinds for CreateDevice and EnumZBufferFormats: both name this one OpenGL device.
inline constexpr GUID IID_IDirect3DHALDevice = {0x84E63DE0, 0x46AA, 0x11CF,
                                                {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
inline constexpr GUID IID_IDirect3DRGBDevice = {0xA4665C60, 0x2673, 0x11CF,
                                                {0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
