// The pixel-keeping fakes of DirectDraw, its surfaces and the Direct3D device that every folder's
// tests share: surface descriptions, pixels in system memory, mip chains and attachments with
// their reference counts, render states, transforms and drawn vertices.
#pragma once

#include <testing/PixelFormats.h>
#include <testing/StubDirectDraw.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

struct FakeDirectDraw;
struct FakeSurface;

// A surface's texture interface; it shares the surface's reference count.
struct FakeTexture final : StubTexture2 {
    explicit FakeTexture(FakeSurface* surface) : owner(surface) {}
    ULONG AddRef() override;
    ULONG Release() override;
    FakeSurface* owner;
};

struct FakeSurface final : StubSurface4 {
    FakeSurface(FakeDirectDraw& owner, const DDSURFACEDESC2& description, DWORD mipLevels);
    ~FakeSurface() override;

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IDirect3DTexture2 && (desc.ddsCaps.dwCaps & DDSCAPS_TEXTURE) != 0) {
            AddRef();
            *object = static_cast<IDirect3DTexture2*>(&texture);
            return 0;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 out) override
    {
        *out = desc;
        return 0;
    }
    HRESULT Lock(LPRECT, LPDDSURFACEDESC2 out, DWORD, HANDLE) override
    {
        if (lockResult != 0) {
            return lockResult;
        }
        *out = desc;
        out->lpSurface = pixels.data();
        return 0;
    }
    HRESULT Unlock(LPRECT) override { return 0; }
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE4* out) override
    {
        if ((caps->dwCaps & DDSCAPS_MIPMAP) == 0 || nextLevel == nullptr) {
            return DDERR_NOTFOUND;
        }
        nextLevel->AddRef();
        *out = nextLevel;
        return 0;
    }
    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE4 surface) override
    {
        surface->AddRef();
        attached.push_back(surface);
        return 0;
    }
    HRESULT DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE4 surface) override
    {
        for (auto it = attached.begin(); it != attached.end(); ++it) {
            if (*it == surface) {
                attached.erase(it);
                surface->Release();
                return 0;
            }
        }
        return DDERR_SURFACENOTATTACHED;
    }
    HRESULT IsLost() override { return lost ? DDERR_SURFACELOST : 0; }
    HRESULT Restore() override
    {
        lost = false;
        ++restores;
        return 0;
    }

    // The pixel at (x, y) as a little-endian word of the surface's bytes per pixel.
    std::uint32_t Pixel(int x, int y) const
    {
        std::uint32_t word = 0;
        const BYTE* p = pixels.data() + y * desc.lPitch + x * bytesPerPixel;
        for (int i = 0; i < bytesPerPixel; ++i) {
            word |= std::uint32_t(p[i]) << (8 * i);
        }
        return word;
    }
    // The level below this one in its mip chain (this surface for 0).
    FakeSurface* Level(int level)
    {
        FakeSurface* surface = this;
        for (int i = 0; i < level && surface != nullptr; ++i) {
            surface = surface->nextLevel;
        }
        return surface;
    }
    int LevelCount() const { return nextLevel == nullptr ? 1 : 1 + nextLevel->LevelCount(); }

    FakeDirectDraw& directDraw;
    DDSURFACEDESC2 desc;
    int bytesPerPixel;
    std::vector<BYTE> pixels;
    ULONG references = 1;
    FakeSurface* nextLevel = nullptr;  // the chain holds one reference to it
    std::vector<IDirectDrawSurface4*> attached;
    FakeTexture texture{this};
    HRESULT lockResult = 0;
    bool lost = false;
    int restores = 0;
};

struct FakeDirectDraw final : StubDirectDraw4 {
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* out, IUnknown*) override
    {
        requests.push_back(*desc);
        if (createResult != 0) {
            return createResult;
        }
        const bool chain = (desc->dwFlags & DDSD_MIPMAPCOUNT) != 0 && (desc->ddsCaps.dwCaps & DDSCAPS_MIPMAP) != 0;
        auto* surface = new FakeSurface(*this, *desc, chain ? desc->dwMipMapCount : 1);
        surfaces.push_back(surface);
        if (failLockOfSurface == static_cast<int>(surfaces.size())) {
            surface->lockResult = DDERR_SURFACEBUSY;
        }
        *out = surface;
        return 0;
    }

    std::vector<DDSURFACEDESC2> requests;  // every description asked for
    std::vector<FakeSurface*> surfaces;    // the top surfaces made, in order; not owned
    HRESULT createResult = 0;
    int failLockOfSurface = 0;  // 1-based number of the made surface whose Lock fails
    int live = 0;               // surfaces (mip levels included) not yet destroyed
};

inline FakeSurface::FakeSurface(FakeDirectDraw& owner, const DDSURFACEDESC2& description, DWORD mipLevels) :
    directDraw(owner), desc(description)
{
    ++directDraw.live;
    bytesPerPixel = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    if (bytesPerPixel == 0) {
        bytesPerPixel = 4;
    }
    desc.lPitch = static_cast<LONG>(desc.dwWidth) * bytesPerPixel;
    pixels.assign(static_cast<std::size_t>(desc.lPitch) * desc.dwHeight, 0xCD);
    if (mipLevels > 1) {
        DDSURFACEDESC2 below = desc;
        below.dwWidth = desc.dwWidth > 1 ? desc.dwWidth / 2 : 1;
        below.dwHeight = desc.dwHeight > 1 ? desc.dwHeight / 2 : 1;
        below.dwMipMapCount = mipLevels - 1;
        nextLevel = new FakeSurface(owner, below, mipLevels - 1);
    }
}

