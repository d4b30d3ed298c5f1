/*
 * Implements DirectDraw surfaces on GL textures and, for depth, renderbuffers. Create checks a
 * request and builds a single surface, a mip chain sharing one texture, or a primary with its back
 * buffer, and Allocate gives each its storage. Uncompressed pixels exist in memory just between
 * Lock and Unlock, with the texture holding them otherwise; compressed surfaces keep their memory
 * copy. gpuHolds_ tells Lock whether the texture has contents to read back. The primary has no
 * storage, so Blt and Flip on it go to the owner's Present.
 */
#include "surface.h"

#include "direct_draw.h"
#include "not_implemented.h"

#include <platform/debug_channel.h>

#include <algorithm>
#include <cstring>

namespace ddraw {

using platform::DebugCall;
using platform::DebugChannel;

namespace {

// Right and bottom are exclusive, so {0, 0, 640, 480} fits a 640 x 480 surface and an empty
// rectangle fails. The casts to DWORD come after the sign checks: right is above left, which is at
// least 0, so no negative value gets through as a huge one.
bool ValidRect(const RECT& r, DWORD width, DWORD height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && DWORD(r.right) <= width &&
           DWORD(r.bottom) <= height;
}

RECT WholeRect(const Surface& s) { return RECT{0, 0, LONG(s.Width()), LONG(s.Height())}; }

// Counts the levels down to 1 x 1, with the shorter side staying at 1 once it gets there: 256 x 64
// gives 9.
unsigned MaxLevels(DWORD width, DWORD height)
{
    unsigned levels = 1;
    while (width > 1 || height > 1) {
        width = std::max<DWORD>(1, width / 2);
        height = std::max<DWORD>(1, height / 2);
        ++levels;
    }
    return levels;
}

} // namespace

Surface::Surface(DirectDraw& owner, const DDSURFACEDESC2& desc, Format format)
    : owner_(&owner), gl_(owner.Gl()), desc_(desc), format_(format)
{
    owner.Register(this);
}

// Gives back the reference held on each attached surface. In a mip chain every level holds the
// next, so releasing the top one brings down the rest in turn unless someone else still holds a
// level.
Surface::~Surface()
{
    if (owner_)
        owner_->Unregister(this);
    for (Surface* child : attached_)
        child->Release();
    if (zSurface_)
        zSurface_->Release();
    // The GL objects go with the context current; the texture member goes last.
    gl_->MakeCurrent();
    DeleteFramebuffer(framebuffer_);
    DeleteRenderbuffer(renderbuffer_);
}

// Gives null for a null pointer and for an interface that is not one of these surfaces, so callers
// need a single check.
Surface* Surface::From(IDirectDrawSurface4* surface) { return dynamic_cast<Surface*>(surface); }
Surface* Surface::From(IDirect3DTexture2* texture) { return dynamic_cast<Surface*>(texture); }

HRESULT Surface::Create(DirectDraw& owner, const DDSURFACEDESC2& in, Surface** out)
{
    *out = nullptr;
    // Without DDSD_CAPS the caps field means nothing, and everything below is decided by it.
    if (in.dwSize != sizeof(DDSURFACEDESC2) || !(in.dwFlags & DDSD_CAPS))
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 desc = in;
    DWORD caps = desc.ddsCaps.dwCaps;
    // Memory supplied by the caller is not taken over; surfaces use their own.
    desc.lpSurface = nullptr;

    // A primary takes its size and format from the display, whatever the request says. It is not
    // passed to Allocate and so has no texture.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (owner.PrimaryExists())
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        if (!owner.CooperativeLevelSet())
            return DDERR_NOCOOPERATIVELEVELSET;
        const bool flipping = caps & DDSCAPS_FLIP;
        // A flipping primary must be asked for as a complex surface with at least one back buffer.
        if (flipping && (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) ||
                         desc.dwBackBufferCount < 1))
            return DDERR_INVALIDCAPS;
        if (flipping && !owner.Exclusive())
            return DDERR_NOEXCLUSIVEMODE;
        const DisplayMode mode = owner.Mode();
        const Format format = owner.DisplayFormat();
        desc.dwWidth = mode.width;
        desc.dwHeight = mode.height;
        desc.ddpfPixelFormat = Info(format).pixelFormat;
        desc.ddsCaps.dwCaps |= DDSCAPS_FRONTBUFFER | DDSCAPS_VISIBLE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        auto* primary = new Surface(owner, desc, format);
        if (flipping) {
            // The back buffer starts from the primary's description, but its flags and caps are
            // set anew so that it does not claim to be primary or visible. DDSCAPS_3DDEVICE is
            // carried over from the request so that it can be a render target.
            DDSURFACEDESC2 back = desc;
            back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
            back.dwBackBufferCount = 0;
            back.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY |
                                  DDSCAPS_LOCALVIDMEM | (caps & DDSCAPS_3DDEVICE);
            auto* backBuffer = new Surface(owner, back, format);
            const HRESULT hr = backBuffer->Allocate(nullptr, 0);
            // Neither surface is attached to the other yet, so each is released by itself.
            if (FAILED(hr)) {
                backBuffer->Release();
                primary->Release();
                return hr;
            }
            primary->Attach(backBuffer);
        }
        *out = primary;
        return DD_OK;
    }

    if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || desc.dwWidth == 0 || desc.dwHeight == 0)
        return DDERR_INVALIDPARAMS;
    // Checked before any storage is made; 4096 itself is still accepted.
    if (desc.dwWidth > 4096 || desc.dwHeight > 4096)
        return DDERR_TOOBIGSIZE;

    Format format;
    // A depth surface takes its format from the pixel format if there is one, then from a bare bit
    // depth, and is Z16 if neither is given.
    if (caps & DDSCAPS_ZBUFFER) {
        if (desc.dwFlags & DDSD_PIXELFORMAT) {
            format = Classify(desc.ddpfPixelFormat);
        } else if (desc.dwFlags & DDSD_ZBUFFERBITDEPTH) {
            // Classify works on pixel formats, so the bare bit depth is wrapped in one.
            DDPIXELFORMAT pf{};
            pf.dwFlags = DDPF_ZBUFFER;
            pf.dwZBufferBitDepth = desc.dwMipMapCount; // the bit depth shares this member's place
            format = Classify(pf);
        } else {
            format = Format::Z16;
        }
        if (!ddraw::IsDepth(format))
            return DDERR_INVALIDPIXELFORMAT;
    } else {
        // A colour surface without a pixel format gets the display's. Depth formats are refused
        // here, as the caps did not ask for a Z buffer.
        format = (desc.dwFlags & DDSD_PIXELFORMAT) ? Classify(desc.ddpfPixelFormat) : owner.DisplayFormat();
        if (format == Format::Unknown || ddraw::IsDepth(format))
            return DDERR_INVALIDPIXELFORMAT;
        // Compressed textures cannot be drawn into, so they cannot be render targets.
        if (IsCompressed(format) && (caps & DDSCAPS_3DDEVICE))
            return DDERR_INVALIDPIXELFORMAT;
    }
    // The description stores the table's pixel format in place of the caller's, and marks it
    // present even when it was chosen by default.
    desc.ddpfPixelFormat = Info(format).pixelFormat;
    desc.dwFlags |= DDSD_PIXELFORMAT;
    // A request that names no memory is reported as local video memory.
    if (!(caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)))
        desc.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;

    // Mip chains: as many levels as asked for (all the way to 1x1 when no count is given); a count
    // of 0, which the texture manager asks for at 2 x 2 and below, makes the top level alone.
    unsigned levels = 1;
    // A 64 x 64 chain without a count gets 7 levels; a count of 3 gives 3, and 8 is refused
    // because nothing lies below 1 x 1.
    if ((caps & DDSCAPS_MIPMAP) && (caps & DDSCAPS_COMPLEX) && !ddraw::IsDepth(format)) {
        levels = (desc.dwFlags & DDSD_MIPMAPCOUNT) ? std::max<DWORD>(1, desc.dwMipMapCount)
                                                   : MaxLevels(desc.dwWidth, desc.dwHeight);
        if (levels > MaxLevels(desc.dwWidth, desc.dwHeight))
            return DDERR_INVALIDPARAMS;
    }
    if (levels > 1)
        desc.dwFlags |= DDSD_MIPMAPCOUNT;

    // All levels share this one texture. Its level count is set before the loop because allocating
    // level 0 creates the texture and fixes its range. Depth surfaces use no texture.
    auto texture = ddraw::IsDepth(format) ? nullptr : std::make_shared<SharedTexture>();
    if (texture)
        texture->levels = int(levels);
    Surface* top = nullptr;
    Surface* previous = nullptr;
    DDSURFACEDESC2 level = desc;
    for (unsigned i = 0; i < levels; ++i) {
        // Each level reports the levels from itself down: a chain of three says 3, 2 and 1.
        if (levels > 1)
            level.dwMipMapCount = levels - i;
        auto* s = new Surface(owner, level, format);
        const HRESULT hr = s->Allocate(texture, int(i));
        // The failed level is not attached yet and needs its own release; releasing the top takes
        // the levels already linked with it.
        if (FAILED(hr)) {
            s->Release();
            if (top)
                top->Release();
            return hr;
        }
        // Each level hangs on the one above it, not on the top, so a caller walks the chain by
        // asking each level for its attached surface.
        if (previous)
            previous->Attach(s);
        else
            top = s;
        previous = s;
        // An 8 x 2 top is followed by 4 x 1, 2 x 1 and 1 x 1.
        level.dwWidth = std::max<DWORD>(1, level.dwWidth / 2);
        level.dwHeight = std::max<DWORD>(1, level.dwHeight / 2);
    }
    *out = top;
    return DD_OK;
}

