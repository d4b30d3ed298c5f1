#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>
#include <steer/SimpleVehicle.h>

#include <algorithm>

namespace OpenSteer {
namespace {

// A value that wanders by at most rate per step and stays inside [low, high].
float RandomWalk(float value, float rate, float low, float high)
{
    return std::clamp(value + frandom2(-rate, rate), low, high);
}

} // namespace

void SimpleVehicle::reset()
{
    resetLocalSpace();
    _mass = 1;
    _speed = 0;
    _radius = 0.5f;
    _maxForce = 0.1f;
    _maxSpeed = 1;
    _smoothedAcceleration = Vec3::zero;
    _wanderSide = _wanderUp = 0;
}

void SimpleVehicle::randomizeHeadingOnXZPlane()
{
    setUp(Vec3(0, 1, 0));
    setForward(RandomVectorInUnitRadiusSphere().setYtoZero().normalize());
    if (forward() == Vec3::zero)
        setForward(Vec3(0, 0, 1));
    setSide(localRotateForwardToSide(forward()));
}

void SimpleVehicle::applySteeringForce(const Vec3& force, float elapsedTime)
{
    const Vec3 acceleration = force.truncateLength(_maxForce) / _mass;
    // Exponential smoothing: a short frame moves the smoothed value less than a long one,
    // within limits that keep it responsive and steady.
    const float rate = std::clamp(9.0f * elapsedTime, 0.15f, 0.4f);
    _smoothedAcceleration += (acceleration - _smoothedAcceleration) * rate;

    const Vec3 newVelocity = (velocity() + _smoothedAcceleration * elapsedTime).truncateLength(_maxSpeed);
    _speed = newVelocity.length();
    setPosition(position() + newVelocity * elapsedTime);
    if (_speed > 0)
        regenerateOrthonormalBasisUF(newVelocity / _speed);
}

Vec3 SimpleVehicle::steerForTargetSpeed(float targetSpeed) const
{
    return forward() * std::clamp(targetSpeed - _speed, -_maxForce, _maxForce);
}

Vec3 SimpleVehicle::steerForWander(float elapsedTime)
{
    const float rate = 12.0f * elapsedTime;
    _wanderSide = RandomWalk(_wanderSide, rate, -1, 1);
    _wanderUp = RandomWalk(_wanderUp, rate, -1, 1);
    return side() * _wanderSide + up() * _wanderUp;
}

Vec3 SimpleVehicle::steerToAvoidCloseNeighbors(const AVGroup& others) const
{
    for (const SimpleVehicle* other : others) {
        if (other == this)
            continue;
        const Vec3 offset = other->position() - position();
        const float touching = _radius + other->radius();
        if (offset.lengthSquared() < touching * touching)
            return (-offset).perpendicularComponent(forward()).normalize();
    }
    return Vec3::zero;
}

float SimpleVehicle::predictNearestApproachTime(const SimpleVehicle& other) const
{
    const Vec3 relativeVelocity = other.velocity() - velocity();
    const float relativeSpeed = relativeVelocity.length();
    if (relativeSpeed == 0)
        return 0;
    const Vec3 relativeTangent = relativeVelocity / relativeSpeed;
    const Vec3 relativePosition = position() - other.position();
    return relativeTangent.dot(relativePosition) / relativeSpeed;
}

Vec3 SimpleVehicle::steerToAvoidNeighbors(float minTimeToCollision, const AVGroup& others) const
{
    const Vec3 separation = steerToAvoidCloseNeighbors(others);
    if (separation != Vec3::zero)
        return separation;

    // Unaligned collision avoidance: of the neighbours whose nearest approach comes within
    // the time horizon and closer than the danger distance, the soonest is the threat.
    const SimpleVehicle* threat = nullptr;
    Vec3 threatPositionAtApproach;
    float soonest = minTimeToCollision;
    for (const SimpleVehicle* other : others) {
        if (other == this)
            continue;
        const float time = predictNearestApproachTime(*other);
        if (time < 0 || time >= soonest)
            continue;
        const Vec3 ours = position() + velocity() * time;
        const Vec3 theirs = other->position() + other->velocity() * time;
        const float danger = _radius * 3;
        if ((ours - theirs).lengthSquared() < danger * danger) {
            soonest = time;
            threat = other;
            threatPositionAtApproach = theirs;
        }
    }
    if (!threat)
        return Vec3::zero;

    float steer = 0;
    const float parallelness = forward().dot(threat->forward());
    if (parallelness < -0.707f) {
        // Head on: turn away from where the other will be.
        steer = (threatPositionAtApproach - position()).dot(side()) > 0 ? -1.0f : 1.0f;
    } else if (parallelness > 0.707f) {
        // Side by side: turn away from where the other is now.
        steer = (threat->position() - position()).dot(side()) > 0 ? -1.0f : 1.0f;
    } else if (threat->speed() <= _speed) {
        // Crossing paths, the faster one gives way by passing behind the other.
        steer = side().dot(threat->velocity()) > 0 ? -1.0f : 1.0f;
    }
    return side() * steer;
}

void SimpleVehicle::annotationVelocityAcceleration(float maxLengthA, float maxLengthV) const
{
    if (!enableAnnotation)
        return;
    const Vec3 velocityEnd = position() + velocity() * (maxLengthV / _maxSpeed);
    const Vec3 accelerationEnd = position() + _smoothedAcceleration * (maxLengthA / _maxForce);
    annotationLine(position(), velocityEnd, Color(1, 0.5f, 0));
    annotationLine(position(), accelerationEnd, Color(1, 1, 1));
}

void SimpleVehicle::setTrailParameters(float duration, int vertexCount)
{
    _trailDuration = duration;
    _trailVertexCount = vertexCount;
}

} // namespace OpenSteer
