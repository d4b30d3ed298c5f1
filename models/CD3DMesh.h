// A mesh of a model: its geometry as read, the copy that is drawn, its material subsets and,
// for a skinned mesh, its bones.
#pragma once

#include "models/CD3DBone.h"
#include "models/CD3DMeshBuffer.h"

#include <platform/d3d.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CD3DFrame;

struct CD3DMeshMaterial {
    D3DMATERIAL material;
    char materialName[80];
    std::uint32_t indexCount; // indices of this subset; the subsets lie one after another
};

struct CD3DMeshTexture {
    char textureName[80];
    IDirect3DTexture2* texture; // the texture manager's, never released here

    void Set(const char* fileName, IDirect3DTexture2* tex);
};

class CD3DMesh {
public:
    explicit CD3DMesh(const char* meshName);
    virtual ~CD3DMesh();
    CD3DMesh(const CD3DMesh&) = delete;
    CD3DMesh& operator=(const CD3DMesh&) = delete;

    // Draws every subset from the render copy (skinned first when the mesh is skinned).
    HRESULT Render(IDirect3DDevice3* device);
    HRESULT CopyGeometry();
    HRESULT GetVertices(CD3DVertex** vertices, std::uint32_t* count);
    // Frees subsets, geometry, render copy and skinning data.
    HRESULT Release();

    // Points the bones at the combined matrices of their frames (found by name from root) and
    // builds the per-vertex influences; once per mesh.
    HRESULT BindBones(CD3DFrame* root);
    // One skinning pass into the render copy.
    HRESULT Skin();

    char name[512];
    CD3DMeshBuffer* geometry = nullptr;
    CD3DMeshBuffer* renderCopy = nullptr;
    std::uint32_t subsetCount = 0;
    std::vector<CD3DMeshMaterial> materials;
    std::vector<CD3DMeshTexture> textures;

    std::int32_t skinned = 0;
    std::map<std::string, CD3DBone*> bones;
    std::vector<std::vector<CD3DInfluence>> influences;
    std::uint32_t originalVertexCount = 0;
    std::vector<std::uint16_t> duplicationIndices;
    std::int32_t bonesBound = 0;
};