inline FakeSurface::~FakeSurface()
{
    for (IDirectDrawSurface4* surface : attached) {
        surface->Release();
    }
    if (nextLevel != nullptr) {
        nextLevel->Release();
    }
    --directDraw.live;
}

inline ULONG FakeTexture::AddRef() { return owner->AddRef(); }
inline ULONG FakeTexture::Release() { return owner->Release(); }

// The bytes of one vertex of a flexible vertex format.
inline DWORD VertexStride(DWORD vertexFormat)
{
    DWORD stride = (vertexFormat & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW ? 16 : 12;
    if (vertexFormat & D3DFVF_NORMAL) {
        stride += 12;
    }
    if (vertexFormat & D3DFVF_DIFFUSE) {
        stride += 4;
    }
    if (vertexFormat & D3DFVF_SPECULAR) {
        stride += 4;
    }
    return stride + 8 * ((vertexFormat & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

// One draw as the device received it, with a copy of its vertices and indices (none for
// DrawPrimitive) and the state in force at that moment.
struct DrawCall {
    D3DPRIMITIVETYPE type;
    DWORD vertexFormat;
    std::vector<BYTE> vertexBytes;
    DWORD vertexCount;
    std::vector<WORD> indices;
    DWORD flags;
    D3DMATRIX world;
    DWORD alphaBlend, srcBlend, destBlend;
    IDirect3DTexture2* texture0;
    IDirect3DTexture2* texture1;

    // The vertices as the vertex structure they were drawn with.
    template <class Vertex> std::vector<Vertex> Vertices() const
    {
        std::vector<Vertex> out(vertexCount);
        std::memcpy(out.data(), vertexBytes.data(), std::min(vertexBytes.size(), out.size() * sizeof(Vertex)));
        return out;
    }
};

// One state change as the device received it: a render state (stage -1), a texture-stage state,
// or a texture set on a stage (state -1).
struct StateCall {
    int stage;
    int state;
    std::uintptr_t value;
    bool operator==(const StateCall&) const = default;
};

// The device, as every test of drawing code meets it: it offers the texture formats a test gives,
// keeps its render states, textures and world transform as they are set (a test may preset
// them), and writes down every state change, draw and state call in order.
struct FakeDevice final : StubDevice3 {
    FakeDevice() { world._11 = world._22 = world._33 = world._44 = 1.0f; }

    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override
    {
        for (DDPIXELFORMAT format : textureFormats) {
            if (callback(&format, context) == DDENUMRET_CANCEL) {
                break;
            }
        }
        return D3D_OK;
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override
    {
        calls.push_back("GetRenderState " + std::to_string(state));
        *value = renderStates[state];
        return D3D_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
        states.push_back({-1, static_cast<int>(state), value});
        renderStates[state] = value;
        return D3D_OK;
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        states.push_back({static_cast<int>(stage), static_cast<int>(type), value});
        return D3D_OK;
    }
    HRESULT GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture) override
    {
        *texture = textures[stage];
        return D3D_OK;
    }
    HRESULT SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture) override
    {
        states.push_back({static_cast<int>(stage), -1, reinterpret_cast<std::uintptr_t>(texture)});
        textures[stage] = texture;
        return D3D_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override
    {
        if (state != D3DTRANSFORMSTATE_WORLD) {
            return E_NOTIMPL;
        }
        world = *matrix;
        return D3D_OK;
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override
    {
        if (state != D3DTRANSFORMSTATE_WORLD) {
            return E_NOTIMPL;
        }
        *matrix = world;
        return D3D_OK;
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count, DWORD flags) override
    {
        Record(type, vertexFormat, vertices, count, {}, flags);
        return D3D_OK;
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count,
                                 LPWORD indices, DWORD indexCount, DWORD flags) override
    {
        calls.push_back("DrawIndexedPrimitive");
        Record(type, vertexFormat, vertices, count, std::vector<WORD>(indices, indices + indexCount), flags);
        return D3D_OK;
    }

    std::vector<DDPIXELFORMAT> textureFormats;
    std::map<DWORD, DWORD> renderStates;
    IDirect3DTexture2* textures[8] = {};
    D3DMATRIX world{};
    std::vector<StateCall> states;
    std::vector<DrawCall> draws;
    std::vector<std::string> calls;  // the render-state calls and indexed draws, by name

private:
    void Record(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count, std::vector<WORD> indices,
                DWORD flags)
    {
        const auto* bytes = static_cast<const BYTE*>(vertices);
        draws.push_back(
            {type, vertexFormat, std::vector<BYTE>(bytes, bytes + std::size_t(count) * VertexStride(vertexFormat)),
             count, std::move(indices), flags, world, renderStates[D3DRENDERSTATE_ALPHABLENDENABLE],
             renderStates[D3DRENDERSTATE_SRCBLEND], renderStates[D3DRENDERSTATE_DESTBLEND], textures[0], textures[1]});
    }
};

// Texture handles that are only ever compared, never used.
inline IDirect3DTexture2* TextureHandle(std::uintptr_t n) { return reinterpret_cast<IDirect3DTexture2*>(n * 16); }
