/*
 * Keeps one material record, copied in and out whole, under a reference count that deletes the
 * object at zero. The handle is a number drawn once at construction. A record whose size field is
 * wrong is refused, so the stored copy keeps a correct dwSize.
 */
#include "material.h"

#include <platform/debug_channel.h>

namespace ddraw {

using platform::DebugCall;
using platform::DebugChannel;

namespace {
// Goes up by one per material; a released material's number is not given out again.
D3DMATERIALHANDLE g_nextHandle = 1;
}

Material::Material() : handle_(g_nextHandle++) { material_.dwSize = sizeof(D3DMATERIAL); }

HRESULT Material::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DMaterial3::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DMaterial3)
        return call.Failed(E_NOINTERFACE);
    *object = static_cast<IDirect3DMaterial3*>(this);
    AddRef();
    return S_OK;
}

ULONG Material::AddRef() { return ++refs_; }

ULONG Material::Release()
{
    // The count is kept in a local because the members are gone after the delete.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Material::SetMaterial(LPD3DMATERIAL material)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DMaterial3::SetMaterial", material);
    if (!material || material->dwSize != sizeof(D3DMATERIAL))
        return call.Failed(DDERR_INVALIDPARAMS);
    material_ = *material;
    return D3D_OK;
}

HRESULT Material::GetMaterial(LPD3DMATERIAL material)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DMaterial3::GetMaterial", material);
    // The caller has to fill in dwSize before reading too, not just before writing.
    if (!material || material->dwSize != sizeof(D3DMATERIAL))
        return call.Failed(DDERR_INVALIDPARAMS);
    *material = material_;
    return D3D_OK;
}

HRESULT Material::GetHandle(LPDIRECT3DDEVICE3 device, LPD3DMATERIALHANDLE handle)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DMaterial3::GetHandle", device, handle);
    // The device has to be given but plays no part in the result: every device gets the same
    // number.
    if (!device || !handle)
        return call.Failed(DDERR_INVALIDPARAMS);
    *handle = handle_;
    return D3D_OK;
}

} // namespace ddraw
