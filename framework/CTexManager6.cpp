#include <framework/CTexManager6.h>

#include <platform/debug_channel.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cstring>

namespace {

// One channel of a format: the position of its lowest bit in the little-endian pixel word and
// its number of levels; 0 levels is a channel the format does not have.
struct Channel {
    int shift;
    std::uint32_t levels;
};

// Alpha, red, green and blue of every TexFormat, indexed by its value.
constexpr Channel kChannels[12][4] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{12, 16}, {8, 16}, {4, 16}, {0, 16}},
    {{0, 0}, {11, 32}, {5, 64}, {0, 32}},
    {{0, 0}, {0, 32}, {5, 64}, {11, 32}},
    {{0, 0}, {10, 32}, {5, 32}, {0, 32}},
    {{15, 2}, {10, 32}, {5, 32}, {0, 32}},
    {{0, 0}, {16, 256}, {8, 256}, {0, 256}},
    {{0, 0}, {0, 256}, {8, 256}, {16, 256}},
    {{0, 0}, {16, 256}, {8, 256}, {0, 256}},
    {{0, 0}, {0, 256}, {8, 256}, {16, 256}},
    {{24, 256}, {16, 256}, {8, 256}, {0, 256}},
    {{24, 256}, {0, 256}, {8, 256}, {16, 256}},
};

constexpr const char* kFormatNames[12] = {
    nullptr,    "A4R4G4B4", "R5G6B5",   "B5G6R5",   "R5G5B5",   "A1R5G5B5",
    "R8G8B8",   "B8G8R8",   "X8R8G8B8", "X8B8G8R8", "A8R8G8B8", "A8B8G8R8",
};

bool IsKnown(TexFormat format) { return format >= TEXFMT_A4R4G4B4 && format <= TEXFMT_A8B8G8R8; }

bool HasAlpha(const FormatEntry& entry) { return (entry.pixelFormat.dwFlags & DDPF_ALPHAPIXELS) != 0; }

// The entry of the largest (or smallest) size among those with (or without) alpha; the first
// of equal ones.
std::int32_t ChooseBySize(const std::vector<FormatEntry>& formats, bool alpha, bool largest)
{
    std::int32_t best = -1;
    std::int32_t bestSize = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::int32_t size = CTexManager6::BytesPerPixel(formats[i].format);
        if (size == 0 || HasAlpha(formats[i]) != alpha) {
            continue;
        }
        if (best < 0 || (largest ? size > bestSize : size < bestSize)) {
            best = static_cast<std::int32_t>(i);
            bestSize = size;
        }
    }
    return best;
}

std::int32_t ChooseFirstOfSize(const std::vector<FormatEntry>& formats, bool alpha, std::int32_t size)
{
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (HasAlpha(formats[i]) == alpha && CTexManager6::BytesPerPixel(formats[i].format) == size) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// The largest texture side the device makes.
constexpr std::uint32_t kMaxPictureSide = 4096;

std::uint32_t Read16(const BYTE* p, bool bigEndian)
{
    return bigEndian ? std::uint32_t(p[0]) << 8 | p[1] : std::uint32_t(p[1]) << 8 | p[0];
}

std::uint32_t Read32(const BYTE* p) { return Read16(p, false) | Read16(p + 2, false) << 16; }

// A DDS file must be of the kinds the system stores (DXT1, DXT3 or DXT5 blocks, or 16, 24 or 32
// bit RGB) and hold every level its header states, as DevIL's DDS reader trusts the header.
bool DdsHoldsItsLevels(const BYTE* data, std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    constexpr std::uint32_t kHeaderBytes = 128;
    if (size < kHeaderBytes || Read32(data + 4) != 124 || width == 0 || height == 0 || width > kMaxPictureSide ||
        height > kMaxPictureSide) {
        return false;
    }
    // The stated pitch or linear size and the depth size DevIL's buffers; no cube maps or volumes.
    if (Read32(data + 20) > size || Read32(data + 24) > 1 || Read32(data + 112) != 0) {
        return false;
    }
    // A plain two-dimensional picture states its size and pixel format and nothing but its pitch or
    // linear size and its mip levels besides.
    constexpr std::uint32_t kRequired = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    const std::uint32_t flags = Read32(data + 8);
    constexpr std::uint32_t kAllowed = kRequired | DDSD_PITCH | DDSD_LINEARSIZE | DDSD_MIPMAPCOUNT;
    if ((flags & kRequired) != kRequired || (flags & ~kAllowed) != 0) {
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
        } else if (fourCC == FOURCC_DXT3 || fourCC == FOURCC_DXT5) {
            blockBytes = 16;
        } else {
            return false;
        }
    } else if ((formatFlags & DDPF_RGB) != 0 && (bits == 16 || bits == 24 || bits == 32)) {
        pixelBytes = bits / 8;
    } else {
        return false;
    }
    const std::uint32_t levels = std::max<std::uint32_t>(Read32(data + 28), 1);
    if (levels > 16) {
        return false;
    }
    std::uint64_t needed = kHeaderBytes;
    for (std::uint32_t i = 0; i < levels; ++i) {
        needed += blockBytes != 0 ? std::uint64_t((width + 3) / 4) * ((height + 3) / 4) * blockBytes
                                  : std::uint64_t(width) * height * pixelBytes;
        width = std::max<std::uint32_t>(width / 2, 1);
        height = std::max<std::uint32_t>(height / 2, 1);
    }
    return needed <= size;
}

