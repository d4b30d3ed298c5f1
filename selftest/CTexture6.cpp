// Decoding a program resource with DevIL and turning it into a DirectDraw surface and texture.
#include <selftest/CTexture6.h>

#include <selftest/CDX6LogApp.h>

#include <framework/DX6AppRoutines.h>
#include <framework/PictureChecks.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr HRESULT kUndecodable = static_cast<HRESULT>(0x887602C2u);
constexpr DWORD kFormatBits = 32;
// The count includes the top level.
constexpr std::int32_t kMipLevels = 4;

} // namespace

CTexture6::CTexture6()
    : surface(nullptr),
      d3dTexture(nullptr),
      source(nullptr),
      sourceKind(0),
      width(0),
      height(0),
      mipLevels(0),
      flags(0),
      log(nullptr)
{
}

CTexture6::~CTexture6() { ReleaseSurfaces(); }

void CTexture6::Log(const char* text)
{
    // A null log is allowed and simply drops the text.
    if (log)
        log->Log(text);
}

// Unlike the application's method of the same name this sets no error flag; the failure travels
// back to the caller as the returned code.
HRESULT CTexture6::Fail(const char* text, HRESULT result)
{
    Log(text);
    return result;
}

// Releasing first lets one object be loaded repeatedly. The log is stored before CreateSurface so
// that the steps below can report. A resource that is not found leaves source null, and
// LoadImageData turns that into a failure.
HRESULT CTexture6::LoadFromResource(IDirectDraw4* directDraw4, IDirect3DDevice3* device, int number, LPCSTR type,
                                    std::int32_t textureFlags, CDX6LogApp* textureLog)
{
    ReleaseSurfaces();
    log = textureLog;
    flags = textureFlags;
    sourceKind = kResourceSource;
    source = FindResourceA(nullptr, MAKEINTRESOURCEA(number), type);
    const HRESULT result = CreateSurface(directDraw4, device);
    if (result < 0)
        return Fail("ERROR: while creating surface (CTexture6::LoadFromResource)", result);
    return 0;
}

// On success the new DevIL image stays bound, which CreateSurface and FillSurface rely on, and the
// caller must delete it. On failure it is deleted here and *image is left untouched.
HRESULT CTexture6::LoadImageData(unsigned int* image)
{
    // A missing resource has no bytes, which no decoder accepts. DevIL trusts a picture's
    // header, so the picture passes the texture manager's checks first: a header that states
    // more than the data holds would have it allocate and decode a picture of that size.
    const void* data = source ? LockResource(LoadResource(nullptr, source)) : nullptr;
    const DWORD size = source ? SizeofResource(nullptr, source) : 0;
    const LoadablePicture picture(data, size);
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    // Row 0 of every surface is the picture's top row.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    // DevIL queues its errors and hands them out one at a time, so the loop discards what earlier
    // calls left behind.
    while (ilGetError() != IL_NO_ERROR) {
    }
    // The check stands first so that a rejected picture never reaches ilLoadL. IL_TYPE_UNKNOWN
    // lets DevIL tell the format from the data.
    if (!picture.Passes() || !ilLoadL(IL_TYPE_UNKNOWN, picture.Data(), picture.Size())) {
        ilDeleteImages(1, &name);
        return Fail("ERROR: Can't load texture file (DevIL error)", kUndecodable);
    }
    *image = name;
    return 0;
}

HRESULT CTexture6::CreateSurface(IDirectDraw4* directDraw4, IDirect3DDevice3* device)
{
    ILuint image = 0;
    HRESULT result = LoadImageData(&image);
    if (result < 0)
        return result;
    // The DevIL image goes on every path from here.
    result = [&]() -> HRESULT {
        width = ilGetInteger(IL_IMAGE_WIDTH);
        height = ilGetInteger(IL_IMAGE_HEIGHT);
        mipLevels = kMipLevels;

        const bool plain = (flags & kPlainSurface) != 0;
        // Textures ask for a format with alpha, plain surfaces for one without.
        FormatChoice choice{!plain, false, {}};
        HRESULT r = device->EnumTextureFormats(EnumTextureFormatsCallback, &choice);
        if (r < 0)
            return Fail("ERROR: while texture formats enumerating (CTexture6::CreateSurface)", r);
        // The enumeration can succeed without offering a matching format, so this needs its own
        // test.
        if (!choice.found)
            return Fail("ERROR: can't select texture format", E_OUTOFMEMORY);

        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(DDSURFACEDESC2);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddpfPixelFormat = choice.format;
        if (plain) {
            desc.ddsCaps.dwCaps =
                DDSCAPS_OFFSCREENPLAIN | ((flags & kSystemMemory) ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY);
        } else {
            desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
            // Local video memory wins when both memory flags are set. With neither, Direct3D
            // manages the texture, and that capability may not be combined with a fixed memory
            // location.
            if (flags & kLocalVideoMemory)
                desc.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
            else if (flags & kSystemMemory)
                desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
            else
                desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
            if (flags & kMipChain) {
                // DDSCAPS_COMPLEX has the one CreateSurface call make the top surface together
                // with its attached smaller levels.
                desc.dwFlags |= DDSD_MIPMAPCOUNT;
                desc.dwMipMapCount = static_cast<DWORD>(mipLevels);
                desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
            }
        }
        if ((r = directDraw4->CreateSurface(&desc, &surface, nullptr)) < 0) {
            surface = nullptr;
            return Fail("ERROR: can't create surface (CTexture6::CreateSurface)", r);
        }
        // A failure from here on leaves the surface in its member, and the destructor releases it
        // when LoadTexture deletes the texture.
        if ((r = FillSurface(surface)) < 0)
            return Fail("ERROR: while surface filling (CTexture6::CreateSurface)", r);
        if (plain) {
            d3dTexture = nullptr;
            return 0;
        }
        if ((flags & kMipChain) && (r = CreateLevels(image)) < 0)
            return r;
        // The texture interface holds its own reference to the surface, so ReleaseSurfaces
        // releases both.
        if ((r = surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&d3dTexture))) < 0) {
            d3dTexture = nullptr;
            return Fail("ERROR: can't query IDirect3DTexture2 interface (CTexture6::CreateSurface)", r);
        }
        return 0;
    }();
    // The lambda gives all the returns above one common exit, so the image is deleted whether they
    // succeed or fail.
    ilDeleteImages(1, &image);
    return result;
}

