// The pixel-format table and the software decoder of block-compressed textures (used where the
// driver cannot take DXT itself).
#include "../formats.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using ddraw::Format;

TEST(DDrawFormats, EveryOfferedFormatClassifiesAsItself)
{
    for (Format f : ddraw::TextureFormats())
        EXPECT_EQ(ddraw::Classify(ddraw::Info(f).pixelFormat), f);
    for (Format f : ddraw::ZBufferFormats())
        EXPECT_EQ(ddraw::Classify(ddraw::Info(f).pixelFormat), f);
    DDPIXELFORMAT rgb888 = ddraw::Info(Format::X8R8G8B8).pixelFormat;
    rgb888.dwRGBBitCount = 24;
    EXPECT_EQ(ddraw::Classify(rgb888), Format::Unknown);
    DDPIXELFORMAT z15 = ddraw::Info(Format::Z16).pixelFormat;
    z15.dwZBufferBitDepth = 15;
    EXPECT_EQ(ddraw::Classify(z15), Format::Unknown);
}

TEST(DDrawFormats, RowsStayWordAligned)
{
    EXPECT_EQ(ddraw::RowPitch(Format::R5G6B5, 5), 12);
    EXPECT_EQ(ddraw::RowPitch(Format::A8R8G8B8, 5), 20);
    EXPECT_EQ(ddraw::RowPitch(Format::Dxt1, 5), 16); // two blocks of 8 bytes
    EXPECT_EQ(ddraw::RowCount(Format::Dxt5, 5), 2u);
    EXPECT_EQ(ddraw::RowCount(Format::Dxt3, 2), 1u);
}

std::array<BYTE, 4> At(const std::array<BYTE, 64>& bgra, int x, int y)
{
    const BYTE* p = &bgra[(y * 4 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(DDrawFormats, Dxt1ThreeColourBlockHasTransparentBlack)
{
    // c0 = blue 0x001F <= c1 = red 0xF800: three colours and transparent black.
    const BYTE block[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0}; // first row: indices 0, 1, 2, 3
    std::array<BYTE, 64> out{};
    ddraw::DecodeDxt(Format::Dxt1, block, 4, 4, out.data());
    EXPECT_EQ(At(out, 0, 0), (std::array<BYTE, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(out, 1, 0), (std::array<BYTE, 4>{0, 0, 255, 255}));
    EXPECT_EQ(At(out, 2, 0), (std::array<BYTE, 4>{127, 0, 127, 255}));
    EXPECT_EQ(At(out, 3, 0), (std::array<BYTE, 4>{0, 0, 0, 0}));
    EXPECT_EQ(At(out, 0, 1), (std::array<BYTE, 4>{255, 0, 0, 255}));
}

TEST(DDrawFormats, Dxt3TakesExplicitAlphaAndFourColours)
{
    // Alpha nibbles of the first row: 15, 0, 0, 15. Colours c0 red, c1 blue; indices 0, 3, 0, 0.
    const BYTE block[16] = {0x0F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0b00001100, 0, 0, 0};
    std::array<BYTE, 64> out{};
    ddraw::DecodeDxt(Format::Dxt3, block, 4, 4, out.data());
    EXPECT_EQ(At(out, 0, 0), (std::array<BYTE, 4>{0, 0, 255, 255}));
    EXPECT_EQ(At(out, 1, 0), (std::array<BYTE, 4>{170, 0, 85, 0})); // two thirds of the way to blue
    EXPECT_EQ(At(out, 2, 0), (std::array<BYTE, 4>{0, 0, 255, 0}));
    EXPECT_EQ(At(out, 3, 0), (std::array<BYTE, 4>{0, 0, 255, 255}));
}

TEST(DDrawFormats, Dxt5InterpolatesAlpha)
{
    // Alpha endpoints 255 and 0 (eight-step mode); indices 0, 1, 2, 7 for the first four pixels.
    const unsigned long long indices = 0ull | (1ull << 3) | (2ull << 6) | (7ull << 9);
    BYTE block[16] = {255, 0};
    for (int i = 0; i < 6; ++i)
        block[2 + i] = BYTE(indices >> (8 * i));
    block[8] = 0xFF; // colour c0 white, c1 black, all indices 0
    block[9] = 0xFF;
    std::array<BYTE, 64> out{};
    ddraw::DecodeDxt(Format::Dxt5, block, 4, 4, out.data());
    EXPECT_EQ(At(out, 0, 0)[3], 255);
    EXPECT_EQ(At(out, 1, 0)[3], 0);
    EXPECT_EQ(At(out, 2, 0)[3], 218); // (6 * 255 + 1 * 0) / 7
    EXPECT_EQ(At(out, 3, 0)[3], 36);  // (1 * 255 + 6 * 0) / 7
    EXPECT_EQ(At(out, 0, 0)[0], 255);
}

TEST(DDrawFormats, PartialBlocksOfSmallLevelsStayInsideTheImage)
{
    const BYTE block[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    std::array<BYTE, 8> out{}; // a 2 x 1 level
    ddraw::DecodeDxt(Format::Dxt1, block, 2, 1, out.data());
    EXPECT_EQ(out[2], 255);
    EXPECT_EQ(out[6], 255);
}

} // namespace