// A BMP file must have the header of 40 bytes or more that the system's pictures have, and hold
// its palette and (uncompressed) rows, as DevIL's BMP reader trusts the header.
bool BmpHoldsItsRows(const BYTE* data, std::uint32_t size, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t headerBytes = Read32(data + 14);
    const std::uint32_t pixelsAt = Read32(data + 10);
    const std::uint32_t bits = Read16(data + 28, false);
    const std::uint32_t compression = Read32(data + 30);
    const std::uint32_t imageBytes = Read32(data + 34);  // DevIL sizes its buffer for coded rows by it
    const std::uint32_t coloursUsed = Read32(data + 46);
    if (headerBytes < 40 || headerBytes > size || pixelsAt >= size || imageBytes > size - pixelsAt || width == 0 ||
        height == 0 ||
        width > kMaxPictureSide || height > kMaxPictureSide) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return false;
    }
    if (bits <= 8) {
        // DevIL looks colours up without checking the index, so the palette must be whole.
        const std::uint64_t colours = 1u << bits;
        if ((coloursUsed != 0 && coloursUsed != colours) || 14 + std::uint64_t(headerBytes) + colours * 4 > size) {
            return false;
        }
    }
    if (compression == 0 || compression == 3) {  // plain rows, or rows with colour masks
        const std::uint64_t pitch = (std::uint64_t(width) * bits + 31) / 32 * 4;
        return pixelsAt + pitch * height <= size;
    }
    // Run-length coded rows: one pair of bytes codes at most 255 pixels.
    return ((compression == 1 && bits == 8) || (compression == 2 && bits == 4)) &&
           std::uint64_t(width) * height <= std::uint64_t(size) * 128;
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

