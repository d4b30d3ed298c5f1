// Any bytes as the self-test's texture resource: decoded by DevIL into a managed texture, a mip
// chain and a plain surface, it fails with a result code or fills what the picture holds.
// Besides the raw bytes, each input also damages the embedded DXT3 picture (cut short, bytes
// overwritten), which reaches the decoder's inner steps.
#include <selftest/CTexture6.h>
#include <selftest/TestTexture.h>

#include <testing/FakeDirectDraw.h>

#include <IL/il.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kLargest = 0xFFFE;

// The resource "FUZZ" n + 1 holds the first n bytes of one buffer: a resource keeps its size,
// so each size is registered once and the buffer is rewritten for every input.
unsigned char gResourceBytes[kLargest];

int ResourceOf(const std::uint8_t* data, std::size_t size)
{
    if (size != 0)
        std::memcpy(gResourceBytes, data, size);
    const int number = static_cast<int>(size) + 1;
    Win32EmbedResource("FUZZ", MAKEINTRESOURCEA(number), gResourceBytes, static_cast<DWORD>(size));
    return number;
}

void LoadAll(const std::uint8_t* data, std::size_t size)
{
    const int number = ResourceOf(data, size);
    for (const std::int32_t flags : {0, CTexture6::kMipChain | CTexture6::kSystemMemory, CTexture6::kPlainSurface}) {
        FakeDirectDraw directDraw;
        FakeDevice device;
        device.textureFormats = {kR5G6B5, kX8R8G8B8, kA8R8G8B8};
        CTexture6 texture;
        texture.LoadFromResource(&directDraw, &device, number, "FUZZ", flags, nullptr);
    }
}

} // namespace

// DevIL's own loaders lose memory on some damaged files; only leaks of this system's code count.
extern "C" const char* __lsan_default_suppressions() { return "leak:libIL.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        ilInit();
        return true;
    }();
    (void)started;
    if (size > kLargest)
        return 0;
    LoadAll(data, size);
    if (size < 2)
        return 0;
    // The first byte says how much of the picture is kept; the rest overwrites its bytes from an
    // offset taken from the second.
    std::vector<std::uint8_t> damaged(kTestTexture, kTestTexture + kTestTextureSize);
    damaged.resize(damaged.size() - damaged.size() * data[0] / 256);
    const std::size_t offset = damaged.empty() ? 0 : data[1] * 67 % damaged.size();
    for (std::size_t i = 2; i < size && offset + i - 2 < damaged.size(); ++i)
        damaged[offset + i - 2] = data[i];
    LoadAll(damaged.data(), damaged.size());
    return 0;
}
