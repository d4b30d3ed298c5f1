// The record KVeskVFS::OpenFile fills: where a file's bytes are and what keeps them alive.
#pragma once

#include <archive/KFileMapping.h>

#include <memory>

namespace VeskVFS {

// When data points into the archive, the record is valid while its KVeskVFS stays open;
// when it points into decoded or mapping, until the record is destroyed. The destructor
// frees decoded and unmaps mapping, and never touches the archive.
struct KVeskFile {
    KVeskFile() = default;
    KVeskFile(const KVeskFile&) = delete;
    KVeskFile& operator=(const KVeskFile&) = delete;

    std::unique_ptr<BYTE[]> decoded; // a decoded member, else null
    const BYTE* data = nullptr;      // the file's first byte
    KFileMapping mapping;            // a loose file's mapping
    DWORD size = 0;                  // bytes at data
};

} // namespace VeskVFS
