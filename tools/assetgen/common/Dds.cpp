#include <assetgen/common/Dds.h>

namespace assetgen {
namespace {

// Header flags and pixel-format flags of the DDS layout.
constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000;
constexpr std::uint32_t kAlphaPixels = 0x1, kRgb = 0x40;
constexpr std::uint32_t kCapsTexture = 0x1000;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

std::vector<std::uint8_t> EncodeDds(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> file{'D', 'D', 'S', ' '};
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    Put32(file, 124);
    Put32(file, kCaps | kHeight | kWidth | kPitch | kPixelFormat);
    Put32(file, h);
    Put32(file, w);
    Put32(file, w * 4);  // pitch
    Put32(file, 0);      // depth
    Put32(file, 0);      // mip levels: the top one only
    for (int i = 0; i < 11; ++i)
        Put32(file, 0);
    Put32(file, 32);  // pixel format size
    Put32(file, kRgb | kAlphaPixels);
    Put32(file, 0);  // no FourCC
    Put32(file, 32);
    Put32(file, 0x00FF0000);
    Put32(file, 0x0000FF00);
    Put32(file, 0x000000FF);
    Put32(file, 0xFF000000);
    Put32(file, kCapsTexture);
    for (int i = 0; i < 4; ++i)
        Put32(file, 0);  // caps 2 to 4, reserved
    file.reserve(file.size() + rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {  // stored as B, G, R, A bytes
        file.push_back(rgba[i + 2]);
        file.push_back(rgba[i + 1]);
        file.push_back(rgba[i]);
        file.push_back(rgba[i + 3]);
    }
    return file;
}

} // namespace assetgen
