// CTexManager6, its pixel formats: the framework's formats and their channels, classifying the
// device's pixel formats, choosing one for a texture, and converting DevIL's pixels into a
// surface's format.
#include <framework/CTexManager6.h>

#include <IL/il.h>

#include <algorithm>
#include <cstring>

namespace {

// One channel of a format: the position of its lowest bit in the little-endian pixel word and
// its number of levels; 0 levels is a channel the format does not have.
struct Channel {
    // In R5G6B5, for example, red starts at bit 11, above five bits of blue and six of green.
    int shift;
    // Must be a power of two, because levels - 1 serves as the mask for the channel: 32 levels
    // give 0x1F.
    std::uint32_t levels;
};

// Alpha, red, green and blue of every TexFormat, indexed by its value.
constexpr Channel kChannels[12][4] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}},           {{12, 16}, {8, 16}, {4, 16}, {0, 16}},
    {{0, 0}, {11, 32}, {5, 64}, {0, 32}},       {{0, 0}, {0, 32}, {5, 64}, {11, 32}},
    {{0, 0}, {10, 32}, {5, 32}, {0, 32}},       {{15, 2}, {10, 32}, {5, 32}, {0, 32}},
    {{0, 0}, {16, 256}, {8, 256}, {0, 256}},    {{0, 0}, {0, 256}, {8, 256}, {16, 256}},
    {{0, 0}, {16, 256}, {8, 256}, {0, 256}},    {{0, 0}, {0, 256}, {8, 256}, {16, 256}},
    {{24, 256}, {16, 256}, {8, 256}, {0, 256}}, {{24, 256}, {0, 256}, {8, 256}, {16, 256}},
};

// Indexed by TexFormat value like kChannels, so a new format needs an entry at the same place in
// both tables.
constexpr const char* kFormatNames[12] = {
    nullptr,  "A4R4G4B4", "R5G6B5",   "B5G6R5",   "R5G5B5",   "A1R5G5B5",
    "R8G8B8", "B8G8R8",   "X8R8G8B8", "X8B8G8R8", "A8R8G8B8", "A8B8G8R8",
};

// A range test, which holds as long as the known formats stay consecutive in the enum. It guards
// the indexing of both tables.
bool IsKnown(TexFormat format) { return format >= TEXFMT_A4R4G4B4 && format <= TEXFMT_A8B8G8R8; }

// Alpha is judged by the device's own flag, not by the TexFormat.
bool HasAlpha(const FormatEntry& entry) { return (entry.pixelFormat.dwFlags & DDPF_ALPHAPIXELS) != 0; }

// The entry of the largest (or smallest) size among those with (or without) alpha; the first
// of equal ones.
std::int32_t ChooseBySize(const std::vector<FormatEntry>& formats, bool alpha, bool largest)
{
    std::int32_t best = -1;
    std::int32_t bestSize = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::int32_t size = CTexManager6::BytesPerPixel(formats[i].format);
        // Unclassified formats stay in the list with a size of 0 and are passed over here.
        if (size == 0 || HasAlpha(formats[i]) != alpha) {
            continue;
        }
        // The first candidate is taken whatever its size. After that the strict comparison keeps
        // the earlier of equals: sizes 2, 4, 4 give index 1 for the largest and 0 for the
        // smallest.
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

}  // namespace

HRESULT CTexManager6::AppendFormat(LPDDPIXELFORMAT pixelFormat, LPVOID context)
{
    auto* self = static_cast<CTexManager6*>(context);
    // Formats that can't be classified are stored as TEXFMT_UNKNOWN too. The description is
    // copied, so it outlives the enumeration.
    self->formats.push_back({ClassifyPixelFormat(pixelFormat), *pixelFormat});
    // DDENUMRET_OK asks for the next format; DDENUMRET_CANCEL would end the list early.
    return DDENUMRET_OK;
}

// Matches masks and bit count exactly, since ConvertPixel relies on the fixed channel positions in
// kChannels. The alpha flag is tested first because A1R5G5B5 and R5G5B5 have the same colour
// masks.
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
            // Red in the third byte makes A8R8G8B8; the swapped order, with blue there, is tested
            // next.
            if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
                return bits == 32 ? TEXFMT_A8R8G8B8 : TEXFMT_UNKNOWN;
            }
            return b == 0xFF0000 && g == 0xFF00 && r == 0xFF && bits == 32 ? TEXFMT_A8B8G8R8 : TEXFMT_UNKNOWN;
        }
        return TEXFMT_UNKNOWN;
    }

    // Formats without colour masks, such as palettised or compressed ones, end here.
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
        // The masks are the same with or without a padding byte, so only the bit count tells
        // R8G8B8 from X8R8G8B8.
        return bits == 24 ? TEXFMT_R8G8B8 : bits == 32 ? TEXFMT_X8R8G8B8 : TEXFMT_UNKNOWN;
    }
    if (b == 0xFF0000 && g == 0xFF00 && r == 0xFF) {
        return bits == 24 ? TEXFMT_B8G8R8 : bits == 32 ? TEXFMT_X8B8G8R8 : TEXFMT_UNKNOWN;
    }
    return TEXFMT_UNKNOWN;
}

