// The checks a picture passes before DevIL decodes it, and the rewriting of the BMPs that DevIL
// reads safely only in another form.
#include <framework/PictureChecks.h>

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t Read16(const BYTE* p, bool bigEndian)
{
    return bigEndian ? std::uint32_t(p[0]) << 8 | p[1] : std::uint32_t(p[1]) << 8 | p[0];
}

std::uint32_t Read32(const BYTE* p) { return Read16(p, false) | Read16(p + 2, false) << 16; }

void Write16(BYTE* p, std::uint32_t v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

void Write32(BYTE* p, std::uint32_t v)
{
    Write16(p, v);
    Write16(p + 2, v >> 16);
}

constexpr std::uint32_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kBmpCoreHeaderBytes = 12;

// A palettized BMP that does not state its whole palette (a short palette, or a colour count of 0),
// or one with the 12-byte core header (whose palette entries are 3 bytes), as a BMP with a 40-byte
// header stating all 2^bits palette entries (the missing ones black) before the same pixel data.
// DevIL sizes its palette by the colour count a header states (its run-length reader takes 0 as
// none) and looks pixels up in it unchecked; a whole palette leaves no index outside it. Empty
// when the picture needs no rewriting or is too damaged to rewrite (the checks then refuse it).
std::vector<BYTE> WholePaletteBmp(const BYTE* data, std::uint32_t size)
{
    if (size < kBmpFileHeaderBytes + kBmpCoreHeaderBytes || data[0] != 'B' || data[1] != 'M') {
        return {};
    }
    const std::uint32_t pixelsAt = Read32(data + 10);
    const std::uint32_t headerBytes = Read32(data + 14);
    const std::uint32_t paletteAt = kBmpFileHeaderBytes + headerBytes;
    BYTE info[kBmpInfoHeaderBytes] = {};
    std::uint32_t bits = 0;
    std::uint32_t entries = 0;  // the palette entries the file holds
    std::uint32_t entryBytes = 4;
    if (headerBytes == kBmpCoreHeaderBytes) {
        bits = Read16(data + 24, false);
        if (Read16(data + 22, false) != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) {
            return {};
        }
        Write32(info + 4, Read16(data + 18, false));  // width and height: 16 bits in the core header
        Write32(info + 8, Read16(data + 20, false));
        Write16(info + 12, 1);
        Write16(info + 14, bits);
        entryBytes = 3;
        entries = bits <= 8 && pixelsAt >= paletteAt ? std::min((pixelsAt - paletteAt) / 3, 1u << bits) : 0;
    } else if (headerBytes >= kBmpInfoHeaderBytes && size >= kBmpFileHeaderBytes + kBmpInfoHeaderBytes) {
        bits = Read16(data + 28, false);
        entries = Read32(data + 46);
        if (bits > 8 || entries == (1u << bits) || entries > (1u << bits)) {
            return {};  // not palettized, or its whole palette stated (or more than there can be)
        }
        if (entries == 0) {
            entries = 1u << bits;  // a whole palette, its colour count left unstated
        }
        std::memcpy(info, data + kBmpFileHeaderBytes, kBmpInfoHeaderBytes);
    } else {
        return {};
    }
    if (pixelsAt > size || pixelsAt < paletteAt || paletteAt + std::uint64_t(entries) * entryBytes > pixelsAt) {
        return {};
    }
    Write32(info, kBmpInfoHeaderBytes);
    if (bits <= 8) {
        Write32(info + 32, 1u << bits);  // colours used: all of them, stated, as every DevIL reader reads it
        Write32(info + 36, 0);
    }

    const std::uint32_t wholeEntries = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t newPixelsAt = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + wholeEntries * 4;
    std::vector<BYTE> out(newPixelsAt + (size - pixelsAt), 0);
    out[0] = 'B';
    out[1] = 'M';
    Write32(out.data() + 2, std::uint32_t(out.size()));
    Write32(out.data() + 10, newPixelsAt);
    std::memcpy(out.data() + kBmpFileHeaderBytes, info, kBmpInfoHeaderBytes);
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::memcpy(out.data() + kBmpFileHeaderBytes + kBmpInfoHeaderBytes + i * 4, data + paletteAt + i * entryBytes,
                    3);
    }
    std::memcpy(out.data() + newPixelsAt, data + pixelsAt, size - pixelsAt);
    return out;
}

