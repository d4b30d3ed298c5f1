/*
 * Loads a model into the frame tree rooted at this object, draws it and measures it. Work on the
 * whole tree is done by visitors handed to Accept: one binds skinned meshes to their bones after
 * loading, the other gathers a bounding box. Both run after UpdateCombined, and the box is
 * computed from the combined matrices it leaves in the frames.
 */
#include "models/CD3DFile.h"

#include "models/CD3DFileLoader.h"
#include "models/CD3DMesh.h"

#include <framework/D3DMath.h>

#include <strings.h>

CD3DFile::CD3DFile() : CD3DFrame("CD3DFile_Root") {}

CD3DFile::~CD3DFile() { Destroy(); }

HRESULT CD3DFile::Load(const void* data, std::uint32_t size, IDelegate* textures, CAnimController** controller)
{
    CD3DFileLoader loader(textures);
    HRESULT hr = loader.Load(data, size, this, controller);
    if (FAILED(hr))
        return hr;
    UpdateCombined(nullptr);
    _ResetTransform binder(this);
    Accept(&binder);
    return 0;
}

HRESULT CD3DFile::Render(IDirect3DDevice3* device, const char* frameName)
{
    if (firstChild) {
        D3DMATRIX identity;
        MatrixIdentity(&identity);
        UpdateCombinedAnimated(firstChild, &identity);
    }
    // A name that is not found draws nothing, and the result is still 0.
    if (CD3DFrame* from = Find(frameName))
        from->CD3DFrame::Render(device);
    return 0;
}

BoundBox* CD3DFile::GetBoundBox(BoundBox* out, const char* meshName, const BoundBox* initial)
{
    _GetBoundBox visitor;
    if (initial)
        visitor.box = *initial;
    visitor.meshName = meshName;
    UpdateCombined(nullptr);
    Accept(&visitor);
    *out = visitor.box;
    return out;
}

void CD3DFile::_GetBoundBox::Visit(CD3DFrame* frame)
{
    CD3DMesh* mesh = frame->mesh;
    if (!mesh || !mesh->geometry || (meshName && strcasecmp(mesh->name, meshName) != 0))
        return;
    for (const CD3DVertex& v : mesh->geometry->vertices) {
        const D3DVECTOR rest{v.x, v.y, v.z};
        D3DVECTOR p;
        Vec3Transform(&p, &rest, &frame->combined);
        const float point[3] = {p.x, p.y, p.z};
        // The first vertex sets both corners; growing from the zeroed box instead would pull in
        // the origin. If no vertex is visited and no initial box was given, valid stays 0.
        if (!box.valid) {
            for (int k = 0; k < 3; ++k)
                box.min[k] = box.max[k] = point[k];
            box.valid = 1;
        }
        // min never exceeds max here, so a point can pass at most one side and the else is enough.
        for (int k = 0; k < 3; ++k) {
            if (point[k] < box.min[k])
                box.min[k] = point[k];
            else if (point[k] > box.max[k])
                box.max[k] = point[k];
        }
    }
}

// Runs once the whole tree is loaded, since BindBones is given the root and a bone's frame may lie
// in another branch than its mesh.
void CD3DFile::_ResetTransform::Visit(CD3DFrame* frame)
{
    if (frame->mesh && frame->mesh->skinned)
        frame->mesh->BindBones(root);
}
