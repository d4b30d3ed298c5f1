/*
 * Builds small image files in memory from a function that gives each pixel's colour, so tests can
 * decode pictures whose contents they know. Colours are 0xAARRGGBB and pixel (0, 0) is the top
 * left. The BMP and DDS files are written byte by byte through Put16 and Put32, while the JPEG is
 * encoded by DevIL, which StartImageLibrary sets up first.
 */
#include <testing/TestPictures.h>

#include <IL/il.h>

namespace {

// Writes the low byte first and drops bits above 16: 0x4D42 becomes 42 4D, the letters "BM".
void Put16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, so the result is little-endian whatever the host's byte order.
void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The 128-byte DDS header: magic, the 124-byte description and its 32-byte pixel format.
void PutDdsHeader(Bytes& out, int width, int height, std::uint32_t flags, std::uint32_t pitchOrSize,
                  std::uint32_t mipCount, std::uint32_t formatFlags, std::uint32_t fourCC, std::uint32_t caps)
{
    Put32(out, 0x20534444);  // "DDS "
    Put32(out, 124);
    Put32(out, flags);
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, pitchOrSize);
    Put32(out, 0);
    Put32(out, mipCount);
    // Eleven reserved words; they keep the pixel format at its fixed place in the header.
    for (int i = 0; i < 11; ++i) {
        Put32(out, 0);
    }
    Put32(out, 32);
    Put32(out, formatFlags);
    Put32(out, fourCC);
    // A zero fourCC means uncompressed 32-bit pixels with masks; a compressed format leaves the
    // bit count and masks at 0.
    const bool rgb = fourCC == 0;
    Put32(out, rgb ? 32 : 0);
    Put32(out, rgb ? 0x00FF0000 : 0);
    Put32(out, rgb ? 0x0000FF00 : 0);
    Put32(out, rgb ? 0x000000FF : 0);
    Put32(out, rgb ? 0xFF000000 : 0);
    Put32(out, caps);
    for (int i = 0; i < 4; ++i) {
        Put32(out, 0);
    }
}

constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                        kMipMapCount = 0x20000, kLinearSize = 0x80000;
constexpr std::uint32_t kTexture = 0x1000, kComplex = 0x8, kMipMap = 0x400000;

}  // namespace

Bytes MakeBmp(int width, int height, const Painter& paint)
{
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 and takes 12, width 5 needs 15
    // and takes 16.
    const int pitch = (width * 3 + 3) & ~3;
    const auto imageSize = static_cast<std::uint32_t>(pitch * height);
    Bytes out;
    Put16(out, 0x4D42);  // "BM"
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Rows are stored from the bottom up, as the positive height says, so the painter is asked for
    // the last row first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = paint(x, y);
            // BMP stores blue, green, red; the painter's alpha is dropped.
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        out.resize(out.size() + static_cast<std::size_t>(pitch - width * 3), 0);
    }
    return out;
}

Bytes MakePalettedBmp(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                      const std::function<int(int x, int y)>& index, bool coreHeader)
{
    // Rounds the row's bits up to whole 32-bit words: 9 pixels of 4 bits are 36 bits, which take 8
    // bytes.
    const int pitch = (width * bits + 31) / 32 * 4;
    const auto entryBytes = coreHeader ? 3u : 4u;
    // With 16 colours the pixels start at 14 + 40 + 64 = 118, or at 14 + 12 + 48 = 74 with the
    // core header.
    const auto pixelsAt = 14 + (coreHeader ? 12u : 40u) + static_cast<std::uint32_t>(palette.size()) * entryBytes;
    const auto imageSize = static_cast<std::uint32_t>(pitch * height);
    Bytes out;
    Put16(out, 0x4D42);  // "BM"
    Put32(out, pixelsAt + imageSize);
    Put32(out, 0);
    Put32(out, pixelsAt);
    if (coreHeader) {
        Put32(out, 12);
        Put16(out, static_cast<std::uint32_t>(width));
        Put16(out, static_cast<std::uint32_t>(height));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(bits));
    } else {
        Put32(out, 40);
        Put32(out, static_cast<std::uint32_t>(width));
        Put32(out, static_cast<std::uint32_t>(height));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(bits));
        Put32(out, 0);
        Put32(out, imageSize);
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, static_cast<std::uint32_t>(palette.size()));
        Put32(out, 0);
    }
    for (std::uint32_t c : palette) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        // Core header palettes have 3-byte entries; the longer header's entries end with a
        // reserved zero byte.
        if (!coreHeader) {
            out.push_back(0);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(pitch), 0);
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits. With 4 bits, pixel 0 shifts by 4 and
            // pixel 1 by 0 in the same byte. An index must fit in the given bits, or it would
            // spill into its neighbour.
            row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(index(x, y) << (8 - bits - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Reuses the pixel rows of MakeBmp, whose order and padding are the same, behind the shorter
// 12-byte header.
Bytes MakeCoreBmp(int width, int height, const Painter& paint)
{
    const Bytes full = MakeBmp(width, height, paint);
    Bytes out;
    Put16(out, 0x4D42);  // "BM"
    // The headers shrink from 54 to 26 bytes, so the file is 28 bytes shorter.
    Put32(out, static_cast<std::uint32_t>(full.size() - 28));
    Put32(out, 0);
    Put32(out, 26);
    Put32(out, 12);
    Put16(out, static_cast<std::uint32_t>(width));
    Put16(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    out.insert(out.end(), full.begin() + 54, full.end());
    return out;
}

Bytes MakeJpeg(int width, int height, const Painter& paint)
{
    StartImageLibrary();
    Bytes rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = paint(x, y);
            // Red goes first here, to match the IL_RGB layout given to ilTexImage.
            rgb.push_back(static_cast<std::uint8_t>(c >> 16));
            rgb.push_back(static_cast<std::uint8_t>(c >> 8));
            rgb.push_back(static_cast<std::uint8_t>(c));
        }
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height), 1, 3, IL_RGB, IL_UNSIGNED_BYTE, rgb.data());
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);  // the rows above run top first
    // Room for the raw pixels plus 4096 bytes, so that small pictures still have space for the
    // JPEG headers and tables.
    Bytes out(static_cast<std::size_t>(width * height * 3 + 4096));
    const ILuint size = ilSaveL(IL_JPG, out.data(), static_cast<ILuint>(out.size()));
    ilDeleteImages(1, &image);
    // Cuts the buffer to the bytes written; if saving reports 0, the result is empty.
    out.resize(size);
    return out;
}

