#include "device.h"

#include "formats.h"
#include "surface.h"
#include "viewport.h"

#include <algorithm>
#include <cstring>

namespace ddraw {

namespace {

constexpr size_t kVertexStreamBytes = 4 << 20;
constexpr size_t kIndexStreamBytes = 1 << 20;
constexpr DWORD kKnownFormatBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE |
                                   D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;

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

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

GLuint MakeBoundVertexArray()
{
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    return vao;
}

// The layout of a flexible vertex format: byte offsets of its parts, -1 where it has none.
struct VertexLayout {
    int stride = 0;
    int position = 0;
    int positionSize = 3;
    int diffuse = -1;
    int specular = -1;
    int texCoords = 0;
    int texCoord = -1; // offset of the first set; each set is two floats
};

bool Layout(DWORD format, VertexLayout& layout)
{
    if (format & ~kKnownFormatBits)
        return false;
    const DWORD position = format & D3DFVF_POSITION_MASK;
    if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW)
        return false;
    layout = VertexLayout{};
    layout.positionSize = position == D3DFVF_XYZRHW ? 4 : 3;
    int at = layout.positionSize * 4;
    if (format & D3DFVF_NORMAL)
        at += 12;
    if (format & D3DFVF_RESERVED1)
        at += 4;
    if (format & D3DFVF_DIFFUSE) {
        layout.diffuse = at;
        at += 4;
    }
    if (format & D3DFVF_SPECULAR) {
        layout.specular = at;
        at += 4;
    }
    layout.texCoords = int((format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    if (layout.texCoords > kMaxTexCoords)
        return false;
    if (layout.texCoords)
        layout.texCoord = at;
    at += 8 * layout.texCoords;
    layout.stride = at;
    return true;
}

GLenum BlendFactor(DWORD blend)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

GLenum CompareFunc(DWORD func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum Wrap(DWORD address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

void ColorToFloats(D3DCOLOR c, float out[4])
{
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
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

D3DDEVICEDESC Device::Capabilities()
{
    D3DDEVICEDESC d{};
    d.dwSize = sizeof(D3DDEVICEDESC);
    d.dwFlags = D3DDD_COLORMODEL | D3DDD_DEVCAPS | D3DDD_TRANSFORMCAPS | D3DDD_LIGHTINGCAPS | D3DDD_BCLIPPING |
                D3DDD_LINECAPS | D3DDD_TRICAPS | D3DDD_DEVICERENDERBITDEPTH | D3DDD_DEVICEZBUFFERBITDEPTH |
                D3DDD_MAXBUFFERSIZE | D3DDD_MAXVERTEXCOUNT;
    d.dcmColorModel = D3DCOLOR_RGB;
    d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY |
                  D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                  D3DDEVCAPS_HWRASTERIZATION;
    d.dtcTransformCaps.dwSize = sizeof(D3DTRANSFORMCAPS);
    d.bClipping = TRUE;
    d.dlcLightingCaps.dwSize = sizeof(D3DLIGHTINGCAPS);
    D3DPRIMCAPS p{};
    p.dwSize = sizeof(D3DPRIMCAPS);
    p.dwMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    p.dwRasterCaps = D3DPRASTERCAPS_ZTEST;
    p.dwZCmpCaps = p.dwAlphaCmpCaps = 0xFF;
    p.dwSrcBlendCaps = p.dwDestBlendCaps = 0x07FF;
    p.dwShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    p.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
    p.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                            D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                            D3DPTFILTERCAPS_LINEARMIPLINEAR | D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                            D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                            D3DPTFILTERCAPS_MAGFLINEAR;
    p.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                             D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
    d.dpcLineCaps = p;
    d.dpcTriCaps = p;
    d.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
    d.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    d.dwMaxVertexCount = 65535;
    d.dwMinTextureWidth = d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = d.dwMaxTextureHeight = 4096;
    d.dwMaxTextureRepeat = 8192;
    d.dwMaxTextureAspectRatio = 4096;
    d.dwMaxAnisotropy = 1;
    d.dwFVFCaps = kMaxTexCoords;
    d.dwTextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                        D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X | D3DTEXOPCAPS_ADD |
                        D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_SUBTRACT | D3DTEXOPCAPS_BLENDDIFFUSEALPHA |
                        D3DTEXOPCAPS_BLENDTEXTUREALPHA | D3DTEXOPCAPS_BLENDFACTORALPHA |
                        D3DTEXOPCAPS_BLENDCURRENTALPHA;
    d.wMaxTextureBlendStages = kStages;
    d.wMaxSimultaneousTextures = kStages;
    return d;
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
        *hardware = Capabilities();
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
    glEnable(GL_SCISSOR_TEST);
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
    D3DMATRIX product = Multiply(*matrix, current);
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

// ---- Drawing ----------------------------------------------------------------------------------

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    return Append(type, vertexFormat, vertices, vertexCount, nullptr, 0);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount,
                                     LPWORD indices, DWORD indexCount, DWORD)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!indices && indexCount)
        return DDERR_INVALIDPARAMS;
    return Append(type, vertexFormat, vertices, vertexCount, indices, indexCount);
}

HRESULT Device::Append(D3DPRIMITIVETYPE type, DWORD vertexFormat, const void* vertices, DWORD vertexCount,
                       const WORD* indices, DWORD indexCount)
{
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    VertexLayout layout;
    if (!Layout(vertexFormat, layout))
        return D3DERR_INVALIDVERTEXFORMAT;
    if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN)
        return DDERR_INVALIDPARAMS;
    if (!vertices && vertexCount)
        return DDERR_INVALIDPARAMS;
    const DWORD count = indices ? indexCount : vertexCount;
    if (indices)
        for (DWORD i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount)
                return DDERR_INVALIDPARAMS;
    if (count == 0)
        return D3D_OK;

    const GLenum mode = type == D3DPT_POINTLIST ? GL_POINTS
                        : (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP) ? GL_LINES
                                                                               : GL_TRIANGLES;
    if (gl_->PendingDevice() && gl_->PendingDevice() != this)
        gl_->FlushPendingDraws();
    if (!batchVertices_.empty() && (vertexFormat != batchFormat_ || mode != batchMode_))
        Flush();
    batchFormat_ = vertexFormat;
    batchMode_ = mode;

    const GLuint base = batchVertexCount_;
    const auto* bytes = static_cast<const unsigned char*>(vertices);
    batchVertices_.insert(batchVertices_.end(), bytes, bytes + size_t(vertexCount) * layout.stride);
    batchVertexCount_ += vertexCount;

    auto index = [&](DWORD i) { return base + (indices ? indices[i] : i); };
    switch (type) {
    case D3DPT_POINTLIST:
        for (DWORD i = 0; i < count; ++i)
            batchIndices_.push_back(index(i));
        break;
    case D3DPT_LINELIST:
        for (DWORD i = 0; i + 1 < count; i += 2)
            batchIndices_.insert(batchIndices_.end(), {index(i), index(i + 1)});
        break;
    case D3DPT_LINESTRIP:
        for (DWORD i = 0; i + 1 < count; ++i)
            batchIndices_.insert(batchIndices_.end(), {index(i), index(i + 1)});
        break;
    case D3DPT_TRIANGLELIST:
        for (DWORD i = 0; i + 2 < count; i += 3)
            batchIndices_.insert(batchIndices_.end(), {index(i), index(i + 1), index(i + 2)});
        break;
    case D3DPT_TRIANGLESTRIP:
        // Every other triangle of a strip is taken in reverse, so all keep the first one's winding.
        for (DWORD i = 0; i + 2 < count; ++i) {
            if (i & 1)
                batchIndices_.insert(batchIndices_.end(), {index(i + 1), index(i), index(i + 2)});
            else
                batchIndices_.insert(batchIndices_.end(), {index(i), index(i + 1), index(i + 2)});
        }
        break;
    case D3DPT_TRIANGLEFAN:
        for (DWORD i = 1; i + 1 < count; ++i)
            batchIndices_.insert(batchIndices_.end(), {index(0), index(i), index(i + 1)});
        break;
    }
    gl_->SetPendingDevice(this);
    return D3D_OK;
}

ProgramKey Device::Key() const
{
    ProgramKey key;
    VertexLayout layout;
    Layout(batchFormat_, layout);
    key.pretransformed = layout.positionSize == 4;
    key.diffuse = layout.diffuse >= 0;
    key.specular = layout.specular >= 0;
    key.texCoords = uint8_t(layout.texCoords);
    key.specularAdd = renderStates_[D3DRENDERSTATE_SPECULARENABLE] ? 1 : 0;
    const DWORD alphaFunc = renderStates_[D3DRENDERSTATE_ALPHAFUNC];
    if (renderStates_[D3DRENDERSTATE_ALPHATESTENABLE] && alphaFunc != D3DCMP_ALWAYS)
        key.alphaFunc = uint8_t(alphaFunc >= D3DCMP_NEVER && alphaFunc <= D3DCMP_ALWAYS ? alphaFunc : D3DCMP_ALWAYS);
    if (key.alphaFunc == D3DCMP_ALWAYS)
        key.alphaFunc = 0;
    for (int i = 0; i < kStages; ++i) {
        const DWORD* s = stageStates_[i];
        if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE || s[D3DTSS_COLOROP] == 0)
            break;
        StageKey& st = key.stages[i];
        st.colorOp = uint8_t(s[D3DTSS_COLOROP]);
        st.colorArg1 = uint8_t(s[D3DTSS_COLORARG1]);
        st.colorArg2 = uint8_t(s[D3DTSS_COLORARG2]);
        st.alphaOp = s[D3DTSS_ALPHAOP] == D3DTOP_DISABLE ? 0 : uint8_t(s[D3DTSS_ALPHAOP]);
        st.alphaArg1 = uint8_t(s[D3DTSS_ALPHAARG1]);
        st.alphaArg2 = uint8_t(s[D3DTSS_ALPHAARG2]);
        st.texCoord = uint8_t(std::min<DWORD>(s[D3DTSS_TEXCOORDINDEX] & 0xFFFF, kMaxTexCoords));
        st.textured = textures_[i] ? 1 : 0;
    }
    return key;
}

void Device::ApplySampler(int stage)
{
    const DWORD* s = stageStates_[stage];
    const GLuint sampler = samplers_[stage];
    const bool linearMin = s[D3DTSS_MINFILTER] != D3DTFN_POINT;
    GLenum minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (s[D3DTSS_MIPFILTER] == D3DTFP_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (s[D3DTSS_MIPFILTER] == D3DTFP_LINEAR)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(Wrap(s[D3DTSS_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(Wrap(s[D3DTSS_ADDRESSV])));
    float border[4];
    ColorToFloats(s[D3DTSS_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    float bias;
    std::memcpy(&bias, &s[D3DTSS_MIPMAPLODBIAS], sizeof bias);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(s[D3DTSS_MAXMIPLEVEL]));
    samplerDirty_[stage] = false;
}

void Device::ApplyState()
{
    const bool full = appliedEpoch_ != gl_->StateEpoch();
    if (!stateDirty_ && !full)
        return;
    glBindVertexArray(vao_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->RenderFramebuffer());
    const D3DVIEWPORT2 vp = ViewportData();
    glViewport(GLint(vp.dwX), GLint(vp.dwY), GLsizei(vp.dwWidth), GLsizei(vp.dwHeight));
    glDepthRange(vp.dvMinZ, vp.dvMaxZ);
    glDisable(GL_SCISSOR_TEST);

    const DWORD* rs = renderStates_;
    if (rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE && target_->ZSurface()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(rs[D3DRENDERSTATE_ZFUNC]));
        glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        DWORD src = rs[D3DRENDERSTATE_SRCBLEND], dst = rs[D3DRENDERSTATE_DESTBLEND];
        if (src == D3DBLEND_BOTHSRCALPHA) {
            src = D3DBLEND_SRCALPHA;
            dst = D3DBLEND_INVSRCALPHA;
        } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
            src = D3DBLEND_INVSRCALPHA;
            dst = D3DBLEND_SRCALPHA;
        }
        glBlendFunc(BlendFactor(src), BlendFactor(dst));
    } else {
        glDisable(GL_BLEND);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Rows are drawn top first, so a triangle that is clockwise on the screen is
    // counter-clockwise in GL's window coordinates.
    glFrontFace(GL_CCW);
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }

    program_ = programs_.Get(Key());
    if (program_) {
        glUseProgram(program_->program);
        // world x view x projection, then the clip mapping of this viewport: y flips (rows are
        // stored top first), depth 0..1 becomes -1..1, and the pixel shift moves a pixel's centre
        // to integer coordinates.
        D3DMATRIX clip{};
        clip._11 = 1.0f;
        clip._22 = -1.0f;
        clip._33 = 2.0f;
        clip._41 = 2.0f * kPixelShift / float(vp.dwWidth);
        clip._42 = 2.0f * kPixelShift / float(vp.dwHeight);
        clip._43 = -1.0f;
        clip._44 = 1.0f;
        const D3DMATRIX m = Multiply(Multiply(Multiply(world_, view_), projection_), clip);
        glUniformMatrix4fv(program_->matrix, 1, GL_FALSE, &m.m[0][0]);
        glUniform4f(program_->viewport, float(vp.dwX), float(vp.dwY), 2.0f / float(vp.dwWidth),
                    2.0f / float(vp.dwHeight));
        float factor[4];
        ColorToFloats(rs[D3DRENDERSTATE_TEXTUREFACTOR], factor);
        glUniform4fv(program_->textureFactor, 1, factor);
        glUniform1f(program_->alphaReference, float(rs[D3DRENDERSTATE_ALPHAREF] & 0xFF));
    }
    for (int i = 0; i < kStages; ++i) {
        if (samplerDirty_[i])
            ApplySampler(i);
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, textures_[i] ? textures_[i]->Texture() : 0);
        glBindSampler(GLuint(i), samplers_[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    stateDirty_ = false;
    appliedEpoch_ = gl_->StateEpoch();
}

void Device::Flush()
{
    if (batchIndices_.empty()) {
        batchVertices_.clear();
        batchVertexCount_ = 0;
        if (gl_->PendingDevice() == this)
            gl_->SetPendingDevice(nullptr);
        return;
    }
    gl_->MakeCurrent();
    gl_->SetPendingDevice(nullptr);
    ApplyState();
    if (program_) {
        glBindVertexArray(vao_);
        VertexLayout layout;
        Layout(batchFormat_, layout);
        const size_t at = vertexStream_.Write(batchVertices_.data(), batchVertices_.size());
        auto offset = [at](int part) { return reinterpret_cast<const void*>(at + size_t(part)); };
        glEnableVertexAttribArray(kPositionAttribute);
        glVertexAttribPointer(kPositionAttribute, layout.positionSize, GL_FLOAT, GL_FALSE, layout.stride,
                              offset(layout.position));
        if (layout.diffuse >= 0) {
            glEnableVertexAttribArray(kDiffuseAttribute);
            glVertexAttribPointer(kDiffuseAttribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride,
                                  offset(layout.diffuse));
        } else {
            glDisableVertexAttribArray(kDiffuseAttribute);
        }
        if (layout.specular >= 0) {
            glEnableVertexAttribArray(kSpecularAttribute);
            glVertexAttribPointer(kSpecularAttribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride,
                                  offset(layout.specular));
        } else {
            glDisableVertexAttribArray(kSpecularAttribute);
        }
        for (int i = 0; i < kMaxTexCoords; ++i) {
            if (i < layout.texCoords) {
                glEnableVertexAttribArray(kTexCoordAttribute + i);
                glVertexAttribPointer(kTexCoordAttribute + i, 2, GL_FLOAT, GL_FALSE, layout.stride,
                                      offset(layout.texCoord + 8 * i));
            } else {
                glDisableVertexAttribArray(kTexCoordAttribute + i);
            }
        }
        const size_t indexAt = indexStream_.Write(batchIndices_.data(), batchIndices_.size() * sizeof(GLuint));
        glDrawElements(batchMode_, GLsizei(batchIndices_.size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(indexAt));
        target_->MarkDrawn();
    }
    batchVertices_.clear();
    batchIndices_.clear();
    batchVertexCount_ = 0;
}

// ---- Begin, Vertex, End: a primitive given one vertex or index at a time ----------------------

HRESULT Device::Begin(D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (immediate_)
        return D3DERR_INBEGIN;
    VertexLayout layout;
    if (!Layout(vertexFormat, layout))
        return D3DERR_INVALIDVERTEXFORMAT;
    immediate_ = true;
    immediateType_ = type;
    immediateFormat_ = vertexFormat;
    immediateVertices_ = nullptr;
    immediateData_.clear();
    immediateIndices_.clear();
    return D3D_OK;
}

HRESULT Device::BeginIndexed(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD flags)
{
    if (!vertices)
        return DDERR_INVALIDPARAMS;
    const HRESULT hr = Begin(type, vertexFormat, flags);
    if (SUCCEEDED(hr)) {
        immediateVertices_ = static_cast<const unsigned char*>(vertices);
        immediateVertexCount_ = vertexCount;
    }
    return hr;
}

HRESULT Device::Vertex(LPVOID vertex)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!immediate_ || immediateVertices_)
        return D3DERR_NOTINBEGIN;
    if (!vertex)
        return DDERR_INVALIDPARAMS;
    VertexLayout layout;
    Layout(immediateFormat_, layout);
    const auto* bytes = static_cast<const unsigned char*>(vertex);
    immediateData_.insert(immediateData_.end(), bytes, bytes + layout.stride);
    return D3D_OK;
}

HRESULT Device::Index(WORD index)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!immediate_ || !immediateVertices_)
        return D3DERR_NOTINBEGIN;
    immediateIndices_.push_back(index);
    return D3D_OK;
}

HRESULT Device::End(DWORD)
{
    if (HRESULT hr = Usable(); FAILED(hr))
        return hr;
    if (!immediate_)
        return D3DERR_NOTINBEGIN;
    immediate_ = false;
    if (immediateVertices_)
        return Append(immediateType_, immediateFormat_, immediateVertices_, immediateVertexCount_,
                      immediateIndices_.data(), DWORD(immediateIndices_.size()));
    VertexLayout layout;
    Layout(immediateFormat_, layout);
    return Append(immediateType_, immediateFormat_, immediateData_.data(), DWORD(immediateData_.size() / layout.stride),
                  nullptr, 0);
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
