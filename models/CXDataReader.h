// Walks the packed member block that IDirectXFileData::GetData gives, member by member, never
// past its end: every read reports whether the block still held it.
#pragma once

#include <platform/win32_types.h>

#include <cstdint>
#include <cstring>

class CXDataReader {
public:
    CXDataReader(const void* data, DWORD size) : at_(static_cast<const BYTE*>(data)), left_(data ? size : 0) {}

    bool Dword(std::uint32_t& v) { return Copy(&v, 4); }
    bool Float(float& v) { return Copy(&v, 4); }
    // A STRING member: a pointer to text owned by the data object (null is refused).
    bool String(const char*& v) { return Copy(&v, sizeof(v)) && v != nullptr; }
    // count elements of elementSize bytes, in place (unaligned): the caller copies them out.
    const BYTE* Block(std::uint64_t count, std::size_t elementSize)
    {
        std::uint64_t bytes = count * elementSize;
        if (count != 0 && bytes / count != elementSize)
            return nullptr;
        if (bytes > left_)
            return nullptr;
        const BYTE* p = at_;
        at_ += bytes;
        left_ -= static_cast<DWORD>(bytes);
        return p;
    }
    DWORD Left() const { return left_; }

private:
    bool Copy(void* out, std::size_t bytes)
    {
        if (left_ < bytes)
            return false;
        std::memcpy(out, at_, bytes);
        at_ += bytes;
        left_ -= static_cast<DWORD>(bytes);
        return true;
    }

    const BYTE* at_;
    DWORD left_;
};
