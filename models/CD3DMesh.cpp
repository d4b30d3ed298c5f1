/*
 * Holds a mesh's geometry twice, as it was read and as it is drawn, and moves the drawn copy with
 * the bones. CopyGeometry makes the copy once loading is done, and BindBones then ties bones to
 * frames and lists the influences on each vertex. On Render, a skinned mesh first recomputes its
 * positions from the untouched geometry and the frames' current combined matrices, so those must
 * be up to date before drawing. The index list is then drawn subset by subset.
 */
#include "models/CD3DMesh.h"

#include "models/CD3DFrame.h"

#include <framework/CRenderStateGuard.h>
#include <framework/D3DMath.h>

#include <cstring>

namespace {

// Names longer than the field are cut to fit it.
void CopyName(char* out, std::size_t size, const char* text)
{
    std::size_t length = text ? strnlen(text, size - 1) : 0;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

} // namespace

void CD3DMeshTexture::Set(const char* fileName, IDirect3DTexture2* tex)
{
    CopyName(textureName, sizeof(textureName), fileName);
    texture = tex;
}

CD3DMesh::CD3DMesh(const char* meshName) { CopyName(name, sizeof(name), meshName); }

CD3DMesh::~CD3DMesh() { Release(); }

HRESULT CD3DMesh::Release()
{
    textures.clear();
    materials.clear();
    // Keeps Render from indexing the material and texture arrays that were just emptied.
    subsetCount = 0;
    delete geometry;
    geometry = nullptr;
    delete renderCopy;
    renderCopy = nullptr;
    // The map holds plain pointers that the mesh owns, so clearing it alone would leak the bones.
    // The influences point into them and are cleared along with them.
    for (auto& [boneName, bone] : bones)
        delete bone;
    bones.clear();
    influences.clear();
    return 0;
}

HRESULT CD3DMesh::CopyGeometry()
{
    delete renderCopy;
    renderCopy = nullptr;
    if (geometry) {
        renderCopy = new CD3DMeshBuffer;
        renderCopy->CopyFrom(*geometry);
    }
    return 0;
}

HRESULT CD3DMesh::GetVertices(CD3DVertex** vertices, std::uint32_t* count)
{
    *vertices = geometry ? geometry->vertices.data() : nullptr;
    *count = geometry ? geometry->vertexCount : 0;
    return 0;
}

HRESULT CD3DMesh::Render(IDirect3DDevice3* device)
{
    if (skinned)
        Skin();
    if (!renderCopy)
        return 0;
    // Subsets lie one after another in the index list: with counts of 6 and 12 they start at 0 and
    // 6. As first never passes indexCount, the subtraction below cannot wrap.
    std::uint32_t first = 0;
    for (std::uint32_t i = 0; i < subsetCount; ++i) {
        const CD3DMeshMaterial& subset = materials[i];
        // The subsets never reach past the index list; a damaged count is drawn no further.
        if (subset.indexCount > renderCopy->indexCount - first)
            break;
        CRenderStateGuard alpha(device, D3DRENDERSTATE_ALPHABLENDENABLE);
        // Blending is on only for a subset whose diffuse alpha is below 1.
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, subset.material.diffuse.a < 1.0f ? 1 : 0);
        device->SetTexture(0, textures[i].texture);
        device->SetTexture(1, nullptr);
        CRenderStateGuard source(device, D3DRENDERSTATE_SRCBLEND);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        CRenderStateGuard dest(device, D3DRENDERSTATE_DESTBLEND);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kMeshVertexFormat, renderCopy->vertices.data(),
                                     renderCopy->vertexCount, renderCopy->indices.data() + first,
                                     subset.indexCount, 0);
        first += subset.indexCount;
    }
    return 0;
}

HRESULT CD3DMesh::BindBones(CD3DFrame* root)
{
    if (bonesBound == 1)
        return 0;
    const std::uint32_t vertexCount = geometry ? geometry->vertexCount : 0;
    influences.assign(vertexCount, {});
    for (auto& [boneName, bone] : bones) {
        CD3DFrame* frame = root->Find(bone->boneName.c_str());
        // Keeps the address, not the value, so that Skin sees each update of the frame. The frames
        // must therefore outlive the binding.
        bone->frameMatrix = frame ? &frame->combined : nullptr;
        for (std::uint32_t k = 0; k < bone->weightCount; ++k) {
            // An entry naming a vertex the mesh does not have moves nothing.
            if (bone->vertexIndices[k] < vertexCount)
                influences[bone->vertexIndices[k]].push_back({bone->weights[k], &bone->skinMatrix});
        }
    }
    bonesBound = 1;
    return 0;
}

HRESULT CD3DMesh::Skin()
{
    // Bones that were never bound (the load failed after the mesh was read) have no influences:
    // the mesh is drawn as it was read.
    if (!bonesBound || !renderCopy || !geometry || influences.size() != renderCopy->vertexCount ||
        geometry->vertexCount != renderCopy->vertexCount)
        return 0;
    for (auto& [boneName, bone] : bones) {
        // A bone whose frame the model lacks stays where its offset puts it.
        if (bone->frameMatrix)
            MatrixMultiply(&bone->skinMatrix, &bone->offsetMatrix, bone->frameMatrix);
        else
            bone->skinMatrix = bone->offsetMatrix;
    }
    const std::uint32_t count = renderCopy->vertexCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Positions always start from the rest pose in geometry, so errors do not build up from
        // one drawing to the next.
        CD3DVertex& out = renderCopy->vertices[i];
        const CD3DVertex& rest = geometry->vertices[i];
        bool duplicate = !duplicationIndices.empty() && i >= originalVertexCount && i < duplicationIndices.size() &&
                         duplicationIndices[i] < count;
        if (duplicate) {
            // Takes the source's position from the drawn copy, which is already skinned when the
            // source comes earlier in the loop. With originalVertexCount 4 and indices 0, 1, 2, 3,
            // 1, vertex 4 lands exactly on vertex 1.
            const CD3DVertex& source = renderCopy->vertices[duplicationIndices[i]];
            out.x = source.x;
            out.y = source.y;
            out.z = source.z;
        } else {
            D3DVECTOR sum{0, 0, 0};
            const D3DVECTOR position{rest.x, rest.y, rest.z};
            // Weights are used as stored, without rescaling: weights 0.75 and 0.25 on moved x
            // values 4 and 8 give 5.
            for (const CD3DInfluence& influence : influences[i]) {
                D3DVECTOR moved;
                Vec3Transform(&moved, &position, influence.skinMatrix);
                sum.x += influence.weight * moved.x;
                sum.y += influence.weight * moved.y;
                sum.z += influence.weight * moved.z;
            }
            out.x = sum.x;
            out.y = sum.y;
            out.z = sum.z;
        }
        out.u = rest.u;
        out.v = rest.v;
    }
    return 0;
}
