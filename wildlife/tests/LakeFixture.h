// A lake plug-in of one scene with its flock made from the small test models.
#pragma once

#include "DuckModelFolder.h"

#include <wildlife/CLakePlugin.h>

#include <framework/IDelegate.h>

#include <cstdlib>
#include <memory>

// Textures the models ask for are not at hand: their subsets draw untextured.
class NoTextures : public IDelegate {
public:
    IDirect3DTexture2* LoadTexture(const char*, const char*) override { return nullptr; }
};

struct Lake {
    Lake(int scene, int geese, int mallards, unsigned seed = 1)
    {
        std::srand(seed);
        plugin.scene = scene;
        plugin.gooseCount = geese;
        plugin.mallardCount = mallards;
        plugin.open();
        plugin.createFlock(&models.archive, &textures);
    }
    CDuck& Bird(std::size_t i) { return *plugin.ducks[i]; }

    DuckModelFolder models;
    NoTextures textures;
    CLakePlugin plugin;
};
