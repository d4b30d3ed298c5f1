// What a vehicle steers around: an obstacle seen from outside, inside or both, that gives the
// force keeping a vehicle clear of it.
#pragma once

#include <steer/Vec3.h>

namespace OpenSteer {

class SimpleVehicle;

class Obstacle {
public:
    enum seenFromState { outside, inside, both };

    virtual ~Obstacle() = default;
    virtual seenFromState seenFrom() const = 0;
    virtual void setSeenFrom(seenFromState s) = 0;
    // The steering force that keeps vehicle clear of the obstacle within minTimeToCollision.
    virtual Vec3 steerToAvoid(const SimpleVehicle& vehicle, float minTimeToCollision) const = 0;
};

} // namespace OpenSteer
