// The D3DX math routines that the system uses, with their documented results.
#pragma once

#include <platform/d3dtypes.h>

struct D3DXVECTOR4 {
    float x;
    float y;
    float z;
    float w;
};

struct D3DXQUATERNION {
    float x;
    float y;
    float z;
    float w;
};

// out = a * b; out may be a or b.
D3DMATRIX* D3DXMatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
// Rotation by angle radians about axis (normalised first), clockwise looking along the axis
// towards the origin in the left-handed system.
D3DMATRIX* D3DXMatrixRotationAxis(D3DMATRIX* out, const D3DVECTOR* axis, float angle);
D3DMATRIX* D3DXMatrixPerspectiveFovLH(D3DMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DMATRIX* D3DXMatrixOrthoLH(D3DMATRIX* out, float width, float height, float zNear, float zFar);
D3DMATRIX* D3DXMatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up);
// A zero vector normalises to zero.
D3DVECTOR* D3DXVec3Normalize(D3DVECTOR* out, const D3DVECTOR* v);
// (v, 1) * m, with the resulting w kept.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DVECTOR* v, const D3DMATRIX* m);
