// One texture of the self-test: a picture held as a resource of the program, decoded by DevIL
// into a 32-bit DirectDraw surface (the top of a mip chain where asked) and its IDirect3DTexture2.
#pragma once

#include <platform/d3d.h>
#include <platform/win32.h>

#include <cstdint>

class CDX6LogApp;

class CTexture6 {
public:
    // Bits of flags; 0 is a managed 32-bit texture with alpha and one level.
    static constexpr std::int32_t kSystemMemory = 1;
    // A plain off-screen surface: 32-bit without alpha, no texture interface, no mip levels.
    static constexpr std::int32_t kPlainSurface = 2;
    // A mip chain of mipLevels levels (texture only).
    static constexpr std::int32_t kMipChain = 4;
    // Local video memory instead of managed (texture only).
    static constexpr std::int32_t kLocalVideoMemory = 8;
    // sourceKind of a resource of the program file.
    static constexpr std::int32_t kResourceSource = 3;

    // The pixel format that the format enumeration looks for, and what it found.
    struct FormatChoice {
        bool wantAlpha;
        bool found;
        DDPIXELFORMAT format;
    };

    CTexture6();
    // Releases the surfaces.
    ~CTexture6();
    CTexture6(const CTexture6&) = delete;
    CTexture6& operator=(const CTexture6&) = delete;

    // Releases what the texture held, then makes it from resource number of type in the program
    // file. Error texts go to log (none when it is null).
    HRESULT LoadFromResource(IDirectDraw4* directDraw4, IDirect3DDevice3* device, int number, LPCSTR type,
                             std::int32_t flags, CDX6LogApp* log);
    // Decodes the source and makes and fills the surfaces.
    HRESULT CreateSurface(IDirectDraw4* directDraw4, IDirect3DDevice3* device);
    // Copies the bound DevIL image into target, row by row.
    HRESULT FillSurface(IDirectDrawSurface4* target);
    void ReleaseSurfaces();
    // What drawing code passes to SetTexture; null for a plain surface.
    IDirect3DTexture2* GetD3DTexture() const { return d3dTexture; }
    // Stops at the first RGB format of 32 bits whose alpha is what the choice wants.
    static HRESULT EnumTextureFormatsCallback(DDPIXELFORMAT* format, void* choice);

    IDirectDrawSurface4* surface;
    IDirect3DTexture2* d3dTexture;
    HRSRC source;
    std::int32_t sourceKind;
    std::int32_t width;
    std::int32_t height;
    std::int32_t mipLevels;
    std::int32_t flags;
    CDX6LogApp* log;

private:
    // Generates, binds and loads the DevIL image from the source's bytes.
    HRESULT LoadImageData(unsigned int* image);
    HRESULT CreateLevels(unsigned int image);
    // Writes text to the log object, when there is one.
    void Log(const char* text);
    HRESULT Fail(const char* text, HRESULT result);
};
