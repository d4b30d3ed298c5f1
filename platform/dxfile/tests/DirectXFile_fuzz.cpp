// Any bytes as a .X file, in any of its formats: registered as templates, then enumerated with
// the standard templates and walked to the bottom (names, GUIDs, packed data, references
// resolved, binary objects read), it fails with a result code or hands out objects that hold
// what they say, never a crash or a read out of bounds.
#include <platform/dxfile.h>
#include <platform/rmxftmpl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Reads the first and last byte of a block, so that a size larger than the allocation shows up
// under a memory sanitizer. The volatile pointer keeps the unused reads from being optimised away.
// An empty block has no last byte, and size - 1 would wrap.
void Touch(const void* block, DWORD size)
{
    if (size == 0)
        return;
    const auto* bytes = static_cast<const volatile std::uint8_t*>(block);
    (void)bytes[0];
    (void)bytes[size - 1];
}

// Asks for the length, then fetches the name with a buffer of that length; the second call must
// report the same length, or the run aborts. The extra byte keeps the buffer non-empty when the
// length is 0.
void Names(IDirectXFileObject* object)
{
    DWORD size = 0;
    if (FAILED(object->GetName(nullptr, &size)))
        return;
    std::vector<char> name(size + 1);
    DWORD held = size;
    if (SUCCEEDED(object->GetName(name.data(), &held)) && held != size)
        std::abort();
    GUID id;
    object->GetId(&id);
}

// Borrows data: the caller releases it, while children and interfaces obtained here are released
// here.
void Walk(IDirectXFileData* data, int depth)
{
    Names(data);
    const GUID* type = nullptr;
    data->GetType(&type);
    DWORD size = 0;
    void* block = nullptr;
    if (SUCCEEDED(data->GetData(nullptr, &size, &block)))
        Touch(block, size);
    // Bounds the recursion on deeply nested input. An object at depth 33 still has its name and
    // data read, but not its children.
    if (depth > 32)
        return;
    IDirectXFileObject* child = nullptr;
    while (SUCCEEDED(data->GetNextObject(&child))) {
        IDirectXFileData* childData = nullptr;
        IDirectXFileDataReference* reference = nullptr;
        IDirectXFileBinary* binary = nullptr;
        if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&childData)))) {
            Walk(childData, depth + 1);
            childData->Release();
        } else if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileDataReference,
                                                   reinterpret_cast<void**>(&reference)))) {
            Names(reference);
            IDirectXFileData* resolved = nullptr;
            if (SUCCEEDED(reference->Resolve(&resolved))) {
                // The target is named but not walked, as one that holds this reference would send
                // Walk round again.
                Names(resolved);
                resolved->Release();
            }
            reference->Release();
        } else if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileBinary, reinterpret_cast<void**>(&binary)))) {
            DWORD bytes = 0;
            LPCSTR mimeType = nullptr;
            binary->GetMimeType(&mimeType);
            if (SUCCEEDED(binary->GetSize(&bytes))) {
                std::vector<std::uint8_t> read(bytes + 1);
                DWORD got = 0;
                binary->Read(read.data(), bytes, &got);
                // A count above the number asked for would mean a write past what was requested.
                if (got > bytes)
                    std::abort();
            }
            binary->Release();
        }
        child->Release();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    IDirectXFile* file = nullptr;
    if (FAILED(DirectXFileCreate(&file)))
        std::abort();
    // The standard templates go in first, so inputs can use well-known objects without declaring
    // them. The result of the next call is ignored: input that fails as templates is still tried
    // as a file.
    file->RegisterTemplates(const_cast<char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES);
    file->RegisterTemplates(bytes.data(), static_cast<DWORD>(bytes.size()));
    DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
    IDirectXFileEnumObject* enumObject = nullptr;
    if (SUCCEEDED(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &enumObject))) {
        IDirectXFileData* object = nullptr;
        while (SUCCEEDED(enumObject->GetNextDataObject(&object))) {
            Walk(object, 0);
            object->Release();
        }
        enumObject->Release();
    }
    file->Release();
    return 0;
}
