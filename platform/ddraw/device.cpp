/*
 * Carries out the Direct3D 6 device interface on OpenGL. States, transforms, textures and
 * viewports are kept in members, and setters that influence drawing share one pattern: if the
 * value differs, Flush runs while the old value is still in place, then the value is stored and
 * StateChanged marks the GL state as out of date. Clear applies the state itself and marks it
 * again afterwards. The device holds a counted reference on the Direct3D object, its render
 * target, its viewports and its bound textures until they are replaced, removed or the device is
 * destroyed.
 */
#include "device.h"

#include "caps.h"
#include "formats.h"
#include "gl_state.h"
#include "not_implemented.h"
#include "surface.h"
#include "viewport.h"

#include <platform/d3dx.h>
#include <platform/debug_channel.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ddraw {

using platform::DebugCall;
using platform::DebugChannel;

namespace {

// The fault that the test hook asks for (ddraw_test.h), read once.
const std::string& TestFault()
{
    // The environment is read on the first call, and later changes to it have no effect. The null
    // check is needed because a std::string cannot be built from a null pointer.
    static const std::string fault = [] {
        const char* value = std::getenv("TALVERA_DDRAW_TEST_FAULT");
        return std::string(value ? value : "");
    }();
    return fault;
}

// 4 << 20 is 4,194,304 bytes for vertices and 1 << 20 is 1,048,576 bytes for indices.
constexpr size_t kVertexStreamBytes = 4 << 20;
constexpr size_t kIndexStreamBytes = 1 << 20;

// States are passed as DWORDs, and the ones holding a float carry its bit pattern: 1.0f is stored
// as 0x3F800000, not as the integer 1.
constexpr DWORD FloatBits(float f) { return std::bit_cast<DWORD>(f); }

// The documented Direct3D 6 defaults of the states that do not start at 0. The Z state depends on
// whether the render target has a Z surface, and the stage states that differ between stages
// are set per stage.
struct RenderStateDefault {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
// Applied over an array filled with 0. The state number is used as the index without a check, so
// an entry added here must lie below kRenderStateCount.
constexpr RenderStateDefault kRenderStateDefaults[] = {
    {D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_WRAP},
    {D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE},
    {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
    {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRENDERSTATE_ROP2, R2_COPYPEN},
    {D3DRENDERSTATE_PLANEMASK, 0xFFFFFFFF},
    {D3DRENDERSTATE_ZWRITEENABLE, TRUE},
    {D3DRENDERSTATE_LASTPIXEL, TRUE},
    {D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST},
    {D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_NEAREST},
    {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
    {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},
    {D3DRENDERSTATE_TEXTUREMAPBLEND, D3DTBLEND_MODULATE},
    {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
    {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRENDERSTATE_FOGTABLEEND, FloatBits(1.0f)},
    {D3DRENDERSTATE_FOGTABLEDENSITY, FloatBits(1.0f)},
    {D3DRENDERSTATE_TEXTUREADDRESSU, D3DTADDRESS_WRAP},
    {D3DRENDERSTATE_TEXTUREADDRESSV, D3DTADDRESS_WRAP},
    {D3DRENDERSTATE_ANISOTROPY, 1},
    {D3DRENDERSTATE_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRENDERSTATE_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRENDERSTATE_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRENDERSTATE_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRENDERSTATE_STENCILMASK, 0xFFFFFFFF},
    {D3DRENDERSTATE_STENCILWRITEMASK, 0xFFFFFFFF},
    {D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF},
};

// A default shared by all stages. The colour and alpha operations and the coordinate index are
// left out of the table, since the constructor chooses them by stage number.
struct StageStateDefault {
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
constexpr StageStateDefault kStageStateDefaults[] = {
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},   {D3DTSS_COLORARG2, D3DTA_CURRENT},  {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},   {D3DTSS_ADDRESS, D3DTADDRESS_WRAP}, {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP}, {D3DTSS_MAGFILTER, D3DTFG_POINT},   {D3DTSS_MINFILTER, D3DTFN_POINT},
    {D3DTSS_MIPFILTER, D3DTFP_NONE},     {D3DTSS_MAXANISOTROPY, 1},
};

struct LightStateDefault {
    D3DLIGHTSTATETYPE state;
    DWORD value;
};
// These values are just stored and read back through GetLightState, as lighting is not carried
// out.
constexpr LightStateDefault kLightStateDefaults[] = {
    {D3DLIGHTSTATE_COLORMODEL, D3DCOLOR_RGB}, {D3DLIGHTSTATE_FOGMODE, D3DFOG_NONE},
    {D3DLIGHTSTATE_FOGEND, FloatBits(1.0f)},  {D3DLIGHTSTATE_FOGDENSITY, FloatBits(1.0f)},
    {D3DLIGHTSTATE_COLORVERTEX, TRUE},
};

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Creates the vertex array and leaves it bound. OpenGL keeps the element array buffer binding in
// the bound vertex array, so this has to happen before the index stream binds its buffer.
GLuint MakeBoundVertexArray()
{
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    return vao;
}

} // namespace

// ---- Construction and defaults ----------------------------------------------------------------

Device::Device(std::shared_ptr<GlContext> gl, IDirect3D3* direct3D, Surface& renderTarget)
    : gl_((gl->MakeCurrent(), std::move(gl))), direct3D_(direct3D), target_(&renderTarget),
      vao_(MakeBoundVertexArray()), vertexStream_(GL_ARRAY_BUFFER, kVertexStreamBytes),
      indexStream_(GL_ELEMENT_ARRAY_BUFFER, kIndexStreamBytes)
{
    // The device takes its own references here, which the destructor gives back, so the caller may
    // release its pointers after construction.
    direct3D_->AddRef();
    target_->AddRef();

    std::fill(std::begin(renderStates_), std::end(renderStates_), 0);
    for (const RenderStateDefault& d : kRenderStateDefaults)
        renderStates_[d.state] = d.value;
    renderStates_[D3DRENDERSTATE_ZENABLE] = target_->ZSurface() ? D3DZB_TRUE : D3DZB_FALSE;

    for (int i = 0; i < kStages; ++i) {
        DWORD* s = stageStates_[i];
        std::fill(s, s + kStageStateCount, 0);
        for (const StageStateDefault& d : kStageStateDefaults)
            s[d.type] = d.value;
        // Only the first stage modulates; each stage reads its own coordinate set.
        s[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        // The first stage takes its alpha from argument 1, which the table sets to the texture,
        // rather than multiplying it as it does the colour.
        s[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_TEXCOORDINDEX] = DWORD(i);
        // New sampler objects hold OpenGL's own defaults, which are not those in the table, so all
        // of them start out of date.
        samplerDirty_[i] = true;
    }

    std::fill(std::begin(lightStates_), std::end(lightStates_), 0);
    for (const LightStateDefault& d : kLightStateDefaults)
        lightStates_[d.state] = d.value;

    world_ = view_ = projection_ = Identity();
    // This call needs a current context; the first member initialiser made it so.
    glGenSamplers(kStages, samplers_);
}

Device::~Device()
{
    // The GL objects deleted below belong to this context, and another one may be current by now.
    gl_->MakeCurrent();
    // The context may outlive the device. Both notes it keeps about this device, pending work and
    // applied state, are cleared so that it does not refer to a destroyed object.
    if (gl_->PendingDevice() == this)
        gl_->SetPendingDevice(nullptr);
    if (gl_->HoldsStateOf(this))
        gl_->InvalidateDeviceState();
    // A viewport can outlive the device through references held elsewhere, so its owner is
    // cleared. That comes before Release, which may destroy the viewport.
    for (Viewport* v : viewports_) {
        v->SetOwner(nullptr);
        v->Release();
    }
    for (Surface* t : textures_)
        if (t)
            t->Release();
    target_->Release();
    glDeleteSamplers(kStages, samplers_);
    glDeleteVertexArrays(1, &vao_);
    direct3D_->Release();
}

// ---- IUnknown ---------------------------------------------------------------------------------

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::ddraw, "IUnknown::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    // The output was set to null before this test, so a caller asking for an unknown interface
    // gets null along with the error.
    if (riid != IID_IUnknown && riid != IID_IDirect3DDevice3)
        return call.Failed(E_NOINTERFACE);
    *object = static_cast<IDirect3DDevice3*>(this);
    // The pointer handed out counts as a reference, which the caller has to release.
    AddRef();
    return S_OK;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release()
{
    // The count is copied because the member is gone once the object has deleted itself.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// Every device call fails while the render target is lost, until the surfaces are restored.
HRESULT Device::Usable() const { return target_->Lost() ? DDERR_SURFACELOST : D3D_OK; }

// ---- Capabilities and enumeration -------------------------------------------------------------

HRESULT Device::GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC emulation)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetCaps", hardware, emulation);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    // Either record may be left out, but not both. The caller must fill in dwSize beforehand;
    // another size is refused before anything is written.
    if ((!hardware && !emulation) || (hardware && hardware->dwSize != sizeof(D3DDEVICEDESC)) ||
        (emulation && emulation->dwSize != sizeof(D3DDEVICEDESC)))
        return call.Failed(DDERR_INVALIDPARAMS);
    if (hardware)
        *hardware = DeviceCapabilities();
    // The emulation record is zero apart from its size, so it reports no abilities.
    if (emulation) {
        *emulation = D3DDEVICEDESC{};
        emulation->dwSize = sizeof(D3DDEVICEDESC);
    }
    return D3D_OK;
}

HRESULT Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::EnumTextureFormats", callback, context);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!callback)
        return call.Failed(DDERR_INVALIDPARAMS);
    // This test fault reports success without calling back, as a device with no texture formats
    // would.
    if (TestFault() == "no-texture-formats")
        return D3D_OK;
    for (Format f : TextureFormats()) {
        // The callback receives the address of a local copy, so writing to it does not alter the
        // format table.
        DDPIXELFORMAT pf = Info(f).pixelFormat;
        // A callback that stops the enumeration early is no failure; the call still returns
        // D3D_OK.
        if (callback(&pf, context) == DDENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT Device::GetDirect3D(LPDIRECT3D3* direct3D)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetDirect3D", direct3D);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!direct3D)
        return call.Failed(DDERR_INVALIDPARAMS);
    direct3D_->AddRef();
    *direct3D = direct3D_;
    return D3D_OK;
}

HRESULT Device::ValidateDevice(LPDWORD passes)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::ValidateDevice", passes);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    // The stages in use end at the first one whose colour operation is DISABLE. With MODULATE in
    // stage 0 and DISABLE in stage 1, stage 0 alone is checked, whatever stage 2 holds.
    for (int i = 0; i < kStages && stageStates_[i][D3DTSS_COLOROP] != D3DTOP_DISABLE; ++i) {
        if (!SupportedTextureOp(stageStates_[i][D3DTSS_COLOROP]))
            return call.Failed(D3DERR_UNSUPPORTEDCOLOROPERATION);
        if (!SupportedTextureOp(stageStates_[i][D3DTSS_ALPHAOP]))
            return call.Failed(D3DERR_UNSUPPORTEDALPHAOPERATION);
    }
    // Accepted settings are reported as drawable in a single pass.
    if (passes)
        *passes = 1;
    return D3D_OK;
}

// ---- Scenes, viewports, render target ---------------------------------------------------------

HRESULT Device::BeginScene()
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::BeginScene");
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    // Scenes do not nest: a second BeginScene fails and leaves the open scene as it was.
    if (inScene_)
        return call.Failed(D3DERR_SCENE_IN_SCENE);
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::EndScene");
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!inScene_)
        return call.Failed(D3DERR_SCENE_NOT_IN_SCENE);
    // Runs while inScene_ is still set, so the work it finishes belongs to the scene being closed.
    Flush();
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::AddViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::AddViewport", viewport);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    // A viewport belongs to one device at a time. One owned by another device is refused; adding
    // one that is already here succeeds without a second list entry or reference, so a single
    // DeleteViewport removes it.
    Viewport* v = Viewport::From(viewport);
    if (!v || (v->Owner() && v->Owner() != this))
        return call.Failed(DDERR_INVALIDPARAMS);
    if (v->Owner() == this)
        return D3D_OK;
    v->AddRef();
    v->SetOwner(this);
    viewports_.push_back(v);
    return D3D_OK;
}

HRESULT Device::DeleteViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::DeleteViewport", viewport);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    Viewport* v = Viewport::From(viewport);
    auto it = std::find(viewports_.begin(), viewports_.end(), v);
    if (it == viewports_.end())
        return call.Failed(DDERR_INVALIDPARAMS);
    // Flush has to come while the viewport is still current. Afterwards there is no current
    // viewport, and ViewportData falls back to the whole target.
    if (current_ == v) {
        Flush();
        current_ = nullptr;
        StateChanged();
    }
    viewports_.erase(it);
    // The owner is cleared first, because Release may drop the last reference and destroy the
    // viewport.
    v->SetOwner(nullptr);
    v->Release();
    return D3D_OK;
}

HRESULT Device::NextViewport(LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport, DWORD flags)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::NextViewport", reference, viewport, flags);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!viewport)
        return call.Failed(DDERR_INVALIDPARAMS);
    *viewport = nullptr;
    if (viewports_.empty())
        return call.Failed(D3DERR_NOVIEWPORTS);
    Viewport* found = nullptr;
    // With viewports A, B and C, HEAD gives A and TAIL gives C; the reference does not matter for
    // either. Any other flag means the one after the reference: A gives B, and C gives
    // D3DERR_NOVIEWPORTS because the list does not wrap round.
    if (flags == D3DNEXT_HEAD)
        found = viewports_.front();
    else if (flags == D3DNEXT_TAIL)
        found = viewports_.back();
    else {
        auto it = std::find(viewports_.begin(), viewports_.end(), Viewport::From(reference));
        if (it == viewports_.end())
            return call.Failed(DDERR_INVALIDPARAMS);
        if (++it == viewports_.end())
            return call.Failed(D3DERR_NOVIEWPORTS);
        found = *it;
    }
    // The caller receives a reference of its own and has to release it.
    found->AddRef();
    *viewport = found;
    return D3D_OK;
}

