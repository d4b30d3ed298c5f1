// A device that records what the model drawing asks of it: the WORLD transform, render states,
// textures and every indexed draw with the state in force at that moment.
#pragma once

#include <platform/d3d.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Lives on the test's side as a plain object without reference counting. The WORLD transform,
// render states, textures and indexed triangle lists are handled; the remaining drawing and query
// methods report failure, so code under test cannot quietly depend on them.
class FakeDevice : public IDirect3DDevice3 {
public:
    // Holds copies of the state, because the drawing restores states and the world matrix
    // afterwards and the live members no longer show what the draw used. The textures are kept as
    // bare pointers, good for comparison only.
    struct Draw {
        D3DMATRIX world;
        DWORD alphaBlend, srcBlend, destBlend;
        IDirect3DTexture2* texture0;
        IDirect3DTexture2* texture1;
        DWORD vertexFormat;
        std::vector<BYTE> vertices; // a copy, so that skinned positions can be checked later
        DWORD vertexCount;
        std::vector<WORD> indices;
    };

    FakeDevice()
    {
        // D3DMATRIX does not clear itself, so the zeros must come before the diagonal is set to
        // make an identity.
        std::memset(&world, 0, sizeof(world));
        world._11 = world._22 = world._33 = world._44 = 1;
        // Three distinct values make a restored state recognisable: if two were swapped on the way
        // back, the test would see it.
        states[D3DRENDERSTATE_ALPHABLENDENABLE] = 7;
        states[D3DRENDERSTATE_SRCBLEND] = 8;
        states[D3DRENDERSTATE_DESTBLEND] = 9;
    }

    // Public so that a test can set the caller's placement before drawing and check afterwards
    // that it was put back.
    D3DMATRIX world;
    // Reading a state that was never set yields 0 and adds an entry for it, as the map's index
    // operator does.
    std::map<DWORD, DWORD> states;
    // Stages 0 to 7 exist, and a caller must stay within them. All of them start empty.
    IDirect3DTexture2* textures[8] = {};
    std::vector<Draw> draws;
    // Render state reads, render state writes and indexed draws are logged in call order.
    // Transforms and textures leave no entry, so a test that looks at the tail of the list sees
    // past them.
    std::vector<std::string> calls;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    // The count stays at 1 and nothing is deleted, so balanced or unbalanced calls do not end the
    // object's life.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetCaps(LPD3DDEVICEDESC, LPD3DDEVICEDESC) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStats(LPD3DSTATS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddViewport(LPDIRECT3DVIEWPORT3) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteViewport(LPDIRECT3DVIEWPORT3) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NextViewport(LPDIRECT3DVIEWPORT3, LPDIRECT3DVIEWPORT3*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override { return E_NOTIMPL; }
    // Scene calls fail here, so a test draws without opening a scene first.
    HRESULT STDMETHODCALLTYPE BeginScene() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EndScene() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDirect3D(LPDIRECT3D3*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetCurrentViewport(LPDIRECT3DVIEWPORT3) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentViewport(LPDIRECT3DVIEWPORT3*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRenderTarget(LPDIRECTDRAWSURFACE4, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRenderTarget(LPDIRECTDRAWSURFACE4*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Begin(D3DPRIMITIVETYPE, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BeginIndexed(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Vertex(LPVOID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Index(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE End(DWORD) override { return E_NOTIMPL; }
    // Also logged, so the reads that save a state can be told in order from the writes that change
    // it.
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override
    {
        calls.push_back("GetRenderState " + std::to_string(state));
        *value = states[state];
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        // State and value are written as decimal numbers, for example "SetRenderState 20 9", and
        // tests compare that exact text.
        calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
        states[state] = value;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLightState(D3DLIGHTSTATETYPE, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLightState(D3DLIGHTSTATETYPE, DWORD) override { return E_NOTIMPL; }
    // Transforms other than WORLD are accepted and dropped, so the caller sees success but nothing
    // is stored.
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override
    {
        if (state == D3DTRANSFORMSTATE_WORLD)
            world = *matrix;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override
    {
        // Since the other transforms are not stored, asking for one fails and leaves the caller's
        // matrix as it was.
        if (state != D3DTRANSFORMSTATE_WORLD)
            return E_NOTIMPL;
        *matrix = world;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD format, LPVOID vertices, DWORD count,
                                                   LPWORD indices, DWORD indexCount, DWORD flags) override
    {
        // Logged before the arguments are checked, so a refused draw appears in calls but not in
        // draws.
        calls.push_back("DrawIndexedPrimitive");
        if (type != D3DPT_TRIANGLELIST || flags != 0)
            return E_INVALIDARG;
        // The initialisers must follow the field order of Draw. Each vertex counts as 32 bytes
        // whatever the format says, so 3 vertices copy 96 bytes. Copying matters because the
        // caller's buffer may be reused once the call returns.
        Draw d{world, states[D3DRENDERSTATE_ALPHABLENDENABLE], states[D3DRENDERSTATE_SRCBLEND],
               states[D3DRENDERSTATE_DESTBLEND], textures[0], textures[1], format,
               std::vector<BYTE>(static_cast<BYTE*>(vertices), static_cast<BYTE*>(vertices) + count * 32), count,
               std::vector<WORD>(indices, indices + indexCount)};
        // Moving hands over the two buffers instead of copying them a second time.
        draws.push_back(std::move(d));
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetClipStatus(LPD3DCLIPSTATUS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipStatus(LPD3DCLIPSTATUS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DrawPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD,
                                                   DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD,
                                                          LPWORD, DWORD, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitiveVB(D3DPRIMITIVETYPE, LPDIRECT3DVERTEXBUFFER, DWORD, DWORD, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE, LPDIRECT3DVERTEXBUFFER, LPWORD, DWORD,
                                                     DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComputeSphereVisibility(LPD3DVECTOR, LPD3DVALUE, DWORD, DWORD, LPDWORD) override
    {
        return E_NOTIMPL;
    }
    // A real device adds a reference to the texture it returns. This one does not, because its
    // handles may point to no object at all.
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture) override
    {
        *texture = textures[stage];
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture) override
    {
        // Stores the pointer without touching what it points to, and null empties the stage.
        textures[stage] = texture;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ValidateDevice(LPDWORD) override { return E_NOTIMPL; }
};

// Texture handles that are only ever compared, never used.
inline IDirect3DTexture2* FakeTexture(std::uintptr_t n) { return reinterpret_cast<IDirect3DTexture2*>(n * 16); }
