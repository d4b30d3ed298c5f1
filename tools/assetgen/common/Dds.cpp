/*
 * Builds a DDS file in memory as a header followed by the pixels of each level, largest first.
 * Both encoders share Header and AppendPixels, and the mipped one feeds each level through
 * HalfLevel to get the next. The level count in the header must equal the number of levels
 * appended, since a reader finds each level by the sizes before it.
 */
#include <assetgen/common/Dds.h>

namespace assetgen {
namespace {

// Header flags, pixel-format flags and caps of the DDS layout.
constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000;
constexpr std::uint32_t kMipMapCount = 0x20000;
constexpr std::uint32_t kAlphaPixels = 0x1, kRgb = 0x40;
constexpr std::uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;

// Writes the low byte first whatever the machine's byte order: 0x00FF0000 becomes 00 00 FF 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The 128 bytes before the pixels; levels 1 writes no mip count (the top level only).
std::vector<std::uint8_t> Header(int width, int height, int levels)
{
    const bool mipped = levels > 1;
    std::vector<std::uint8_t> file{'D', 'D', 'S', ' '};
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // The size leaves out the four magic bytes: 31 words of 4 bytes follow them, making 128 in
    // all.
    Put32(file, 124);
    Put32(file, kCaps | kHeight | kWidth | kPitch | kPixelFormat | (mipped ? kMipMapCount : 0));
    Put32(file, h);
    Put32(file, w);
    Put32(file, w * 4);  // pitch
    Put32(file, 0);      // depth
    Put32(file, mipped ? static_cast<std::uint32_t>(levels) : 0);
    for (int i = 0; i < 11; ++i)
        Put32(file, 0);
    Put32(file, 32);  // pixel format size
    Put32(file, kRgb | kAlphaPixels);
    Put32(file, 0);  // no FourCC
    Put32(file, 32);
    // The masks apply to a little-endian word, so red, in bits 16 to 23, is the third byte of a
    // pixel; AppendPixels must keep to that order.
    Put32(file, 0x00FF0000);
    Put32(file, 0x0000FF00);
    Put32(file, 0x000000FF);
    Put32(file, 0xFF000000);
    Put32(file, kCapsTexture | (mipped ? kCapsMipMap | kCapsComplex : 0));
    for (int i = 0; i < 4; ++i)
        Put32(file, 0);  // caps 2 to 4, reserved
    return file;
}

// Stored as B, G, R, A bytes.
void AppendPixels(std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& rgba)
{
    file.reserve(file.size() + rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        file.push_back(rgba[i + 2]);
        file.push_back(rgba[i + 1]);
        file.push_back(rgba[i]);
        file.push_back(rgba[i + 3]);
    }
}

// The next mip level of a square level side * side pixels.
std::vector<std::uint8_t> HalfLevel(const std::vector<std::uint8_t>& level, int side)
{
    // An odd side would lose its last row and column, so the chain expects a power of two.
    const int half = side / 2;
    std::vector<std::uint8_t> next(std::size_t(half) * half * 4);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int dx, int dy) { return level[(std::size_t(2 * y + dy) * side + 2 * x + dx) * 4 + c]; };
                next[(std::size_t(y) * half + x) * 4 + c] =
                    static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
    return next;
}

} // namespace

std::vector<std::uint8_t> EncodeDds(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> file = Header(width, height, 1);
    AppendPixels(file, rgba);
    return file;
}

std::vector<std::uint8_t> EncodeDdsWithMips(int size, const std::vector<std::uint8_t>& rgba)
{
    // Counts the halvings down to 1: size 8 has sides 8, 4, 2 and 1, so 4 levels.
    int levels = 1;
    while ((size >> (levels - 1)) > 1)
        ++levels;
    std::vector<std::uint8_t> file = Header(size, size, levels);
    std::vector<std::uint8_t> level = rgba;
    for (int side = size; side > 1; side /= 2) {
        AppendPixels(file, level);
        level = HalfLevel(level, side);
    }
    // The loop stops before writing side 1, so the last level is added here; for size 1 this is
    // the whole picture.
    AppendPixels(file, level);
    return file;
}

} // namespace assetgen
