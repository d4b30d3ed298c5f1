// Saves one render state when made and sets it back when it goes out of scope.
#pragma once

#include <platform/d3d.h>

#include <cstdint>

class CRenderStateGuard {
public:
    CRenderStateGuard(IDirect3DDevice3* device, D3DRENDERSTATETYPE state) : savedValue(0), state(state), device(device)
    {
        device->GetRenderState(state, reinterpret_cast<LPDWORD>(&savedValue));
    }
    ~CRenderStateGuard() { device->SetRenderState(state, savedValue); }

    CRenderStateGuard(const CRenderStateGuard&) = delete;
    CRenderStateGuard& operator=(const CRenderStateGuard&) = delete;

private:
    std::uint32_t savedValue;
    D3DRENDERSTATETYPE state;
    IDirect3DDevice3* device;
};
