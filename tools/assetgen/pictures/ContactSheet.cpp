/*
 * Lays the pictures out in rows of four on an opaque checkerboard, blends each over it by its
 * alpha, and hands the finished sheet to the PNG writer, whose result is returned.
 */
#include "ContactSheet.h"

#include <assetgen/common/Png.h>

#include <algorithm>

namespace assetgen {
namespace {

constexpr int kCellWidth = 340, kCellHeight = 256, kGap = 8, kColumns = 4;

} // namespace

bool WriteContactSheet(const std::string& path, const std::vector<const Picture*>& pictures)
{
    // Rounds up, so five pictures take two rows; an empty list gives no rows and a sheet of one
    // gap's height.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * (kCellWidth + kGap) + kGap, height = rows * (kCellHeight + kGap) + kGap;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = ((x / 12) + (y / 12)) % 2 ? 150 : 100;
            std::uint8_t* p = &sheet[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = v, p[3] = 255;
        }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = *pictures[i];
        // Each picture in the shape of the screen rectangle it is drawn over.
        const float aspect = picture.shownAspect;
        // Fits the width first, then the height if that overflows: aspect 1 would need 340 rows,
        // so it becomes 256 x 256. The aspect must not be zero.
        int w = kCellWidth, h = static_cast<int>(kCellWidth / aspect);
        if (h > kCellHeight)
            h = kCellHeight, w = static_cast<int>(kCellHeight * aspect);
        const int left = kGap + static_cast<int>(i % kColumns) * (kCellWidth + kGap);
        const int top = kGap + static_cast<int>(i / kColumns) * (kCellHeight + kGap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Nearest-pixel scaling, with no averaging when a picture shrinks.
                const int sx = std::min(picture.width - 1, x * picture.width / w);
                const int sy = std::min(picture.height - 1, y * picture.height / h);
                const std::uint8_t* s = &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + sx) * 4];
                std::uint8_t* d = &sheet[(static_cast<std::size_t>(top + y) * width + left + x) * 4];
                // The fourth byte of a JPEG picture is ignored, so it covers the checkerboard
                // fully.
                const int a = picture.format == Picture::kJpeg ? 255 : s[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
            }
    }
    return WritePng(path, width, height, sheet);
}

} // namespace assetgen
