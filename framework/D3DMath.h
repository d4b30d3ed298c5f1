// Vector, matrix and quaternion routines in the Direct3D conventions (row vectors, left-handed),
// shared by the models, the screen-saver engine, the scene and the wildlife.
#pragma once

#include <platform/d3dtypes.h>
#include <platform/d3dx.h>

D3DMATRIX* MatrixIdentity(D3DMATRIX* out);
D3DMATRIX* MatrixOrthoLH(D3DMATRIX* out, float width, float height, float zNear, float zFar);
D3DMATRIX* MatrixPerspectiveFovLH(D3DMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DMATRIX* MatrixRotationAxis(D3DMATRIX* out, const D3DVECTOR* axis, float angle);
D3DMATRIX* MatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up);
// out = a * b.
D3DMATRIX* MatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
// x, y and z of (v, 1) * m; the resulting w is dropped, not divided by.
D3DVECTOR* Vec3Transform(D3DVECTOR* out, const D3DVECTOR* v, const D3DMATRIX* m);
D3DVECTOR* Vec3Cross(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);
D3DVECTOR* Vec3Normalize(D3DVECTOR* out, const D3DVECTOR* v);
float Vec3Distance(const D3DVECTOR* a, const D3DVECTOR* b);
// Distance of p from the infinite line through a and b; foot (when not null) gets the
// projection of p onto the line.
float PointLineDistance(D3DVECTOR* foot, const D3DVECTOR* p, const D3DVECTOR* a, const D3DVECTOR* b);
// Signed distance of p from the triangle c0 c1 c2: positive on the normal's side. Outside the
// triangle it is measured from the nearest edge line (not segment) or corner. unitNormal may be
// null, nearest may be null.
float PointTriangleDistance(D3DVECTOR* nearest, const D3DVECTOR* p, const D3DVECTOR* c0, const D3DVECTOR* c1,
                            const D3DVECTOR* c2, const D3DVECTOR* unitNormal);
void Vec3Lerp(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b, float t);
// Shorter-arc spherical interpolation, linear when the two are nearly equal; not normalised.
D3DXQUATERNION* QuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t);
// Rotation matrix of q, which is used as it is (not normalised).
D3DMATRIX* MatrixRotationQuaternion(D3DMATRIX* out, const D3DXQUATERNION* q);
// m = m * translation(t): the translation is applied after m.
D3DMATRIX* MatrixTranslate(D3DMATRIX* m, const D3DVECTOR* t);