HRESULT Device::SetCurrentViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetCurrentViewport", viewport);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    Viewport* v = Viewport::From(viewport);
    if (!v || v->Owner() != this)
        return call.Failed(DDERR_INVALIDPARAMS);
    // ViewportData reads the current viewport's data without a further check, so one that was not
    // given any cannot become current.
    if (!v->DataSet())
        return call.Failed(D3DERR_VIEWPORTDATANOTSET);
    if (v != current_) {
        Flush();
        current_ = v;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetCurrentViewport(LPDIRECT3DVIEWPORT3* viewport)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetCurrentViewport", viewport);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!viewport)
        return call.Failed(DDERR_INVALIDPARAMS);
    *viewport = current_;
    // Null has already been written to the output at this point, so the caller does not keep an
    // old pointer when there is no current viewport.
    if (!current_)
        return call.Failed(D3DERR_NOCURRENTVIEWPORT);
    current_->AddRef();
    return D3D_OK;
}

// Checks new viewport data against the render target without storing it. On a target 640 wide, dwX
// = 600 with dwWidth = 40 fits and 41 is refused. Changing the current viewport also flushes and
// marks the state, while other viewports have no influence on drawing yet.
HRESULT Device::ViewportChanging(Viewport& viewport, const D3DVIEWPORT2& data)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (data.dwX + data.dwWidth > target_->Width() || data.dwY + data.dwHeight > target_->Height())
        return DDERR_INVALIDPARAMS;
    if (&viewport == current_) {
        Flush();
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(LPDIRECTDRAWSURFACE4 surface, DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetRenderTarget", surface);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    Surface* target = Surface::From(surface);
    if (!target)
        return call.Failed(DDERR_INVALIDPARAMS);
    // Both conditions are needed: the surface must be one that can be rendered to, and it must
    // have been created with the 3D device capability.
    if (!target->CanRender() || !(target->Caps() & DDSCAPS_3DDEVICE))
        return call.Failed(DDERR_INVALIDCAPS);
    if (target->Lost())
        return call.Failed(DDERR_SURFACELOST);
    if (target != target_) {
        // Flush comes before the switch, so the work it finishes still goes to the old target. The
        // new target is referenced before the old one is released, and target_ is replaced right
        // after.
        Flush();
        target->AddRef();
        target_->Release();
        target_ = target;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(LPDIRECTDRAWSURFACE4* surface)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetRenderTarget", surface);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!surface)
        return call.Failed(DDERR_INVALIDPARAMS);
    target_->AddRef();
    *surface = target_;
    return D3D_OK;
}

// The viewport to draw with. Without a current one it is the whole render target with depths 0 to
// 1; on a 640 by 480 target that is (0, 0), 640 by 480. The fields not set here are 0.
D3DVIEWPORT2 Device::ViewportData() const
{
    if (current_)
        return current_->Data();
    D3DVIEWPORT2 whole{};
    whole.dwSize = sizeof whole;
    whole.dwWidth = target_->Width();
    whole.dwHeight = target_->Height();
    whole.dvMaxZ = 1.0f;
    return whole;
}

HRESULT Device::Clear(Viewport& viewport, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                      DWORD stencil)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    // This test fault reports success and leaves the target's contents as they were.
    if (TestFault() == "no-clear")
        return D3D_OK;
    const Surface* z_surface = target_->ZSurface();
    if ((flags & D3DCLEAR_ZBUFFER) && !z_surface)
        return D3DERR_ZBUFFER_NOTPRESENT;
    // Among the Z formats, Z24S8 is the one accepted for a stencil clear. The check comes before
    // any clearing, so a refused call leaves colour and depth untouched too.
    if ((flags & D3DCLEAR_STENCIL) && (!z_surface || z_surface->PixelFormatKind() != Format::Z24S8))
        return DDERR_INVALIDPARAMS;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    // No buffers or no rectangles is a success with nothing to do, decided before the GL state is
    // touched.
    if (!mask || !count)
        return D3D_OK;

    GlScope scope(*gl_);
    // Has to come before the masks are set below, as applying the device's state afterwards could
    // switch them off again.
    ApplyState();
    float c[4];
    ColorToFloats(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // Depth values outside 0 to 1 are brought to the nearer end, so z = 1.5 clears to 1.
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(GLint(stencil));
    // glClear obeys the write masks. Left as the last draw had them, a disabled Z write would keep
    // the depth buffer from being cleared. 0xFF opens all 8 stencil bits.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const D3DVIEWPORT2& vp = viewport.Data();
    for (DWORD i = 0; i < count; ++i) {
        // Only the part of the rectangle inside the viewport is cleared. Rows are stored top
        // first, so the rectangle's rows are the framebuffer's rows.
        const LONG x1 = std::max<LONG>(rects[i].x1, LONG(vp.dwX));
        const LONG y1 = std::max<LONG>(rects[i].y1, LONG(vp.dwY));
        const LONG x2 = std::min<LONG>(rects[i].x2, LONG(vp.dwX + vp.dwWidth));
        const LONG y2 = std::min<LONG>(rects[i].y2, LONG(vp.dwY + vp.dwHeight));
        // Right and bottom edges are exclusive. With a viewport at (100, 50) of 200 by 100, the
        // rectangle 0, 0, 150, 300 becomes 100, 50, 150, 150, a scissor box 50 wide and 100 high.
        // One wholly outside the viewport ends with x1 >= x2 or y1 >= y2 and is skipped.
        if (x1 >= x2 || y1 >= y2)
            continue;
        // A clear of the whole target goes without the scissor, which is cheaper to clear.
        const bool whole = x1 == 0 && y1 == 0 && DWORD(x2) == target_->Width() && DWORD(y2) == target_->Height();
        if (whole)
            glDisable(GL_SCISSOR_TEST);
        else
            glEnable(GL_SCISSOR_TEST);
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    }
    // The last rectangle may have left the scissor on, which would cut off later drawing.
    glDisable(GL_SCISSOR_TEST);
    target_->MarkDrawn();
    stateDirty_ = true; // the write masks are the device's again at the next draw
    return D3D_OK;
}

// ---- States -----------------------------------------------------------------------------------

void Device::StateChanged() { stateDirty_ = true; }

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetRenderState", state, value);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    // State numbers start at 1, so 0 is refused along with numbers past the end of the array.
    if (!value || state == 0 || state >= kRenderStateCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    *value = renderStates_[state];
    return D3D_OK;
}

// The state number is checked but the value is not: it is stored as given, and GetRenderState
// returns it. Setting the value a state already has costs neither a Flush nor a new pass over the
// GL state.
HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetRenderState", state, value);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (state == 0 || state >= kRenderStateCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    if (renderStates_[state] != value) {
        Flush();
        renderStates_[state] = value;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetTextureStageState", stage, type, value);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!value || stage >= kStages || type == 0 || type >= kStageStateCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetTextureStageState", stage, type, value);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (stage >= kStages || type == 0 || type >= kStageStateCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    DWORD* s = stageStates_[stage];
    // ADDRESS is compared with the two directions and not with its own entry, which may be stale.
    // After ADDRESS = WRAP and ADDRESSU = CLAMP, setting ADDRESS = WRAP again matches its own
    // entry but still has to change U.
    const bool changes = type == D3DTSS_ADDRESS ? (s[D3DTSS_ADDRESSU] != value || s[D3DTSS_ADDRESSV] != value)
                                                : s[type] != value;
    if (changes) {
        Flush();
        // ADDRESS sets both directions at once.
        if (type == D3DTSS_ADDRESS)
            s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = value;
        // Marks this stage's sampler alone; the other stages keep theirs.
        samplerDirty_[stage] = true;
        StateChanged();
    }
    // Stored even when nothing changes for drawing. If U and V were each set to CLAMP, setting
    // ADDRESS = CLAMP finds no difference, yet GetTextureStageState must return CLAMP for it
    // afterwards.
    s[type] = value;
    return D3D_OK;
}

HRESULT Device::GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetLightState", state, value);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!value || state == 0 || state >= kLightStateCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    *value = lightStates_[state];
    return D3D_OK;
}

