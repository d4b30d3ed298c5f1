// A Direct3D viewport: the area of the render target drawn into, and its clearing.
#pragma once

#include <platform/d3d.h>

namespace ddraw {

class Device;

// A COM object that lives by its reference count. The area it holds means something only once
// DataSet() is true, and setting or clearing it needs an owning device.
class Viewport final : public IDirect3DViewport3 {
public:
    Viewport();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECT3D direct3D) override;
    HRESULT STDMETHODCALLTYPE GetViewport(LPD3DVIEWPORT data) override;
    HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT data) override;
    HRESULT STDMETHODCALLTYPE TransformVertices(DWORD count, LPD3DTRANSFORMDATA data, DWORD flags,
                                                LPDWORD offscreen) override;
    HRESULT STDMETHODCALLTYPE LightElements(DWORD count, LPD3DLIGHTDATA data) override;
    HRESULT STDMETHODCALLTYPE SetBackground(D3DMATERIALHANDLE material) override;
    HRESULT STDMETHODCALLTYPE GetBackground(LPD3DMATERIALHANDLE material, BOOL* valid) override;
    HRESULT STDMETHODCALLTYPE SetBackgroundDepth(LPDIRECTDRAWSURFACE surface) override;
    HRESULT STDMETHODCALLTYPE GetBackgroundDepth(LPDIRECTDRAWSURFACE* surface, BOOL* valid) override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, LPD3DRECT rects, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE AddLight(LPDIRECT3DLIGHT light) override;
    HRESULT STDMETHODCALLTYPE DeleteLight(LPDIRECT3DLIGHT light) override;
    HRESULT STDMETHODCALLTYPE NextLight(LPDIRECT3DLIGHT reference, LPDIRECT3DLIGHT* light, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetViewport2(LPD3DVIEWPORT2 data) override;
    HRESULT STDMETHODCALLTYPE SetViewport2(LPD3DVIEWPORT2 data) override;
    HRESULT STDMETHODCALLTYPE SetBackgroundDepth2(LPDIRECTDRAWSURFACE4 surface) override;
    HRESULT STDMETHODCALLTYPE GetBackgroundDepth2(LPDIRECTDRAWSURFACE4* surface, BOOL* valid) override;
    HRESULT STDMETHODCALLTYPE Clear2(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                                     DWORD stencil) override;

    // Gives null for a null pointer and for an interface pointer that some other class implements,
    // so callers must check the result.
    static Viewport* From(IDirect3DViewport3* viewport) { return dynamic_cast<Viewport*>(viewport); }
    // Until DataSet() is true this is all zeros apart from dwSize.
    const D3DVIEWPORT2& Data() const { return data_; }
    bool DataSet() const { return dataSet_; }
    Device* Owner() const { return device_; }
    // Stores the bare pointer and takes no reference on the device, so the owner must be reset to
    // null before the device goes away.
    void SetOwner(Device* device) { device_ = device; }

private:
    // Private, so that the object can't live on the stack or be deleted from outside; Release is
    // the way to end it.
    ~Viewport() = default;

    // Starts at 1: whoever creates the viewport holds the first reference and need not call
    // AddRef.
    ULONG refs_ = 1;
    D3DVIEWPORT2 data_{};
    // Turns true at the first successful SetViewport2 and never goes back.
    bool dataSet_ = false;
    Device* device_ = nullptr;
};

} // namespace ddraw
