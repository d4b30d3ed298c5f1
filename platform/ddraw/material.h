// A Direct3D material. Nothing in this system lights vertices, so it only keeps its record.
#pragma once

#include <platform/d3d.h>

namespace ddraw {

class Material final : public IDirect3DMaterial3 {
public:
    Material();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetMaterial(LPD3DMATERIAL material) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(LPD3DMATERIAL material) override;
    HRESULT STDMETHODCALLTYPE GetHandle(LPDIRECT3DDEVICE3 device, LPD3DMATERIALHANDLE handle) override;

private:
    ~Material() = default;

    ULONG refs_ = 1;
    D3DMATERIAL material_{};
    D3DMATERIALHANDLE handle_;
};

} // namespace ddraw
