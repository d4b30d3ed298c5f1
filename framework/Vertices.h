// The vertex layouts that the framework, the scene and the lake draw with.
#pragma once

#include <platform/d3d.h>

// Position and one texture-coordinate pair (D3DFVF_XYZ | D3DFVF_TEX1).
struct VertexTex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(VertexTex) == 20);

// Position, ARGB colour and one texture-coordinate pair (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1).
struct VertexColorTex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(VertexColorTex) == 24);

constexpr DWORD kVertexColorTexFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
