/*
 * Writes the bytes in binary mode and counts a failed fclose as a failure too, since buffered data
 * may reach the file only then.
 */
#include <assetgen/common/WriteFile.h>

#include <cstdio>

namespace assetgen {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

} // namespace assetgen
