/*
 * Handles path names as text, asking the system only for the current directory. PosixPathOf checks
 * and converts a name for the file calls and for GetFullPathNameA, which makes the result absolute
 * and resolves its dot components. _splitpath works on its own and cuts a path into drive,
 * directory, name and extension.
 */
#include "file_internal.h"

#include <platform/debug_channel.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace win32 {

bool PosixPathOf(LPCSTR name, std::string& path)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "PosixPathOf", name, path);
    if (!name) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return false;
    }
    std::size_t length = std::strlen(name);
    if (length == 0) {
        SetLastError(call.Failed(ERROR_PATH_NOT_FOUND));
        return false;
    }
    if (length >= static_cast<std::size_t>(MAX_PATH)) {
        SetLastError(call.Failed(ERROR_FILENAME_EXCED_RANGE));
        return false;
    }
    // The caller's string is first written here, so a rejected name leaves it unchanged.
    path.assign(name, length);
    if (length >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        // There is one file system root, whatever the drive letter; "C:foo" is "/foo" too.
        path.erase(0, 2);
        if (path.empty() || (path[0] != '\\' && path[0] != '/'))
            path.insert(path.begin(), '/');
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return true;
}

} // namespace win32

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetFullPathNameA", fileName, bufferLength, buffer,
                                   filePart);
    std::string path;
    if (!win32::PosixPathOf(fileName, path))
        return 0;
    // PosixPathOf never succeeds with an empty path, so reading the first and last characters is
    // valid.
    if (path[0] != '/') {
        std::vector<char> cwd(4096);
        if (!getcwd(cwd.data(), cwd.size())) {
            SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
            return 0;
        }
        path = std::string(cwd.data()) + "/" + path;
    }

    // Resolve the components by name, as the platform does, without asking the file system.
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // For "/a/../b" the pieces are "", "a", ".." and "b", which leave "/b". Empty pieces from
    // doubled slashes vanish, and ".." at the root has nothing to remove.
    while (begin <= path.size()) {
        // Without a further slash, find gives npos and min turns it into the path's length; begin
        // then passes the end and the loop stops.
        std::size_t end = std::min(path.find('/', begin), path.size());
        std::string part = path.substr(begin, end - begin);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        begin = end + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += "/" + part;
    // A closing slash is lost in the split and is put back here; an empty result is the root
    // itself.
    bool endsInSeparator = path.back() == '/' || full.empty();
    if (endsInSeparator)
        full += "/";

    if (full.size() >= static_cast<std::size_t>(MAX_PATH)) {
        SetLastError(call.Failed(ERROR_FILENAME_EXCED_RANGE));
        return 0;
    }
    DWORD length = static_cast<DWORD>(full.size());
    // Too small a buffer gets the size needed with the NUL, success the length without it.
    // "/tmp/a" returns 7 for a buffer of 6 and 6 for a buffer of 7.
    if (!buffer || bufferLength <= length)
        return length + 1;
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart)
        *filePart = endsInSeparator ? nullptr : buffer + full.rfind('/') + 1;
    return length;
}

namespace {

// Copies [begin, end) into out (capacity bytes with the NUL), cut to fit.
void CopyPart(const char* begin, const char* end, char* out, std::size_t capacity)
{
    if (!out)
        return;
    std::size_t length = std::min(static_cast<std::size_t>(end - begin), capacity - 1);
    std::memcpy(out, begin, length);
    out[length] = '\0';
}

} // namespace

// "C:\dir\a.tar.gz" gives "C:", "\dir\", "a.tar" and ".gz".
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (!path)
        path = "";
    const char* end = path + std::strlen(path);
    const char* rest = path;
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        rest = path + 2;
    CopyPart(path, rest, drive, _MAX_DRIVE);

    const char* name = rest;
    for (const char* p = rest; p != end; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    CopyPart(rest, name, dir, _MAX_DIR);

    // Starting at the end makes the extension empty when the name has no dot. The search begins
    // after the last separator, so a dot in a directory name does not count.
    const char* dot = end;
    for (const char* p = name; p != end; ++p) {
        if (*p == '.')
            dot = p;
    }
    CopyPart(name, dot, fname, _MAX_FNAME);
    CopyPart(dot, end, ext, _MAX_EXT);
}