// The picture size that a BMP, JPEG or DDS file states in its header; false for any other data.
bool StatedPictureSize(const BYTE* data, std::uint32_t size, std::uint32_t& width, std::uint32_t& height)
{
    if (size >= 54 && data[0] == 'B' && data[1] == 'M') {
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

// Only a BMP, JPEG or DDS picture that a texture can hold is handed to the decoders: a damaged
// header stating a huge size would otherwise cost a long decode of memory it does not have.
bool IsLoadablePicture(const void* data, std::uint32_t size)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    return StatedPictureSize(static_cast<const BYTE*>(data), size, width, height) && width > 0 && height > 0 &&
           width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace

CTexManager6::~CTexManager6() { ReleaseAll(); }

HRESULT CTexManager6::Init(IDirectDraw4* newDirectDraw, IDirect3DDevice3* newDevice)
{
    if (newDevice == nullptr) {
        return 0;
    }
    if (initialised) {
        ReleaseAll();
    }
    directDraw = newDirectDraw;
    device = newDevice;
    device->EnumTextureFormats(&CTexManager6::AppendFormat, this);
    initialised = true;
    return 0;
}

HRESULT CTexManager6::AppendFormat(LPDDPIXELFORMAT pixelFormat, LPVOID context)
{
    auto* self = static_cast<CTexManager6*>(context);
    self->formats.push_back({ClassifyPixelFormat(pixelFormat), *pixelFormat});
    return DDENUMRET_OK;
}

TexFormat CTexManager6::ClassifyPixelFormat(const DDPIXELFORMAT* pf)
{
    if (pf == nullptr) {
        return TEXFMT_UNKNOWN;
    }
    const DWORD bits = pf->dwRGBBitCount;
    const DWORD r = pf->dwRBitMask;
    const DWORD g = pf->dwGBitMask;
    const DWORD b = pf->dwBBitMask;
    const DWORD a = pf->dwRGBAlphaBitMask;

    if ((pf->dwFlags & DDPF_ALPHAPIXELS) != 0) {
        if (a == 0 && r == 0 && g == 0 && b == 0) {
            return TEXFMT_UNKNOWN;
        }
        if (bits < 16) {
            return TEXFMT_UNKNOWN;
        }
        if (a == 0xF000) {
            return r == 0x0F00 && g == 0x00F0 && b == 0x000F && bits == 16 ? TEXFMT_A4R4G4B4 : TEXFMT_UNKNOWN;
        }
        if (a == 0x8000) {
            return r == 0x7C00 && g == 0x03E0 && b == 0x001F && bits == 16 ? TEXFMT_A1R5G5B5 : TEXFMT_UNKNOWN;
        }
        if (a == 0xFF000000) {
            if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
                return bits == 32 ? TEXFMT_A8R8G8B8 : TEXFMT_UNKNOWN;
            }
            return b == 0xFF0000 && g == 0xFF00 && r == 0xFF && bits == 32 ? TEXFMT_A8B8G8R8 : TEXFMT_UNKNOWN;
        }
        return TEXFMT_UNKNOWN;
    }

    if ((r == 0 && g == 0 && b == 0) || bits < 16) {
        return TEXFMT_UNKNOWN;
    }
    if (r == 0xF800 && g == 0x07E0 && b == 0x001F) {
        return bits == 16 ? TEXFMT_R5G6B5 : TEXFMT_UNKNOWN;
    }
    if (b == 0xF800 && g == 0x07E0 && r == 0x001F) {
        return bits == 16 ? TEXFMT_B5G6R5 : TEXFMT_UNKNOWN;
    }
    if (r == 0x7C00 && g == 0x03E0 && b == 0x001F) {
        return bits == 16 ? TEXFMT_R5G5B5 : TEXFMT_UNKNOWN;
    }
    if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
        return bits == 24 ? TEXFMT_R8G8B8 : bits == 32 ? TEXFMT_X8R8G8B8 : TEXFMT_UNKNOWN;
    }
    if (b == 0xFF0000 && g == 0xFF00 && r == 0xFF) {
        return bits == 24 ? TEXFMT_B8G8R8 : bits == 32 ? TEXFMT_X8B8G8R8 : TEXFMT_UNKNOWN;
    }
    return TEXFMT_UNKNOWN;
}

