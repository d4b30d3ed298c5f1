// Pictures of the archive decoded with DevIL into 8-bit RGBA, addressed by the screen position of
// the rectangle they are drawn over.
#pragma once

#include "ArchiveReader.h"

#include <IL/il.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A decoded picture, 8-bit RGBA, and the screen rectangle it covers.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    float left = 0, top = 0, right = 1024, bottom = 768;

    const std::uint8_t* At(float sx, float sy) const
    {
        const int x = std::clamp(int((sx - left) / (right - left) * width), 0, width - 1);
        const int y = std::clamp(int((sy - top) / (bottom - top) * height), 0, height - 1);
        return &rgba[(std::size_t(y) * width + x) * 4];
    }
    float Luma(float sx, float sy) const
    {
        const std::uint8_t* p = At(sx, sy);
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
};

inline bool Decode(InstalledArchive& archive, const std::string& path, Decoded& out)
{
    std::vector<std::uint8_t> bytes;
    if (!archive.Read(path, bytes))
        return false;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const bool loaded = ilLoadL(IL_TYPE_UNKNOWN, bytes.data(), ILuint(bytes.size())) == IL_TRUE;
    if (loaded) {
        out.width = ilGetInteger(IL_IMAGE_WIDTH);
        out.height = ilGetInteger(IL_IMAGE_HEIGHT);
        out.rgba.resize(std::size_t(out.width) * out.height * 4);
        ilCopyPixels(0, 0, 0, out.width, out.height, 1, IL_RGBA, IL_UNSIGNED_BYTE, out.rgba.data());
    }
    ilDeleteImages(1, &image);
    return loaded;
}

// DevIL started with the upper-left origin the saver uses.
inline void StartDecoder()
{
    ilInit();
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_ORIGIN_SET);
}
