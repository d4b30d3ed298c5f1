// How the scene places each bird model: the file, its scale, the axis and angle it is turned by,
// and the height of its origin above the water when it sits there (or flies, for the martin), so
// that a picture or a test sees the model as the scene draws it, with the water at y = 0 and the
// bird heading along +z.
#pragma once

#include <platform/d3dtypes.h>

#include <framework/D3DMath.h>

#include <ostream>
#include <string>
#include <vector>

struct BirdPlacement {
    std::string path;
    float scale;
    D3DVECTOR axis;
    float angle;
    float height;
    std::vector<std::string> sets;
    std::vector<std::string> loopingSets;

    friend void PrintTo(const BirdPlacement& b, std::ostream* out) { *out << b.path; }

    D3DMATRIX World() const
    {
        D3DMATRIX s, r, t, sr, w;
        MatrixIdentity(&s);
        s._11 = s._22 = s._33 = scale;
        MatrixRotationAxis(&r, &axis, angle);
        MatrixIdentity(&t);
        t._42 = height;
        MatrixMultiply(&sr, &s, &r);
        MatrixMultiply(&w, &sr, &t);
        return w;
    }
};

inline std::vector<BirdPlacement> BirdPlacements()
{
    const std::vector<std::string> swim{"swim", "eat", "eat001", "eat002", "left", "right", "golova"};
    const std::vector<std::string> fly{"fly", "fly_sit", "sit_fly", "sit_wing"};
    const std::vector<std::string> flyLoops{"fly", "sit_wing"};
    // The goose's fly model as it flaps its wings on the water; the mallard's as it touches down;
    // the martin turned from +x to +z, as its flight direction.
    return {
        {"goose/goose_swim.X", 0.008f, {0, 1, 0}, 3.14f, -0.25f, swim, swim},
        {"goose/goose_fly.X", 0.008f, {0, 1, 0}, 3.14f, 0.0f, fly, flyLoops},
        {"mallard/mallard_swim.X", 0.002f, {0.1f, 1, 0}, -1.57f, 0.15f, swim, swim},
        {"mallard/mallard_fly.X", 0.005f, {0.1f, 1, 0}, 3.14f, 0.02f, fly, flyLoops},
        {"swift.x", 0.004f, {0, 1, 0}, -1.5708f, 0.0f, {"fly"}, {"fly"}},
    };
}
