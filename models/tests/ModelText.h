// Loads .X text into a model for the tests, and a texture source that records its requests.
#pragma once

#include "models/CD3DModel.h"

#include <framework/IDelegate.h>
#include <testing/XFixtures.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline HRESULT LoadText(CD3DModel& model, const std::string& text, IDelegate* textures = nullptr)
{
    return model.file.Load(text.data(), static_cast<std::uint32_t>(text.size()), textures, &model.controller);
}

class TestDelegate : public IDelegate {
public:
    IDirect3DTexture2* LoadTexture(const char* name, const char* path) override
    {
        requests.push_back(std::string(name) + "|" + path);
        if (failing)
            return nullptr;
        return reinterpret_cast<IDirect3DTexture2*>(static_cast<std::uintptr_t>(0x1000 + 16 * requests.size()));
    }
    std::vector<std::string> requests;
    bool failing = false;
};

// A frame with a FrameTransformMatrix that moves by (x, y, z), holding body (more objects).
inline std::string FrameText(const std::string& name, float x, float y, float z, const std::string& body = "")
{
    return "Frame " + name + " { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, " + std::to_string(x) + "," +
           std::to_string(y) + "," + std::to_string(z) + ",1;; } " + body + " }\n";
}

// A one-triangle mesh with a material of the given diffuse alpha.
inline std::string TriangleMesh(const std::string& name, float alpha = 1.0f, const std::string& extra = "")
{
    return "Mesh " + name + " { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; Material { 1;1;1;" +
           std::to_string(alpha) + ";; 0; 0;0;0;; 0;0;0;; } } " + extra + " }\n";
}

constexpr char kHeader[] = "xof 0303txt 0032\n";
