// A line segment in the water plane that pushes vehicles within 2 units off it, sideways to
// the segment: toward (dz, 0, -dx) of its direction, the water side of a shore that runs that
// way. Longer segments push harder.
#pragma once

#include <steer/Obstacle.h>

namespace OpenSteer {

class LineObstacle : public Obstacle {
public:
    LineObstacle(const Vec3& start, const Vec3& end) : start(start), end(end) {}

    seenFromState seenFrom() const override { return _seenFrom; }
    void setSeenFrom(seenFromState s) override { _seenFrom = s; }
    Vec3 steerToAvoid(const SimpleVehicle& vehicle, float minTimeToCollision) const override;
    // Distance from the point to the segment.
    float distance(const Vec3& point) const;

    Vec3 start;
    Vec3 end;

private:
    seenFromState _seenFrom = outside;
};

} // namespace OpenSteer
