/*
 * Scales a model uniformly until its bounding box reaches a target size along one axis, and frees
 * the animation controller it owns.
 */
#include "models/CD3DModel.h"

#include <framework/D3DMath.h>

CD3DModel::CD3DModel() { MatrixIdentity(&scaleMatrix); }

CD3DModel::~CD3DModel()
{
    // The controller points into the tree: it goes first.
    delete controller;
    controller = nullptr;
}

void CD3DModel::ScaleToWidth(float target) { ScaleAlong(0, target); }

void CD3DModel::ScaleToHeight(float target)
{
    // Stored even when ScaleAlong finds no extent and leaves the scale alone.
    height = target;
    ScaleAlong(1, target);
}

void CD3DModel::ScaleToDepth(float target) { ScaleAlong(2, target); }

void CD3DModel::ScaleAlong(int axis, float target)
{
    BoundBox box;
    file.GetBoundBox(&box, nullptr, nullptr);
    float extent = box.max[axis] - box.min[axis];
    // The negated test also catches NaN. Otherwise an extent of 4 and a target of 2 give 0.5.
    if (!(extent > 0))
        return;
    scale = target / extent;
    MatrixIdentity(&scaleMatrix);
    scaleMatrix._11 = scale;
    scaleMatrix._22 = scale;
    scaleMatrix._33 = scale;
}
