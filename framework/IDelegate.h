// The engine's texture-request interface: model readers and the lake ask it for the textures
// that their models name.
#pragma once

struct IDirect3DTexture2;

class IDelegate {
public:
    // Loads the archive image at path as the texture called name and returns that texture (owned
    // by the texture manager, never released by the caller), or null when it cannot be had.
    virtual IDirect3DTexture2* LoadTexture(const char* name, const char* path) = 0;

protected:
    ~IDelegate() = default;
};
