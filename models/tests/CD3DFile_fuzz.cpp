// Feeds arbitrary bytes to the model reader: it must fail or load, never crash or read out of
// bounds, and the loaded model must draw and animate.
#include <testing/FakeDirectDraw.h>

#include "models/CD3DModel.h"

#include <framework/IDelegate.h>

#include <cstddef>
#include <cstdint>

namespace {

class FuzzDelegate : public IDelegate {
public:
    IDirect3DTexture2* LoadTexture(const char* name, const char*) override
    {
        return name[0] ? TextureHandle(1) : nullptr;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CD3DModel model;
    FuzzDelegate textures;
    model.file.Load(data, static_cast<std::uint32_t>(size), &textures, &model.controller);
    if (model.controller)
        model.controller->SetTime(1.25f);
    FakeDevice device;
    model.file.Render(&device, nullptr);
    BoundBox box;
    model.file.GetBoundBox(&box, nullptr, nullptr);
    return 0;
}
