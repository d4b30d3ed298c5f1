// CTexManager6, its texture records: learning the device's formats, making named textures from
// pictures or empty, their Z surfaces, lookups by name, restoring and releasing. The pixel formats
// are in CTexManager6Formats.cpp, the checks before DevIL in PictureChecks.cpp.
#include <framework/CTexManager6.h>

#include <framework/MipLevels.h>
#include <framework/PictureChecks.h>

#include <platform/debug_channel.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>

// Records are owned through raw pointers, so they are released and deleted here; copying the
// manager is forbidden, which keeps that to one owner.
CTexManager6::~CTexManager6() { ReleaseAll(); }

HRESULT CTexManager6::Init(IDirectDraw4* newDirectDraw, IDirect3DDevice3* newDevice)
{
    // A null device leaves the existing records, formats and pointers as they are.
    if (newDevice == nullptr) {
        return S_OK;
    }
    // Textures made with the previous device go before its pointers are replaced. The formats list
    // is kept, so a second Init adds its entries behind the old ones, and searches that take the
    // earliest match still find the old ones first.
    if (initialised) {
        ReleaseAll();
    }
    directDraw = newDirectDraw;
    device = newDevice;
    // The device calls AppendFormat once per format before this call returns; passing this gives
    // the static callback its manager.
    device->EnumTextureFormats(&CTexManager6::AppendFormat, this);
    initialised = true;
    return S_OK;
}

TextureRecord* CTexManager6::LoadFromMemory(const char* name, const void* data, std::uint32_t size,
                                            TexFormatChoice choice, TexMemory memory, TexFlags flags)
{
    const platform::DebugCall call(platform::DebugChannel::tex, "CTexManager6::LoadFromMemory", name, data, size,
                                   choice, memory, flags);
    // The format is settled before any decoding, so a choice the device can't serve costs nothing
    // and leaves nothing to free.
    const std::int32_t index = ChooseFormat(choice);
    if (index < 0) {
        return call.Failed(nullptr, "the device offers no format of this choice");
    }
    const LoadablePicture picture(data, size);
    if (!picture.Passes()) {
        return call.Failed(nullptr, "the picture checks refuse the data");
    }

    ILuint image = 0;
    // From here on a DevIL image exists, and both ways out of the method must delete it. It also
    // stays bound, which is what CreateSurface and FillSurface read from.
    ilGenImages(1, &image);
    ilBindImage(image);
    // Surface row y is the picture's top row y whatever the file type stores first (BMP keeps
    // its rows bottom-up), and an error left over from an earlier call must not fail this load.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    // Each ilGetError call takes one stored error off DevIL's stack, so the empty loop runs until
    // none is left. The code logged below then belongs to this load.
    while (ilGetError() != IL_NO_ERROR) {
    }
    if (!ilLoadL(IL_TYPE_UNKNOWN, picture.Data(), picture.Size())) {
        // The error is read before the image is deleted, as later DevIL calls may store errors of
        // their own.
        call.Failed(ilGetError(), "DevIL cannot decode the picture");
        ilDeleteImages(1, &image);
        return nullptr;
    }

    auto* record = new TextureRecord;
    // A std::string must not be built from a null pointer, so a null name becomes an empty one.
    // Names aren't checked for duplicates; Find returns the record made first.
    record->name = name != nullptr ? name : "";
    record->format = formats[index].format;
    record->memory = memory;
    record->flags = flags;
    record->width = ilGetInteger(IL_IMAGE_WIDTH);
    record->height = ilGetInteger(IL_IMAGE_HEIGHT);
    const HRESULT result = CreateSurface(record, static_cast<std::int32_t>(image));
    // The pixels have been copied into the surfaces by now, or the attempt has failed; either way
    // the image is no longer needed.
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
    // The -1 tells CreateSurface that there is no image, so the surfaces are made but nothing is
    // written into them.
    return Finish(record, call.Result(CreateSurface(record, -1)));
}

