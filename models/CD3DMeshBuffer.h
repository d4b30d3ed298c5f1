// A mesh's geometry in the device's vertex layout, with its triangle list.
#pragma once

#include <platform/d3dtypes.h>

#include <cstdint>
#include <vector>

// D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1: 32 bytes.
struct CD3DVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(CD3DVertex) == 32);

constexpr std::uint32_t kMeshVertexFormat = 0x112;

struct CD3DMeshBuffer {
    std::vector<CD3DVertex> vertices;
    std::uint32_t vertexCount = 0;
    std::vector<std::uint16_t> indices; // room for 3 indices per face of the file
    std::uint32_t indexCount = 0;       // indices in use

    // Positions copied into the vertices (normals and texture coordinates left zero).
    void Create(const D3DVECTOR* positions, std::uint32_t count, std::uint32_t faceCount);
    // faces: the Mesh's face records of 4 DWORDs (count 3, three indices), from face first on;
    // each index is cut to its low 16 bits. The caller has checked that they are triangles.
    // A count of 0 adds nothing and reads no record (faces may then be null).
    void AddFaces(std::uint32_t first, const std::uint32_t* faces, std::uint32_t count);
    void SetNormals(const D3DVECTOR* normals);
    void SetTexCoords(const float* uv);
    // Vertex normals from the faces: the sum of the unit normals of the triangles of a vertex,
    // made unit length.
    void ComputeNormals();
    void CopyFrom(const CD3DMeshBuffer& other);
};
