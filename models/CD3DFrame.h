// A named frame of a model's tree: its transform from the file, the matrix the animation
// controller writes, its matrix in model space, at most one mesh, and its child list.
#pragma once

#include "models/IVisitor.h"

#include <platform/d3d.h>

class CD3DMesh;

class CD3DFrame {
public:
    explicit CD3DFrame(const char* frameName);
    // Visits this frame, then the first child's subtree (with that child's siblings), then this
    // frame's following siblings.
    virtual void Accept(IVisitor* visitor);
    virtual ~CD3DFrame();
    CD3DFrame(const CD3DFrame&) = delete;
    CD3DFrame& operator=(const CD3DFrame&) = delete;

    // This frame when name is null or equals its name without regard to case, else the first
    // hit in the first child's subtree, then among the following siblings' subtrees.
    CD3DFrame* Find(const char* frameName);
    // The animation matrix of the frame of that name, or null when there is none or it holds a
    // skinned mesh.
    D3DMATRIX* GetAnimationMatrix(const char* frameName);
    // The bind-pose rule, for this frame and its following siblings: combined = transform x
    // parent x animationMatrix (transform alone without a parent), then the same for the children.
    void UpdateCombined(const D3DMATRIX* parent);
    // The drawing rule, for frame and its subtree (not its siblings): combined =
    // animationMatrix x parent.
    static void UpdateCombinedAnimated(CD3DFrame* frame, const D3DMATRIX* parent);
    // Draws the meshes of this frame, its subtree and its following siblings, each with its
    // combined matrix times the WORLD transform in force.
    HRESULT Render(IDirect3DDevice3* device);
    // Frees the mesh and the subtrees of the first child and the following siblings.
    HRESULT Destroy();

    char name[512];
    D3DMATRIX transform;
    D3DMATRIX animationMatrix;
    D3DMATRIX combined;
    CD3DMesh* mesh = nullptr;
    CD3DFrame* nextSibling = nullptr;
    CD3DFrame* firstChild = nullptr;
};
