// A steered point mass in the manner of Reynolds' "Steering Behaviors For Autonomous
// Characters": a local frame, a speed along its forward axis, limits on force and speed, and
// the behaviours that give a steering force (target speed, wander, obstacle and neighbour
// avoidance), integrated by applySteeringForce.
#pragma once

#include <steer/LocalSpace.h>
#include <steer/Obstacle.h>

#include <vector>

namespace OpenSteer {

class SimpleVehicle;
using AVGroup = std::vector<SimpleVehicle*>;

class SimpleVehicle : public LocalSpace {
public:
    SimpleVehicle() { reset(); }
    virtual ~SimpleVehicle() = default;

    // Mass 1, speed 0, radius 0.5, maxForce 0.1, maxSpeed 1, the identity frame, no
    // acceleration and a centred wander.
    void reset();

    float mass() const { return _mass; }
    float radius() const { return _radius; }
    float speed() const { return _speed; }
    float maxForce() const { return _maxForce; }
    float maxSpeed() const { return _maxSpeed; }
    void setMass(float m) { _mass = m; }
    void setRadius(float r) { _radius = r; }
    void setSpeed(float s) { _speed = s; }
    void setMaxForce(float f) { _maxForce = f; }
    void setMaxSpeed(float s) { _maxSpeed = s; }
    Vec3 velocity() const { return forward() * _speed; }
    const Vec3& smoothedAcceleration() const { return _smoothedAcceleration; }

    // A random heading in the horizontal plane, up kept at (0, 1, 0).
    void randomizeHeadingOnXZPlane();

    // The force clipped to maxForce and divided by the mass gives an acceleration that is
    // smoothed over a few steps; the velocity it changes is held to maxSpeed, moves the
    // position and turns forward along itself.
    void applySteeringForce(const Vec3& force, float elapsedTime);

    // Along forward, (targetSpeed - speed) held to +-maxForce.
    Vec3 steerForTargetSpeed(float targetSpeed) const;
    // A random walk along side and up, changing smoothly from step to step.
    Vec3 steerForWander(float elapsedTime);
    Vec3 steerToAvoidObstacle(float minTimeToCollision, const Obstacle& obstacle) const
    {
        return obstacle.steerToAvoid(*this, minTimeToCollision);
    }
    // A sideways force away from the neighbour that threatens to touch this vehicle soonest
    // within minTimeToCollision, or straight away from one that already touches it; zero when
    // none does.
    Vec3 steerToAvoidNeighbors(float minTimeToCollision, const AVGroup& others) const;

    // Annotation (drawn only while enableAnnotation is set): lines of the velocity and of
    // the acceleration, scaled to maxLengthV and maxLengthA at maxSpeed and maxForce.
    void annotationVelocityAcceleration(float maxLengthA, float maxLengthV) const;
    void setTrailParameters(float duration, int vertexCount);
    float trailDuration() const { return _trailDuration; }
    int trailVertexCount() const { return _trailVertexCount; }

private:
    Vec3 steerToAvoidCloseNeighbors(const AVGroup& others) const;
    // The time at which this vehicle and other, both keeping their velocities, are closest.
    float predictNearestApproachTime(const SimpleVehicle& other) const;

    float _mass = 1, _radius = 0.5f, _speed = 0, _maxForce = 0.1f, _maxSpeed = 1;
    Vec3 _smoothedAcceleration;
    float _wanderSide = 0, _wanderUp = 0;
    float _trailDuration = 5;
    int _trailVertexCount = 100;
};

} // namespace OpenSteer