// Makes the GL storage for one surface. Mip levels pass their common texture and their index; a
// null texture makes a private one.
HRESULT Surface::Allocate(std::shared_ptr<SharedTexture> texture, int level)
{
    GlScope scope(*gl_);
    if (ddraw::IsDepth(format_)) {
        // Depth surfaces stop here, with neither pitch, pixels nor texture. A renderbuffer name of
        // 0 means failure.
        renderbuffer_ = MakeDepthRenderbuffer(Info(format_).glInternal, GLsizei(Width()), GLsizei(Height()));
        return renderbuffer_ ? DD_OK : DDERR_OUTOFVIDEOMEMORY;
    }
    // The pitch comes first because MemoryBytes multiplies by it.
    pitch_ = RowPitch(format_, Width());
    // Compressed levels keep their blocks in memory: a framebuffer cannot read them back.
    if (IsCompressed(format_))
        pixels_.assign(MemoryBytes(), 0);
    if (!texture)
        texture = std::make_shared<SharedTexture>();
    texture_ = std::move(texture);
    level_ = level;
    // For a compressed format, this passes the zeroed blocks made above as the level's first
    // contents.
    return AllocateTextureLevel(*texture_, Level(), gl_->HasS3tc()) ? DD_OK : DDERR_OUTOFVIDEOMEMORY;
}

