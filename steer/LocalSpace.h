// A local coordinate frame: position and the three unit axes side, up and forward. Side is
// forward x up, so the identity frame has side (-1, 0, 0), up (0, 1, 0), forward (0, 0, 1).
#pragma once

#include <steer/Vec3.h>

namespace OpenSteer {

class LocalSpace {
public:
    LocalSpace() { resetLocalSpace(); }

    void resetLocalSpace()
    {
        _forward = Vec3(0, 0, 1);
        _up = Vec3(0, 1, 0);
        _side = localRotateForwardToSide(_forward);
        _position = Vec3::zero;
    }

    const Vec3& side() const { return _side; }
    const Vec3& up() const { return _up; }
    const Vec3& forward() const { return _forward; }
    const Vec3& position() const { return _position; }
    void setSide(const Vec3& s) { _side = s; }
    void setUp(const Vec3& u) { _up = u; }
    void setForward(const Vec3& f) { _forward = f; }
    void setPosition(const Vec3& p) { _position = p; }

    // The vector turned a quarter turn about y, from the forward axis toward the side axis.
    static Vec3 localRotateForwardToSide(const Vec3& v) { return {-v.z, v.y, v.x}; }
    // Side from the current unit forward and up.
    void setUnitSideFromForwardAndUp() { _side = _forward.cross(_up); }
    // A global point from coordinates along side, up and forward.
    Vec3 globalizePosition(const Vec3& local) const
    {
        return _position + _side * local.x + _up * local.y + _forward * local.z;
    }
    // A new frame whose forward is the given unit vector, keeping up as close as it can.
    void regenerateOrthonormalBasisUF(const Vec3& newUnitForward)
    {
        _forward = newUnitForward;
        _side = _forward.cross(_up).normalize();
        _up = _side.cross(_forward);
    }

private:
    Vec3 _side, _up, _forward, _position;
};

} // namespace OpenSteer