std::int32_t CTexManager6::ChooseFormat(TexFormatChoice choice) const
{
    if (choice < TEXCHOICE_LARGEST_OPAQUE) {
        for (std::size_t i = 0; i < formats.size(); ++i) {
            if (formats[i].format == choice) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }
    switch (choice) {
    case TEXCHOICE_LARGEST_OPAQUE: return ChooseBySize(formats, false, true);
    case TEXCHOICE_SMALLEST_OPAQUE: return ChooseBySize(formats, false, false);
    case TEXCHOICE_OPAQUE_32: return ChooseFirstOfSize(formats, false, 4);
    case TEXCHOICE_OPAQUE_24: return ChooseFirstOfSize(formats, false, 3);
    case TEXCHOICE_OPAQUE_16: return ChooseFirstOfSize(formats, false, 2);
    case TEXCHOICE_LARGEST_ALPHA: return ChooseBySize(formats, true, true);
    case TEXCHOICE_SMALLEST_ALPHA: return ChooseBySize(formats, true, false);
    case TEXCHOICE_ALPHA_32: return ChooseFirstOfSize(formats, true, 4);
    case TEXCHOICE_ALPHA_16: return ChooseFirstOfSize(formats, true, 2);
    default: return -1;
    }
}

TextureRecord* CTexManager6::LoadFromMemory(const char* name, const void* data, std::uint32_t size,
                                            TexFormatChoice choice, TexMemory memory, TexFlags flags)
{
    const platform::DebugCall call(platform::DebugChannel::tex, "CTexManager6::LoadFromMemory", name, data, size,
                                   choice, memory, flags);
    const std::int32_t index = ChooseFormat(choice);
    if (index < 0) {
        return call.Failed(nullptr, "the device offers no format of this choice");
    }
    if (data == nullptr || !IsLoadablePicture(data, size)) {
        return call.Failed(nullptr, "the picture checks refuse the data");
    }

    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // Surface row y is the picture's top row y whatever the file type stores first (BMP keeps
    // its rows bottom-up), and an error left over from an earlier call must not fail this load.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    while (ilGetError() != IL_NO_ERROR) {
    }
    if (!ilLoadL(IL_TYPE_UNKNOWN, data, size)) {
        call.Failed(ilGetError(), "DevIL cannot decode the picture");
        ilDeleteImages(1, &image);
        return nullptr;
    }

    auto* record = new TextureRecord;
    record->name = name != nullptr ? name : "";
    record->format = formats[index].format;
    record->memory = memory;
    record->flags = flags;
    record->width = ilGetInteger(IL_IMAGE_WIDTH);
    record->height = ilGetInteger(IL_IMAGE_HEIGHT);
    const HRESULT result = CreateSurface(record, static_cast<std::int32_t>(image));
    ilDeleteImages(1, &image);
    call.Result(result);
    return Finish(record, result);
}

TextureRecord* CTexManager6::CreateTexture(const char* name, std::int32_t width, std::int32_t height,
                                           TexFormatChoice choice, TexMemory memory, TexFlags flags)
{
    const platform::DebugCall call(platform::DebugChannel::tex, "CTexManager6::CreateTexture", name, width, height,
                                   choice, memory, flags);
    const std::int32_t index = ChooseFormat(choice);
    if (index < 0) {
        return call.Failed(nullptr, "the device offers no format of this choice");
    }
    auto* record = new TextureRecord;
    record->name = name != nullptr ? name : "";
    record->format = formats[index].format;
    record->memory = memory;
    record->flags = flags;
    record->width = width;
    record->height = height;
    return Finish(record, call.Result(CreateSurface(record, -1)));
}

// Keeps a record whose surfaces were made; a failed one goes with whatever it had made already.
TextureRecord* CTexManager6::Finish(TextureRecord* record, HRESULT result)
{
    if (FAILED(result)) {
        Release(record);
        delete record;
        return nullptr;
    }
    records.push_back(record);
    return record;
}

DWORD CTexManager6::MipLevelCount(std::int32_t width, std::int32_t height)
{
    DWORD levels = 0;
    while (width > 2 || height > 2) {
        ++levels;
        width /= 2;
        height /= 2;
    }
    return levels;
}

