// One entry of the archive's directory: a file or a folder.
#pragma once

#include <platform/win32_types.h>

#include <cstddef>

namespace VeskVFS {

// The longest name an entry holds; a path component is compared on at most this many characters.
inline constexpr std::size_t kMaxEntryName = 34;

struct KVeskEntry {
    char entryName[kMaxEntryName + 1]; // NUL-terminated
    BYTE isDirectory;
    DWORD reserved;
    DWORD size;   // file: stored size; folder: number of children
    DWORD offset; // file: offset in the data area; folder: index of the first child
};
static_assert(sizeof(KVeskEntry) == 48);
static_assert(offsetof(KVeskEntry, size) == 40 && offsetof(KVeskEntry, offset) == 44);

} // namespace VeskVFS
