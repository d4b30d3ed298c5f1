/*
 * Pushes a vehicle by its distance to the nearest point of the segment, the force growing linearly
 * from zero at 2 units.
 */
#include <steer/LineObstacle.h>
#include <steer/SimpleVehicle.h>

namespace OpenSteer {

Vec3 LineObstacle::steerToAvoid(const SimpleVehicle& vehicle, float) const
{
    const float d = distance(vehicle.position());
    if (!(d < 2.0f))
        return Vec3::zero;
    const Vec3 along = end - start;
    // The direction keeps the segment's length: in the plane, length 4 and d = 1.5 give 4 * 10 *
    // 0.5 = 20.
    return Vec3(along.z, 0, -along.x) * (10.0f * (2.0f - d));
}

float LineObstacle::distance(const Vec3& point) const
{
    const Vec3 along = end - start;
    const float length = along.length();
    const Vec3 u = along.normalize();
    const float t = (point - start).dot(u);
    if (t < 0)
        return (point - start).length();
    if (t > length)
        return (point - end).length();
    return (point - (start + u * t)).length();
}

} // namespace OpenSteer
