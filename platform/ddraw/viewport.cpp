/*
 * Keeps one viewport's area and passes clears on to the device that owns it. An owner has to be
 * set before SetViewport2 can succeed, and SetViewport2 has to succeed before GetViewport2 or
 * either clear does; each step reports its own error when the one before it is missing. The device
 * sees a new area before it is stored, and it does the clearing itself, with the viewport handed
 * over as an argument. The rest of the interface only answers that it is not implemented, apart
 * from Initialize, which has its own error code.
 */
#include "viewport.h"

#include "device.h"
#include "not_implemented.h"

#include <platform/debug_channel.h>

namespace ddraw {

using platform::DebugCall;
using platform::DebugChannel;

Viewport::Viewport() { data_.dwSize = sizeof(D3DVIEWPORT2); }

HRESULT Viewport::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DViewport3::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    // The out pointer is already null here, so a caller that asks for some other interface does
    // not go on with a stale one.
    if (riid != IID_IUnknown && riid != IID_IDirect3DViewport3)
        return call.Failed(E_NOINTERFACE);
    *object = static_cast<IDirect3DViewport3*>(this);
    // The pointer handed out counts as a reference of its own, to be given back through Release.
    AddRef();
    return S_OK;
}

ULONG Viewport::AddRef() { return ++refs_; }

ULONG Viewport::Release()
{
    // The new count is kept in a local because refs_ can't be read once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Viewport::GetViewport2(LPD3DVIEWPORT2 data)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DViewport3::GetViewport2", data);
    // The structure is output, yet the caller must fill in dwSize beforehand; a wrong size is
    // refused before anything is written.
    if (!data || data->dwSize != sizeof(D3DVIEWPORT2))
        return call.Failed(DDERR_INVALIDPARAMS);
    if (!dataSet_)
        return call.Failed(D3DERR_VIEWPORTDATANOTSET);
    *data = data_;
    return D3D_OK;
}

HRESULT Viewport::SetViewport2(LPD3DVIEWPORT2 data)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DViewport3::SetViewport2", data);
    // An empty area is refused here, so once dataSet_ is true the stored width and height are both
    // nonzero.
    if (!data || data->dwSize != sizeof(D3DVIEWPORT2) || data->dwWidth == 0 || data->dwHeight == 0)
        return call.Failed(DDERR_INVALIDPARAMS);
    if (!device_)
        return call.Failed(D3DERR_VIEWPORTHASNODEVICE);
    // The device is asked while data_ still holds the old area. If it refuses, data_ and dataSet_
    // keep their values, so a failed call changes nothing in this object.
    const HRESULT hr = device_->ViewportChanging(*this, *data);
    if (FAILED(hr))
        return call.Result(hr);
    data_ = *data;
    dataSet_ = true;
    return D3D_OK;
}

HRESULT Viewport::Clear2(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DViewport3::Clear2", count, rects, flags, color, z, stencil);
    if (!device_)
        return call.Failed(D3DERR_VIEWPORTHASNODEVICE);
    if (!dataSet_)
        return call.Failed(D3DERR_VIEWPORTDATANOTSET);
    // Only a nonzero count needs the array; a count of 0 goes on to the device with or without
    // one.
    if (count && !rects)
        return call.Failed(DDERR_INVALIDPARAMS);
    return call.Result(device_->Clear(*this, count, rects, flags, color, z, stencil));
}

// Goes through Clear2 and so shares its checks, with colour 0, depth 1.0 and stencil 0. The mask
// drops every flag but target and depth, so a stencil bit passed here has no effect.
HRESULT Viewport::Clear(DWORD count, LPD3DRECT rects, DWORD flags)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DViewport3::Clear", count, rects, flags);
    // The older clear takes its colour from a background material; this system sets none.
    return call.Result(Clear2(count, rects, flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), 0, 1.0f, 0));
}

// ---- Parts of the interface this system has no use for ----------------------------------------

HRESULT Viewport::Initialize(LPDIRECT3D direct3D)
{
    // Answers that the object is already set up, since the constructor leaves nothing for this
    // call to do.
    return DebugCall(DebugChannel::ddraw, "IDirect3DViewport3::Initialize", direct3D)
        .Unimplemented(DDERR_ALREADYINITIALIZED);
}
HRESULT Viewport::GetViewport(LPD3DVIEWPORT data) { return NotImplemented("IDirect3DViewport3::GetViewport", data); }
HRESULT Viewport::SetViewport(LPD3DVIEWPORT data) { return NotImplemented("IDirect3DViewport3::SetViewport", data); }
HRESULT Viewport::TransformVertices(DWORD count, LPD3DTRANSFORMDATA data, DWORD flags, LPDWORD offscreen)
{
    return NotImplemented("IDirect3DViewport3::TransformVertices", count, data, flags, offscreen);
}
HRESULT Viewport::LightElements(DWORD count, LPD3DLIGHTDATA data)
{
    return NotImplemented("IDirect3DViewport3::LightElements", count, data);
}
HRESULT Viewport::SetBackground(D3DMATERIALHANDLE material)
{
    return NotImplemented("IDirect3DViewport3::SetBackground", material);
}
HRESULT Viewport::GetBackground(LPD3DMATERIALHANDLE material, BOOL* valid)
{
    return NotImplemented("IDirect3DViewport3::GetBackground", material, valid);
}
HRESULT Viewport::SetBackgroundDepth(LPDIRECTDRAWSURFACE surface)
{
    return NotImplemented("IDirect3DViewport3::SetBackgroundDepth", surface);
}
HRESULT Viewport::GetBackgroundDepth(LPDIRECTDRAWSURFACE* surface, BOOL* valid)
{
    return NotImplemented("IDirect3DViewport3::GetBackgroundDepth", surface, valid);
}
HRESULT Viewport::AddLight(LPDIRECT3DLIGHT light) { return NotImplemented("IDirect3DViewport3::AddLight", light); }
HRESULT Viewport::DeleteLight(LPDIRECT3DLIGHT light)
{
    return NotImplemented("IDirect3DViewport3::DeleteLight", light);
}
HRESULT Viewport::NextLight(LPDIRECT3DLIGHT reference, LPDIRECT3DLIGHT* light, DWORD flags)
{
    return NotImplemented("IDirect3DViewport3::NextLight", reference, light, flags);
}
HRESULT Viewport::SetBackgroundDepth2(LPDIRECTDRAWSURFACE4 surface)
{
    return NotImplemented("IDirect3DViewport3::SetBackgroundDepth2", surface);
}
HRESULT Viewport::GetBackgroundDepth2(LPDIRECTDRAWSURFACE4* surface, BOOL* valid)
{
    return NotImplemented("IDirect3DViewport3::GetBackgroundDepth2", surface, valid);
}

} // namespace ddraw