HRESULT Device::SetLightState(D3DLIGHTSTATETYPE state, DWORD value)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetLightState", state, value);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (state == 0 || state >= kLightStateCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    lightStates_[state] = value; // no lighting happens, so nothing is drawn differently
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetTransform", state, matrix);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    // WORLD, VIEW and PROJECTION are consecutive numbers, so the range test admits just these
    // three, and the choice below may take anything that is neither world nor view as projection.
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
        return call.Failed(DDERR_INVALIDPARAMS);
    D3DMATRIX& m = state == D3DTRANSFORMSTATE_WORLD ? world_ : state == D3DTRANSFORMSTATE_VIEW ? view_ : projection_;
    // Compares bits, not numbers: 0.0 and -0.0 count as different, which costs no more than an
    // extra Flush.
    if (std::memcmp(&m, matrix, sizeof m) != 0) {
        Flush();
        m = *matrix;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetTransform", state, matrix);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
        return call.Failed(DDERR_INVALIDPARAMS);
    *matrix = state == D3DTRANSFORMSTATE_WORLD ? world_ : state == D3DTRANSFORMSTATE_VIEW ? view_ : projection_;
    return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::MultiplyTransform", state, matrix);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
        return call.Failed(DDERR_INVALIDPARAMS);
    D3DMATRIX current;
    GetTransform(state, &current);
    D3DMATRIX product;
    // The new matrix goes on the left, so with row vectors it acts before the present one. If the
    // present one moves x by 10 and the new one doubles, x = 1 becomes 2 and then 12; the other
    // order would give 22.
    D3DXMatrixMultiply(&product, matrix, &current);
    // Storing through SetTransform brings the comparison, the Flush and the state mark with it.
    return call.Result(SetTransform(state, &product));
}

