/*
 * Opens existing regular files for reading and serves reads and size queries through handles.
 * CreateFileA converts the name, checks and opens the file, and stores the descriptor in a File
 * object behind a new handle. ReadFile and GetFileSize look that object up and hold a reference
 * while they work, so a CloseHandle on another thread cannot close the descriptor under them.
 */
#include "file_internal.h"
#include "kernel_object.h"

#include <platform/debug_channel.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

File::~File() { close(fd); }

} // namespace win32

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD, HANDLE)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CreateFileA", fileName, desiredAccess,
                                   creationDisposition);
    // Any access other than plain reading, or any disposition other than opening what exists,
    // fails before the name is looked at.
    if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING) {
        SetLastError(call.Failed(ERROR_NOT_SUPPORTED));
        return INVALID_HANDLE_VALUE;
    }
    std::string path;
    // PosixPathOf has already set the last error.
    if (!win32::PosixPathOf(fileName, path))
        return INVALID_HANDLE_VALUE;

    // Look before opening: opening a device or a pipe can block or have effects of its own,
    // and none of them is a file here.
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return INVALID_HANDLE_VALUE;
    }
    if (!S_ISREG(info.st_mode)) {
        SetLastError(call.Failed(ERROR_ACCESS_DENIED));
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return INVALID_HANDLE_VALUE;
    }
    // The name may have been replaced in between; what is open must still be a file.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(call.Failed(ERROR_ACCESS_DENIED));
        return INVALID_HANDLE_VALUE;
    }
    return win32::InsertHandle(std::make_shared<win32::File>(fd));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "ReadFile", file, buffer, bytesToRead, bytesRead,
                                   overlapped);
    // Cleared first so that every failure below reports zero bytes, even one that comes after part
    // of the data was read.
    if (bytesRead)
        *bytesRead = 0;
    std::shared_ptr<win32::File> object = win32::LookupHandleAs<win32::File>(file);
    if (!object) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    if (overlapped || (!buffer && bytesToRead != 0)) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    DWORD done = 0;
    // One read may bring less than was asked for, so the loop runs until the request is full or
    // the file ends. With 10 bytes left and 16 wanted, the first read gives 10, the second gives
    // 0, and the call succeeds with a count of 10.
    while (done < bytesToRead) {
        ssize_t n = read(object->fd, static_cast<char*>(buffer) + done, bytesToRead - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
            return FALSE;
        }
        if (n == 0) {
            SetLastError(ERROR_HANDLE_EOF);
            break;
        }
        done += static_cast<DWORD>(n);
    }
    if (bytesRead)
        *bytesRead = done;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetFileSize", file, fileSizeHigh);
    std::shared_ptr<win32::File> object = win32::LookupHandleAs<win32::File>(file);
    struct stat info;
    if (!object) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return INVALID_FILE_SIZE;
    }
    if (fstat(object->fd, &info) != 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    // A file of 5 GiB gives 1 here and 0x40000000 as the return value.
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    // A size whose low half reads INVALID_FILE_SIZE is told apart by a clear last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}
