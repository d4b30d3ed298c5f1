// Saves the texture of one stage when made and sets it back when it goes out of scope. GetTexture
// hands out a reference of its own, which the guard gives back once the texture is set again.
#pragma once

#include <platform/d3d.h>

#include <cstdint>

class CTextureGuard {
public:
    CTextureGuard(IDirect3DDevice3* device, std::uint32_t stage) : savedTexture(nullptr), stage(stage), device(device)
    {
        device->GetTexture(stage, &savedTexture);
    }
    ~CTextureGuard()
    {
        device->SetTexture(stage, savedTexture);
        if (savedTexture)
            savedTexture->Release();
    }

    CTextureGuard(const CTextureGuard&) = delete;
    CTextureGuard& operator=(const CTextureGuard&) = delete;

private:
    IDirect3DTexture2* savedTexture;
    std::uint32_t stage;
    IDirect3DDevice3* device;
};