HRESULT Device::GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::GetTexture", stage, texture);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!texture || stage >= kStages)
        return call.Failed(DDERR_INVALIDPARAMS);
    *texture = textures_[stage];
    // A stage without a texture returns null and success, so there is a reference to count just
    // when a texture is bound.
    if (textures_[stage])
        textures_[stage]->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::SetTexture", stage, texture);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (stage >= kStages)
        return call.Failed(DDERR_INVALIDPARAMS);
    // A null texture is valid and empties the stage. Any other pointer must lead to a surface that
    // can serve as a texture.
    Surface* surface = texture ? Surface::From(texture) : nullptr;
    if (texture && (!surface || !surface->Texture()))
        return call.Failed(DDERR_INVALIDPARAMS);
    // Placed after the argument checks, so under this test fault bad arguments still fail while
    // valid textures are accepted and not bound.
    if (TestFault() == "no-textures")
        return D3D_OK;
    if (surface != textures_[stage]) {
        // The old texture stays bound and referenced until Flush has finished, because releasing
        // it may destroy it.
        Flush();
        if (surface)
            surface->AddRef();
        if (textures_[stage])
            textures_[stage]->Release();
        textures_[stage] = surface;
        StateChanged();
    }
    return D3D_OK;
}

// ---- Parts of the interface this system has no use for ----------------------------------------

