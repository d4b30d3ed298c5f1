/*
 * Vector, matrix and quaternion helpers for Direct3D, partly passed on to D3DX and partly computed
 * here. Matrices follow the row-vector convention: a vector stands on the left and translation
 * sits in the fourth row. Most of the geometry serves PointTriangleDistance, which drops the point
 * onto the triangle's plane, tests it against the edges in two dimensions and then measures to the
 * plane, an edge line or a corner. The functions keep no state; results go to the caller's out
 * pointer, which many of them also return so that calls can be nested.
 */
#include <framework/D3DMath.h>

#include <cmath>

namespace {

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Which coordinate the point-in-triangle test leaves out: the one along the normal's
// largest component, so the projected triangle keeps the most area.
enum class Dropped { X, Y, Z };

Dropped DroppedAxis(const D3DVECTOR& n)
{
    const float xy = std::fabs(n.x) + std::fabs(n.y);
    const float xz = std::fabs(n.x) + std::fabs(n.z);
    const float yz = std::fabs(n.y) + std::fabs(n.z);
    // The sum lacking the largest component is the smallest. For n = (0.1, 0.2, 0.9) the sums are
    // 0.3, 1.0 and 1.1, so Z is dropped.
    if (xy < xz && xy < yz)
        return Dropped::Z;
    if (xz < xy && xz < yz)
        return Dropped::Y;
    return Dropped::X;
}

struct Point2 {
    float u, v;
};

Point2 Project(const D3DVECTOR& p, Dropped dropped)
{
    switch (dropped) {
    case Dropped::Z: return {p.x, p.y};
    case Dropped::Y: return {p.x, p.z};
    case Dropped::X: break;
    }
    return {p.y, p.z};
}

// Which side of the line a b the point p lies on: >0, <0, or 0 on the line.
float Side(const Point2& a, const Point2& b, const Point2& p)
{
    // The two-dimensional cross product of ab and ap. With a = (0, 0), b = (4, 0) and p = (1, 2)
    // it is 4 * 2 - 0 = 8.
    return (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u);
}

bool StrictlyOpposite(const Point2& a, const Point2& b, const Point2& p, const Point2& ref)
{
    // Comparing with a reference point makes the test independent of the triangle's winding. A
    // point on the line gives 0 and doesn't count as opposite.
    return Side(a, b, p) * Side(a, b, ref) < 0.0f;
}

float CornerDistance(D3DVECTOR* nearest, const D3DVECTOR& p, const D3DVECTOR& corner)
{
    if (nearest)
        *nearest = corner;
    return Vec3Distance(&p, &corner);
}

} // namespace

D3DMATRIX* MatrixIdentity(D3DMATRIX* out)
{
    *out = D3DMATRIX{};
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

D3DMATRIX* MatrixOrthoLH(D3DMATRIX* out, float width, float height, float zNear, float zFar)
{
    return D3DXMatrixOrthoLH(out, width, height, zNear, zFar);
}

D3DMATRIX* MatrixPerspectiveFovLH(D3DMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    return D3DXMatrixPerspectiveFovLH(out, fovY, aspect, zNear, zFar);
}

D3DMATRIX* MatrixRotationAxis(D3DMATRIX* out, const D3DVECTOR* axis, float angle)
{
    return D3DXMatrixRotationAxis(out, axis, angle);
}

D3DMATRIX* MatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up)
{
    return D3DXMatrixLookAtLH(out, eye, at, up);
}

D3DMATRIX* MatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b)
{
    return D3DXMatrixMultiply(out, a, b);
}

D3DVECTOR* Vec3Transform(D3DVECTOR* out, const D3DVECTOR* v, const D3DMATRIX* m)
{
    // D3DX treats v as having w = 1, so translation applies. The resulting w is dropped without
    // dividing by it, so a perspective matrix doesn't yield projected coordinates here.
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    *out = {r.x, r.y, r.z};
    return out;
}