// Writes the painted top level, then one plain colour for each mip level, so a test can tell from
// a colour which level was used.
Bytes MakeDds(int width, int height, const Painter& paint, const std::vector<std::uint32_t>& mipColors)
{
    Bytes out;
    const bool chain = !mipColors.empty();
    // The mip count includes the top level: two mipColors give a count of 3. Without any, the
    // count and the mip flags are left out.
    PutDdsHeader(out, width, height, kCaps | kHeight | kWidth | kPitch | kPixelFormat | (chain ? kMipMapCount : 0),
                 static_cast<std::uint32_t>(width * 4), chain ? static_cast<std::uint32_t>(mipColors.size() + 1) : 0,
                 0x41, 0, kTexture | (chain ? kComplex | kMipMap : 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Put32(out, paint(x, y));
        }
    }
    int w = width, h = height;
    for (std::uint32_t color : mipColors) {
        // Each side halves but stays at least 1: 8 by 2 is followed by 4 by 1, 2 by 1 and 1 by 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        for (int i = 0; i < w * h; ++i) {
            Put32(out, color);
        }
    }
    return out;
}

Bytes MakeDxt3(int width, int height, const Painter& paint)
{
    Bytes out;
    // Each 4 by 4 block takes 16 bytes, so 8 by 8 pixels take 64. Only whole blocks are counted
    // and written.
    const auto size = static_cast<std::uint32_t>(width / 4 * (height / 4) * 16);
    PutDdsHeader(out, width, height, kCaps | kHeight | kWidth | kPixelFormat | kLinearSize, size, 0, 0x4,
                 0x33545844 /* "DXT3" */, kTexture);
    for (int by = 0; by < height / 4; ++by) {
        for (int bx = 0; bx < width / 4; ++bx) {
            // The block's top left pixel stands for all 16, so a painter should keep its colour
            // constant within a block.
            const std::uint32_t c = paint(bx * 4, by * 4);
            const std::uint32_t a4 = (c >> 28) & 0xF;
            for (int i = 0; i < 8; ++i) {
                // Alpha has 4 bits per pixel, two pixels to a byte: 0xA is written as 0xAA eight
                // times.
                out.push_back(static_cast<std::uint8_t>(a4 | (a4 << 4)));
            }
            // Keeps the top 5, 6 and 5 bits of the channels: 0xFF8040 gives 31, 32 and 8, packed
            // as 0xFC08.
            const std::uint32_t r5 = (c >> 19) & 0x1F, g6 = (c >> 10) & 0x3F, b5 = (c >> 3) & 0x1F;
            const std::uint32_t c565 = (r5 << 11) | (g6 << 5) | b5;
            Put16(out, c565);
            Put16(out, c565);
            Put32(out, 0);  // every pixel takes colour 0
        }
    }
    return out;
}

void StartImageLibrary()
{
    // A static local is initialised once, so repeated calls do not run ilInit again.
    static const bool started = [] {
        ilInit();
        return true;
    }();
    (void)started;
}
