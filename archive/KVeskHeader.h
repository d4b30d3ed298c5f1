// The archive file's header and the filter record that may follow it.
#pragma once

#include <platform/win32_types.h>

#include <bit>

static_assert(std::endian::native == std::endian::little, "the archive's numbers are little-endian, read in place");

namespace VeskVFS {

// The eight bytes every archive starts with, the NUL included.
inline constexpr char kVeskMagic[8] = "VeskVFS";

struct KVeskHeader {
    char magic[8];
    DWORD directoryOffset; // file offset of the stored directory
    DWORD directorySize;   // size of the stored (possibly encoded) directory
    DWORD filterFlag;      // nonzero: a filter record follows the header
    DWORD reserved;
};
static_assert(sizeof(KVeskHeader) == 24);

// Right behind the header when filterFlag is set; paramsLength bytes of parameters follow it.
struct KVeskFilterRecord {
    GUID filterId;
    DWORD paramsLength;
};
static_assert(sizeof(KVeskFilterRecord) == 20);

} // namespace VeskVFS