HRESULT Device::GetStats(LPD3DSTATS stats) { return NotImplemented("IDirect3DDevice3::GetStats", stats); }
// Like the other calls in this section, it hands its name and arguments to NotImplemented and
// returns that result, without touching the device's state.
HRESULT Device::SetClipStatus(LPD3DCLIPSTATUS status)
{
    return NotImplemented("IDirect3DDevice3::SetClipStatus", status);
}
HRESULT Device::GetClipStatus(LPD3DCLIPSTATUS status)
{
    return NotImplemented("IDirect3DDevice3::GetClipStatus", status);
}
HRESULT Device::DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data,
                                     DWORD vertexCount, DWORD flags)
{
    return NotImplemented("IDirect3DDevice3::DrawPrimitiveStrided", type, vertexFormat, data, vertexCount, flags);
}
HRESULT Device::DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                            LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount, LPWORD indices,
                                            DWORD indexCount, DWORD flags)
{
    return NotImplemented("IDirect3DDevice3::DrawIndexedPrimitiveStrided", type, vertexFormat, data, vertexCount,
                          indices, indexCount, flags);
}
HRESULT Device::DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, DWORD startVertex,
                                DWORD vertexCount, DWORD flags)
{
    return NotImplemented("IDirect3DDevice3::DrawPrimitiveVB", type, buffer, startVertex, vertexCount, flags);
}
HRESULT Device::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, LPWORD indices,
                                       DWORD indexCount, DWORD flags)
{
    return NotImplemented("IDirect3DDevice3::DrawIndexedPrimitiveVB", type, buffer, indices, indexCount, flags);
}
HRESULT Device::ComputeSphereVisibility(LPD3DVECTOR centers, LPD3DVALUE radii, DWORD sphereCount, DWORD flags,
                                        LPDWORD returnValues)
{
    return NotImplemented("IDirect3DDevice3::ComputeSphereVisibility", centers, radii, sphereCount, flags,
                          returnValues);
}

} // namespace ddraw
