/*
 * Builds and applies 4 by 4 matrices for row vectors: a vector stands on the left, and translation
 * sits in the fourth row. The view and projection builders are left-handed and map depth to the
 * range 0 to 1. Matrix results are worked out in a local and copied at the end, so the output may
 * be one of the inputs. Rotation and look-at rely on D3DXVec3Normalize for unit axes.
 */
#include <platform/d3dx.h>

#include <cmath>

namespace {

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3DVECTOR Normalized(const D3DVECTOR& v)
{
    D3DVECTOR out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

D3DMATRIX Zero() { return D3DMATRIX{}; }

} // namespace

// With row vectors the product applies a first and b second.
D3DMATRIX* D3DXMatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b)
{
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

// With the axis along z and a quarter turn, c is 0 and s is 1, so _12 is 1 and (1, 0, 0) turns
// into (0, 1, 0). The axis may have any length but zero.
D3DMATRIX* D3DXMatrixRotationAxis(D3DMATRIX* out, const D3DVECTOR* axis, float angle)
{
    const D3DVECTOR n = Normalized(*axis);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    D3DMATRIX r = Zero();
    r._11 = t * n.x * n.x + c;
    r._12 = t * n.x * n.y + s * n.z;
    r._13 = t * n.x * n.z - s * n.y;
    r._21 = t * n.x * n.y - s * n.z;
    r._22 = t * n.y * n.y + c;
    r._23 = t * n.y * n.z + s * n.x;
    r._31 = t * n.x * n.z + s * n.y;
    r._32 = t * n.y * n.z - s * n.x;
    r._33 = t * n.z * n.z + c;
    r._44 = 1.0f;
    *out = r;
    return out;
}

// _34 copies z into w, and the later division by w gives the perspective. With planes at 1 and 11,
// _33 is 1.1 and _43 is -1.1: z = 1 gives 0 / 1 = 0, z = 11 gives 11 / 11 = 1.
D3DMATRIX* D3DXMatrixPerspectiveFovLH(D3DMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    D3DMATRIX r = Zero();
    r._11 = yScale / aspect;
    r._22 = yScale;
    r._33 = zFar / (zFar - zNear);
    r._34 = 1.0f;
    r._43 = -zNear * zFar / (zFar - zNear);
    *out = r;
    return out;
}

// Depth becomes (z - zNear) / (zFar - zNear), and w stays 1, so size does not depend on distance.
D3DMATRIX* D3DXMatrixOrthoLH(D3DMATRIX* out, float width, float height, float zNear, float zFar)
{
    D3DMATRIX r = Zero();
    r._11 = 2.0f / width;
    r._22 = 2.0f / height;
    r._33 = 1.0f / (zFar - zNear);
    r._43 = zNear / (zNear - zFar);
    r._44 = 1.0f;
    *out = r;
    return out;
}

D3DMATRIX* D3DXMatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up)
{
    const D3DVECTOR zAxis = Normalized(Sub(*at, *eye));
    const D3DVECTOR xAxis = Normalized(Cross(*up, zAxis));
    // Needs no normalising, being the cross product of two perpendicular unit vectors. That
    // requires an up vector not parallel to the line of sight; otherwise xAxis is zero and the
    // matrix flattens everything.
    const D3DVECTOR yAxis = Cross(zAxis, xAxis);
    D3DMATRIX r = Zero();
    r._11 = xAxis.x;
    r._12 = yAxis.x;
    r._13 = zAxis.x;
    r._21 = xAxis.y;
    r._22 = yAxis.y;
    r._23 = zAxis.y;
    r._31 = xAxis.z;
    r._32 = yAxis.z;
    r._33 = zAxis.z;
    r._41 = -Dot(xAxis, *eye);
    r._42 = -Dot(yAxis, *eye);
    r._43 = -Dot(zAxis, *eye);
    r._44 = 1.0f;
    *out = r;
    return out;
}

D3DVECTOR* D3DXVec3Normalize(D3DVECTOR* out, const D3DVECTOR* v)
{
    const float length = std::sqrt(Dot(*v, *v));
    // A zero vector has no direction; it stays zero instead of being divided by zero.
    if (length == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f};
        return out;
    }
    *out = {v->x / length, v->y / length, v->z / length};
    return out;
}

// Treats v as a point with w = 1, so the fourth row is added. The result is not divided by w; that
// is left to the caller.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DVECTOR* v, const D3DMATRIX* m)
{
    D3DXVECTOR4 r;
    r.x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
    r.y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
    r.z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
    r.w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    *out = r;
    return out;
}
