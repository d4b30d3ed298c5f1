// DirectDraw as this system uses it: surfaces, their descriptions and pixel formats, the
// DirectDraw object and its result codes, with the platform's values and structure sizes.
#pragma once

#include <platform/com.h>

using LPWORD = WORD*;

// Declares the DirectDraw calls as abstract COM interfaces together with the binary records they
// exchange. A caller starts at DirectDrawCreate, asks the result for IDirectDraw4, sets the
// cooperative level and then creates surfaces from a DDSURFACEDESC2, whose dwFlags say which
// members count. Pixels are reached through Lock and Unlock or moved with Blt and Flip. The record
// sizes and offsets are checked at compile time, and the result-code helper is also used for the
// Direct3D codes.
struct IDirectDraw;
struct IDirectDraw4;
struct IDirectDrawSurface;
struct IDirectDrawSurface4;
struct IDirectDrawClipper;
struct IDirectDrawPalette;
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAW4 = IDirectDraw4*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWSURFACE4 = IDirectDrawSurface4*;
using LPDIRECTDRAWCLIPPER = IDirectDrawClipper*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;

// Records that only methods this system never calls take; they stay incomplete.
struct DDSURFACEDESC;
struct DDCAPS;
struct DDBLTBATCH;
struct DDOVERLAYFX;
struct DDDEVICEIDENTIFIER;
struct PALETTEENTRY;
using LPDDSURFACEDESC = DDSURFACEDESC*;
using LPDDCAPS = DDCAPS*;
using LPDDBLTBATCH = DDBLTBATCH*;
using LPDDOVERLAYFX = DDOVERLAYFX*;
using LPDDDEVICEIDENTIFIER = DDDEVICEIDENTIFIER*;
using LPPALETTEENTRY = PALETTEENTRY*;

// Packs four characters with the first in the lowest byte, so that in little-endian memory the
// code reads in order: 'D', 'X', 'T', '1' gives 0x31545844.
constexpr DWORD MAKEFOURCC(char a, char b, char c, char d)
{
    // Each char goes through BYTE first, because a negative char widened straight to DWORD would
    // set all the higher bits and spoil the other three characters.
    return DWORD(BYTE(a)) | (DWORD(BYTE(b)) << 8) | (DWORD(BYTE(c)) << 16) | (DWORD(BYTE(d)) << 24);
}

// ---- Result codes --------------------------------------------------------------------------
constexpr unsigned FACILITY_DIRECTDRAW = 0x876;
// The 1 is the severity bit, which makes the result negative and FAILED true. For example 450
// (0x1C2) becomes 0x887601C2. The code has to fit in the low 16 bits.
constexpr HRESULT MAKE_DDHRESULT(unsigned code) { return MAKE_HRESULT(1, FACILITY_DIRECTDRAW, code); }

