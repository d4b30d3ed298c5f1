// The file extensions a filter applies to, as the archive's filter parameters carry them.
#pragma once

#include <platform/win32_types.h>

#include <memory>

namespace VeskVFS {

struct KExtensionList {
    // NUL-terminated extensions without their dot, each spelled backwards ("png" is "gnp"),
    // ended by an empty one.
    std::unique_ptr<BYTE[]> list;
    DWORD length = 0; // 0: no list, every name matches

    // Whether the name ends in "." and one of the extensions (case matters).
    bool Matches(const char* name) const;

    // Takes the scrambled blob of the filter record as the list.
    void Unscramble(const BYTE* blob, DWORD blobLength);
};

} // namespace VeskVFS
