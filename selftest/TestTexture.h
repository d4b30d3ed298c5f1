// The self-test's texture, held as the program's resource "TEX" 103: a DDS picture of 128 x 128
// pixels in DXT3 (16,512 bytes), painted at build time by tools/testtexgen.
#pragma once

#include <cstdint>

extern const unsigned char kTestTexture[];
extern const std::uint32_t kTestTextureSize;