size_t Surface::MemoryBytes() const { return static_cast<size_t>(pitch_) * RowCount(format_, Height()); }

// A view, not a copy: pixels points into pixels_ and goes stale when that is refilled or freed. An
// unlocked uncompressed surface has no pixels to point at.
TextureLevel Surface::Level() const
{
    return TextureLevel{format_, level_, GLsizei(Width()), GLsizei(Height()), pitch_, pixels_.data(), pixels_.size()};
}

// Needs a texture, so it is not for the primary or depth surfaces. Without a Z surface it passes
// renderbuffer 0, and stencil is asked for just when the Z format is Z24S8.
GLuint Surface::RenderFramebuffer()
{
    const bool stencil = zSurface_ && zSurface_->format_ == Format::Z24S8;
    return ddraw::RenderFramebuffer(framebuffer_, framebufferDepth_, texture_->id, level_,
                                    zSurface_ ? zSurface_->renderbuffer_ : 0, stencil);
}

// ---- IUnknown ---------------------------------------------------------------------------------

HRESULT Surface::QueryInterface(REFIID riid, void** object)
{
    const DebugCall call(DebugChannel::ddraw, "IUnknown::QueryInterface", riid, object);
    if (!object)
        return call.Failed(E_POINTER);
    *object = nullptr;
    // The casts matter: the two interfaces sit at different places in the object, and a void
    // pointer cannot be adjusted later. The texture interface is offered just to surfaces created
    // with DDSCAPS_TEXTURE.
    if (riid == IID_IUnknown || riid == IID_IDirectDrawSurface4)
        *object = static_cast<IDirectDrawSurface4*>(this);
    else if (riid == IID_IDirect3DTexture2 && (Caps() & DDSCAPS_TEXTURE))
        *object = static_cast<IDirect3DTexture2*>(this);
    else
        return call.Failed(E_NOINTERFACE);
    AddRef();
    return S_OK;
}

