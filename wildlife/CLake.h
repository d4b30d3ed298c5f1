// The shore as obstacles: one line segment from each polygon point to the next (the last
// back to the first), which keeps swimming birds on the water and gives each bird its start
// point just inside the shore.
#pragma once

#include <steer/LineObstacle.h>

#include <vector>

class CLake {
public:
    CLake() = default;
    virtual ~CLake();
    CLake(const CLake&) = delete;
    CLake& operator=(const CLake&) = delete;

    // Replaces the segments with those of the polygon; a single point gives one segment of
    // length 0.
    void build(const std::vector<OpenSteer::Vec3>& polygon);
    void clear();
    // The start point of bird index: 2 units inside from the middle of segment index, or,
    // past the last segment, 4 units inside from segment index mod the count.
    OpenSteer::Vec3 pointNear(unsigned int index) const;
    // The segments, their inward normals and their start points (the selected one green),
    // while annotation is on.
    void drawDebug() const;

    std::vector<OpenSteer::LineObstacle*> obstacles;
    int selected = 0;
};

// The inward unit normal of a shore segment: (dz, 0, -dx) of its direction, normalised.
OpenSteer::Vec3 InwardNormal(const OpenSteer::LineObstacle& segment);
