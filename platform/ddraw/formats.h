// The pixel formats the device offers, in the order it enumerates them, and how each one maps
// onto OpenGL. Texture formats: R5G6B5, A1R5G5B5, A4R4G4B4, X8R8G8B8, A8R8G8B8, then the
// DXT1, DXT3 and DXT5 four-character codes. Z formats: 16-bit, 24-bit, 24-bit with 8 stencil bits.
#pragma once

#include "gl.h"

#include <platform/ddraw.h>

#include <span>

namespace ddraw {

enum class Format {
    Unknown,
    R5G6B5,
    A1R5G5B5,
    A4R4G4B4,
    X8R8G8B8,
    A8R8G8B8,
    Dxt1,
    Dxt3,
    Dxt5,
    Z16,
    Z24,
    Z24S8,
};

struct FormatInfo {
    Format format;
    DDPIXELFORMAT pixelFormat;
    int bytesPerPixel; // 0 for the block-compressed formats
    int blockBytes;    // bytes per 4x4 block of the compressed formats, else 0
    bool alpha;
    GLenum glFormat; // client pixel layout for upload and read-back (colour formats)
    GLenum glType;
    GLenum glInternal; // storage: RGBA8 for colour, a depth format for Z
};

const FormatInfo& Info(Format format);
// The format a DDPIXELFORMAT names, or Unknown.
Format Classify(const DDPIXELFORMAT& pixelFormat);
std::span<const Format> TextureFormats();
std::span<const Format> ZBufferFormats();
inline bool IsDepth(Format f) { return f == Format::Z16 || f == Format::Z24 || f == Format::Z24S8; }
inline bool IsCompressed(Format f) { return f == Format::Dxt1 || f == Format::Dxt3 || f == Format::Dxt5; }

// Bytes of one row of pixels (of 4x4 blocks for the compressed formats), kept a multiple of 4.
long RowPitch(Format format, unsigned width);
// Rows of the surface memory: the height, or the rows of 4x4 blocks.
unsigned RowCount(Format format, unsigned height);

// Decodes a DXT1/3/5 image into B, G, R, A bytes, 4 per pixel, rows top to bottom.
void DecodeDxt(Format format, const BYTE* blocks, unsigned width, unsigned height, BYTE* bgra);

} // namespace ddraw
