// Arbitrary bytes as a picture: loading them into a texture, with and without a mip chain, in a
// 32-bit and a converted 16-bit format, must fail cleanly or fill what the picture holds. Besides
// the raw bytes, each input also damages a real BMP (also palettized with a short palette, and
// with the small header), JPEG, DDS and DXT3 picture (cut short, bytes overwritten), which
// reaches the decoders' inner steps.
#include <testing/FakeDirectDraw.h>
#include <testing/TestPictures.h>

#include <framework/CTexManager6.h>

namespace {

const std::vector<Bytes>& Pictures()
{
    static const std::vector<Bytes> pictures = [] {
        const Painter paint = [](int x, int y) {
            return 0xFF000000u | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 8);
        };
        const auto index = [](int x, int y) { return (x + y) % 3; };
        return std::vector<Bytes>{MakeBmp(16, 8, paint),
                                  MakeJpeg(16, 8, paint),
                                  MakeDds(16, 8, paint, {0xFF00FF00}),
                                  MakeDxt3(16, 8, paint),
                                  MakePalettedBmp(16, 8, 8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, index),
                                  MakePalettedBmp(16, 8, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, index, true),
                                  MakeCoreBmp(16, 8, paint)};
    }();
    return pictures;
}

void LoadAll(const std::uint8_t* data, std::size_t size)
{
    FakeDirectDraw directDraw;
    FakeDevice device;
    device.textureFormats = {kA8R8G8B8, kR5G6B5};
    CTexManager6 manager;
    manager.Init(&directDraw, &device);
    const auto bytes = static_cast<std::uint32_t>(size);
    manager.LoadFromMemory("a", data, bytes, TEXCHOICE_LARGEST_ALPHA, TEXMEM_MANAGED, TEXFLAG_MIPMAP);
    manager.LoadFromMemory("b", data, bytes, TEXCHOICE_OPAQUE_16, TEXMEM_MANAGED, 0);
}

}  // namespace

// DevIL's own loaders lose memory on some damaged files; only leaks of this system's code count.
extern "C" const char* __lsan_default_suppressions() { return "leak:libIL.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartImageLibrary();
    if (size > 1 << 16) {
        return 0;
    }
    LoadAll(data, size);
    if (size < 3) {
        return 0;
    }
    // The first byte picks a picture, the second how much of it is kept; the rest overwrites
    // its bytes from an offset taken from the third.
    Bytes damaged = Pictures()[data[0] % Pictures().size()];
    damaged.resize(damaged.size() - damaged.size() * data[1] / 512);
    const std::size_t offset = damaged.empty() ? 0 : data[2] * 7 % damaged.size();
    for (std::size_t i = 3; i < size && offset + i - 3 < damaged.size(); ++i) {
        damaged[offset + i - 3] = data[i];
    }
    LoadAll(damaged.data(), damaged.size());
    return 0;
}
