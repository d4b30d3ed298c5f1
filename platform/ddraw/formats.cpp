/*
 * Describes each pixel format once and decodes block-compressed images in software. The kFormats
 * table sets the DirectDraw description of a format beside its sizes and GL names; Classify
 * searches it from description to Format, and Info indexes it the other way. RowPitch, RowCount
 * and DecodeDxt take the block size from that table, so they agree on how compressed rows lie in
 * memory. DecodeDxt builds a small palette for each 4x4 block, then looks its 16 pixels up there.
 */
#include "formats.h"

#include <algorithm>
#include <array>

namespace ddraw {

namespace {

// The alpha mask, and the flag set from it, are all that tell X8R8G8B8 from A8R8G8B8: their colour
// masks are equal.
constexpr DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(DDPIXELFORMAT);
    pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = bits;
    pf.dwRBitMask = r;
    pf.dwGBitMask = g;
    pf.dwBBitMask = b;
    pf.dwRGBAlphaBitMask = a;
    return pf;
}

constexpr DDPIXELFORMAT FourCc(DWORD code)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(DDPIXELFORMAT);
    pf.dwFlags = DDPF_FOURCC;
    pf.dwFourCC = code;
    return pf;
}

// The bit depth counts depth and stencil together: Z24S8 passes 32, with depth in the upper 24
// bits and stencil in the low 8.
constexpr DDPIXELFORMAT Depth(DWORD bits, DWORD zMask, DWORD stencilBits, DWORD stencilMask)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(DDPIXELFORMAT);
    pf.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0);
    pf.dwZBufferBitDepth = bits;
    pf.dwStencilBitDepth = stencilBits;
    pf.dwZBitMask = zMask;
    pf.dwStencilBitMask = stencilMask;
    return pf;
}

// Info indexes this by enum value, so the entries must stay in the order of Format. In the 16-bit
// rows with alpha, GL_BGRA with a _REV type puts alpha in the top bits and blue in the lowest, as
// the masks beside it say.
const std::array<FormatInfo, 12> kFormats = {{
    {Format::Unknown, {}, 0, 0, false, 0, 0, 0},
    {Format::R5G6B5, Rgb(16, 0xF800, 0x07E0, 0x001F, 0), 2, 0, false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGBA8},
    {Format::A1R5G5B5, Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000), 2, 0, true, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV,
     GL_RGBA8},
    {Format::A4R4G4B4, Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 2, 0, true, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV,
     GL_RGBA8},
    {Format::X8R8G8B8, Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0), 4, 0, false, GL_BGRA, GL_UNSIGNED_BYTE, GL_RGBA8},
    {Format::A8R8G8B8, Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 4, 0, true, GL_BGRA, GL_UNSIGNED_BYTE, GL_RGBA8},
    {Format::Dxt1, FourCc(FOURCC_DXT1), 0, 8, true, GL_BGRA, GL_UNSIGNED_BYTE, GL_RGBA8},
    {Format::Dxt3, FourCc(FOURCC_DXT3), 0, 16, true, GL_BGRA, GL_UNSIGNED_BYTE, GL_RGBA8},
    {Format::Dxt5, FourCc(FOURCC_DXT5), 0, 16, true, GL_BGRA, GL_UNSIGNED_BYTE, GL_RGBA8},
    {Format::Z16, Depth(16, 0xFFFF, 0, 0), 2, 0, false, 0, 0, GL_DEPTH_COMPONENT16},
    {Format::Z24, Depth(24, 0xFFFFFF, 0, 0), 4, 0, false, 0, 0, GL_DEPTH_COMPONENT24},
    {Format::Z24S8, Depth(32, 0xFFFFFF00, 8, 0xFF), 4, 0, false, 0, 0, GL_DEPTH24_STENCIL8},
}};

// Classify searches this list too, so an RGB format left out here is no longer recognised.
constexpr std::array<Format, 8> kTextureOrder = {Format::R5G6B5,   Format::A1R5G5B5, Format::A4R4G4B4,
                                                 Format::X8R8G8B8, Format::A8R8G8B8, Format::Dxt1,
                                                 Format::Dxt3,     Format::Dxt5};
