// A read-only mapping of a whole file: view, mapped size and mapping handle, owned.
#pragma once

#include <platform/win32.h>

namespace VeskVFS {

class KFileMapping {
public:
    KFileMapping() = default;
    ~KFileMapping();
    KFileMapping(KFileMapping&& other) noexcept;
    KFileMapping& operator=(KFileMapping&& other) noexcept;

    // Maps the whole open file read-only, replacing what was mapped before. The result is
    // the failing call's result code (an empty file cannot be mapped); the file handle may be
    // closed afterwards.
    HRESULT Map(HANDLE file);

    const BYTE* view = nullptr;
    SIZE_T size = 0;
    HANDLE handle = nullptr;
};

// The result code of the Win32 call that just failed.
HRESULT LastErrorResult();

} // namespace VeskVFS
