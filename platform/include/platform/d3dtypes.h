// Direct3D base value types: vectors, row-vector matrices and colours.
#pragma once

#include <platform/win32_types.h>

using D3DVALUE = float;
using D3DCOLOR = DWORD;

struct D3DVECTOR {
    D3DVALUE x;
    D3DVALUE y;
    D3DVALUE z;
};
using LPD3DVECTOR = D3DVECTOR*;

// Row-vector convention: v' = v M, translation in the fourth row (_41, _42, _43).
struct D3DMATRIX {
    union {
        struct {
            D3DVALUE _11, _12, _13, _14;
            D3DVALUE _21, _22, _23, _24;
            D3DVALUE _31, _32, _33, _34;
            D3DVALUE _41, _42, _43, _44;
        };
        D3DVALUE m[4][4];
    };
};
using LPD3DMATRIX = D3DMATRIX*;

constexpr D3DCOLOR D3DRGBA_MAKE(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr D3DCOLOR D3DRGB_MAKE(unsigned r, unsigned g, unsigned b) { return D3DRGBA_MAKE(r, g, b, 0xFF); }
