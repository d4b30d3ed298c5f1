// What the file, mapping and path calls share inside the stand-in.
#pragma once

#include "kernel_object.h"

#include <platform/win32.h>

#include <string>

namespace win32 {

// An open file: the descriptor is closed with the last reference to the object.
class File : public KernelObject {
public:
    explicit File(int fd) : fd(fd) {}
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const int fd;
};

// The POSIX path for a Win32 path: "\" becomes "/", and a drive prefix ("C:") becomes the
// root of the file system. False with the last error set when the name is null, empty or
// MAX_PATH characters long or longer.
bool PosixPathOf(LPCSTR name, std::string& path);

} // namespace win32
