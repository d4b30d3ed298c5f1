// The built-in character atlas that the scene loads as the texture "font": a DDS picture of
// 128 x 128 pixels, 16 columns by 8 rows of 8 x 16 pixel cells holding the characters 32 to 127
// (character 32 + i in column i mod 16, row i div 16), white with the glyphs' coverage in alpha.
#pragma once

#include <cstdint>

extern const unsigned char kFontImage[];
extern const std::uint32_t kFontImageSize;
