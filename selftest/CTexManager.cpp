/*
 * Keeps named textures in a vector that is searched from the front, so of several entries with one
 * name the earliest is found. LoadTexture builds a texture and passes it to AddTexture only on
 * success; from then on the list is responsible for deleting it.
 */
#include <selftest/CTexManager.h>

#include <selftest/CDX6LogApp.h>

#include <algorithm>

// One pointer must not be added twice, since ClearTextures deletes once per entry.
void CTexManager::AddTexture(const std::string& name, CTexture6* texture) { textures.push_back({name, texture}); }

CTexture6* CTexManager::GetTexture(const std::string& name)
{
    if (textures.empty())
        return nullptr;
    auto it = std::find_if(textures.begin(), textures.end(), [&](const TexEntry& e) { return e.name == name; });
    return it != textures.end() ? it->texture : textures.front().texture;
}

bool CTexManager::RemoveTexture(const std::string& name)
{
    auto it = std::find_if(textures.begin(), textures.end(), [&](const TexEntry& e) { return e.name == name; });
    if (it == textures.end())
        return false;
    // The entry holds a plain pointer, so erasing alone would leak the texture.
    delete it->texture;
    textures.erase(it);
    return true;
}

void CTexManager::ClearTextures()
{
    for (TexEntry& entry : textures)
        delete entry.texture;
    // Emptying the list lets the destructor run after an explicit clear without deleting twice.
    textures.clear();
}

CTexManager::~CTexManager() { ClearTextures(); }

HRESULT CTexManager::LoadTexture(const std::string& name, IDirectDraw4* directDraw4, IDirect3DDevice3* device,
                                 int number, std::int32_t flags, CDX6LogApp* log)
{
    auto* texture = new CTexture6;
    const HRESULT result = texture->LoadFromResource(directDraw4, device, number, "TEX", flags, log);
    if (result < 0) {
        if (log)
            log->Log("ERROR (CTexManager): can't load texture");
        delete texture;
        return result;
    }
    AddTexture(name, texture);
    return 0;
}