ULONG Surface::AddRef() { return ++refs_; }

ULONG Surface::Release()
{
    // Read into a local because refs_ is gone once the object deletes itself.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// ---- Attachments ------------------------------------------------------------------------------

HRESULT Surface::AddAttachedSurface(LPDIRECTDRAWSURFACE4 surface)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::AddAttachedSurface", surface);
    Surface* z = From(surface);
    if (!z)
        return call.Failed(DDERR_INVALIDPARAMS);
    // Just depth surfaces are attached through this call; back buffers and mip levels are linked
    // when they are created.
    if (!z->IsDepth() || !CanRender())
        return call.Failed(DDERR_CANNOTATTACHSURFACE);
    if (zSurface_)
        return call.Failed(DDERR_SURFACEALREADYATTACHED);
    // Draws already batched land before the depth attachment changes under them.
    GlScope scope(*gl_);
    // Attaching holds a reference, given back by DeleteAttachedSurface or the destructor.
    z->AddRef();
    zSurface_ = z;
    return DD_OK;
}

HRESULT Surface::DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE4 surface)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::DeleteAttachedSurface", surface);
    // A null surface means the Z surface attached now. Back buffers and mip levels are never
    // detached here.
    Surface* z = surface ? From(surface) : zSurface_;
    if (!z || z != zSurface_)
        return call.Failed(DDERR_SURFACENOTATTACHED);
    GlScope scope(*gl_);
    zSurface_ = nullptr;
    z->Release();
    // The renderbuffer's name may come back for another Z surface: attach afresh next time.
    framebufferDepth_ = GLuint(-1);
    return DD_OK;
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE4* surface)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::GetAttachedSurface", caps, surface);
    if (!caps || !surface)
        return call.Failed(DDERR_INVALIDPARAMS);
    *surface = nullptr;
    // Every requested bit must be present, while extra bits do no harm; a request without any bits
    // matches the first attached surface.
    auto matches = [caps](const Surface* s) {
        return (s->Caps() & caps->dwCaps) == caps->dwCaps &&
               (s->desc_.ddsCaps.dwCaps2 & caps->dwCaps2) == caps->dwCaps2;
    };
    Surface* found = nullptr;
    for (Surface* s : attached_)
        if (matches(s)) {
            found = s;
            break;
        }
    // Back buffers and mip levels win over the Z surface when both match.
    if (!found && zSurface_ && matches(zSurface_))
        found = zSurface_;
    if (!found)
        return call.Failed(DDERR_NOTFOUND);
    // The caller gets a reference of its own and has to release it.
    found->AddRef();
    *surface = found;
    return DD_OK;
}

