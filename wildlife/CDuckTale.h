// The wakes behind the birds: one trail of points per bird, sampled from its position at a
// fixed interval, each point ageing from 1 to 0 over the trail's lifetime; drawn as a
// textured strip on the water that widens and fades with age.
#pragma once

#include <wildlife/IDuckTaleCallback.h>

#include <platform/d3d.h>

#include <vector>

struct TrailPoint {
    float x, y, z;
    float age; // 1 when sampled, falling to 0
};

struct DuckTrail {
    int index;       // the item GetPosition is asked for
    double lifetime; // ms
    std::vector<TrailPoint> points; // oldest first
};

class CDuckTale {
public:
    CDuckTale(IDuckTaleCallback* callback, double interval);

    void AddTrail(int index, double lifetime);
    // Ages every point by elapsed / lifetime and drops those below 0; when the countdown runs
    // out every trail samples its bird and the countdown starts again.
    void Update(double elapsed);
    // Draws every trail of two or more points with the bound texture; the first failing draw
    // is returned at once.
    HRESULT Render(IDirect3DDevice3* device);

    const std::vector<DuckTrail>& Trails() const { return trails; }

private:
    std::vector<DuckTrail> trails;
    double interval;
    double countdown;
    IDuckTaleCallback* callback;
};