HRESULT CTexManager6::CreateSurface(TextureRecord* record, std::int32_t image)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(record->width);
    desc.dwHeight = static_cast<DWORD>(record->height);
    if (const FormatEntry* entry = FirstEntryOf(record->format)) {
        desc.ddpfPixelFormat = entry->pixelFormat;
    }

    const DWORD memoryCaps = record->memory == TEXMEM_VIDEO    ? DDSCAPS_VIDEOMEMORY
                             : record->memory == TEXMEM_SYSTEM ? DDSCAPS_SYSTEMMEMORY
                                                               : 0;
    const bool plain = (record->flags & TEXFLAG_PLAIN) != 0;
    const bool mipChain = !plain && (record->flags & TEXFLAG_MIPMAP) != 0;
    DWORD levels = 0;
    if (plain) {
        desc.ddsCaps.dwCaps = memoryCaps | DDSCAPS_OFFSCREENPLAIN;
    } else {
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | memoryCaps;
        if ((record->flags & TEXFLAG_RENDERTARGET) != 0) {
            desc.ddsCaps.dwCaps |= DDSCAPS_3DDEVICE;
        }
        if (mipChain) {
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
            levels = MipLevelCount(record->width, record->height);
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = levels;
        }
        if (memoryCaps == 0) {
            desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        }
    }

    HRESULT result = directDraw->CreateSurface(&desc, &record->surface, nullptr);
    if (FAILED(result)) {
        record->surface = nullptr;
        return result;
    }

    if (image != -1) {
        result = FillSurface(record->format, record->surface);
        if (FAILED(result)) {
            return result;
        }
        // Each level below the top is filled from the image's own level of that number, or from
        // levels that ILU builds when the image has none. The chain hands out a reference to each
        // level; it is given back as soon as the next level is reached.
        const auto devilImage = static_cast<ILuint>(image);
        IDirectDrawSurface4* level = record->surface;
        for (DWORD i = 1; i < levels; ++i) {
            ilBindImage(devilImage);
            if (!ilActiveMipmap(i)) {
                ilBindImage(devilImage);
                iluBuildMipmaps();
                ilBindImage(devilImage);
                if (!ilActiveMipmap(i)) {
                    break;
                }
            }
            DDSCAPS2 caps{};
            caps.dwCaps = DDSCAPS_MIPMAP;
            IDirectDrawSurface4* next = nullptr;
            result = level->GetAttachedSurface(&caps, &next);
            if (level != record->surface) {
                level->Release();
            }
            if (FAILED(result)) {
                return result;
            }
            level = next;
            result = FillSurface(record->format, level);
            if (FAILED(result)) {
                level->Release();
                return result;
            }
        }
        if (level != record->surface) {
            level->Release();
        }
    }

    if (!plain) {
        result = record->surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&record->texture));
        if (FAILED(result)) {
            record->texture = nullptr;
            return result;
        }
    }
    return 0;
}

HRESULT CTexManager6::FillSurface(TexFormat format, IDirectDrawSurface4* surface)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    surface->GetSurfaceDesc(&desc);

    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof(locked);
    const HRESULT result = surface->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (FAILED(result)) {
        return result;
    }

    // Only what both the surface and the current image level hold is copied, so a level of an
    // unexpected size can neither overrun the surface nor make DevIL read past its image.
    const ILuint width = std::min<ILuint>(desc.dwWidth, static_cast<ILuint>(ilGetInteger(IL_IMAGE_WIDTH)));
    const ILuint height = std::min<ILuint>(desc.dwHeight, static_cast<ILuint>(ilGetInteger(IL_IMAGE_HEIGHT)));
    auto* base = static_cast<BYTE*>(locked.lpSurface);
    for (ILuint y = 0; y < height; ++y) {
        BYTE* row = base + static_cast<std::ptrdiff_t>(y) * locked.lPitch;
        if (format == TEXFMT_X8R8G8B8 || format == TEXFMT_A8R8G8B8) {
            ilCopyPixels(0, y, 0, width, 1, 1, IL_BGRA, IL_UNSIGNED_BYTE, row);
        } else if (format == TEXFMT_X8B8G8R8 || format == TEXFMT_A8B8G8R8) {
            ilCopyPixels(0, y, 0, width, 1, 1, IL_RGBA, IL_UNSIGNED_BYTE, row);
        } else {
            for (ILuint x = 0; x < width; ++x) {
                BYTE scratch[4] = {};
                ilCopyPixels(x, y, 0, 1, 1, 1, IL_BGRA, IL_UNSIGNED_BYTE, scratch);
                row += ConvertPixel(scratch, TEXFMT_A8R8G8B8, row, format);
            }
        }
    }
    return surface->Unlock(nullptr);
}

std::int32_t CTexManager6::ConvertPixel(const void* source, TexFormat sourceFormat, void* destination,
                                        TexFormat destinationFormat)
{
    const std::int32_t destinationBytes = BytesPerPixel(destinationFormat);
    if (sourceFormat == destinationFormat) {
        std::memcpy(destination, source, static_cast<std::size_t>(destinationBytes));
        return destinationBytes;
    }

    const auto* in = static_cast<const BYTE*>(source);
    std::uint32_t word = 0;
    for (std::int32_t i = 0; i < BytesPerPixel(sourceFormat); ++i) {
        word |= std::uint32_t(in[i]) << (8 * i);
    }

    const Channel* from = kChannels[IsKnown(sourceFormat) ? sourceFormat : 0];
    const Channel* to = kChannels[IsKnown(destinationFormat) ? destinationFormat : 0];
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) {
        if (to[c].levels == 0) {
            continue;
        }
        const std::uint32_t v = from[c].levels == 0 ? 0 : (word >> from[c].shift) & (from[c].levels - 1);
        const auto w = static_cast<std::uint32_t>(v * (double(to[c].levels) / double(from[c].levels)));
        pixel |= w << to[c].shift;
    }

    auto* out = static_cast<BYTE*>(destination);
    for (std::int32_t i = 0; i < destinationBytes; ++i) {
        out[i] = static_cast<BYTE>(pixel >> (8 * i));
    }
    return destinationBytes;
}