HRESULT Surface::EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK2 callback)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::EnumAttachedSurfaces", context, callback);
    if (!callback)
        return call.Failed(DDERR_INVALIDPARAMS);
    // Works on a copy of the list, so a callback that changes the attachments does not upset the
    // loop.
    std::vector<Surface*> all = attached_;
    if (zSurface_)
        all.push_back(zSurface_);
    for (Surface* s : all) {
        DDSURFACEDESC2 desc = s->Description();
        // Each call hands the callback a reference of its own, which the callback has to release.
        s->AddRef();
        // Cancelling ends the walk but still counts as success.
        if (callback(s, &desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

// ---- Description ------------------------------------------------------------------------------

DDSURFACEDESC2 Surface::Description() const
{
    // Starts from the stored description and fills in what depends on the surface's present state.
    DDSURFACEDESC2 d = desc_;
    d.dwSize = sizeof(DDSURFACEDESC2);
    d.dwFlags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.lpSurface = nullptr;
    if (!IsPrimary() && !IsDepth()) {
        if (IsCompressed(format_)) {
            // Pitch and linear size share one place in the structure, so just one of the two flags
            // may be set. Compressed surfaces report their total size, which pixels_ always knows
            // because their blocks stay in memory.
            d.dwFlags = (d.dwFlags & ~DDSD_PITCH) | DDSD_LINEARSIZE;
            d.dwLinearSize = DWORD(pixels_.size());
        } else {
            d.dwFlags |= DDSD_PITCH;
            d.lPitch = pitch_;
        }
    }
    if (IsPrimary() && !attached_.empty()) {
        // The count comes from the surfaces really attached, not from the request.
        d.dwFlags |= DDSD_BACKBUFFERCOUNT;
        d.dwBackBufferCount = DWORD(attached_.size());
    }
    return d;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC2 desc)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::GetSurfaceDesc", desc);
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return call.Failed(DDERR_INVALIDPARAMS);
    *desc = Description();
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::GetPixelFormat", format);
    if (!format)
        return call.Failed(DDERR_INVALIDPARAMS);
    *format = desc_.ddpfPixelFormat;
    return DD_OK;
}

HRESULT Surface::GetCaps(LPDDSCAPS2 caps)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::GetCaps", caps);
    if (!caps)
        return call.Failed(DDERR_INVALIDPARAMS);
    *caps = desc_.ddsCaps;
    return DD_OK;
}

// ---- Pixels -----------------------------------------------------------------------------------

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::Lock", rect, desc, flags);
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return call.Failed(DDERR_INVALIDPARAMS);
    if (lost_)
        return call.Failed(DDERR_SURFACELOST);
    // The primary has no pixels of its own, and depth values live in a renderbuffer with no memory
    // copy.
    if (IsPrimary() || IsDepth())
        return call.Failed(DDERR_UNSUPPORTED);
    // One lock at a time: pixels_ and lockFlags_ serve a single lock.
    if (locked_)
        return call.Failed(DDERR_SURFACEBUSY);
    RECT r = rect ? *rect : WholeRect(*this);
    if (!ValidRect(r, Width(), Height()))
        return call.Failed(DDERR_INVALIDRECT);
    // Compressed memory can be addressed by whole 4 x 4 blocks alone, so the corner must lie on
    // one: (8, 4) passes, (6, 4) does not.
    if (IsCompressed(format_) && rect && (r.left % 4 || r.top % 4))
        return call.Failed(DDERR_INVALIDRECT);
    // Draws still gathered in a device's batch land first, then the pixels are read back.
    GlScope scope(*gl_);
    if (!IsCompressed(format_)) {
        // The whole level is fetched even for a small rectangle, because Unlock uploads all of it
        // and would otherwise overwrite the rest with zeros. A surface nothing was written to
        // reads as zeros instead of undefined GL storage.
        pixels_.assign(MemoryBytes(), 0);
        if (gpuHolds_) {
            ReadTextureLevel(gl_->ScratchFramebuffer(0), *texture_, Level(), pixels_.data());
            // The readback changed the framebuffer binding that the device had set.
            scope.ChangesDeviceState();
        }
    }
    *desc = Description();
    desc->dwFlags |= DDSD_LPSURFACE;
    size_t offset;
    // Counts in blocks: with 8-byte blocks, the corner (8, 4) lies one block row and two blocks
    // in, at pitch + 16.
    if (IsCompressed(format_))
        offset = size_t(r.top / 4) * pitch_ + size_t(r.left / 4) * Info(format_).blockBytes;
    else
        offset = size_t(r.top) * pitch_ + size_t(r.left) * Info(format_).bytesPerPixel;
    // The address stays good until Unlock, which frees an uncompressed surface's memory. The
    // reported pitch is that of the full surface, even for a partial rectangle.
    desc->lpSurface = pixels_.data() + offset;
    locked_ = true;
    lockFlags_ = flags;
    return DD_OK;
}

HRESULT Surface::Unlock(LPRECT)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::Unlock");
    if (!locked_)
        return call.Failed(DDERR_NOTLOCKED);
    locked_ = false;
    // A read-only lock skips the upload, so changes made under it do not reach the texture.
    // gpuHolds_ then keeps its value, and a surface never written still reads as zeros next time.
    // The swap below really frees the memory, where clear would keep the capacity.
    if (!(lockFlags_ & DDLOCK_READONLY)) {
        GlScope scope(*gl_);
        UploadTextureLevel(*texture_, Level(), gl_->HasS3tc());
        gpuHolds_ = true;
    }
    // The GL copy holds the pixels until the next Lock.
    if (!IsCompressed(format_))
        std::vector<BYTE>().swap(pixels_);
    return DD_OK;
}

HRESULT Surface::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT Surface::Restore()
{
    // Just the flags change: no storage is made again and no pixels are brought back.
    lost_ = false;
    for (Surface* child : attached_)
        child->lost_ = false;
    return DD_OK;
}

