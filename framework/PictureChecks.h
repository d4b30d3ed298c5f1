// The checks a picture passes before DevIL decodes it. DevIL trusts a file's header: the sizes,
// palette lengths and level counts it states decide what DevIL reads and allocates. A damaged
// header could make it read past the data or past a palette, allocate far more than the data
// holds, or decode for a long time; a picture that passes holds everything its header states, at
// a size a texture can take. Palettized BMPs that do not state their whole palette (it is shorter
// than their bit depth allows, or its count is left 0), and BMPs with the small 12-byte header,
// are handed on rewritten with a 40-byte header and a whole palette, stated: the form in which
// DevIL never looks a colour up past the palette.
#pragma once

#include <platform/d3d.h>

#include <cstdint>
#include <vector>

// The largest texture side the device makes.
constexpr std::uint32_t kMaxPictureSide = 4096;

class LoadablePicture {
public:
    // Checks the BMP, JPEG or DDS picture; any other data does not pass.
    LoadablePicture(const void* data, std::uint32_t size);

    bool Passes() const { return passes_; }
    // What DevIL is given: the data itself, or its rewritten copy.
    const void* Data() const { return rewritten_.empty() ? data_ : rewritten_.data(); }
    std::uint32_t Size() const { return rewritten_.empty() ? size_ : std::uint32_t(rewritten_.size()); }

private:
    const BYTE* data_;
    std::uint32_t size_;
    std::vector<BYTE> rewritten_;
    bool passes_ = false;
};