// The whole result is computed before it is assigned, so out may be a or b.
D3DVECTOR* Vec3Cross(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b)
{
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

D3DVECTOR* Vec3Normalize(D3DVECTOR* out, const D3DVECTOR* v) { return D3DXVec3Normalize(out, v); }

float Vec3Distance(const D3DVECTOR* a, const D3DVECTOR* b)
{
    const D3DVECTOR d = Sub(*a, *b);
    return std::sqrt(Dot(d, d));
}

// Measures to the endless line through a and b, not just the segment; the two points must differ,
// as their distance is divided by. For a = (0, 0, 0), b = (4, 0, 0) and p = (1, 3, 0), t is 1, the
// foot is (1, 0, 0) and the distance is sqrt(10 - 1) = 3.
float PointLineDistance(D3DVECTOR* foot, const D3DVECTOR* p, const D3DVECTOR* a, const D3DVECTOR* b)
{
    const D3DVECTOR d = Sub(*b, *a);
    const float invLength = 1.0f / std::sqrt(Dot(d, d));
    const D3DVECTOR ap = Sub(*p, *a);
    const float t = Dot(ap, d) * invLength;
    if (foot) {
        const float k = invLength * t;
        *foot = {a->x + d.x * k, a->y + d.y * k, a->z + d.z * k};
    }
    return std::sqrt(Dot(ap, ap) - t * t);
}

// The sign of the result tells the side of the plane: positive where the normal points. A normal
// passed in must have length 1, or both the distance and the foot point are scaled wrongly.
float PointTriangleDistance(D3DVECTOR* nearest, const D3DVECTOR* p, const D3DVECTOR* c0, const D3DVECTOR* c1,
                            const D3DVECTOR* c2, const D3DVECTOR* unitNormal)
{
    D3DVECTOR n;
    if (unitNormal) {
        n = *unitNormal;
    } else {
        const D3DVECTOR e1 = Sub(*c1, *c0);
        const D3DVECTOR e2 = Sub(*c2, *c0);
        D3DVECTOR cross;
        Vec3Cross(&cross, &e1, &e2);
        Vec3Normalize(&n, &cross);
    }
    const float s = Dot(n, *p) - Dot(n, *c0);
    const D3DVECTOR q = {p->x - s * n.x, p->y - s * n.y, p->z - s * n.z};

    const Dropped dropped = DroppedAxis(n);
    const Point2 a = Project(*c0, dropped);
    const Point2 b = Project(*c1, dropped);
    const Point2 c = Project(*c2, dropped);
    const Point2 qq = Project(q, dropped);

    // One bit for each edge that the foot point lies beyond: 1 for c0c1, 2 for c1c2, 4 for c2c0.
    int mask = 0;
    if (StrictlyOpposite(a, b, qq, c))
        mask |= 1;
    if (StrictlyOpposite(b, c, qq, a))
        mask |= 2;
    if (StrictlyOpposite(c, a, qq, b))
        mask |= 4;

    if (mask == 0) {
        if (nearest)
            *nearest = q;
        return s;
    }
    const float sign = s > 0.0f ? 1.0f : -1.0f;
    // One bit measures to that edge's line; two bits measure to the corner the edges share. Mask
    // 3, for instance, is beyond c0c1 and c1c2, which meet in c1.
    switch (mask) {
    case 1: return PointLineDistance(nearest, p, c0, c1) * sign;
    case 2: return PointLineDistance(nearest, p, c1, c2) * sign;
    case 4: return PointLineDistance(nearest, p, c2, c0) * sign;
    case 3: return CornerDistance(nearest, *p, *c1) * sign;
    case 5: return CornerDistance(nearest, *p, *c0) * sign;
    default: return CornerDistance(nearest, *p, *c2) * sign;
    }
}

// t isn't clamped, so values outside 0 to 1 extrapolate past a or b.
void Vec3Lerp(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b, float t)
{
    *out = {a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t};
}

D3DXQUATERNION* QuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t)
{
    D3DXQUATERNION from = *a;
    float c = from.x * b->x + from.y * b->y + from.z * b->z + from.w * b->w;
    // A quaternion and its negative are the same rotation. Flipping one when the dot product is
    // negative makes the blend take the shorter way round.
    if (c < 0.0f) {
        from = {-from.x, -from.y, -from.z, -from.w};
        c = -c;
    }
    float wa, wb;
    // Close to c = 1 the sine below nears 0 and the division would break down, so plain linear
    // weights are used. This also keeps a c rounded slightly above 1 away from acos.
    if (1.0f - c < 0.05f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float angle = std::acos(c);
        const float sinAngle = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    *out = {wa * from.x + wb * b->x, wa * from.y + wb * b->y, wa * from.z + wb * b->z, wa * from.w + wb * b->w};
    return out;
}

// Expects a unit quaternion. With z = w = 0.7071, a quarter turn about z, _11 is 0 and _12 is 1,
// so the x axis turns into the y axis.
D3DMATRIX* MatrixRotationQuaternion(D3DMATRIX* out, const D3DXQUATERNION* q)
{
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    MatrixIdentity(out);
    out->_11 = 1.0f - 2.0f * (y * y + z * z);
    out->_12 = 2.0f * (x * y + z * w);
    out->_13 = 2.0f * (x * z - y * w);
    out->_21 = 2.0f * (x * y - z * w);
    out->_22 = 1.0f - 2.0f * (x * x + z * z);
    out->_23 = 2.0f * (y * z + x * w);
    out->_31 = 2.0f * (x * z + y * w);
    out->_32 = 2.0f * (y * z - x * w);
    out->_33 = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

D3DMATRIX* MatrixTranslate(D3DMATRIX* m, const D3DVECTOR* t)
{
    D3DMATRIX translation;
    MatrixIdentity(&translation);
    translation._41 = t->x;
    translation._42 = t->y;
    translation._43 = t->z;
    // Multiplying on the right applies the translation after what m already does, so t isn't
    // rotated or scaled by m.
    return MatrixMultiply(m, m, &translation);
}
