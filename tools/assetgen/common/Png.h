// Writes 8-bit RGBA pictures as PNG files, for contact sheets and review pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// rgba holds width * height pixels, 4 bytes each, rows from the top. False when the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace assetgen
