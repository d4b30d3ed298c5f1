// Encodes 8-bit pictures as baseline JPEG with libjpeg, for the photographs of the scenes
// (backgrounds, reflections, the frozen lake, the rings, the splash pictures).
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// rgba holds width * height pixels of 4 bytes, rows from the top; the alpha is dropped. Empty
// when the encoder fails.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality);

} // namespace assetgen
