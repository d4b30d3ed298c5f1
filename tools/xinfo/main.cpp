// xinfo: loads a .X model the way the screen saver does and prints what it holds: the frame
// tree, each mesh with its vertex, face and subset counts, materials with their texture names,
// skin bones, and the animation sets with their lengths.
#include "models/CD3DMesh.h"
#include "models/CD3DModel.h"

#include <framework/IDelegate.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Hands out a stand-in texture for every name, so that the names are kept with their subsets.
class NameOnlyTextures : public IDelegate {
public:
    IDirect3DTexture2* LoadTexture(const char*, const char*) override
    {
        return reinterpret_cast<IDirect3DTexture2*>(&marker_);
    }

private:
    int marker_ = 0;
};

void PrintMesh(const CD3DMesh& mesh, int depth)
{
    const std::string indent(2 * depth + 2, ' ');
    const std::uint32_t vertices = mesh.geometry ? mesh.geometry->vertexCount : 0;
    const std::uint32_t faces = mesh.geometry ? mesh.geometry->indexCount / 3 : 0;
    std::printf("%smesh \"%s\": %u vertices, %u faces, %u subsets%s\n", indent.c_str(), mesh.name, vertices, faces,
                mesh.subsetCount, mesh.skinned ? ", skinned" : "");
    for (std::uint32_t i = 0; i < mesh.subsetCount; ++i) {
        const CD3DMeshMaterial& m = mesh.materials[i];
        const D3DCOLORVALUE& d = m.material.diffuse;
        std::printf("%s  material %u \"%s\": %u faces, diffuse %.3f %.3f %.3f %.3f, texture \"%s\"\n", indent.c_str(), i,
                    m.materialName, m.indexCount / 3, d.r, d.g, d.b, d.a, mesh.textures[i].textureName);
    }
    for (const auto& [name, bone] : mesh.bones)
        std::printf("%s  bone \"%s\": %u weights\n", indent.c_str(), name.c_str(), bone->weightCount);
}

// Children are listed in the order the tree holds them (the reverse of the file's).
void PrintFrame(const CD3DFrame& frame, int depth)
{
    std::printf("%sframe \"%s\"\n", std::string(2 * depth, ' ').c_str(), frame.name);
    if (frame.mesh)
        PrintMesh(*frame.mesh, depth);
    for (const CD3DFrame* child = frame.firstChild; child; child = child->nextSibling)
        PrintFrame(*child, depth + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xinfo model.x\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "xinfo: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CD3DModel model;
    NameOnlyTextures textures;
    HRESULT hr = model.file.Load(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &textures, &model.controller);
    PrintFrame(model.file, 0);
    const std::uint32_t sets = model.controller ? model.controller->GetAnimationSetCount() : 0;
    for (std::uint32_t i = 0; i < sets; ++i) {
        const CAnimSet* set = model.controller->GetAnimationSetByIndex(i);
        std::printf("animation set \"%s\": %u animations, length %.0f ticks (%.3f s)\n", set->setName.c_str(),
                    set->animations.count, set->length, set->length / 4800.0);
    }
    if (FAILED(hr)) {
        std::fprintf(stderr, "xinfo: %s: load failed with 0x%08X\n", argv[1], static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
