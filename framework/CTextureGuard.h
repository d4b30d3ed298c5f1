// Saves the texture of one stage when made and sets it back when it goes out of scope.
#pragma once

#include <platform/d3d.h>

#include <cstdint>

class CTextureGuard {
public:
    CTextureGuard(IDirect3DDevice3* device, std::uint32_t stage) : savedTexture(nullptr), stage(stage), device(device)
    {
        device->GetTexture(stage, &savedTexture);
    }
    ~CTextureGuard() { device->SetTexture(stage, savedTexture); }

    CTextureGuard(const CTextureGuard&) = delete;
    CTextureGuard& operator=(const CTextureGuard&) = delete;

private:
    IDirect3DTexture2* savedTexture;
    std::uint32_t stage;
    IDirect3DDevice3* device;
};
