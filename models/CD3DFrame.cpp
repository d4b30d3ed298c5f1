// The traversals walk sibling lists in a loop and recurse only into children, so that long
// sibling lists (a file may hold thousands of top-level frames) cannot exhaust the stack; the
// order of visits is that of a recursion through child and sibling alike.
#include "models/CD3DFrame.h"

#include "models/CD3DMesh.h"

#include <framework/D3DMath.h>

#include <strings.h>

#include <cstring>

CD3DFrame::CD3DFrame(const char* frameName)
{
    // A null name becomes an empty one, and a longer one is cut to 511 characters so that the
    // terminator fits.
    std::size_t length = frameName ? strnlen(frameName, sizeof(name) - 1) : 0;
    std::memcpy(name, frameName, length);
    name[length] = '\0';
    MatrixIdentity(&transform);
    MatrixIdentity(&animationMatrix);
    MatrixIdentity(&combined);
}

CD3DFrame::~CD3DFrame() { Destroy(); }

void CD3DFrame::Accept(IVisitor* visitor)
{
    for (CD3DFrame* f = this; f; f = f->nextSibling) {
        // The sibling link is read after the visit, so a visitor must not free the frame it is
        // given.
        visitor->Visit(f);
        if (f->firstChild)
            f->firstChild->Accept(visitor);
    }
}

CD3DFrame* CD3DFrame::Find(const char* frameName)
{
    for (CD3DFrame* f = this; f; f = f->nextSibling) {
        if (!frameName || strcasecmp(f->name, frameName) == 0)
            return f;
        if (f->firstChild) {
            if (CD3DFrame* hit = f->firstChild->Find(frameName))
                return hit;
        }
    }
    return nullptr;
}

D3DMATRIX* CD3DFrame::GetAnimationMatrix(const char* frameName)
{
    CD3DFrame* f = Find(frameName);
    if (!f || (f->mesh && f->mesh->skinned))
        return nullptr;
    return &f->animationMatrix;
}

void CD3DFrame::UpdateCombined(const D3DMATRIX* parent)
{
    for (CD3DFrame* f = this; f; f = f->nextSibling) {
        if (!parent) {
            f->combined = f->transform;
        } else {
            D3DMATRIX t;
            MatrixMultiply(&t, &f->transform, parent);
            MatrixMultiply(&f->combined, &t, &f->animationMatrix);
        }
        // The children are handed this frame's combined matrix, so it has to be finished before
        // the descent.
        if (f->firstChild)
            f->firstChild->UpdateCombined(&f->combined);
    }
}

void CD3DFrame::UpdateCombinedAnimated(CD3DFrame* frame, const D3DMATRIX* parent)
{
    // The file's transform is not read here, so animationMatrix must hold the frame's full
    // placement relative to its parent.
    MatrixMultiply(&frame->combined, &frame->animationMatrix, parent);
    for (CD3DFrame* child = frame->firstChild; child; child = child->nextSibling)
        UpdateCombinedAnimated(child, &frame->combined);
}

HRESULT CD3DFrame::Render(IDirect3DDevice3* device)
{
    for (CD3DFrame* f = this; f; f = f->nextSibling) {
        D3DMATRIX world;
        device->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
        if (f->mesh) {
            D3DMATRIX placed;
            MatrixMultiply(&placed, &f->combined, &world);
            device->SetTransform(D3DTRANSFORMSTATE_WORLD, &placed);
            f->mesh->Render(device);
            // Put back before the children are drawn: their combined matrices already include this
            // frame's placement, and leaving placed in force would apply it twice.
            device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
        }
        if (f->firstChild)
            f->firstChild->Render(device);
    }
    return 0;
}

HRESULT CD3DFrame::Destroy()
{
    if (mesh) {
        mesh->Release();
        delete mesh;
        mesh = nullptr;
    }
    for (CD3DFrame** list : {&firstChild, &nextSibling}) {
        // Each list is detached before it is freed, so a second Destroy, such as the one the
        // destructor runs, finds nothing left.
        CD3DFrame* f = *list;
        *list = nullptr;
        while (f) {
            CD3DFrame* next = f->nextSibling;
            // Without this, deleting f would free the rest of the list from inside its destructor,
            // one nested call per sibling, and next would dangle.
            f->nextSibling = nullptr;
            delete f;
            f = next;
        }
    }
    return 0;
}
