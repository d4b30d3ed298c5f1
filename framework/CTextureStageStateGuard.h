// Saves one texture-stage state when made and sets it back when it goes out of scope.
#pragma once

#include <platform/d3d.h>

#include <cstdint>

class CTextureStageStateGuard {
public:
    CTextureStageStateGuard(IDirect3DDevice3* device, std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type)
        : savedValue(0), type(type), stage(stage), device(device)
    {
        device->GetTextureStageState(stage, type, reinterpret_cast<LPDWORD>(&savedValue));
    }
    ~CTextureStageStateGuard() { device->SetTextureStageState(stage, type, savedValue); }

    CTextureStageStateGuard(const CTextureStageStateGuard&) = delete;
    CTextureStageStateGuard& operator=(const CTextureStageStateGuard&) = delete;

private:
    std::uint32_t savedValue;
    D3DTEXTURESTAGESTATETYPE type;
    std::uint32_t stage;
    IDirect3DDevice3* device;
};
