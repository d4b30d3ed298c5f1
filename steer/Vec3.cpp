#include <steer/Vec3.h>

#include <cstdlib>

namespace OpenSteer {

float frandom01()
{
    // RAND_MAX + 1 in floating point, so the result stays below 1.
    return static_cast<float>(std::rand() / (static_cast<double>(RAND_MAX) + 1.0));
}

float frandom2(float low, float high) { return low + (high - low) * frandom01(); }

Vec3 RandomVectorInUnitRadiusSphere()
{
    // Rejection from the enclosing cube keeps the distribution uniform in the ball.
    for (;;) {
        const Vec3 v(frandom2(-1, 1), frandom2(-1, 1), frandom2(-1, 1));
        if (v.lengthSquared() < 1)
            return v;
    }
}

Vec3 findPerpendicularIn3d(const Vec3& direction)
{
    // Cross with the axis least aligned with the direction: never parallel to it.
    const Vec3 d = direction.normalize();
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    const Vec3 axis = ax <= ay && ax <= az ? Vec3(1, 0, 0) : (ay <= az ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    return d.cross(axis).normalize();
}

} // namespace OpenSteer
