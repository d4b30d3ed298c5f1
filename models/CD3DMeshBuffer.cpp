/*
 * Turns raw position, face, normal and texture coordinate arrays into a mesh's vertex and index
 * arrays. Create has to run first, because the setters take their loop bound from the vertexCount
 * it stores. AddFaces appends triangles in the order of its calls, and ComputeNormals needs both
 * the positions and those triangles in place.
 */
#include "models/CD3DMeshBuffer.h"

#include <framework/D3DMath.h>

namespace {

D3DVECTOR Sub(const CD3DVertex& a, const CD3DVertex& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

} // namespace

void CD3DMeshBuffer::Create(const D3DVECTOR* positions, std::uint32_t count, std::uint32_t faceCount)
{
    vertexCount = count;
    vertices.assign(count, CD3DVertex{});
    for (std::uint32_t i = 0; i < count; ++i) {
        vertices[i].x = positions[i].x;
        vertices[i].y = positions[i].y;
        vertices[i].z = positions[i].z;
    }
    indices.clear();
    indices.reserve(std::size_t{faceCount} * 3);
    indexCount = 0;
}

void CD3DMeshBuffer::AddFaces(std::uint32_t first, const std::uint32_t* faces, std::uint32_t count)
{
    // A mesh without faces hands on no face record to find the record size in.
    if (count == 0)
        return;
    // The corner count in the first record gives the stride: 3 + 1 = 4 DWORDs, so first = 2 starts
    // at DWORD 8.
    const std::uint32_t* face = faces + std::size_t{first} * (faces[0] + 1);
    for (std::uint32_t f = 0; f < count; ++f, face += 4) {
        for (int k = 1; k <= 3; ++k)
            indices.push_back(static_cast<std::uint16_t>(face[k] & 0xFFFF));
    }
    indexCount += 3 * count;
}

void CD3DMeshBuffer::SetNormals(const D3DVECTOR* normals)
{
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        vertices[i].nx = normals[i].x;
        vertices[i].ny = normals[i].y;
        vertices[i].nz = normals[i].z;
    }
}

void CD3DMeshBuffer::SetTexCoords(const float* uv)
{
    // uv holds pairs, so vertex 3 takes uv[6] and uv[7].
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        vertices[i].u = uv[2 * i];
        vertices[i].v = uv[2 * i + 1];
    }
}

void CD3DMeshBuffer::ComputeNormals()
{
    std::vector<D3DVECTOR> sum(vertexCount, D3DVECTOR{0, 0, 0});
    // Indices are used unchecked, so each must be below vertexCount.
    for (std::uint32_t i = 0; i + 2 < indexCount; i += 3) {
        std::uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        D3DVECTOR ab = Sub(vertices[b], vertices[a]);
        D3DVECTOR bc = Sub(vertices[c], vertices[b]);
        D3DVECTOR n;
        // The winding decides the side: (0,0,0), (1,0,0), (0,1,0) gives +z.
        Vec3Cross(&n, &ab, &bc);
        // A zero vector (a degenerate triangle, an unused vertex) normalises to zero.
        Vec3Normalize(&n, &n);
        // Unit normals are summed, so a large triangle weighs no more than a small one.
        for (std::uint16_t v : {a, b, c}) {
            sum[v].x += n.x;
            sum[v].y += n.y;
            sum[v].z += n.z;
        }
    }
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        Vec3Normalize(&sum[i], &sum[i]);
        vertices[i].nx = sum[i].x;
        vertices[i].ny = sum[i].y;
        vertices[i].nz = sum[i].z;
    }
}

void CD3DMeshBuffer::CopyFrom(const CD3DMeshBuffer& other)
{
    vertices = other.vertices;
    vertexCount = other.vertexCount;
    indices = other.indices;
    indexCount = other.indexCount;
}
