// testtexgen OUTPUT.dds
// Writes the graphics self-test's texture: a DDS file of 128 x 128 pixels in DXT3 block
// compression without mip levels (a 128-byte header, then 16,384 bytes of blocks). Its colour is
// a near-uniform blue-violet (red 129, green 128, blue 255) that varies by a few units from block
// to block; its alpha is 119 except for a 57 x 57 checkerboard of alpha 136 and 0 at the top-left
// corner, whose first pixel has alpha 136. The output is the same on every run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 128;
constexpr int kCorner = 57; // the checkerboard's side

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The DDS magic and surface description of a 128 x 128 DXT3 picture with one level.
void PutHeader(std::vector<std::uint8_t>& out)
{
    constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPixelFormat = 0x1000, kLinearSize = 0x80000;
    constexpr std::uint32_t kFourCCFlag = 0x4, kTextureCaps = 0x1000;
    Put32(out, 0x20534444); // "DDS "
    Put32(out, 124);
    Put32(out, kCaps | kHeight | kWidth | kPixelFormat | kLinearSize);
    Put32(out, kSide);
    Put32(out, kSide);
    Put32(out, kSide * kSide); // one byte per pixel in DXT3
    Put32(out, 0);             // depth
    Put32(out, 0);             // mip levels
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32); // pixel format
    Put32(out, kFourCCFlag);
    Put32(out, 0x33545844); // "DXT3"
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    Put32(out, kTextureCaps);
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
}

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// The alpha of pixel (x, y): the checkerboard of the top-left corner, 119 elsewhere.
int Alpha(int x, int y)
{
    if (x >= kCorner || y >= kCorner)
        return 119;
    if (y == 14 || y == 28 || y == 42)
        return 136;
    if (InRange(y, 0, 13) || InRange(y, 29, 41))
        return InRange(x, 0, 14) || InRange(x, 28, 42) ? 136 : 0;
    return InRange(x, 14, 28) || InRange(x, 42, 56) ? 136 : 0;
}

// Two 5:6:5 end colours whose two-thirds mix (colour index 2) lies a few units from red 129,
// green 128, blue 255; the first pair gives exactly that colour. The green ends are chosen so
// that decoders which widen 6-bit green with (g << 2 | g >> 3), as DevIL does, agree with those
// that use (g << 2 | g >> 4).
struct EndColours {
    std::uint16_t first, second;
};
constexpr std::uint16_t Rgb565(int r, int g, int b) { return static_cast<std::uint16_t>(r << 11 | g << 5 | b); }
constexpr std::array<EndColours, 3> kEnds{{
    {Rgb565(16, 33, 31), Rgb565(15, 29, 31)}, // 129, 128, 255
    {Rgb565(16, 33, 31), Rgb565(16, 29, 31)}, // 132, 128, 255
    {Rgb565(16, 33, 31), Rgb565(15, 30, 31)}, // 129, 129, 255
}};

void PutBlock(std::vector<std::uint8_t>& out, int blockX, int blockY, std::uint32_t& seed)
{
    // Explicit alpha: 4 bits a pixel (value times 17), rows top first, low nibble first.
    for (int row = 0; row < 4; ++row) {
        for (int pair = 0; pair < 2; ++pair) {
            const int x = blockX * 4 + pair * 2;
            const int y = blockY * 4 + row;
            out.push_back(static_cast<std::uint8_t>(Alpha(x, y) / 17 | (Alpha(x + 1, y) / 17) << 4));
        }
    }
    // The top-left block keeps the exact colour; the others take one of the pairs at random.
    seed = seed * 1103515245u + 12345u;
    const EndColours& ends = blockX == 0 && blockY == 0 ? kEnds[0] : kEnds[(seed >> 16) % kEnds.size()];
    out.push_back(static_cast<std::uint8_t>(ends.first));
    out.push_back(static_cast<std::uint8_t>(ends.first >> 8));
    out.push_back(static_cast<std::uint8_t>(ends.second));
    out.push_back(static_cast<std::uint8_t>(ends.second >> 8));
    Put32(out, 0xAAAAAAAA); // colour index 2 for all 16 pixels
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: testtexgen OUTPUT.dds\n");
        return 2;
    }
    std::vector<std::uint8_t> dds;
    PutHeader(dds);
    std::uint32_t seed = 103;
    for (int by = 0; by < kSide / 4; ++by)
        for (int bx = 0; bx < kSide / 4; ++bx)
            PutBlock(dds, bx, by, seed);

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(dds.data(), 1, dds.size(), file) == dds.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
