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

// Position and ARGB colour (D3DFVF_XYZ | D3DFVF_DIFFUSE).
struct VertexColor {
    float x, y, z;
    D3DCOLOR color;
};
static_assert(sizeof(VertexColor) == 16);

constexpr DWORD kVertexColorFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Position and two texture-coordinate pairs (D3DFVF_XYZ | D3DFVF_TEX2).
struct VertexTex2 {
    float x, y, z;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(VertexTex2) == 28);

constexpr DWORD kVertexTex2FVF = D3DFVF_XYZ | D3DFVF_TEX2;

// Position, ARGB colour and two texture-coordinate pairs (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2).
struct VertexColorTex2 {
    float x, y, z;
    D3DCOLOR color;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(VertexColorTex2) == 32);

constexpr DWORD kVertexColorTex2FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;