constexpr HRESULT DD_OK = 0;
// A success code: SUCCEEDED accepts it, so a caller that must tell it from DD_OK has to compare
// the value.
constexpr HRESULT DD_FALSE = S_FALSE;
// This and the next three are other names for general COM codes, so a switch that lists both names
// of one value does not compile.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_ALREADYINITIALIZED = MAKE_DDHRESULT(5);
constexpr HRESULT DDERR_CANNOTATTACHSURFACE = MAKE_DDHRESULT(10);
constexpr HRESULT DDERR_EXCEPTION = MAKE_DDHRESULT(55);
constexpr HRESULT DDERR_INVALIDCAPS = MAKE_DDHRESULT(100);
constexpr HRESULT DDERR_INVALIDMODE = MAKE_DDHRESULT(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MAKE_DDHRESULT(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MAKE_DDHRESULT(145);
constexpr HRESULT DDERR_INVALIDRECT = MAKE_DDHRESULT(150);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MAKE_DDHRESULT(212);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MAKE_DDHRESULT(225);
constexpr HRESULT DDERR_NOTFOUND = MAKE_DDHRESULT(255);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MAKE_DDHRESULT(380);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MAKE_DDHRESULT(410);
constexpr HRESULT DDERR_SURFACEBUSY = MAKE_DDHRESULT(430);
// A lost surface keeps its object but not its memory. Restore brings the memory back without the
// old contents, so they have to be drawn or loaded again.
constexpr HRESULT DDERR_SURFACELOST = MAKE_DDHRESULT(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MAKE_DDHRESULT(460);
constexpr HRESULT DDERR_TOOBIGSIZE = MAKE_DDHRESULT(480);
constexpr HRESULT DDERR_UNSUPPORTEDFORMAT = MAKE_DDHRESULT(510);
// Tells the caller to try again later, not that the call is wrong; the WAIT flags of Lock, Blt and
// Flip ask the call to wait instead.
constexpr HRESULT DDERR_WASSTILLDRAWING = MAKE_DDHRESULT(540);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MAKE_DDHRESULT(561);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MAKE_DDHRESULT(563);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MAKE_DDHRESULT(564);
constexpr HRESULT DDERR_NOHWND = MAKE_DDHRESULT(569);
constexpr HRESULT DDERR_NOTFLIPPABLE = MAKE_DDHRESULT(582);
constexpr HRESULT DDERR_NOTLOCKED = MAKE_DDHRESULT(584);
constexpr HRESULT DDERR_WRONGMODE = MAKE_DDHRESULT(587);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = MAKE_DDHRESULT(590);

// ---- Flags -----------------------------------------------------------------------------------
// DDSURFACEDESC2::dwFlags: which members are valid.
constexpr DWORD DDSD_CAPS = 0x00000001;
// The bits are combined: a description that gives caps, height and width sets 0x7.
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
// Pitch and linear size share one union in DDSURFACEDESC2, so this bit and DDSD_LINEARSIZE tell
// which of the two is meant.
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
// DDSURFACEDESC2 has no member of its own for this; its depth-buffer bits are in
// ddpfPixelFormat.dwZBufferBitDepth.
constexpr DWORD DDSD_ZBUFFERBITDEPTH = 0x00000040;
constexpr DWORD DDSD_ALPHABITDEPTH = 0x00000080;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
constexpr DWORD DDSD_CKDESTOVERLAY = 0x00002000;
constexpr DWORD DDSD_CKDESTBLT = 0x00004000;
constexpr DWORD DDSD_CKSRCOVERLAY = 0x00008000;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
// The mipmap count and the refresh rate occupy the same four bytes, so this bit and the next say
// how to read them.
constexpr DWORD DDSD_MIPMAPCOUNT = 0x00020000;
constexpr DWORD DDSD_REFRESHRATE = 0x00040000;
constexpr DWORD DDSD_LINEARSIZE = 0x00080000;
constexpr DWORD DDSD_TEXTURESTAGE = 0x00100000;

// DDSCAPS2::dwCaps.
constexpr DWORD DDSCAPS_ALPHA = 0x00000002;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
// Marks a surface made together with others attached to it. A flipping primary combines this with
// DDSCAPS_FLIP and DDSCAPS_PRIMARYSURFACE, 0x218, and gives its number of back buffers.
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_OVERLAY = 0x00000080;
constexpr DWORD DDSCAPS_PALETTE = 0x00000100;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
// Asks for the pixels in system memory, as opposed to DDSCAPS_VIDEOMEMORY; a surface is placed in
// one or the other.
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_TEXTURE = 0x00001000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DDSCAPS_VISIBLE = 0x00008000;
constexpr DWORD DDSCAPS_WRITEONLY = 0x00010000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x00020000;
constexpr DWORD DDSCAPS_OWNDC = 0x00040000;
// Used along with DDSCAPS_TEXTURE and DDSCAPS_COMPLEX for a mipmap chain, 0x401008 in all.
constexpr DWORD DDSCAPS_MIPMAP = 0x00400000;
constexpr DWORD DDSCAPS_ALLOCONLOAD = 0x04000000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
constexpr DWORD DDSCAPS_NONLOCALVIDMEM = 0x20000000;
// DDSCAPS2::dwCaps2.
constexpr DWORD DDSCAPS2_HINTDYNAMIC = 0x00000004;
constexpr DWORD DDSCAPS2_HINTSTATIC = 0x00000008;
// These bits belong in dwCaps2 only. In dwCaps the same 0x10 would mean DDSCAPS_FLIP.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x00000010;
constexpr DWORD DDSCAPS2_OPAQUE = 0x00000080;

// DDPIXELFORMAT::dwFlags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
// The pixels hold nothing but alpha, whereas DDPF_ALPHAPIXELS says that alpha accompanies the
// colour.
constexpr DWORD DDPF_ALPHA = 0x00000002;
// The format is named by dwFourCC, so the bit count and masks do not describe it.
constexpr DWORD DDPF_FOURCC = 0x00000004;
constexpr DWORD DDPF_PALETTEINDEXED4 = 0x00000008;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
// The colour masks are valid. A 32-bit colour format with alpha sets this and DDPF_ALPHAPIXELS,
// 0x41.
constexpr DWORD DDPF_RGB = 0x00000040;
constexpr DWORD DDPF_COMPRESSED = 0x00000080;
constexpr DWORD DDPF_YUV = 0x00000200;
// The surface is itself a depth buffer, while DDPF_ZPIXELS marks colour pixels that also carry
// depth.
constexpr DWORD DDPF_ZBUFFER = 0x00000400;
constexpr DWORD DDPF_ZPIXELS = 0x00002000;
constexpr DWORD DDPF_STENCILBUFFER = 0x00004000;
constexpr DWORD DDPF_ALPHAPREMULT = 0x00008000;
constexpr DWORD DDPF_LUMINANCE = 0x00020000;

// SetCooperativeLevel.
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x00000004;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
// DirectDraw accepts exclusive mode only together with DDSCL_FULLSCREEN, so the usual pair is
// 0x11; DDSCL_NORMAL is the windowed alternative.
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;
constexpr DWORD DDSCL_ALLOWMODEX = 0x00000040;
constexpr DWORD DDSCL_MULTITHREADED = 0x00000400;
constexpr DWORD DDSCL_FPUSETUP = 0x00000800;

// Lock.
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
// The Lock, Flip and Blt flags are separate sets: waiting is 0x1 for Lock and Flip but 0x01000000
// for Blt, so the constants cannot be exchanged.
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDLOCK_READONLY = 0x00000010;
constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x00000800;

// Blt and Flip.
constexpr DWORD DDBLT_COLORFILL = 0x00000400;
// Tells Blt to use dwDDFX of its effects record. A plain colour fill needs DDBLT_COLORFILL
// instead, which reads dwFillColor.
constexpr DWORD DDBLT_DDFX = 0x00000800;
constexpr DWORD DDBLT_ASYNC = 0x00000004;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDFLIP_WAIT = 0x00000001;

// Enumeration callbacks.
constexpr HRESULT DDENUMRET_CANCEL = 0;
// The reverse of what the result codes suggest: 1 continues, and a callback that returns DD_OK (0)
// stops the enumeration.
constexpr HRESULT DDENUMRET_OK = 1;

// EnumDisplayModes.
constexpr DWORD DDEDM_REFRESHRATES = 0x00000001;

// Values for DDPIXELFORMAT::dwFourCC, meaningful when DDPF_FOURCC is set.
constexpr DWORD FOURCC_DXT1 = MAKEFOURCC('D', 'X', 'T', '1');
constexpr DWORD FOURCC_DXT3 = MAKEFOURCC('D', 'X', 'T', '3');
constexpr DWORD FOURCC_DXT5 = MAKEFOURCC('D', 'X', 'T', '5');

// ---- Records ---------------------------------------------------------------------------------
struct DDCOLORKEY {
    // The two values bound an inclusive range of colours; for a single key colour both hold the
    // same value. They are raw pixel values in the format of the surface.
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
using LPDDCOLORKEY = DDCOLORKEY*;

struct DDSCAPS2 {
    DWORD dwCaps;
    // A second, independent set of bits, which takes the DDSCAPS2_ constants.
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};
using LPDDSCAPS2 = DDSCAPS2*;

// Describes colour, depth, alpha, luminance and compressed formats in the same 32 bytes. dwFlags
// decides which member of each union is meant, so it has to be read before any of them.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    // Bits per pixel, whichever kind of format it is: 16 for a 5-6-5 colour surface.
    union {
        DWORD dwRGBBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
        DWORD dwLuminanceBitCount;
    };
    // For a 5-6-5 colour format the red, green and blue masks are 0xF800, 0x07E0 and 0x001F. In a
    // depth format this word is the number of stencil bits, not a mask.
    union {
        DWORD dwRBitMask;
        DWORD dwStencilBitDepth;
        DWORD dwLuminanceBitMask;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwZBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwStencilBitMask;
    };
    // Meaningful for a colour format when DDPF_ALPHAPIXELS is set; 0xFF000000 is the mask when
    // alpha fills the top byte.
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwLuminanceAlphaBitMask;
        DWORD dwRGBZBitMask;
    };
};
using LPDDPIXELFORMAT = DDPIXELFORMAT*;
// Eight 32-bit words; the unions add nothing, as each alternative is one DWORD.
static_assert(sizeof(DDPIXELFORMAT) == 32);

// The surface description keeps the platform's 124 bytes, as callers set dwSize 124. On the
// platform the surface pointer is a 32-bit word after a reserved word; in this 64-bit build the
// pointer takes the place of both (offset 32, 8 bytes), and the record is packed to 4 bytes so
// that the members after it keep their offsets.
#pragma pack(push, 4)
struct DDSURFACEDESC2 {
    // The caller sets this to 124 before passing the record, since DirectDraw recognises the kind
    // of record by its size.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        // Bytes from one row to the next, so row y starts at lpSurface + y * lPitch. It can be
        // more than the width times the pixel size, and it is signed.
        LONG lPitch;
        // Total bytes of a compressed surface: 64 by 64 in DXT1 is 16 * 16 blocks of 8 bytes,
        // 2048.
        DWORD dwLinearSize;
    };
    union {
        // Counts back buffers without the front one, so 1 means double buffering.
        DWORD dwBackBufferCount;
        DWORD dwDepth;
    };
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    // Filled in by Lock and good only until the matching Unlock. It is 8 bytes wide here and
    // starts where the reserved word stood.
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    // Starts at 72: the pointer ends at 40 and four colour keys of 8 bytes follow it.
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};
#pragma pack(pop)
using LPDDSURFACEDESC2 = DDSURFACEDESC2*;
// Without the packing the 8-byte pointer would give the record an alignment of 8 and pad it at the
// end to 128 bytes.
static_assert(sizeof(DDSURFACEDESC2) == 124);
static_assert(offsetof(DDSURFACEDESC2, lpSurface) == 32);
static_assert(offsetof(DDSURFACEDESC2, ddpfPixelFormat) == 72);
static_assert(offsetof(DDSURFACEDESC2, ddsCaps) == 104);

// Blt effects. Of the platform's 100-byte record this system only ever passes dwSize and a
// fill colour; the members that alternatively hold surface pointers keep only their 32-bit value
// forms, so the record keeps its size.
struct DDBLTFX {
    // Set to 100 by the caller before Blt gets the record.
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    // A raw pixel value in the destination's format, not a D3DCOLOR: full red on a 5-6-5 surface
    // is 0xF800.
    DWORD dwFillColor;
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
using LPDDBLTFX = DDBLTFX*;
// 21 words and two colour keys of 8 bytes: 84 + 16. Widening a member to a 64-bit pointer would
// break this.
static_assert(sizeof(DDBLTFX) == 100);

using LPDDENUMMODESCALLBACK = HRESULT (*)(LPDDSURFACEDESC desc, LPVOID context);
using LPDDENUMMODESCALLBACK2 = HRESULT (*)(LPDDSURFACEDESC2 desc, LPVOID context);
using LPDDENUMSURFACESCALLBACK = HRESULT (*)(LPDIRECTDRAWSURFACE surface, LPDDSURFACEDESC desc, LPVOID context);
using LPDDENUMSURFACESCALLBACK2 = HRESULT (*)(LPDIRECTDRAWSURFACE4 surface, LPDDSURFACEDESC2 desc, LPVOID context);

// ---- Interfaces ------------------------------------------------------------------------------
struct IDirectDraw : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Compact() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                                    IUnknown* outer) = 0;
    // DDSURFACEDESC has no definition, so a caller cannot fill one in here; surfaces are described
    // through IDirectDraw4 and DDSURFACEDESC2.
    virtual HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE source, LPDIRECTDRAWSURFACE* copy) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                                       LPDDENUMMODESCALLBACK callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                                   LPDDENUMSURFACESCALLBACK callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlipToGDISurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD count, LPDWORD codes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE* surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(BOOL* inBlank) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(GUID* driver) = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreDisplayMode() = 0;
    // Comes before creating surfaces or changing the display mode; DDERR_NOCOOPERATIVELEVELSET is
    // the code for leaving it out.
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;

