// The self-test's list of named textures, in the order they were added. The manager owns the
// textures it lists: removing an entry, clearing the list or destroying the manager destroys
// their textures.
#pragma once

#include <selftest/CTexture6.h>

#include <string>
#include <vector>

class CDX6LogApp;

struct TexEntry {
    std::string name;
    CTexture6* texture;
};

class CTexManager {
public:
    CTexManager() = default;
    CTexManager(const CTexManager&) = delete;
    CTexManager& operator=(const CTexManager&) = delete;

    // Appends an entry; the manager takes the texture.
    virtual void AddTexture(const std::string& name, CTexture6* texture);
    // The texture of the first entry of that name (case-sensitive); without one, the first
    // entry's texture; null when the list is empty.
    virtual CTexture6* GetTexture(const std::string& name);
    // Removes the first entry of that name; false when there is none.
    virtual bool RemoveTexture(const std::string& name);
    virtual void ClearTextures();
    virtual ~CTexManager();

    // Makes a texture from the program's resource "TEX" of that number and adds it under name;
    // a texture that cannot be made is not kept.
    HRESULT LoadTexture(const std::string& name, IDirectDraw4* directDraw4, IDirect3DDevice3* device, int number,
                        std::int32_t flags, CDX6LogApp* log);

private:
    std::vector<TexEntry> textures;
};
