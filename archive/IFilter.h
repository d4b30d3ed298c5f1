// A decode filter of an archive: decodes the stored directory and the members it accepts.
#pragma once

#include <platform/win32_types.h>

namespace VeskVFS {

class IFilter {
public:
    virtual const GUID* GetID() const = 0;

    // Decodes length stored bytes into output. When *capacity is smaller than the decoded
    // size, nothing is written: *capacity is set to that size and the result is 0. Otherwise
    // the result is the number of bytes written. name is the member's own name, or null for
    // the directory.
    virtual DWORD Decode(const char* name, const BYTE* stored, DWORD length, BYTE* output, DWORD* capacity) = 0;

    // Whether the filter applies to a member's own name; null (the directory) is always accepted.
    virtual bool Accepts(const char* name) const = 0;

    virtual ~IFilter() = 0;
};

inline IFilter::~IFilter() = default;

} // namespace VeskVFS
