// Pixel formats as a device describes them, for the tests to offer, ask for and compare: RGB masks,
// four-character codes, the palette format, and the framework's eleven texture formats by name.
#pragma once

#include <platform/ddraw.h>

// A device texture format: RGB masks with an optional alpha mask (which sets DDPF_ALPHAPIXELS).
inline DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_RGB | (a != 0 ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = bits;
    pf.dwRBitMask = r;
    pf.dwGBitMask = g;
    pf.dwBBitMask = b;
    pf.dwRGBAlphaBitMask = a;
    return pf;
}

inline DDPIXELFORMAT FourCCFormat(DWORD fourCC)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_FOURCC;
    pf.dwFourCC = fourCC;
    return pf;
}

inline DDPIXELFORMAT PaletteFormat()
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    pf.dwRGBBitCount = 8;
    return pf;
}

// The device formats of the framework's eleven TexFormats, in their order.
inline const DDPIXELFORMAT kA4R4G4B4 = RgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
inline const DDPIXELFORMAT kR5G6B5 = RgbFormat(16, 0xF800, 0x07E0, 0x001F);
inline const DDPIXELFORMAT kB5G6R5 = RgbFormat(16, 0x001F, 0x07E0, 0xF800);
inline const DDPIXELFORMAT kR5G5B5 = RgbFormat(16, 0x7C00, 0x03E0, 0x001F);
inline const DDPIXELFORMAT kA1R5G5B5 = RgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
inline const DDPIXELFORMAT kR8G8B8 = RgbFormat(24, 0xFF0000, 0xFF00, 0xFF);
inline const DDPIXELFORMAT kB8G8R8 = RgbFormat(24, 0xFF, 0xFF00, 0xFF0000);
inline const DDPIXELFORMAT kX8R8G8B8 = RgbFormat(32, 0xFF0000, 0xFF00, 0xFF);
inline const DDPIXELFORMAT kX8B8G8R8 = RgbFormat(32, 0xFF, 0xFF00, 0xFF0000);
inline const DDPIXELFORMAT kA8R8G8B8 = RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
inline const DDPIXELFORMAT kA8B8G8R8 = RgbFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