// A BMP file must have a header of 40 bytes or more (the rewritten form of the others), and hold
// its whole palette and its (uncompressed) rows, as DevIL's BMP reader trusts the header.
bool BmpHoldsItsRows(const BYTE* data, std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t headerBytes = Read32(data + 14);
    const std::uint32_t pixelsAt = Read32(data + 10);
    const std::uint32_t bits = Read16(data + 28, false);
    const std::uint32_t compression = Read32(data + 30);
    const std::uint32_t imageBytes = Read32(data + 34);  // DevIL sizes its buffer for coded rows by it
    const std::uint32_t coloursUsed = Read32(data + 46);
    if (headerBytes < kBmpInfoHeaderBytes || headerBytes > size || pixelsAt >= size || imageBytes > size - pixelsAt ||
        width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return false;
    }
    if (bits <= 8) {
        // DevIL looks colours up without checking the index, so the palette must be whole.
        const std::uint64_t colours = 1u << bits;
        if ((coloursUsed != 0 && coloursUsed != colours) ||
            kBmpFileHeaderBytes + std::uint64_t(headerBytes) + colours * 4 > size) {
            return false;
        }
    }
    if (compression == 0 || compression == 3) {  // plain rows, or rows with colour masks
        const std::uint64_t pitch = (std::uint64_t(width) * bits + 31) / 32 * 4;
        return pixelsAt + pitch * height <= size;
    }
    // Run-length coded rows: one pair of bytes codes at most 255 pixels. DevIL leaves the pixels
    // that coded rows skip as its memory held them, and looks them up in the palette: only the
    // 8-bit kind, whose palette has an entry for every byte, stays inside it.
    return compression == 1 && bits == 8 && std::uint64_t(width) * height <= std::uint64_t(size) * 128;
}

// A DDS file must be of a kind DevIL reads (DXT1, DXT3, DXT5 or 3Dc blocks, or pixels of 8, 16,
// 24 or 32 bits: RGB, luminance or alpha; DevIL turns premultiplied DXT2 black and refuses DXT4)
// and hold every level of every face and slice its header states, as DevIL's DDS reader trusts
// the header. Header flags beyond those are DevIL's to ignore.
bool DdsHoldsItsLevels(const BYTE* data, std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    constexpr std::uint32_t kHeaderBytes = 128;
    constexpr std::uint32_t kCapsComplex = 0x8;
    constexpr std::uint32_t kCaps2Cubemap = 0x200;
    constexpr std::uint32_t kCaps2CubemapFaces = 0xFC00;
    constexpr std::uint32_t kCaps2Volume = 0x200000;
    if (size < kHeaderBytes || Read32(data + 4) != 124 || Read32(data + 76) != 32 || width == 0 || height == 0 ||
        width > kMaxPictureSide || height > kMaxPictureSide) {
        return false;
    }
    const std::uint32_t caps = Read32(data + 108);
    const std::uint32_t caps2 = Read32(data + 112);
    // DevIL numbers the faces it reads by their place among all six: a cube map must have them all.
    const bool cubeMap = (caps & kCapsComplex) && (caps2 & kCaps2Cubemap);
    if (cubeMap && (caps2 & kCaps2CubemapFaces) != kCaps2CubemapFaces) {
        return false;
    }
    const std::uint32_t faces = cubeMap ? 6 : 1;
    // DevIL sizes a flat picture by the depth it states too: only a volume may state more than 1.
    const std::uint32_t statedDepth = std::max<std::uint32_t>(Read32(data + 24), 1);
    if (statedDepth > 1 && !(caps2 & kCaps2Volume)) {
        return false;
    }
    const std::uint32_t depth = statedDepth;
    // DevIL's buffers: the stated pitch or linear size, and the decoded picture, which a volume may
    // not make larger than the largest flat one.
    const std::uint32_t statedBytes = Read32(data + 20);
    if (statedBytes > size ||
        std::uint64_t(width) * height * depth > std::uint64_t(kMaxPictureSide) * kMaxPictureSide) {
        return false;
    }
    const std::uint32_t formatFlags = Read32(data + 80);
    const std::uint32_t fourCC = Read32(data + 84);
    const std::uint32_t bits = Read32(data + 88);
    std::uint32_t blockBytes = 0;  // per 4 x 4 block, for the compressed kinds
    std::uint32_t pixelBytes = 0;
    if ((formatFlags & DDPF_FOURCC) != 0) {
        if (fourCC == FOURCC_DXT1) {
            blockBytes = 8;
        } else if (fourCC == FOURCC_DXT3 || fourCC == FOURCC_DXT5 || fourCC == MAKEFOURCC('A', 'T', 'I', '2')) {
            blockBytes = 16;
        } else {
            return false;
        }
        // DevIL sizes the levels below the top by the ratio of the decoded top level to the stated
        // linear size; a stated size above the decoded one would make that ratio 0.
        if ((Read32(data + 8) & DDSD_LINEARSIZE) && statedBytes > std::uint64_t(width) * height * depth * 4) {
            return false;
        }
    } else if (bits == 8 || bits == 16 || bits == 24 || bits == 32) {
        pixelBytes = bits / 8;
    } else {
        return false;
    }
    // With a stated linear size DevIL reads that many bytes for the top level and decodes the
    // whole level from them: they must hold it.
    const std::uint64_t topBytes = blockBytes != 0
                                       ? std::uint64_t((width + 3) / 4) * ((height + 3) / 4) * blockBytes * depth
                                       : std::uint64_t(width) * height * pixelBytes * depth;
    if ((Read32(data + 8) & DDSD_LINEARSIZE) && statedBytes != 0 && statedBytes < topBytes) {
        return false;
    }
    // Without one it reads the top level as rows of width x bit count / 8 bytes, whatever the
    // kind, and decodes the blocks from those: blocks must come with their stated linear size.
    if (blockBytes != 0 && !(Read32(data + 8) & DDSD_LINEARSIZE)) {
        return false;
    }
    const std::uint32_t levels = std::max<std::uint32_t>(Read32(data + 28), 1);
    if (levels > 16) {
        return false;
    }
    std::uint64_t faceBytes = 0;
    for (std::uint32_t i = 0, w = width, h = height, d = depth; i < levels; ++i) {
        faceBytes += blockBytes != 0 ? std::uint64_t((w + 3) / 4) * ((h + 3) / 4) * blockBytes * d
                                     : std::uint64_t(w) * h * pixelBytes * d;
        w = std::max<std::uint32_t>(w / 2, 1);
        h = std::max<std::uint32_t>(h / 2, 1);
        d = std::max<std::uint32_t>(d / 2, 1);
    }
    return kHeaderBytes + faceBytes * faces <= size;
}