std::int32_t CTexManager6::BytesPerPixel(TexFormat format)
{
    if (format >= TEXFMT_A4R4G4B4 && format <= TEXFMT_A1R5G5B5) {
        return 2;
    }
    if (format == TEXFMT_R8G8B8 || format == TEXFMT_B8G8R8) {
        return 3;
    }
    if (format >= TEXFMT_X8R8G8B8 && format <= TEXFMT_A8B8G8R8) {
        return 4;
    }
    return 0;
}

bool CTexManager6::GetFormatName(std::string& out, TexFormat format)
{
    if (!IsKnown(format)) {
        return false;
    }
    out = kFormatNames[format];
    return true;
}

HRESULT CTexManager6::AttachZBuffer(const char* name, IDirectDrawSurface4* zTemplate)
{
    TextureRecord* record = Find(name);
    if (record == nullptr || zTemplate == nullptr) {
        return E_FAIL;
    }
    DDSURFACEDESC2 templateDesc{};
    templateDesc.dwSize = sizeof(templateDesc);
    zTemplate->GetSurfaceDesc(&templateDesc);

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = static_cast<DWORD>(record->width);
    desc.dwHeight = static_cast<DWORD>(record->height);
    desc.ddpfPixelFormat = templateDesc.ddpfPixelFormat;

    // A texture holds one Z surface: the old one is taken off before it is let go.
    if (record->zSurface != nullptr) {
        record->surface->DeleteAttachedSurface(0, record->zSurface);
        record->zSurface->Release();
        record->zSurface = nullptr;
    }
    const HRESULT result = directDraw->CreateSurface(&desc, &record->zSurface, nullptr);
    if (FAILED(result)) {
        record->zSurface = nullptr;
        return result;
    }
    return record->surface->AddAttachedSurface(record->zSurface);
}

TextureRecord* CTexManager6::Find(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (TextureRecord* record : records) {
        if (record->name == name) {
            return record;
        }
    }
    return nullptr;
}

IDirect3DTexture2* CTexManager6::GetTexture(const char* name) const
{
    const TextureRecord* record = Find(name);
    return record != nullptr ? record->texture : nullptr;
}

IDirectDrawSurface4* CTexManager6::GetSurface(const char* name) const
{
    const TextureRecord* record = Find(name);
    return record != nullptr ? record->surface : nullptr;
}

std::int32_t CTexManager6::GetWidth(const char* name) const
{
    const TextureRecord* record = Find(name);
    return record != nullptr ? record->width : 0;
}

std::int32_t CTexManager6::GetHeight(const char* name) const
{
    const TextureRecord* record = Find(name);
    return record != nullptr ? record->height : 0;
}

HRESULT CTexManager6::RestoreSurfaces(IDirect3DDevice3*)
{
    for (TextureRecord* record : records) {
        if (record->surface != nullptr && FAILED(record->surface->IsLost())) {
            record->surface->Restore();
        }
    }
    return 0;
}

HRESULT CTexManager6::ReleaseAll()
{
    if (initialised) {
        for (TextureRecord* record : records) {
            Release(record);
            delete record;
        }
        records.clear();
    }
    return 0;
}

void CTexManager6::Release(TextureRecord* record)
{
    if (record->texture != nullptr) {
        record->texture->Release();
    }
    if (record->surface != nullptr) {
        record->surface->Release();
    }
    if (record->zSurface != nullptr) {
        record->zSurface->Release();
    }
    record->texture = nullptr;
    record->surface = nullptr;
    record->zSurface = nullptr;
}

const FormatEntry* CTexManager6::FirstEntryOf(TexFormat format) const
{
    for (const FormatEntry& entry : formats) {
        if (entry.format == format) {
            return &entry;
        }
    }
    return nullptr;
}
