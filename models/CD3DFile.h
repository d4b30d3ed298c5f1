// A loaded .X model: the root of its frame tree, named "CD3DFile_Root".
#pragma once

#include "models/CD3DFrame.h"

#include <platform/d3d.h>

#include <cstdint>

class CAnimController;
class IDelegate;

struct BoundBox {
    BYTE valid;
    float min[3];
    float max[3];
};

class CD3DFile : public CD3DFrame {
public:
    CD3DFile();
    ~CD3DFile() override;

    // Reads the .X bytes into the tree (textures from textures, which may be null; animation
    // sets into *controller when controller is given), then computes the bind-pose matrices and
    // binds the skin bones. The reader's failure code is returned unchanged.
    HRESULT Load(const void* data, std::uint32_t size, IDelegate* textures, CAnimController** controller);
    // Recomputes the drawing matrices of the first top-level subtree, then draws from the frame
    // of that name (null: from the root).
    HRESULT Render(IDirect3DDevice3* device, const char* frameName);
    // The box of the rest-pose vertices (of the meshes of that name, when meshName is given)
    // under the bind-pose matrices, grown from initial when given.
    BoundBox* GetBoundBox(BoundBox* out, const char* meshName, const BoundBox* initial);

    class _GetBoundBox : public IVisitor {
    public:
        void Visit(CD3DFrame* frame) override;
        BoundBox box{};
        const char* meshName = nullptr;
    };

    class _ResetTransform : public IVisitor {
    public:
        explicit _ResetTransform(CD3DFile* root) : root(root) {}
        void Visit(CD3DFrame* frame) override;
        CD3DFile* root;
    };
};
