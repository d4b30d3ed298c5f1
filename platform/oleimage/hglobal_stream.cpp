// A stream over a global memory block, read from its start; it may own the block.
#include "com_object.h"
#include "global_memory.h"

#include <platform/ole.h>

namespace oleimage {
namespace {

class HGlobalStream final : public ComObject<IStream, IID_IStream> {
public:
    HGlobalStream(HGLOBAL block, bool ownsBlock) : block(block), ownsBlock(ownsBlock) {}
    // Runs when Release drops the last reference.
    ~HGlobalStream() override
    {
        if (ownsBlock)
            GlobalFree(block);
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* read) override
    {
        if (buffer == nullptr && bytes > 0)
            return STG_E_INVALIDPOINTER;
        // Reading 6 bytes at a time from a 10-byte block gives 6 with S_OK, then 4 and 0 with
        // S_FALSE. S_FALSE is no failure, so OleLoadPicture goes on with the shorter count.
        const SIZE_T copied = CopyFromBlock(block, position, buffer, bytes);
        position += copied;
        if (read)
            *read = static_cast<ULONG>(copied);
        return copied == bytes ? S_OK : S_FALSE;
    }

private:
    HGLOBAL block;
    bool ownsBlock;
    SIZE_T position = 0;
};

} // namespace
} // namespace oleimage

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream)
{
    if (stream == nullptr)
        return E_POINTER;
    *stream = nullptr;
    if (block == nullptr)
        return E_INVALIDARG;
    *stream = new oleimage::HGlobalStream(block, deleteOnRelease != FALSE);
    // The new stream's one reference belongs to the caller. On the error returns above, the block
    // stays the caller's to free.
    return S_OK;
}