protected:
    ~IDirectDraw() = default;
};

// Derives from IUnknown and not from IDirectDraw, so a pointer to one cannot be cast to the other;
// the change goes through QueryInterface. It repeats the older methods in the same order with
// newer record types and adds five at the end.
struct IDirectDraw4 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Compact() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                                    IUnknown* outer) = 0;
    // The caller owns the reference it gets in surface and gives it up with Release.
    virtual HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* surface,
                                                    IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE4 source, LPDIRECTDRAWSURFACE4* copy) = 0;
    // desc narrows the search, and null lists every mode. Refresh rates are told apart only with
    // DDEDM_REFRESHRATES. Note that context comes before callback.
    virtual HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                                                       LPDDENUMMODESCALLBACK2 callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                                                   LPDDENUMSURFACESCALLBACK2 callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlipToGDISurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD count, LPDWORD codes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE4* surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(BOOL* inBlank) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(GUID* driver) = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreDisplayMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // Takes two arguments more than the IDirectDraw form; a refreshRate of 0 leaves the choice to
    // the driver.
    virtual HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                                     DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceFromDC(HDC dc, LPDIRECTDRAWSURFACE4* surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreAllSurfaces() = 0;
    // Lets a program find out whether it may restore its surfaces yet, before it calls
    // RestoreAllSurfaces.
    virtual HRESULT STDMETHODCALLTYPE TestCooperativeLevel() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(LPDDDEVICEIDENTIFIER identifier, DWORD flags) = 0;

protected:
    ~IDirectDraw4() = default;
};

