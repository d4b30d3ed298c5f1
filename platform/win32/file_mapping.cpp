/*
 * Maps open files into memory for reading, in two steps. CreateFileMappingA checks the request
 * against the file's size and fixes the size and a duplicate descriptor in a FileMapping.
 * MapViewOfFile maps a range inside that size and records its length by address in a table shared
 * by the whole process, where UnmapViewOfFile finds it again. A view stays usable after the
 * mapping and file handles are closed, because mmap does not need the descriptor once it has
 * returned.
 */
#include "file_internal.h"
#include "kernel_object.h"

#include <platform/debug_channel.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kAllocationGranularity = 65536;

// A mapping object keeps a descriptor of its own, so it outlives the file handle.
class FileMapping : public win32::KernelObject {
public:
    FileMapping(int fd, std::uint64_t size) : fd(fd), size(size) {}
    ~FileMapping() override { close(fd); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    const int fd;
    const std::uint64_t size;
};

// The views in the process with their lengths, which munmap needs back.
struct ViewTable {
    std::mutex lock;
    std::map<const void*, std::size_t> lengths;
};

ViewTable& Views()
{
    // Built once, at the first call, even if several threads make that call together.
    static ViewTable table;
    return table;
}

} // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CreateFileMappingA", file, protect, maximumSizeHigh,
                                   maximumSizeLow, name);
    std::shared_ptr<win32::File> object = win32::LookupHandleAs<win32::File>(file);
    if (!object) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    if (name) {
        SetLastError(call.Failed(ERROR_NOT_SUPPORTED));
        return nullptr;
    }
    if (protect != PAGE_READONLY) {
        // Files are only ever open for reading.
        SetLastError(call.Failed(ERROR_ACCESS_DENIED));
        return nullptr;
    }
    struct stat info;
    if (fstat(object->fd, &info) != 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return nullptr;
    }
    auto fileSize = static_cast<std::uint64_t>(info.st_size);
    // High 1 with low 0 asks for 4 GiB. Both zero ask for the file's present size, which an empty
    // file cannot supply.
    std::uint64_t size = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (size == 0) {
        if (fileSize == 0) {
            SetLastError(call.Failed(ERROR_FILE_INVALID));
            return nullptr;
        }
        size = fileSize;
    } else if (size > fileSize) {
        // A read-only mapping cannot grow the file.
        SetLastError(call.Failed(ERROR_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    // The duplicate has its own number, so closing the File's descriptor leaves it open, and the
    // close-on-exec flag is set in the same step.
    int fd = fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return nullptr;
    }
    return win32::InsertHandle(std::make_shared<FileMapping>(fd, size));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytesToMap)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "MapViewOfFile", mapping, desiredAccess,
                                   fileOffsetHigh, fileOffsetLow, bytesToMap);
    std::shared_ptr<FileMapping> object = win32::LookupHandleAs<FileMapping>(mapping);
    if (!object) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    if (desiredAccess != FILE_MAP_READ) {
        SetLastError(call.Failed(ERROR_ACCESS_DENIED));
        return nullptr;
    }
    std::uint64_t offset = (static_cast<std::uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
    // An offset of 65536 passes and 4096 does not, even where mmap itself would accept it as a
    // page boundary.
    if (offset % kAllocationGranularity != 0) {
        SetLastError(call.Failed(ERROR_MAPPED_ALIGNMENT));
        return nullptr;
    }
    // The offset is tested first so that the subtraction cannot wrap below zero. For a size of
    // 100000, an offset of 65536 leaves at most 34464 bytes.
    if (offset >= object->size || bytesToMap > object->size - offset) {
        SetLastError(call.Failed(ERROR_ACCESS_DENIED));
        return nullptr;
    }
    // Zero asks for the rest of the mapping, which is at least one byte after the check above.
    std::size_t length = bytesToMap != 0 ? bytesToMap : static_cast<std::size_t>(object->size - offset);
    void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED, object->fd, static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return nullptr;
    }
    ViewTable& views = Views();
    std::lock_guard guard(views.lock);
    views.lengths[view] = length;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "UnmapViewOfFile", baseAddress);
    std::size_t length = 0;
    {
        ViewTable& views = Views();
        std::lock_guard guard(views.lock);
        // Only the exact address that MapViewOfFile returned is found; a pointer into the middle
        // of a view fails.
        auto it = views.lengths.find(baseAddress);
        if (it == views.lengths.end()) {
            SetLastError(call.Failed(ERROR_INVALID_ADDRESS));
            return FALSE;
        }
        length = it->second;
        // The entry goes before the memory does. Once munmap has run, another thread's mmap may
        // get the same address, and erasing afterwards would remove that new view's entry.
        views.lengths.erase(it);
    }
    munmap(const_cast<void*>(baseAddress), length);
    return TRUE;
}
