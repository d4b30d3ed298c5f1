// The texture manager: learns the device's texture formats once, creates named textures from
// image files held in memory (decoded by DevIL) or empty ones (render targets), and hands them to
// drawing code by name.
#pragma once

#include <platform/d3d.h>

#include <cstdint>
#include <string>
#include <vector>

// The framework's own pixel formats; GetFormatName gives their names.
enum TexFormat : std::int32_t {
    TEXFMT_UNKNOWN = 0,
    TEXFMT_A4R4G4B4 = 1,
    TEXFMT_R5G6B5 = 2,
    TEXFMT_B5G6R5 = 3,
    TEXFMT_R5G5B5 = 4,
    TEXFMT_A1R5G5B5 = 5,
    TEXFMT_R8G8B8 = 6,
    TEXFMT_B8G8R8 = 7,
    TEXFMT_X8R8G8B8 = 8,
    TEXFMT_X8B8G8R8 = 9,
    TEXFMT_A8R8G8B8 = 10,
    TEXFMT_A8B8G8R8 = 11,
};

// How a texture's format is picked from the device's table: below 100 an exact TexFormat,
// otherwise one of these.
using TexFormatChoice = std::int32_t;
constexpr TexFormatChoice TEXCHOICE_LARGEST_OPAQUE = 100;
constexpr TexFormatChoice TEXCHOICE_SMALLEST_OPAQUE = 101;
constexpr TexFormatChoice TEXCHOICE_OPAQUE_32 = 102;
constexpr TexFormatChoice TEXCHOICE_OPAQUE_24 = 103;
constexpr TexFormatChoice TEXCHOICE_OPAQUE_16 = 104;
constexpr TexFormatChoice TEXCHOICE_LARGEST_ALPHA = 200;
constexpr TexFormatChoice TEXCHOICE_SMALLEST_ALPHA = 201;
constexpr TexFormatChoice TEXCHOICE_ALPHA_32 = 202;
constexpr TexFormatChoice TEXCHOICE_ALPHA_16 = 203;

// Where a texture lives; any value but these two lets Direct3D manage it.
using TexMemory = std::int32_t;
constexpr TexMemory TEXMEM_MANAGED = 0;
constexpr TexMemory TEXMEM_VIDEO = 1;
constexpr TexMemory TEXMEM_SYSTEM = 2;

using TexFlags = std::int32_t;
constexpr TexFlags TEXFLAG_MIPMAP = 1;
constexpr TexFlags TEXFLAG_PLAIN = 2;  // an off-screen surface without a texture interface
constexpr TexFlags TEXFLAG_RENDERTARGET = 4;

// One texture format the device offers.
struct FormatEntry {
    TexFormat format;
    DDPIXELFORMAT pixelFormat;
};

// One named texture with its surfaces.
struct TextureRecord {
    std::string name;
    TexFormat format = TEXFMT_UNKNOWN;
    TexMemory memory = TEXMEM_MANAGED;
    TexFlags flags = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    IDirectDrawSurface4* surface = nullptr;  // the top level of a mip chain
    IDirect3DTexture2* texture = nullptr;    // null for plain surfaces
    IDirectDrawSurface4* zSurface = nullptr;
};

class CTexManager6 {
public:
    CTexManager6() = default;
    ~CTexManager6();
    CTexManager6(const CTexManager6&) = delete;
    CTexManager6& operator=(const CTexManager6&) = delete;

    // ---- Texture records (CTexManager6.cpp) ----
    // Learns the device's texture formats (appended after any learnt before); S_OK, also for a null device.
    HRESULT Init(IDirectDraw4* directDraw, IDirect3DDevice3* device);
    // A texture from a BMP, JPEG or DDS picture in memory, or null when no format fits the choice,
    // the picture checks refuse the data, DevIL cannot decode it or a surface cannot be made.
    TextureRecord* LoadFromMemory(const char* name, const void* data, std::uint32_t size, TexFormatChoice choice,
                                  TexMemory memory, TexFlags flags);
    // An empty texture of the size (a render target), or null.
    TextureRecord* CreateTexture(const char* name, std::int32_t width, std::int32_t height, TexFormatChoice choice,
                                 TexMemory memory, TexFlags flags);
    // Gives the named texture a Z surface of its size in the template's format; E_FAIL for an unknown name.
    HRESULT AttachZBuffer(const char* name, IDirectDrawSurface4* zTemplate);

    // The first record of the name, its interfaces and size; null or 0 for an unknown name.
    TextureRecord* Find(const char* name) const;
    IDirect3DTexture2* GetTexture(const char* name) const;
    IDirectDrawSurface4* GetSurface(const char* name) const;
    std::int32_t GetWidth(const char* name) const;
    std::int32_t GetHeight(const char* name) const;

    // Restores every lost texture surface, without reloading its pixels; S_OK.
    HRESULT RestoreSurfaces(IDirect3DDevice3* device);
    // Releases every texture and forgets its record; the formats stay. S_OK.
    HRESULT ReleaseAll();

    // Makes the record's surfaces (a mip chain of MipLevelCount levels for TEXFLAG_MIPMAP) and
    // fills them from the DevIL image (-1: none).
    HRESULT CreateSurface(TextureRecord* record, std::int32_t image);

    // ---- Pixel formats (CTexManager6Formats.cpp) ----
    // The framework's format of a device pixel format; TEXFMT_UNKNOWN for any other layout or null.
    static TexFormat ClassifyPixelFormat(const DDPIXELFORMAT* pixelFormat);
    // The name of a known format; false, with out untouched, for any other value.
    static bool GetFormatName(std::string& out, TexFormat format);
    // The index into formats the choice picks (the earliest that fits), or -1.
    std::int32_t ChooseFormat(TexFormatChoice choice) const;
    // Copies the bound DevIL image level into the surface, converted to the format.
    HRESULT FillSurface(TexFormat format, IDirectDrawSurface4* surface);
    // Converts one pixel; returns the bytes written (those of the destination format only).
    static std::int32_t ConvertPixel(const void* source, TexFormat sourceFormat, void* destination,
                                     TexFormat destinationFormat);
    // 2, 3 or 4 for the known formats, 0 for any other value.
    static std::int32_t BytesPerPixel(TexFormat format);

    std::vector<FormatEntry> formats;
    std::vector<TextureRecord*> records;
    IDirect3DDevice3* device = nullptr;
    IDirectDraw4* directDraw = nullptr;
    bool initialised = false;

private:
    static HRESULT AppendFormat(LPDDPIXELFORMAT pixelFormat, LPVOID context);
    const FormatEntry* FirstEntryOf(TexFormat format) const;
    TextureRecord* Finish(TextureRecord* record, HRESULT result);
    static void Release(TextureRecord* record);
};
