// The steering kit's three-float vector, its colours, and the random helpers its behaviours
// draw on.
#pragma once

#include <cmath>

namespace OpenSteer {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    constexpr Vec3 operator+(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& v) { return *this = *this + v; }
    Vec3& operator-=(const Vec3& v) { return *this = *this - v; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr Vec3 cross(const Vec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    constexpr float lengthSquared() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSquared()); }
    // The unit vector along this one; the zero vector stays zero.
    Vec3 normalize() const
    {
        const float l = length();
        return l > 0 ? *this / l : *this;
    }
    // This vector shortened to at most maxLength.
    Vec3 truncateLength(float maxLength) const
    {
        const float l = length();
        return l > maxLength && l > 0 ? *this * (maxLength / l) : *this;
    }
    // The part of this vector perpendicular to the unit vector basis.
    constexpr Vec3 perpendicularComponent(const Vec3& unitBasis) const { return *this - unitBasis * dot(unitBasis); }
    constexpr Vec3 setYtoZero() const { return {x, 0, z}; }
    float distance(const Vec3& v) const { return (*this - v).length(); }

    static const Vec3 zero;
};

inline constexpr Vec3 Vec3::zero{0, 0, 0};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

// Colours are vectors of red, green and blue from 0 to 1.
using Color = Vec3;

// A uniform random number in [0, 1), from the runtime's generator.
float frandom01();
// A uniform random number in [low, high).
float frandom2(float low, float high);
// A uniformly distributed point inside the ball of radius 1.
Vec3 RandomVectorInUnitRadiusSphere();
// Some unit vector perpendicular to the given one.
Vec3 findPerpendicularIn3d(const Vec3& direction);

} // namespace OpenSteer
