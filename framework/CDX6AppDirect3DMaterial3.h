// A material made through the framework's Direct3D object: its handle is asked for with the
// application object, which stands in for the real device.
#pragma once

#include <platform/d3d.h>

class CDX6AppDirect3DMaterial3 final : public IDirect3DMaterial3 {
public:
    explicit CDX6AppDirect3DMaterial3(IDirect3DMaterial3* real) : realMaterial(real) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Ends the wrapper whatever the real material's count, then releases the real material.
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetMaterial(LPD3DMATERIAL material) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(LPD3DMATERIAL material) override;
    // device is an application object; the real material gets its real device.
    HRESULT STDMETHODCALLTYPE GetHandle(LPDIRECT3DDEVICE3 device, LPD3DMATERIALHANDLE handle) override;

    IDirect3DMaterial3* realMaterial;

private:
    ~CDX6AppDirect3DMaterial3() = default;
};