std::int32_t CTexManager6::ChooseFormat(TexFormatChoice choice) const
{
    // Compared with the TexFormat value itself; the choices from 100 up go by size and alpha
    // instead.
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

// Works on whichever DevIL image and level is bound, so the caller must select it first. A failed
// lock returns before anything is written, and a successful one is always matched by the Unlock at
// the end.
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
        // Rows are lPitch bytes apart, which can be more than width times the pixel size, so each
        // row start is computed from the base.
        BYTE* row = base + static_cast<std::ptrdiff_t>(y) * locked.lPitch;
        // These layouts match a DevIL byte order, so a whole row is copied at once. On a
        // little-endian machine A8R8G8B8 lies in memory as blue, green, red, alpha, which is
        // IL_BGRA.
        if (format == TEXFMT_X8R8G8B8 || format == TEXFMT_A8R8G8B8) {
            ilCopyPixels(0, y, 0, width, 1, 1, IL_BGRA, IL_UNSIGNED_BYTE, row);
        } else if (format == TEXFMT_X8B8G8R8 || format == TEXFMT_A8B8G8R8) {
            ilCopyPixels(0, y, 0, width, 1, 1, IL_RGBA, IL_UNSIGNED_BYTE, row);
        } else {
            // The other formats go through a four-byte pixel that DevIL delivers as A8R8G8B8.
            // ConvertPixel's return value moves row on by 2 or 3 bytes.
            for (ILuint x = 0; x < width; ++x) {
                BYTE scratch[4] = {};
                ilCopyPixels(x, y, 0, 1, 1, 1, IL_BGRA, IL_UNSIGNED_BYTE, scratch);
                row += ConvertPixel(scratch, TEXFMT_A8R8G8B8, row, format);
            }
        }
    }
    return surface->Unlock(nullptr);
}

// Unpacks each channel from the source word, scales it to the destination's number of levels and
// packs it at its new position. For A8R8G8B8 0xFFFF8040 to R5G6B5, red 255 becomes 31, green 128
// becomes 32 and blue 64 becomes 8, giving 0xFC08, stored as 08 FC.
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
        // Assembled byte by byte, lowest first, so a 3-byte pixel isn't read past its end and the
        // source needs no alignment.
        word |= std::uint32_t(in[i]) << (8 * i);
    }

    const Channel* from = kChannels[IsKnown(sourceFormat) ? sourceFormat : 0];
    // Unknown formats use row 0, which has no channels, and have a size of 0, so nothing is
    // written for them.
    const Channel* to = kChannels[IsKnown(destinationFormat) ? destinationFormat : 0];
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) {
        if (to[c].levels == 0) {
            continue;
        }
        const std::uint32_t v = from[c].levels == 0 ? 0 : (word >> from[c].shift) & (from[c].levels - 1);
        // The fraction is cut off, not rounded: 255 * (32 / 256) is 31.875 and becomes 31, which
        // still fits five bits. Rounding up would give 32 and spill into the next channel.
        const auto w = static_cast<std::uint32_t>(v * (double(to[c].levels) / double(from[c].levels)));
        pixel |= w << to[c].shift;
    }

    auto* out = static_cast<BYTE*>(destination);
    for (std::int32_t i = 0; i < destinationBytes; ++i) {
        // Writes just the destination's bytes, so the pixel that follows in the row isn't touched.
        out[i] = static_cast<BYTE>(pixel >> (8 * i));
    }
    return destinationBytes;
}

std::int32_t CTexManager6::BytesPerPixel(TexFormat format)
{
    // The ranges here depend on the enum order: values 1 to 5 are the 16-bit formats and 8 to 11
    // the 32-bit ones.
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

const FormatEntry* CTexManager6::FirstEntryOf(TexFormat format) const
{
    for (const FormatEntry& entry : formats) {
        if (entry.format == format) {
            // Points into the formats vector, so it is valid only until another format is
            // appended.
            return &entry;
        }
    }
    return nullptr;
}
