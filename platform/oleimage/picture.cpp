// The OLE picture object: a decoded JPEG file that reports its size in HIMETRIC units and
// draws any part of itself stretched into a window's paint DC.
#include "com_object.h"
#include "jpeg_picture.h"
#include "ole_thread.h"
#include "picture_render.h"

#include <platform/ole.h>

#include <new>
#include <vector>

namespace oleimage {
namespace {

// HIMETRIC units per pixel at the screen's 96 pixels per inch: 2540 per inch.
constexpr long kHimetricPerInch = 2540;
constexpr long kPixelsPerInch = 96;

LONG PixelsToHimetric(int pixels) { return static_cast<LONG>((pixels * kHimetricPerInch + kPixelsPerInch / 2) / kPixelsPerInch); }

class Picture final : public ComObject<IPicture, IID_IPicture> {
public:
    explicit Picture(PicturePixels pixels) : pixels(std::move(pixels)) {}

    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) override
    {
        if (width == nullptr)
            return E_POINTER;
        *width = PixelsToHimetric(pixels.width);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) override
    {
        if (height == nullptr)
            return E_POINTER;
        *height = PixelsToHimetric(pixels.height);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG width, LONG height, OLE_XPOS_HIMETRIC sourceX,
                                     OLE_YPOS_HIMETRIC sourceY, OLE_XSIZE_HIMETRIC sourceWidth,
                                     OLE_YSIZE_HIMETRIC sourceHeight, const RECT*) override
    {
        if (dc == nullptr || width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
            return E_INVALIDARG;
        // HIMETRIC y runs up from the picture's bottom edge; picture rows run down from its top.
        const double perColumn = double(PixelsToHimetric(pixels.width)) / pixels.width;
        const double perRow = double(PixelsToHimetric(pixels.height)) / pixels.height;
        const double top = pixels.height - sourceY / perRow;
        return RenderPixels(dc, pixels, x, y, width, height, sourceX / perColumn, top, sourceWidth / perColumn,
                            -sourceHeight / perRow);
    }

private:
    PicturePixels pixels;
};

} // namespace
} // namespace oleimage

HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL, REFIID riid, LPVOID* object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!oleimage::OleStartedOnThisThread())
        return CO_E_NOTINITIALIZED;
    if (riid != IID_IPicture)
        return E_NOINTERFACE;
    if (stream == nullptr || size <= 0)
        return E_INVALIDARG;
    std::vector<BYTE> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    ULONG read = 0;
    if (stream->Read(bytes.data(), static_cast<ULONG>(size), &read) < 0)
        return CTL_E_INVALIDPICTURE;
    oleimage::PicturePixels pixels;
    if (!oleimage::DecodeJpeg(bytes.data(), read, pixels))
        return CTL_E_INVALIDPICTURE;
    *object = static_cast<IPicture*>(new oleimage::Picture(std::move(pixels)));
    return S_OK;
}
