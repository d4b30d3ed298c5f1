// The small vector, matrix and quaternion arithmetic of the model generator, in the row-vector
// convention of the model reader: a point is transformed as p x M, and M = A x B applies A first.
#pragma once

#include <cmath>

namespace assetgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 Normalised(Vec3 a)
{
    const float length = std::sqrt(Dot(a, a));
    return length > 1e-12f ? a * (1.0f / length) : Vec3{0, 1, 0};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

inline Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

inline Vec3 Transform(Vec3 p, const Mat4& m)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

inline Vec3 TransformDirection(Vec3 p, const Mat4& m)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0], p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
}

inline Mat4 Translation(Vec3 t)
{
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

inline Mat4 Scaling(float s)
{
    Mat4 r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = s;
    return r;
}

// The rotation by angle (radians) about a unit axis, as the platform's MatrixRotationAxis builds it.
inline Mat4 Rotation(Vec3 n, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Mat4 r;
    r.m[0][0] = t * n.x * n.x + c;
    r.m[0][1] = t * n.x * n.y + s * n.z;
    r.m[0][2] = t * n.x * n.z - s * n.y;
    r.m[1][0] = t * n.x * n.y - s * n.z;
    r.m[1][1] = t * n.y * n.y + c;
    r.m[1][2] = t * n.y * n.z + s * n.x;
    r.m[2][0] = t * n.x * n.z + s * n.y;
    r.m[2][1] = t * n.y * n.z - s * n.x;
    r.m[2][2] = t * n.z * n.z + c;
    return r;
}
// Positive pitch turns the forward axis (+z) down, positive yaw turns it toward +x, positive roll
// lifts the +x side.
inline Mat4 Pitch(float a) { return Rotation({1, 0, 0}, a); }
inline Mat4 Yaw(float a) { return Rotation({0, 1, 0}, a); }
inline Mat4 Roll(float a) { return Rotation({0, 0, 1}, a); }

// The inverse of a rotation-and-translation (with a uniform scale).
inline Mat4 RigidInverse(const Mat4& a)
{
    const float scale2 = a.m[0][0] * a.m[0][0] + a.m[0][1] * a.m[0][1] + a.m[0][2] * a.m[0][2];
    Mat4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[j][i] / scale2;
    }
    for (int j = 0; j < 3; ++j)
        r.m[3][j] = -(a.m[3][0] * r.m[0][j] + a.m[3][1] * r.m[1][j] + a.m[3][2] * r.m[2][j]);
    return r;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

// The quaternion whose rotation matrix (as the platform's MatrixRotationQuaternion builds it) is
// the rotation part of m.
inline Quat QuatFromMatrix(const Mat4& a)
{
    const auto& m = a.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quat q;
    if (trace > 0) {
        q.w = std::sqrt(trace + 1) / 2;
        const float k = 1 / (4 * q.w);
        q.x = (m[1][2] - m[2][1]) * k;
        q.y = (m[2][0] - m[0][2]) * k;
        q.z = (m[0][1] - m[1][0]) * k;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        q.x = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) / 2;
        const float k = 1 / (4 * q.x);
        q.w = (m[1][2] - m[2][1]) * k;
        q.y = (m[0][1] + m[1][0]) * k;
        q.z = (m[0][2] + m[2][0]) * k;
    } else if (m[1][1] >= m[2][2]) {
        q.y = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) / 2;
        const float k = 1 / (4 * q.y);
        q.w = (m[2][0] - m[0][2]) * k;
        q.x = (m[0][1] + m[1][0]) * k;
        q.z = (m[1][2] + m[2][1]) * k;
    } else {
        q.z = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) / 2;
        const float k = 1 / (4 * q.z);
        q.w = (m[0][1] - m[1][0]) * k;
        q.x = (m[0][2] + m[2][0]) * k;
        q.y = (m[1][2] + m[2][1]) * k;
    }
    return q;
}

constexpr float kPi = 3.14159265358979f;

// Smooth 0..1 ramps and bumps for shaping motions.
inline float Smooth(float t)
{
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}
// 0 outside [a, d], rising over [a, b], 1 over [b, c], falling over [c, d].
inline float Window(float t, float a, float b, float c, float d) { return Smooth((t - a) / (b - a)) * (1 - Smooth((t - c) / (d - c))); }

} // namespace assetgen
