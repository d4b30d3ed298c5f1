// The gmock device set up to keep what a drawing leaves: the world transform, render and
// texture-stage states and textures, and every draw with the state in force when it was made.
#pragma once

#include <testing/MockDirectX.h>

#include <map>
#include <utility>
#include <vector>

// States and vertices are held by value, so later calls on the device leave a recorded draw as it
// was. Textures are plain pointers without a reference, and the indices of an indexed draw are not
// kept.
struct RecordedDraw {
    D3DPRIMITIVETYPE type;
    DWORD vertexFormat;
    std::vector<BYTE> vertices;
    DWORD vertexCount;
    D3DMATRIX world;
    std::map<D3DRENDERSTATETYPE, DWORD> renderStates;
    std::map<std::pair<DWORD, D3DTEXTURESTAGESTATETYPE>, DWORD> stageStates;
    IDirect3DTexture2* textures[4];

    // Vertex must have the size VertexSize gave for the format, or the elements after the first
    // are read at wrong offsets; i must be below vertexCount.
    template <class Vertex>
    const Vertex& As(std::size_t i) const
    {
        return reinterpret_cast<const Vertex*>(vertices.data())[i];
    }
};

// The defaults are set with ON_CALL, so a test can still add its own expectations, and NiceMock
// keeps calls without one from printing warnings.
class RecordingDevice : public testing::NiceMock<MockDevice3> {
public:
    RecordingDevice()
    {
        using testing::_;
        using testing::Invoke;
        // Starts as the identity, so a draw made before any world transform is set records a
        // usable matrix.
        world = D3DMATRIX{};
        world._11 = world._22 = world._33 = world._44 = 1;
        // Matches the world transform alone; view and projection calls fall through to the mock's
        // own default and are not recorded.
        ON_CALL(*this, SetTransform(D3DTRANSFORMSTATE_WORLD, _))
            .WillByDefault(Invoke([this](D3DTRANSFORMSTATETYPE, LPD3DMATRIX m) {
                world = *m;
                return D3D_OK;
            }));
        ON_CALL(*this, GetTransform(D3DTRANSFORMSTATE_WORLD, _))
            .WillByDefault(Invoke([this](D3DTRANSFORMSTATETYPE, LPD3DMATRIX m) {
                *m = world;
                return D3D_OK;
            }));
        ON_CALL(*this, SetRenderState(_, _)).WillByDefault(Invoke([this](D3DRENDERSTATETYPE s, DWORD v) {
            renderStates[s] = v;
            return D3D_OK;
        }));
        // Reading a state that was never set gives 0 and also adds it to the map, which matters to
        // a test that compares whole maps. The stage states below behave the same way.
        ON_CALL(*this, GetRenderState(_, _)).WillByDefault(Invoke([this](D3DRENDERSTATETYPE s, LPDWORD v) {
            *v = renderStates[s];
            return D3D_OK;
        }));
        ON_CALL(*this, SetTextureStageState(_, _, _))
            .WillByDefault(Invoke([this](DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD v) {
                stageStates[{stage, t}] = v;
                return D3D_OK;
            }));
        ON_CALL(*this, GetTextureStageState(_, _, _))
            .WillByDefault(Invoke([this](DWORD stage, D3DTEXTURESTAGESTATETYPE t, LPDWORD v) {
                *v = stageStates[{stage, t}];
                return D3D_OK;
            }));
        // Stores the bare pointer and leaves reference counts alone, as GetTexture does. The stage
        // must be below 8, the size of the array.
        ON_CALL(*this, SetTexture(_, _)).WillByDefault(Invoke([this](DWORD stage, LPDIRECT3DTEXTURE2 t) {
            textures[stage] = t;
            return D3D_OK;
        }));
        ON_CALL(*this, GetTexture(_, _)).WillByDefault(Invoke([this](DWORD stage, LPDIRECT3DTEXTURE2* t) {
            *t = textures[stage];
            return D3D_OK;
        }));
        // The draw is recorded before drawResult is returned, so a draw told to fail is still in
        // the list.
        ON_CALL(*this, DrawPrimitive(_, _, _, _, _))
            .WillByDefault(Invoke([this](D3DPRIMITIVETYPE type, DWORD format, LPVOID v, DWORD count, DWORD) {
                Record(type, format, v, count, VertexSize(format));
                return drawResult;
            }));
        ON_CALL(*this, DrawIndexedPrimitive(_, _, _, _, _, _, _))
            .WillByDefault(Invoke([this](D3DPRIMITIVETYPE type, DWORD format, LPVOID v, DWORD count, LPWORD, DWORD,
                                         DWORD) {
                Record(type, format, v, count, VertexSize(format));
                return drawResult;
            }));
    }

    // Bytes per vertex, needed because a draw call passes only a format and a count. Position,
    // colour and one texture pair take 12 + 4 + 8 = 24. A format not listed counts as 32, so one
    // of another size needs its own case.
    static std::size_t VertexSize(DWORD format)
    {
        switch (format) {
        case D3DFVF_LVERTEX: return 32;
        case D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1: return 24;
        default: return 32; // the meshes' position, normal and one pair
        }
    }

    D3DMATRIX world;
    std::map<D3DRENDERSTATETYPE, DWORD> renderStates;
    std::map<std::pair<DWORD, D3DTEXTURESTAGESTATETYPE>, DWORD> stageStates;
    IDirect3DTexture2* textures[8] = {};
    std::vector<RecordedDraw> draws;
    // What both draw calls return; a test can set a failure code here to see how the drawing code
    // reacts.
    HRESULT drawResult = D3D_OK;

private:
    void Record(D3DPRIMITIVETYPE type, DWORD format, LPVOID v, DWORD count, std::size_t size)
    {
        RecordedDraw d{type, format, {}, count, world, renderStates, stageStates, {}};
        const BYTE* bytes = static_cast<const BYTE*>(v);
        // Copies the bytes because the caller's array may be gone once the call returns. A line of
        // two 32-byte vertices keeps 64 bytes.
        d.vertices.assign(bytes, bytes + size * count);
        // Only the first four of the eight stages go into the record.
        for (int i = 0; i < 4; ++i)
            d.textures[i] = textures[i];
        draws.push_back(std::move(d));
    }
};
