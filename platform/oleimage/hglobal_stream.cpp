// A stream over a global memory block, read from its start; it may own the block.
#include "global_memory.h"

#include <platform/ole.h>

#include <atomic>

namespace oleimage {
namespace {

class HGlobalStream final : public IStream {
public:
    HGlobalStream(HGLOBAL block, bool ownsBlock) : block(block), ownsBlock(ownsBlock) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (riid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references;
        if (left == 0) {
            if (ownsBlock)
                GlobalFree(block);
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* read) override
    {
        if (buffer == nullptr && bytes > 0)
            return STG_E_INVALIDPOINTER;
        const SIZE_T copied = CopyFromBlock(block, position, buffer, bytes);
        position += copied;
        if (read)
            *read = static_cast<ULONG>(copied);
        return copied == bytes ? S_OK : S_FALSE;
    }

private:
    ~HGlobalStream() = default;

    std::atomic<ULONG> references{1};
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
    return S_OK;
}
