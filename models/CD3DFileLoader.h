// Reads a .X file from memory, through the .X file API, into a model's frame tree, its meshes
// with their material subsets and skinning data, and its animation sets.
#pragma once

#include <platform/d3d.h>
#include <platform/dxfile.h>

#include <cstdint>

class CAnimController;
class CD3DFrame;
class CD3DMesh;
class IDelegate;

class CD3DFileLoader {
public:
    // textures may be null: then no texture is requested.
    explicit CD3DFileLoader(IDelegate* textures) : delegate(textures) {}

    // The file's top-level frames and meshes go under root; its animation sets into the
    // controller in *controller (made when the slot is empty) when controller is given.
    HRESULT Load(const void* data, std::uint32_t size, CD3DFrame* root, CAnimController** controller);
    HRESULT LoadFrame(IDirectXFileData* object, CD3DFrame* parent);
    HRESULT LoadMesh(IDirectXFileData* object, CD3DFrame* owner);
    HRESULT LoadSkinWeights(IDirectXFileData* object, CD3DMesh* mesh);
    HRESULT LoadMaterialList(IDirectXFileData* object, CD3DMesh* mesh);
    HRESULT LoadMaterial(IDirectXFileData* object, CD3DMesh* mesh, std::uint32_t subset);
    HRESULT LoadAnimationSet(IDirectXFileData* object, CD3DFrame* root, CAnimController** controller);

private:
    IDelegate* delegate;
};