// ---- Blits and presenting ---------------------------------------------------------------------

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE4 sourceInterface, LPRECT sourceRect, DWORD flags,
                     LPDDBLTFX)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::Blt", destRect, sourceInterface, sourceRect, flags);
    // Waiting and async need no handling since the copy is issued at once. Colour fills, keys and
    // effects are refused rather than ignored.
    if (flags & ~(DDBLT_WAIT | DDBLT_ASYNC))
        return call.Failed(DDERR_UNSUPPORTED);
    Surface* source = From(sourceInterface);
    if (!source || !source->CanRender())
        return call.Failed(DDERR_INVALIDPARAMS);
    if (lost_ || source->lost_)
        return call.Failed(DDERR_SURFACELOST);
    const RECT from = sourceRect ? *sourceRect : WholeRect(*source);
    if (!ValidRect(from, source->Width(), source->Height()))
        return call.Failed(DDERR_INVALIDRECT);
    // The primary shows the source straight in the window. The destination goes on unchecked, and
    // null stands for the whole area.
    if (IsPrimary()) {
        if (!owner_)
            return call.Failed(DDERR_SURFACELOST);
        return call.Result(owner_->Present(*source, from, destRect));
    }
    // A surface cannot be copied onto itself, as GL leaves overlapping blits undefined. Two levels
    // of one chain are separate surfaces and may be copied.
    if (!CanRender() || source == this)
        return call.Failed(DDERR_UNSUPPORTED);
    const RECT to = destRect ? *destRect : WholeRect(*this);
    if (!ValidRect(to, Width(), Height()))
        return call.Failed(DDERR_INVALIDRECT);

    GlScope scope(*gl_);
    BlitTextureLevel(gl_->ScratchFramebuffer(0), gl_->ScratchFramebuffer(1), source->Texture(), source->level_, from,
                     Texture(), level_, to);
    scope.ChangesDeviceState();
    // Without this a later Lock would hand out zeros instead of the copied picture.
    gpuHolds_ = true;
    return DD_OK;
}

HRESULT Surface::Flip(LPDIRECTDRAWSURFACE4, DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::Flip");
    // Flipping shows the first attached surface and exchanges nothing: both surfaces keep their
    // identity, and the back buffer keeps its picture and stays the render target.
    if (!IsPrimary() || attached_.empty())
        return call.Failed(DDERR_NOTFLIPPABLE);
    if (lost_ || attached_.front()->lost_)
        return call.Failed(DDERR_SURFACELOST);
    // Once the owner is gone there is no window to present to.
    if (!owner_)
        return call.Failed(DDERR_SURFACELOST);
    Surface& back = *attached_.front();
    return call.Result(owner_->Present(back, WholeRect(back), nullptr));
}

HRESULT Surface::GetDDInterface(LPVOID* directDraw)
{
    const DebugCall call(DebugChannel::ddraw, "IDirectDrawSurface4::GetDDInterface", directDraw);
    if (!directDraw)
        return call.Failed(DDERR_INVALIDPARAMS);
    if (!owner_)
        return call.Failed(DDERR_INVALIDOBJECT);
    // QueryInterface adds the reference that the caller has to release.
    return call.Result(owner_->QueryInterface(IID_IDirectDraw, directDraw));
}

// ---- Parts of the interface this system has no use for ----------------------------------------

