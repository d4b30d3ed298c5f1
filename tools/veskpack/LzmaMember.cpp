/*
 * Writes the 13 header bytes by hand, then has liblzma append a raw LZMA1 stream behind them. The
 * header fields come from the same options the encoder gets, so the two must change together.
 */
#include "LzmaMember.h"

#include <archive/KAchiverDecoder.h>

#include <cstring>
#include <lzma.h>

bool EncodeLzmaMember(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& member)
{
    lzma_options_lzma options{};
    // The preset call returns true on failure.
    if (lzma_lzma_preset(&options, 6))
        return false;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.ext_flags = 0; // no end marker: the header holds the size
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    member.assign(VeskVFS::kLzmaHeaderSize, 0);
    // Packs the three settings into one byte: (2 * 5 + 0) * 9 + 3 = 93.
    member[0] = static_cast<std::uint8_t>((options.pb * 5 + options.lp) * 9 + options.lc);
    std::uint32_t dictionarySize = options.dict_size;
    std::uint64_t uncompressedSize = size;
    std::memcpy(&member[1], &dictionarySize, sizeof dictionarySize);
    std::memcpy(&member[5], &uncompressedSize, sizeof uncompressedSize);

    // Bytes that do not compress grow by far less than half.
    std::size_t written = member.size();
    // written starts just past the header and the encoder advances it; the 4096 bytes give even an
    // empty input room.
    member.resize(written + size + size / 2 + 4096);
    lzma_ret result = lzma_raw_buffer_encode(filters, nullptr, bytes, size, member.data(), &written, member.size());
    if (result != LZMA_OK)
        return false;
    member.resize(written);
    return true;
}
