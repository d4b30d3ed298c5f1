/*
 * Maps a file into memory and hands the view, its size and the mapping handle from owner to owner
 * by moves that leave the source empty, so each is released once.
 */
#include <archive/KFileMapping.h>

#include <utility>

namespace VeskVFS {

HRESULT LastErrorResult()
{
    DWORD error = GetLastError();
    // A failure must never read as success, even from a call that left no error behind.
    return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

KFileMapping::~KFileMapping()
{
    if (view)
        UnmapViewOfFile(view);
    if (handle)
        CloseHandle(handle);
}

KFileMapping::KFileMapping(KFileMapping&& other) noexcept
    : view(std::exchange(other.view, nullptr)), size(std::exchange(other.size, 0)),
      handle(std::exchange(other.handle, nullptr))
{
}

KFileMapping& KFileMapping::operator=(KFileMapping&& other) noexcept
{
    // The old mapping moves into a local, which releases it on return, after the new values are in
    // place.
    KFileMapping old(std::move(*this));
    view = std::exchange(other.view, nullptr);
    size = std::exchange(other.size, 0);
    handle = std::exchange(other.handle, nullptr);
    return *this;
}

HRESULT KFileMapping::Map(HANDLE file)
{
    KFileMapping mapped;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // INVALID_FILE_SIZE is also a possible low half of a large file's size, so only the last error
    // tells a failure from such a size.
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        return LastErrorResult();
    mapped.handle = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapped.handle)
        return LastErrorResult();
    mapped.view = static_cast<const BYTE*>(MapViewOfFile(mapped.handle, FILE_MAP_READ, 0, 0, 0));
    if (!mapped.view)
        return LastErrorResult();
    mapped.size = static_cast<SIZE_T>((static_cast<std::uint64_t>(high) << 32) | low);
    *this = std::move(mapped);
    return S_OK;
}

} // namespace VeskVFS
