#include "device.h"

#include "caps.h"
#include "formats.h"
#include "gl_state.h"
#include "surface.h"
#include "viewport.h"

#include <platform/d3dx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ddraw {

namespace {

// The fault that the test hook asks for (ddraw_test.h), read once.
const std::string& TestFault()
{
    static const std::string fault = [] {
        const char* value = std::getenv("TALVERA_DDRAW_TEST_FAULT");
        return std::string(value ? value : "");
    }();
    return fault;
}

constexpr size_t kVertexStreamBytes = 4 << 20;
constexpr size_t kIndexStreamBytes = 1 << 20;

DWORD FloatBits(float f)
{
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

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
    direct3D_->AddRef();
    target_->AddRef();

    std::fill(std::begin(renderStates_), std::end(renderStates_), 0);
    auto rs = [this](D3DRENDERSTATETYPE s, DWORD v) { renderStates_[s] = v; };
    rs(D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_WRAP);
    rs(D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE);
    rs(D3DRENDERSTATE_ZENABLE, target_->ZSurface() ? D3DZB_TRUE : D3DZB_FALSE);
    rs(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
    rs(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    rs(D3DRENDERSTATE_ROP2, 13); // R2_COPYPEN
    rs(D3DRENDERSTATE_PLANEMASK, 0xFFFFFFFF);
    rs(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    rs(D3DRENDERSTATE_LASTPIXEL, TRUE);
    rs(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST);
    rs(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_NEAREST);
    rs(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    rs(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
    rs(D3DRENDERSTATE_TEXTUREMAPBLEND, D3DTBLEND_MODULATE);
    rs(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    rs(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    rs(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS);
    rs(D3DRENDERSTATE_FOGTABLEEND, FloatBits(1.0f));
    rs(D3DRENDERSTATE_FOGTABLEDENSITY, FloatBits(1.0f));
    rs(D3DRENDERSTATE_TEXTUREADDRESSU, D3DTADDRESS_WRAP);
    rs(D3DRENDERSTATE_TEXTUREADDRESSV, D3DTADDRESS_WRAP);
    rs(D3DRENDERSTATE_ANISOTROPY, 1);
    rs(D3DRENDERSTATE_STENCILFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRENDERSTATE_STENCILZFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRENDERSTATE_STENCILPASS, D3DSTENCILOP_KEEP);
    rs(D3DRENDERSTATE_STENCILFUNC, D3DCMP_ALWAYS);
    rs(D3DRENDERSTATE_STENCILMASK, 0xFFFFFFFF);
    rs(D3DRENDERSTATE_STENCILWRITEMASK, 0xFFFFFFFF);
    rs(D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF);

    for (int i = 0; i < kStages; ++i) {
        DWORD* s = stageStates_[i];
        std::fill(s, s + 24, 0);
        s[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = DWORD(i);
        s[D3DTSS_ADDRESS] = s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        s[D3DTSS_MINFILTER] = D3DTFN_POINT;
        s[D3DTSS_MIPFILTER] = D3DTFP_NONE;
        s[D3DTSS_MAXANISOTROPY] = 1;
        samplerDirty_[i] = true;
    }

    std::fill(std::begin(lightStates_), std::end(lightStates_), 0);
    lightStates_[D3DLIGHTSTATE_COLORMODEL] = D3DCOLOR_RGB;
    lightStates_[D3DLIGHTSTATE_FOGMODE] = D3DFOG_NONE;
    lightStates_[D3DLIGHTSTATE_FOGEND] = FloatBits(1.0f);
    lightStates_[D3DLIGHTSTATE_FOGDENSITY] = FloatBits(1.0f);
    lightStates_[D3DLIGHTSTATE_COLORVERTEX] = TRUE;

    world_ = view_ = projection_ = Identity();
    glGenSamplers(kStages, samplers_);
}

Device::~Device()
{
    gl_->MakeCurrent();
    if (gl_->PendingDevice() == this)
        gl_->SetPendingDevice(nullptr);
    if (gl_->HoldsStateOf(this))
        gl_->InvalidateDeviceState();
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
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DDevice3)
        return E_NOINTERFACE;
    *object = static_cast<IDirect3DDevice3*>(this);
    AddRef();
    return S_OK;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release()
{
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
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if ((!hardware && !emulation) || (hardware && hardware->dwSize != sizeof(D3DDEVICEDESC)) ||
        (emulation && emulation->dwSize != sizeof(D3DDEVICEDESC)))
        return DDERR_INVALIDPARAMS;
    if (hardware)
        *hardware = DeviceCapabilities();
    if (emulation) {
        *emulation = D3DDEVICEDESC{};
        emulation->dwSize = sizeof(D3DDEVICEDESC);
    }
    return D3D_OK;
}

HRESULT Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    if (TestFault() == "no-texture-formats")
        return D3D_OK;
    for (Format f : TextureFormats()) {
        DDPIXELFORMAT pf = Info(f).pixelFormat;
        if (callback(&pf, context) == DDENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT Device::GetDirect3D(LPDIRECT3D3* direct3D)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!direct3D)
        return DDERR_INVALIDPARAMS;
    direct3D_->AddRef();
    *direct3D = direct3D_;
    return D3D_OK;
}

HRESULT Device::ValidateDevice(LPDWORD passes)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    for (int i = 0; i < kStages && stageStates_[i][D3DTSS_COLOROP] != D3DTOP_DISABLE; ++i) {
        if (!SupportedTextureOp(stageStates_[i][D3DTSS_COLOROP]))
            return D3DERR_UNSUPPORTEDCOLOROPERATION;
        if (!SupportedTextureOp(stageStates_[i][D3DTSS_ALPHAOP]))
            return D3DERR_UNSUPPORTEDALPHAOPERATION;
    }
    if (passes)
        *passes = 1;
    return D3D_OK;
}

// ---- Scenes, viewports, render target ---------------------------------------------------------

HRESULT Device::BeginScene()
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (inScene_)
        return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    Flush();
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::AddViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    Viewport* v = Viewport::From(viewport);
    if (!v || (v->Owner() && v->Owner() != this))
        return DDERR_INVALIDPARAMS;
    if (v->Owner() == this)
        return D3D_OK;
    v->AddRef();
    v->SetOwner(this);
    viewports_.push_back(v);
    return D3D_OK;
}

HRESULT Device::DeleteViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    Viewport* v = Viewport::From(viewport);
    auto it = std::find(viewports_.begin(), viewports_.end(), v);
    if (it == viewports_.end())
        return DDERR_INVALIDPARAMS;
    if (current_ == v) {
        Flush();
        current_ = nullptr;
        StateChanged();
    }
    viewports_.erase(it);
    v->SetOwner(nullptr);
    v->Release();
    return D3D_OK;
}

HRESULT Device::NextViewport(LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport, DWORD flags)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = nullptr;
    if (viewports_.empty())
        return D3DERR_NOVIEWPORTS;
    Viewport* found = nullptr;
    if (flags == 2) // D3DNEXT_HEAD
        found = viewports_.front();
    else if (flags == 4) // D3DNEXT_TAIL
        found = viewports_.back();
    else {
        auto it = std::find(viewports_.begin(), viewports_.end(), Viewport::From(reference));
        if (it == viewports_.end())
            return DDERR_INVALIDPARAMS;
        if (++it == viewports_.end())
            return D3DERR_NOVIEWPORTS;
        found = *it;
    }
    found->AddRef();
    *viewport = found;
    return D3D_OK;
}

HRESULT Device::SetCurrentViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    Viewport* v = Viewport::From(viewport);
    if (!v || v->Owner() != this)
        return DDERR_INVALIDPARAMS;
    if (!v->DataSet())
        return D3DERR_VIEWPORTDATANOTSET;
    if (v != current_) {
        Flush();
        current_ = v;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetCurrentViewport(LPDIRECT3DVIEWPORT3* viewport)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = current_;
    if (!current_)
        return D3DERR_NOCURRENTVIEWPORT;
    current_->AddRef();
    return D3D_OK;
}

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
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    Surface* target = Surface::From(surface);
    if (!target)
        return DDERR_INVALIDPARAMS;
    if (!target->CanRender() || !(target->Caps() & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    if (target->Lost())
        return DDERR_SURFACELOST;
    if (target != target_) {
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
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!surface)
        return DDERR_INVALIDPARAMS;
    target_->AddRef();
    *surface = target_;
    return D3D_OK;
}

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
    if (TestFault() == "no-clear")
        return D3D_OK;
    const Surface* z_surface = target_->ZSurface();
    if ((flags & D3DCLEAR_ZBUFFER) && !z_surface)
        return D3DERR_ZBUFFER_NOTPRESENT;
    if ((flags & D3DCLEAR_STENCIL) && (!z_surface || z_surface->PixelFormatKind() != Format::Z24S8))
        return DDERR_INVALIDPARAMS;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    if (!mask || !count)
        return D3D_OK;

    gl_->MakeCurrent();
    gl_->FlushPendingDraws();
    ApplyState();
    float c[4];
    ColorToFloats(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(GLint(stencil));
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
    glDisable(GL_SCISSOR_TEST);
    target_->MarkDrawn();
    stateDirty_ = true; // the write masks are the device's again at the next draw
    return D3D_OK;
}

// ---- States -----------------------------------------------------------------------------------

void Device::StateChanged() { stateDirty_ = true; }

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!value || state == 0 || state >= 256)
        return DDERR_INVALIDPARAMS;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (state == 0 || state >= 256)
        return DDERR_INVALIDPARAMS;
    if (renderStates_[state] != value) {
        Flush();
        renderStates_[state] = value;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!value || stage >= kStages || type == 0 || type > D3DTSS_BUMPENVLOFFSET)
        return DDERR_INVALIDPARAMS;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (stage >= kStages || type == 0 || type > D3DTSS_BUMPENVLOFFSET)
        return DDERR_INVALIDPARAMS;
    DWORD* s = stageStates_[stage];
    const bool changes = type == D3DTSS_ADDRESS ? (s[D3DTSS_ADDRESSU] != value || s[D3DTSS_ADDRESSV] != value)
                                                : s[type] != value;
    if (changes) {
        Flush();
        // ADDRESS sets both directions at once.
        if (type == D3DTSS_ADDRESS)
            s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = value;
        samplerDirty_[stage] = true;
        StateChanged();
    }
    s[type] = value;
    return D3D_OK;
}

HRESULT Device::GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!value || state == 0 || state > D3DLIGHTSTATE_COLORVERTEX)
        return DDERR_INVALIDPARAMS;
    *value = lightStates_[state];
    return D3D_OK;
}

HRESULT Device::SetLightState(D3DLIGHTSTATETYPE state, DWORD value)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (state == 0 || state > D3DLIGHTSTATE_COLORVERTEX)
        return DDERR_INVALIDPARAMS;
    lightStates_[state] = value; // no lighting happens, so nothing is drawn differently
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
        return DDERR_INVALIDPARAMS;
    D3DMATRIX& m = state == D3DTRANSFORMSTATE_WORLD ? world_ : state == D3DTRANSFORMSTATE_VIEW ? view_ : projection_;
    if (std::memcmp(&m, matrix, sizeof m) != 0) {
        Flush();
        m = *matrix;
        StateChanged();
    }
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
        return DDERR_INVALIDPARAMS;
    *matrix = state == D3DTRANSFORMSTATE_WORLD ? world_ : state == D3DTRANSFORMSTATE_VIEW ? view_ : projection_;
    return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
        return DDERR_INVALIDPARAMS;
    D3DMATRIX current;
    GetTransform(state, &current);
    D3DMATRIX product;
    D3DXMatrixMultiply(&product, matrix, &current);
    return SetTransform(state, &product);
}

HRESULT Device::GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!texture || stage >= kStages)
        return DDERR_INVALIDPARAMS;
    *texture = textures_[stage];
    if (textures_[stage])
        textures_[stage]->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (stage >= kStages)
        return DDERR_INVALIDPARAMS;
    Surface* surface = texture ? Surface::From(texture) : nullptr;
    if (texture && (!surface || !surface->Texture()))
        return DDERR_INVALIDPARAMS;
    if (TestFault() == "no-textures")
        return D3D_OK;
    if (surface != textures_[stage]) {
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

HRESULT Device::GetStats(LPD3DSTATS) { return DDERR_UNSUPPORTED; }
HRESULT Device::SetClipStatus(LPD3DCLIPSTATUS) { return DDERR_UNSUPPORTED; }
HRESULT Device::GetClipStatus(LPD3DCLIPSTATUS) { return DDERR_UNSUPPORTED; }
HRESULT Device::DrawPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD, DWORD)
{
    return DDERR_UNSUPPORTED;
}
HRESULT Device::DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD, LPWORD,
                                            DWORD, DWORD)
{
    return DDERR_UNSUPPORTED;
}
HRESULT Device::DrawPrimitiveVB(D3DPRIMITIVETYPE, LPDIRECT3DVERTEXBUFFER, DWORD, DWORD, DWORD)
{
    return DDERR_UNSUPPORTED;
}
HRESULT Device::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE, LPDIRECT3DVERTEXBUFFER, LPWORD, DWORD, DWORD)
{
    return DDERR_UNSUPPORTED;
}
HRESULT Device::ComputeSphereVisibility(LPD3DVECTOR, LPD3DVALUE, DWORD, DWORD, LPDWORD) { return DDERR_UNSUPPORTED; }

} // namespace ddraw