struct IDirectDrawSurface4 : IUnknown {
    // Joins a separately created surface to this one, which is how a depth buffer reaches its
    // render target.
    virtual HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE4 surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT rect) = 0;
    // A null rectangle stands for the whole surface. For a colour fill source and sourceRect are
    // null, and effects carries the colour.
    virtual HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect, DWORD flags,
                                          LPDDBLTFX effects) = 0;
    virtual HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH batch, DWORD count, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE4 source, LPRECT sourceRect,
                                              DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE4 surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK2 callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD flags, LPVOID context,
                                                         LPDDENUMSURFACESCALLBACK2 callback) = 0;
    // Exchanges the memory of front and back buffers while the interface pointers stay as they
    // are, so the same pointer remains the back buffer for the next frame.
    virtual HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE4 targetOverride, DWORD flags) = 0;
    // Finds an attached surface by its caps, for example the back buffer with DDSCAPS_BACKBUFFER,
    // and returns a reference that the caller must release.
    virtual HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE4* surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2 caps) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    // Needs a matching ReleaseDC; in DirectDraw the surface counts as locked in between.
    virtual HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG x, LPLONG y) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW directDraw, LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsLost() = 0;
    // Gives access to the pixels by filling in desc, whose dwSize must be set first. A null rect
    // locks the whole surface, and event is null in DirectDraw use.
    virtual HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Restore() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG x, LONG y) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) = 0;
    // Takes the rectangle that was given to Lock, or null if the whole surface was locked.
    virtual HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT sourceRect, LPDIRECTDRAWSURFACE4 dest, LPRECT destRect,
                                                    DWORD flags, LPDDOVERLAYFX effects) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD flags, LPDIRECTDRAWSURFACE4 reference) = 0;
    // The result is an untyped pointer, so the caller must know which interface it holds before
    // using it.
    virtual HRESULT STDMETHODCALLTYPE GetDDInterface(LPVOID* directDraw) = 0;
    virtual HRESULT STDMETHODCALLTYPE PageLock(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE PageUnlock(DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSurfaceDesc(LPDDSURFACEDESC2 desc, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID tag, LPVOID data, LPDWORD size) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID tag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUniquenessValue(LPDWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE ChangeUniquenessValue() = 0;

protected:
    ~IDirectDrawSurface4() = default;
};

inline constexpr GUID IID_IDirectDraw = {0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// The identifier to pass to QueryInterface on the object from DirectDrawCreate, which hands out
// the older interface.
inline constexpr GUID IID_IDirectDraw4 = {0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};
inline constexpr GUID IID_IDirectDrawSurface4 = {0x0B2B8630, 0xAD35, 0x11D0,
                                                 {0x8E, 0xA6, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

// The default driver when guid is null. The object owns a hidden OpenGL window of its own, so
// surfaces and drawing work before (and without) any visible window.
HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer);
