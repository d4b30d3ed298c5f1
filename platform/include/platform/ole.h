// The system's OLE picture object and what it stands on: OLE start and end per thread,
// movable global memory blocks, a stream over such a block, and the picture that decodes a
// JPEG file from a stream and draws it stretched into a window's paint DC.
#pragma once

#include <platform/com.h>
#include <platform/win32_types.h>

// ---- OLE on the calling thread ----
// S_OK the first time, S_FALSE when the thread has it already; every call needs its
// OleUninitialize. The reserved argument must be null.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();

constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
// OleLoadPicture: the data is no picture it can decode.
constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1u);

// ---- Global memory blocks ----
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr DWORD ERROR_DISCARDED = 157;
constexpr DWORD ERROR_NOT_LOCKED = 158;

// A movable block of bytes (zeroed); null when it cannot be had or flags is not GMEM_MOVEABLE.
// A block of no bytes is discarded: GlobalLock gives null (ERROR_DISCARDED).
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's bytes, valid until the matching GlobalUnlock; each lock counts.
LPVOID GlobalLock(HGLOBAL block);
// Non-zero while the block stays locked; 0 with ERROR_SUCCESS once the last lock is gone.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null when freed; the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);

// ---- Streams ----
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);

struct IStream : IUnknown {
    // Copies up to bytes bytes from the current position; S_FALSE when fewer were left.
    virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* read) = 0;
};
using LPSTREAM = IStream*;

inline constexpr GUID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A stream reading the block from its start; with deleteOnRelease the stream frees the block
// when its last reference goes. E_INVALIDARG for a null block (this system never asks the call
// to make one), E_POINTER for a null out.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream);

// ---- The picture ----
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

// Sizes are in HIMETRIC units (hundredths of a millimetre, at 96 pixels per inch).
struct IPicture : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source area (HIMETRIC, y upwards from the picture's bottom edge, so source y
    // at the height and a negative source height give the picture upright) stretched into the
    // pixel rectangle x, y, width, height of the DC's window. E_INVALIDARG for a DC that is
    // no window's paint DC or an empty rectangle.
    virtual HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG width, LONG height,
                                             OLE_XPOS_HIMETRIC sourceX, OLE_YPOS_HIMETRIC sourceY,
                                             OLE_XSIZE_HIMETRIC sourceWidth, OLE_YSIZE_HIMETRIC sourceHeight,
                                             const RECT* bounds) = 0;
};
using LPPICTURE = IPicture*;

inline constexpr GUID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// Reads size bytes of a JPEG file from the stream and decodes it into a new picture
// (*object, one reference). CO_E_NOTINITIALIZED without OleInitialize, E_NOINTERFACE for an
// interface other than IID_IPicture, CTL_E_INVALIDPICTURE for data that does not decode.
HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID riid, LPVOID* object);
