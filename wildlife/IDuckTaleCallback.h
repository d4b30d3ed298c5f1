// Where the wake trails learn the positions of the birds they follow.
#pragma once

#include <steer/Vec3.h>

class IDuckTaleCallback {
public:
    // The position of the bird with that index.
    virtual OpenSteer::Vec3 GetPosition(int item) = 0;

protected:
    ~IDuckTaleCallback() = default;
};