// Keeps a record whose surfaces were made; a failed one goes with whatever it had made already.
TextureRecord* CTexManager6::Finish(TextureRecord* record, HRESULT result)
{
    // The caller gets either a record held in the list, which the manager goes on owning, or null
    // with nothing left behind. Release copes with a half-built record because it skips null
    // pointers.
    if (FAILED(result)) {
        Release(record);
        delete record;
        return nullptr;
    }
    records.push_back(record);
    return record;
}

HRESULT CTexManager6::CreateSurface(TextureRecord* record, std::int32_t image)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(record->width);
    desc.dwHeight = static_cast<DWORD>(record->height);
    // This finds the same entry that ChooseFormat picked: entries sharing a TexFormat also share
    // size and alpha, and both searches take the earliest.
    if (const FormatEntry* entry = FirstEntryOf(record->format)) {
        desc.ddpfPixelFormat = entry->pixelFormat;
    }

    // Zero stands for managed memory and is tested again below, where it turns on texture
    // management.
    const DWORD memoryCaps = record->memory == TEXMEM_VIDEO    ? DDSCAPS_VIDEOMEMORY
                             : record->memory == TEXMEM_SYSTEM ? DDSCAPS_SYSTEMMEMORY
                                                               : 0;
    // TEXFLAG_PLAIN wins over the other two flags: a plain surface gets neither a mip chain nor
    // the render target capability.
    const bool plain = (record->flags & TEXFLAG_PLAIN) != 0;
    const bool mipChain = !plain && (record->flags & TEXFLAG_MIPMAP) != 0;
    // Stays 0 without a mip chain, so the loop over the lower levels doesn't run and just the top
    // surface is filled.
    DWORD levels = 0;
    if (plain) {
        desc.ddsCaps.dwCaps = memoryCaps | DDSCAPS_OFFSCREENPLAIN;
    } else {
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | memoryCaps;
        if ((record->flags & TEXFLAG_RENDERTARGET) != 0) {
            desc.ddsCaps.dwCaps |= DDSCAPS_3DDEVICE;
        }
        if (mipChain) {
            // With these capabilities and a level count, the one CreateSurface call below makes
            // the whole chain, its levels attached one below the other.
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
            levels = MipLevelCount(record->width, record->height);
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = levels;
        }
        // DirectDraw accepts texture management only when neither video nor system memory is asked
        // for.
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
        // The top level needs no ilActiveMipmap call, since the image was bound by LoadFromMemory
        // and its top level is still the active one.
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
            // ilActiveMipmap counts from the level active at the moment, not from the top. Binding
            // again returns to the top; without it, asking for 2 while level 1 is active would
            // reach level 3.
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
            // The top surface is held by the record's own reference, which must survive this walk.
            // Only references that came from GetAttachedSurface are given back.
            if (level != record->surface) {
                level->Release();
            }
            // The previous level has already been given back, so nothing is held here.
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
        // The texture interface carries its own reference beside the surface's, which is why
        // Release lets go of both. On failure the surface stays in the record for Finish to
        // release.
        result = record->surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&record->texture));
        if (FAILED(result)) {
            record->texture = nullptr;
            return result;
        }
    }
    return S_OK;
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
    // A Z surface has to match its render target in size, so this comes from the record and only
    // the pixel format from the template.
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
    // Comparing a std::string with a null pointer is undefined, so null is answered before the
    // search.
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
    // Each of these getters walks the list from the start, so code needing several values can call
    // Find once. The returned interface carries no added reference.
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
        // IsLost reports a lost surface through a failure code, so FAILED picks out the ones to
        // restore.
        if (record->surface != nullptr && FAILED(record->surface->IsLost())) {
            record->surface->Restore();
        }
    }
    return S_OK;
}

HRESULT CTexManager6::ReleaseAll()
{
    if (initialised) {
        for (TextureRecord* record : records) {
            Release(record);
            delete record;
        }
        // The deleted pointers must leave the list, or Find would read freed records. The
        // initialised flag stays set, so textures made afterwards are released too.
        records.clear();
    }
    return S_OK;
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
    // Cleared pointers make a second Release of the same record do nothing. The record itself is
    // left for the caller to delete.
    record->texture = nullptr;
    record->surface = nullptr;
    record->zSurface = nullptr;
}