HRESULT Surface::AddOverlayDirtyRect(LPRECT rect)
{
    return NotImplemented("IDirectDrawSurface4::AddOverlayDirtyRect", rect);
}
HRESULT Surface::BltBatch(LPDDBLTBATCH batch, DWORD count, DWORD flags)
{
    return NotImplemented("IDirectDrawSurface4::BltBatch", batch, count, flags);
}
HRESULT Surface::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags)
{
    return NotImplemented("IDirectDrawSurface4::BltFast", x, y, source, sourceRect, flags);
}
HRESULT Surface::EnumOverlayZOrders(DWORD flags, LPVOID context, LPDDENUMSURFACESCALLBACK2 callback)
{
    return NotImplemented("IDirectDrawSurface4::EnumOverlayZOrders", flags, context, callback);
}
// Blt issues its copy before it returns, so no blit is ever reported as pending.
HRESULT Surface::GetBltStatus(DWORD) { return DD_OK; }
HRESULT Surface::GetClipper(LPDIRECTDRAWCLIPPER* clipper)
{
    return NotImplemented("IDirectDrawSurface4::GetClipper", clipper);
}
HRESULT Surface::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    return NotImplemented("IDirectDrawSurface4::GetColorKey", flags, key);
}
HRESULT Surface::GetDC(HDC* dc) { return NotImplemented("IDirectDrawSurface4::GetDC", dc); }
// Flip likewise presents before it returns, so there is never one to wait for.
HRESULT Surface::GetFlipStatus(DWORD) { return DD_OK; }
HRESULT Surface::GetOverlayPosition(LPLONG x, LPLONG y)
{
    return NotImplemented("IDirectDrawSurface4::GetOverlayPosition", x, y);
}
HRESULT Surface::GetPalette(LPDIRECTDRAWPALETTE* palette)
{
    return NotImplemented("IDirectDrawSurface4::GetPalette", palette);
}
HRESULT Surface::Initialize(LPDIRECTDRAW directDraw, LPDDSURFACEDESC2 desc)
{
    // Create hands out surfaces ready for use, so this answers that it is already initialised
    // instead of unsupported.
    return DebugCall(DebugChannel::ddraw, "IDirectDrawSurface4::Initialize", directDraw, desc)
        .Unimplemented(DDERR_ALREADYINITIALIZED);
}
HRESULT Surface::ReleaseDC(HDC dc) { return NotImplemented("IDirectDrawSurface4::ReleaseDC", dc); }
HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper)
{
    return NotImplemented("IDirectDrawSurface4::SetClipper", clipper);
}
HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    return NotImplemented("IDirectDrawSurface4::SetColorKey", flags, key);
}
HRESULT Surface::SetOverlayPosition(LONG x, LONG y)
{
    return NotImplemented("IDirectDrawSurface4::SetOverlayPosition", x, y);
}
HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE palette)
{
    return NotImplemented("IDirectDrawSurface4::SetPalette", palette);
}
HRESULT Surface::UpdateOverlay(LPRECT sourceRect, LPDIRECTDRAWSURFACE4 dest, LPRECT destRect, DWORD flags,
                               LPDDOVERLAYFX effects)
{
    return NotImplemented("IDirectDrawSurface4::UpdateOverlay", sourceRect, dest, destRect, flags, effects);
}
HRESULT Surface::UpdateOverlayDisplay(DWORD flags)
{
    return NotImplemented("IDirectDrawSurface4::UpdateOverlayDisplay", flags);
}
HRESULT Surface::UpdateOverlayZOrder(DWORD flags, LPDIRECTDRAWSURFACE4 reference)
{
    return NotImplemented("IDirectDrawSurface4::UpdateOverlayZOrder", flags, reference);
}
// Succeeds without doing anything, as does PageUnlock, so callers that bracket their work with the
// pair carry on.
HRESULT Surface::PageLock(DWORD) { return DD_OK; }
HRESULT Surface::PageUnlock(DWORD) { return DD_OK; }
HRESULT Surface::SetSurfaceDesc(LPDDSURFACEDESC2 desc, DWORD flags)
{
    return NotImplemented("IDirectDrawSurface4::SetSurfaceDesc", desc, flags);
}
HRESULT Surface::SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags)
{
    return NotImplemented("IDirectDrawSurface4::SetPrivateData", tag, data, size, flags);
}
HRESULT Surface::GetPrivateData(REFGUID tag, LPVOID data, LPDWORD size)
{
    return NotImplemented("IDirectDrawSurface4::GetPrivateData", tag, data, size);
}
HRESULT Surface::FreePrivateData(REFGUID tag) { return NotImplemented("IDirectDrawSurface4::FreePrivateData", tag); }
HRESULT Surface::GetUniquenessValue(LPDWORD value)
{
    return NotImplemented("IDirectDrawSurface4::GetUniquenessValue", value);
}
HRESULT Surface::ChangeUniquenessValue() { return NotImplemented("IDirectDrawSurface4::ChangeUniquenessValue"); }
HRESULT Surface::GetHandle(LPDIRECT3DDEVICE2 device, LPD3DTEXTUREHANDLE handle)
{
    return NotImplemented("IDirect3DTexture2::GetHandle", device, handle);
}
HRESULT Surface::PaletteChanged(DWORD start, DWORD count)
{
    return NotImplemented("IDirect3DTexture2::PaletteChanged", start, count);
}
HRESULT Surface::Load(LPDIRECT3DTEXTURE2 source) { return NotImplemented("IDirect3DTexture2::Load", source); }

} // namespace ddraw