constexpr std::array<Format, 3> kZOrder = {Format::Z16, Format::Z24, Format::Z24S8};

} // namespace

// There is no range check. Format::Unknown gives entry 0, whose sizes are all zero.
const FormatInfo& Info(Format format) { return kFormats[static_cast<size_t>(format)]; }

std::span<const Format> TextureFormats() { return kTextureOrder; }
std::span<const Format> ZBufferFormats() { return kZOrder; }

// The flags decide which fields count, tested in the order four-character code, Z buffer, RGB;
// fields that belong to another kind are ignored.
Format Classify(const DDPIXELFORMAT& pf)
{
    if (pf.dwFlags & DDPF_FOURCC) {
        for (Format f : {Format::Dxt1, Format::Dxt3, Format::Dxt5})
            if (Info(f).pixelFormat.dwFourCC == pf.dwFourCC)
                return f;
        return Format::Unknown;
    }
    if (pf.dwFlags & DDPF_ZBUFFER) {
        // Without the stencil flag the stencil depth may hold anything, so it counts as 0. A depth
        // of 32 then matches nothing, while 32 with 8 stencil bits gives Z24S8. The Z masks are
        // not compared.
        const DWORD stencil = (pf.dwFlags & DDPF_STENCILBUFFER) ? pf.dwStencilBitDepth : 0;
        for (Format f : kZOrder) {
            const DDPIXELFORMAT& z = Info(f).pixelFormat;
            if (z.dwZBufferBitDepth == pf.dwZBufferBitDepth && z.dwStencilBitDepth == stencil)
                return f;
        }
        return Format::Unknown;
    }
    if (!(pf.dwFlags & DDPF_RGB))
        return Format::Unknown;
    // The alpha mask means something only with its flag; without it, a 32-bit description matches
    // X8R8G8B8 whatever the mask holds.
    const DWORD alphaMask = (pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0;
    for (Format f : kTextureOrder) {
        const DDPIXELFORMAT& c = Info(f).pixelFormat;
        // The list also holds the DXT formats, whose RGB fields are all zero; the flag test keeps
        // a description with zero depth and masks from matching one of them.
        if ((c.dwFlags & DDPF_RGB) && c.dwRGBBitCount == pf.dwRGBBitCount && c.dwRBitMask == pf.dwRBitMask &&
            c.dwGBitMask == pf.dwGBitMask && c.dwBBitMask == pf.dwBBitMask && c.dwRGBAlphaBitMask == alphaMask)
            return f;
    }
    return Format::Unknown;
}

// R5G6B5 at width 3 has 6 bytes, rounded up to 8. DXT1 at width 5 needs 2 blocks, so 16 bytes; a
// compressed row has at least one block, even at width 0.
long RowPitch(Format format, unsigned width)
{
    const FormatInfo& info = Info(format);
    if (info.blockBytes)
        return static_cast<long>(std::max(1u, (width + 3) / 4) * info.blockBytes);
    return static_cast<long>((width * info.bytesPerPixel + 3) & ~3u);
}

unsigned RowCount(Format format, unsigned height)
{
    return Info(format).blockBytes ? std::max(1u, (height + 3) / 4) : height;
}

namespace {

// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 | 7
// = 255 and 0 stays 0, where a plain shift would stop at 248.
void Expand565(WORD c, BYTE out[4])
{
    const unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = BYTE((b << 3) | (b >> 2));
    out[1] = BYTE((g << 2) | (g >> 4));
    out[2] = BYTE((r << 3) | (r >> 2));
    out[3] = 255;
}

// The four colours of a colour block, B, G, R, A each; the three-colour mode only for DXT1.
void BlockPalette(const BYTE* block, bool allowTransparent, BYTE palette[4][4])
{
    const WORD c0 = WORD(block[0] | (block[1] << 8));
    const WORD c1 = WORD(block[2] | (block[3] << 8));
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    // The order of the two raw 16-bit values is the mode switch, so it is tested before any
    // expansion. Endpoint channels of 255 and 0 give 170 and 85 in the four-colour mode; in the
    // other mode they give 127, and the last entry is transparent black.
    const bool four = c0 > c1 || !allowTransparent;
    for (int ch = 0; ch < 3; ++ch) {
        if (four) {
            palette[2][ch] = BYTE((2 * palette[0][ch] + palette[1][ch]) / 3);
            palette[3][ch] = BYTE((palette[0][ch] + 2 * palette[1][ch]) / 3);
        } else {
            palette[2][ch] = BYTE((palette[0][ch] + palette[1][ch]) / 2);
            palette[3][ch] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = four ? 255 : 0;
}

// Eight alpha levels come from two endpoints. With 70 and 0 the six between are 60, 50, 40, 30,
// 20, 10. When the first is not the greater, as with 0 and 50, only four lie between (10, 20, 30,
// 40) and the last two are fixed at 0 and 255.
void DecodeAlpha5(const BYTE* block, BYTE alpha[16])
{
    BYTE a[8];
    a[0] = block[0];
    a[1] = block[1];
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; ++i)
            a[i + 1] = BYTE(((7 - i) * a[0] + i * a[1]) / 7);
    } else {
        for (int i = 1; i < 5; ++i)
            a[i + 1] = BYTE(((5 - i) * a[0] + i * a[1]) / 5);
        a[6] = 0;
        a[7] = 255;
    }
    // Sixteen 3-bit indices fill 48 bits, lowest byte first, and some straddle two bytes;
    // gathering them in one 64-bit value makes each a plain shift.
    unsigned long long bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<unsigned long long>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = a[(bits >> (3 * i)) & 7];
}

} // namespace

// The output has no row padding: each row takes exactly width * 4 bytes, unlike the pitch RowPitch
// gives for 16-bit surfaces.
void DecodeDxt(Format format, const BYTE* blocks, unsigned width, unsigned height, BYTE* bgra)
{
    const unsigned blocksWide = std::max(1u, (width + 3) / 4);
    const unsigned blocksHigh = std::max(1u, (height + 3) / 4);
    const int blockBytes = Info(format).blockBytes;
    for (unsigned by = 0; by < blocksHigh; ++by) {
        for (unsigned bx = 0; bx < blocksWide; ++bx) {
            const BYTE* block = blocks + (by * blocksWide + bx) * blockBytes;
            // Filled for DXT3 and DXT5 only; DXT1 takes its alpha from the palette instead.
            BYTE alpha[16];
            const BYTE* colour = block;
            if (format == Format::Dxt3) {
                for (int i = 0; i < 16; ++i) {
                    // Even pixels use the low half of the byte, odd ones the high half.
                    // Multiplying by 17 spreads 0..15 over 0..255: 8 becomes 136 and 15 becomes
                    // 255.
                    const unsigned nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
                    alpha[i] = BYTE(nibble * 17);
                }
                colour = block + 8;
            } else if (format == Format::Dxt5) {
                DecodeAlpha5(block, alpha);
                colour = block + 8;
            }
            BYTE palette[4][4];
            BlockPalette(colour, format == Format::Dxt1, palette);
            const DWORD indices = DWORD(colour[4]) | (DWORD(colour[5]) << 8) | (DWORD(colour[6]) << 16) |
                                  (DWORD(colour[7]) << 24);
            for (int i = 0; i < 16; ++i) {
                const unsigned x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Blocks at the right and bottom may reach past the image. At width 5 the second
                // block supplies only column 4; writing the rest would run into the next row or
                // past the buffer.
                if (x >= width || y >= height)
                    continue;
                BYTE* out = bgra + (static_cast<size_t>(y) * width + x) * 4;
                const BYTE* c = palette[(indices >> (2 * i)) & 3];
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
                out[3] = format == Format::Dxt1 ? c[3] : alpha[i];
            }
        }
    }
}

} // namespace ddraw
