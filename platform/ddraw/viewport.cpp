#include "viewport.h"

#include "device.h"

namespace ddraw {

Viewport::Viewport() { data_.dwSize = sizeof(D3DVIEWPORT2); }

HRESULT Viewport::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DViewport3)
        return E_NOINTERFACE;
    *object = static_cast<IDirect3DViewport3*>(this);
    AddRef();
    return S_OK;
}

ULONG Viewport::AddRef() { return ++refs_; }

ULONG Viewport::Release()
{
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Viewport::GetViewport2(LPD3DVIEWPORT2 data)
{
    if (!data || data->dwSize != sizeof(D3DVIEWPORT2))
        return DDERR_INVALIDPARAMS;
    if (!dataSet_)
        return D3DERR_VIEWPORTDATANOTSET;
    *data = data_;
    return D3D_OK;
}

HRESULT Viewport::SetViewport2(LPD3DVIEWPORT2 data)
{
    if (!data || data->dwSize != sizeof(D3DVIEWPORT2) || data->dwWidth == 0 || data->dwHeight == 0)
        return DDERR_INVALIDPARAMS;
    if (!device_)
        return D3DERR_VIEWPORTHASNODEVICE;
    const HRESULT hr = device_->ViewportChanging(*this, *data);
    if (FAILED(hr))
        return hr;
    data_ = *data;
    dataSet_ = true;
    return D3D_OK;
}

HRESULT Viewport::Clear2(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil)
{
    if (!device_)
        return D3DERR_VIEWPORTHASNODEVICE;
    if (!dataSet_)
        return D3DERR_VIEWPORTDATANOTSET;
    if (count && !rects)
        return DDERR_INVALIDPARAMS;
    return device_->Clear(*this, count, rects, flags, color, z, stencil);
}

HRESULT Viewport::Clear(DWORD count, LPD3DRECT rects, DWORD flags)
{
    // The older clear takes its colour from a background material; this system sets none.
    return Clear2(count, rects, flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER), 0, 1.0f, 0);
}

// ---- Parts of the interface this system has no use for ----------------------------------------

HRESULT Viewport::Initialize(LPDIRECT3D) { return MAKE_DDHRESULT(5); } // DDERR_ALREADYINITIALIZED
HRESULT Viewport::GetViewport(LPD3DVIEWPORT) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::SetViewport(LPD3DVIEWPORT) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::TransformVertices(DWORD, LPD3DTRANSFORMDATA, DWORD, LPDWORD) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::LightElements(DWORD, LPD3DLIGHTDATA) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::SetBackground(D3DMATERIALHANDLE) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::GetBackground(LPD3DMATERIALHANDLE, BOOL*) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::SetBackgroundDepth(LPDIRECTDRAWSURFACE) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::GetBackgroundDepth(LPDIRECTDRAWSURFACE*, BOOL*) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::AddLight(LPDIRECT3DLIGHT) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::DeleteLight(LPDIRECT3DLIGHT) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::NextLight(LPDIRECT3DLIGHT, LPDIRECT3DLIGHT*, DWORD) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::SetBackgroundDepth2(LPDIRECTDRAWSURFACE4) { return DDERR_UNSUPPORTED; }
HRESULT Viewport::GetBackgroundDepth2(LPDIRECTDRAWSURFACE4*, BOOL*) { return DDERR_UNSUPPORTED; }

} // namespace ddraw
