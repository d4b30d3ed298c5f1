// A decoded JPEG file: its pixels as 0xRRGGBB words, rows from the top.
#pragma once

#include <platform/win32_types.h>

#include <cstdint>
#include <vector>

namespace oleimage {

struct PicturePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

// The largest side a picture may have; larger ones are refused before they are decoded.
constexpr int kMaxPictureSide = 4096;

// False for data that is no JPEG file libjpeg can decode to colour or grey, or a picture
// larger than kMaxPictureSide. Data cut short decodes as far as it goes.
bool DecodeJpeg(const BYTE* data, SIZE_T size, PicturePixels& out);

} // namespace oleimage