// A JPEG file must state its size in a start-of-frame segment before its first scan, and every
// marker segment must lie inside the data: libjpeg, fed by DevIL, would otherwise skip a stated
// length past the end byte by byte.
bool JpegHoldsItsSegments(const BYTE* data, std::uint32_t size, std::uint32_t& width, std::uint32_t& height)
{
    bool sized = false;
    std::uint32_t at = 2;
    while (at + 2 <= size) {
        if (data[at] != 0xFF) {
            return false;
        }
        const BYTE marker = data[at + 1];
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {  // end of the picture
            break;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a segment
            at += 2;
            continue;
        }
        if (at + 4 > size) {
            return false;
        }
        const std::uint32_t length = Read16(data + at + 2, true);
        if (length < 2 || at + 2 + length > size) {
            return false;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame && !sized) {
            if (length < 7) {
                return false;
            }
            height = Read16(data + at + 5, true);
            width = Read16(data + at + 7, true);
            sized = true;
        }
        if (marker == 0xDA && !sized) {
            return false;
        }
        at += 2 + length;
        if (marker == 0xDA) {
            // The coded data runs up to the next marker other than a stuffed zero or a restart.
            while (at + 1 < size &&
                   !(data[at] == 0xFF && data[at + 1] != 0 && !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7))) {
                ++at;
            }
            if (at + 1 >= size) {
                break;  // cut short in the coded data: decoded as far as it goes
            }
        }
    }
    // Even a picture of one flat colour costs some bits for every 8 x 8 block; far fewer bytes than
    // that is a damaged header, whose decode would run on for long.
    return sized && std::uint64_t(width) * height <= std::uint64_t(size) * 512;
}

// The picture size that a BMP, JPEG or DDS file states in its header; false for any other data
// and for a header that does not hold what it states.
bool StatedPictureSize(const BYTE* data, std::uint32_t size, std::uint32_t& width, std::uint32_t& height)
{
    if (size >= kBmpFileHeaderBytes + kBmpInfoHeaderBytes && data[0] == 'B' && data[1] == 'M') {
        width = Read32(data + 18);
        const auto rows = static_cast<std::int32_t>(Read32(data + 22));  // negative: stored top-down
        height = rows < 0 ? 0u - static_cast<std::uint32_t>(rows) : static_cast<std::uint32_t>(rows);
        return BmpHoldsItsRows(data, size, width, height);
    }
    if (size >= 20 && std::memcmp(data, "DDS ", 4) == 0) {
        height = Read32(data + 12);
        width = Read32(data + 16);
        return DdsHoldsItsLevels(data, size, width, height);
    }
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        return JpegHoldsItsSegments(data, size, width, height);
    }
    return false;
}

}  // namespace

LoadablePicture::LoadablePicture(const void* data, std::uint32_t size) :
    data_(static_cast<const BYTE*>(data)), size_(size)
{
    if (data_ == nullptr) {
        return;
    }
    rewritten_ = WholePaletteBmp(data_, size_);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const auto* picture = static_cast<const BYTE*>(Data());
    passes_ = StatedPictureSize(picture, Size(), width, height) && width > 0 && height > 0 &&
              width <= kMaxPictureSide && height <= kMaxPictureSide;
}
