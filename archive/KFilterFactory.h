// Makes the decode filter an archive's filter record names, and releases it.
#pragma once

#include <archive/IDecodeFilter.h>

namespace VeskVFS {

class KFilterFactory {
public:
    // A new filter for the 16-byte identity (owned by the caller), or null for an unknown one.
    IDecodeFilter* CreateFilter(const GUID* id) const;
    void ReleaseFilter(IFilter* filter) const;
};

} // namespace VeskVFS
