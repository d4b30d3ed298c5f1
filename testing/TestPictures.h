// Small picture files made in memory for the texture tests. Colours are ARGB words; each maker
// takes the colour of every pixel from a function of its position, row 0 being the top row.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Painter = std::function<std::uint32_t(int x, int y)>;

// A 24-bit BMP, written by hand with its rows bottom-up as the format stores them.
Bytes MakeBmp(int width, int height, const Painter& paint);

// A palettized BMP of 1, 4 or 8 bits that carries only the given palette entries (its colour
// count says so), each pixel the entry the index function gives. With coreHeader, it has the
// small 12-byte header instead of the 40-byte one (3-byte palette entries, no colour count).
Bytes MakePalettedBmp(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                      const std::function<int(int x, int y)>& index, bool coreHeader = false);

// A 24-bit BMP (as MakeBmp) with the small 12-byte header instead of the 40-byte one.
Bytes MakeCoreBmp(int width, int height, const Painter& paint);

// A JPEG written by DevIL (quality as DevIL sets it; compare with a tolerance).
Bytes MakeJpeg(int width, int height, const Painter& paint);

// An uncompressed A8R8G8B8 DDS; each colour of mipColors adds a mip level of half the size
// before it, filled with that colour.
Bytes MakeDds(int width, int height, const Painter& paint, const std::vector<std::uint32_t>& mipColors = {});

// A DXT3 DDS (explicit 4-bit alpha) of whole 4 x 4 blocks: each block takes the colour of its top
// left pixel, reduced to R5G6B5 and 4-bit alpha.
Bytes MakeDxt3(int width, int height, const Painter& paint);

// Makes sure DevIL is started (once per test program, as the saver does once per run).
void StartImageLibrary();
