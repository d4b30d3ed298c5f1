// A model as the scene and the birds hold it: the frame tree, its animation controller and a
// uniform scale.
#pragma once

#include "models/CAnimController.h"
#include "models/CD3DFile.h"

#include <platform/d3dtypes.h>

struct CD3DModel {
    CD3DModel();
    ~CD3DModel();
    CD3DModel(const CD3DModel&) = delete;
    CD3DModel& operator=(const CD3DModel&) = delete;

    // scale = target / the bounding box's size along x, y or z; scaleMatrix scales by it. A box
    // of no size along that axis leaves both as they were.
    void ScaleToWidth(float target);
    void ScaleToHeight(float target);
    void ScaleToDepth(float target);

    float scale = 1;
    float height = 0;
    CD3DFile file;
    CAnimController* controller = nullptr; // owned; made by the first Load that finds a set
    D3DMATRIX scaleMatrix;

private:
    void ScaleAlong(int axis, float target);
};
