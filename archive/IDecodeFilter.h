// A decode filter that takes the parameter blob of the archive's filter record.
#pragma once

#include <archive/IFilter.h>

namespace VeskVFS {

class IDecodeFilter : public IFilter {
public:
    // Called once, right after the filter is made, when the archive carries parameters.
    virtual void SetParams(const BYTE* params, DWORD length) = 0;
};

} // namespace VeskVFS