// Fills each level below the top from DevIL's level of the same number, built by ILU when the
// picture has none. The chain hands out a reference to each level; it is given back as soon as
// the next level is reached.
HRESULT CTexture6::CreateLevels(unsigned int image)
{
    IDirectDrawSurface4* level = surface;
    std::int32_t levelWidth = width;
    std::int32_t levelHeight = height;
    // Each pass halves the size, and the loop stops before a side would shrink to 1. A 64 x 64
    // picture with 4 levels gets 32, 16 and 8 filled here; the 64 level is already done.
    for (std::int32_t i = 1; i < mipLevels && levelWidth / 2 > 1 && levelHeight / 2 > 1; ++i) {
        levelWidth /= 2;
        levelHeight /= 2;
        // ilActiveMipmap counts from the image that is current, so the top image is bound again
        // before each selection. Otherwise level 2 would be looked up starting from level 1.
        ilBindImage(image);
        if (!ilActiveMipmap(static_cast<ILuint>(i))) {
            ilBindImage(image);
            iluBuildMipmaps();
            ilBindImage(image);
            if (!ilActiveMipmap(static_cast<ILuint>(i))) {
                Log("WARNING: (DevIL) can't generate mipmaps");
                // Missing mipmaps are no failure: with the full picture bound again, FillSurface
                // copies as much of its top-left part as the level holds.
                ilBindImage(image);
            }
        }
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_MIPMAP;
        IDirectDrawSurface4* next = nullptr;
        const HRESULT result = level->GetAttachedSurface(&caps, &next);
        // The top surface belongs to the member and is not released here. The previous level is
        // given back before the result is tested, so the error return leaks no reference.
        if (level != surface)
            level->Release();
        if (result < 0)
            return Fail("ERROR: can't get attached surface", result);
        level = next;
        if (const HRESULT filled = FillSurface(level); filled < 0) {
            level->Release();
            return Fail("ERROR: while surface filling (CTexture6::CreateSurface)", filled);
        }
    }
    // Gives back the last level reached; when the loop never ran, level is still the top surface.
    if (level != surface)
        level->Release();
    return 0;
}

// Copies from whichever DevIL image or mipmap is bound at the time, so the caller must select it
// first.
HRESULT CTexture6::FillSurface(IDirectDrawSurface4* target)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(DDSURFACEDESC2);
    target->GetSurfaceDesc(&desc);
    // A red mask of 0xFF puts red in the lowest byte, which comes first in memory, so the order is
    // RGBA. A mask such as 0x00FF0000 puts blue first and needs BGRA.
    const ILenum order = desc.ddpfPixelFormat.dwRBitMask == 0xFF ? IL_RGBA : IL_BGRA;

    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof(DDSURFACEDESC2);
    HRESULT result = target->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (result < 0)
        return Fail("ERROR: can't lock surface (CTexture6::FillSurface)", result);
    // Only what both the surface and the image level hold is copied: DevIL reads past its image
    // for a larger copy.
    const ILuint copyWidth = std::min<ILuint>(desc.dwWidth, static_cast<ILuint>(ilGetInteger(IL_IMAGE_WIDTH)));
    const ILuint copyHeight = std::min<ILuint>(desc.dwHeight, static_cast<ILuint>(ilGetInteger(IL_IMAGE_HEIGHT)));
    auto* base = static_cast<unsigned char*>(locked.lpSurface);
    // Rows are copied singly because the surface's pitch may be larger than its pixels need: 100
    // pixels take 400 bytes, while the next row may start 512 bytes on. The four bytes per pixel
    // match the 32-bit format the enumeration accepts.
    for (ILuint y = 0; y < copyHeight; ++y)
        ilCopyPixels(0, y, 0, copyWidth, 1, 1, order, IL_UNSIGNED_BYTE, base + static_cast<std::ptrdiff_t>(y) * locked.lPitch);
    if ((result = target->Unlock(nullptr)) < 0)
        return Fail("ERROR: can't unlock surface (CTexture6::FillSurface)", result);
    return 0;
}

void CTexture6::ReleaseSurfaces()
{
    ReleaseAndClear(surface);
    ReleaseAndClear(d3dTexture);
}

// Accepts the first 32-bit RGB format whose alpha matches the request and then stops the
// enumeration; for others DDENUMRET_OK asks for the next one.
HRESULT CTexture6::EnumTextureFormatsCallback(DDPIXELFORMAT* format, void* context)
{
    auto* choice = static_cast<FormatChoice*>(context);
    const bool hasAlpha = (format->dwFlags & DDPF_ALPHAPIXELS) != 0;
    if (format->dwRGBBitCount != kFormatBits || !(format->dwFlags & DDPF_RGB) || hasAlpha != choice->wantAlpha)
        return DDENUMRET_OK;
    // The format is copied whole because the enumeration's pointer is valid only during the
    // callback, while CreateSurface uses the choice afterwards.
    std::memcpy(&choice->format, format, sizeof(DDPIXELFORMAT));
    choice->found = true;
    return DDENUMRET_CANCEL;
}
