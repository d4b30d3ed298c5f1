// The Direct3D object as the framework holds it: every call goes to the real object, and the
// materials it makes come back wrapped so that they can be handed the application object in
// place of the real device.
#pragma once

#include <platform/d3d.h>

class CDX6AppDirect3D3 final : public IDirect3D3 {
public:
    explicit CDX6AppDirect3D3(IDirect3D3* real) : realDirect3D(real) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Ends the wrapper whatever the real object's count, then releases the real object.
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context) override;
    HRESULT STDMETHODCALLTYPE CreateLight(LPDIRECT3DLIGHT* light, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateMaterial(LPDIRECT3DMATERIAL3* material, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateViewport(LPDIRECT3DVIEWPORT3* viewport, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE4 renderTarget,
                                           LPDIRECT3DDEVICE3* device, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER* buffer,
                                                 DWORD flags, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID deviceGuid, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                 LPVOID context) override;
    HRESULT STDMETHODCALLTYPE EvictManagedTextures() override;

    IDirect3D3* realDirect3D;

private:
    ~CDX6AppDirect3D3() = default;
};
