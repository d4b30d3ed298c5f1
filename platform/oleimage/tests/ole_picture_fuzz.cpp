// Any bytes handed to the OLE picture loader either give a picture or fail; none may crash or
// hang it.
#include <platform/ole.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const HRESULT started = OleInitialize(nullptr);
    (void)started;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (size > 0) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(block, TRUE, &stream) < 0)
        return 0;
    IPicture* picture = nullptr;
    if (OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)) >= 0)
        picture->Release();
    stream->Release();
    return 0;
}
