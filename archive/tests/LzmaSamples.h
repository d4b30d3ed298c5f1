// LZMA-alone members made by outside encoders: liblzma's raw encoder and the xz program.
#pragma once

#include <archive/KAchiverDecoder.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <lzma.h>

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Text that compresses well but not trivially: numbered lines of a few words.
inline std::string SampleText(std::size_t size)
{
    static const char* const words[] = {"lake", "ice", "duck", "goose", "reed", "snow", "leaf", "rain"};
    std::string text;
    for (unsigned i = 0; text.size() < size; ++i)
        text += std::to_string(i * 2654435761u % 1000) + " " + words[i % 8] + " " + words[(i / 8) % 8] + "\n";
    text.resize(size);
    return text;
}

// The 13-byte member header: properties, dictionary size, 64-bit uncompressed size.
inline Bytes LzmaHeader(std::uint32_t lc, std::uint32_t lp, std::uint32_t pb, std::uint32_t dictionary,
                        std::uint64_t size)
{
    Bytes header(VeskVFS::kLzmaHeaderSize);
    header[0] = static_cast<std::uint8_t>((pb * 5 + lp) * 9 + lc);
    std::memcpy(&header[1], &dictionary, 4);
    std::memcpy(&header[5], &size, 8);
    return header;
}

// A member of text by liblzma's raw encoder, with or without the end marker.
inline Bytes RawLzmaMember(const std::string& text, bool endMarker, std::uint32_t lc = 3, std::uint32_t lp = 0,
                           std::uint32_t pb = 2)
{
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 1);
    options.lc = lc;
    options.lp = lp;
    options.pb = pb;
    options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes member = LzmaHeader(lc, lp, pb, options.dict_size, text.size());
    std::size_t written = member.size();
    member.resize(written + text.size() * 2 + 1024);
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                               member.data(), &written, member.size()) != LZMA_OK)
        return {};
    member.resize(written);
    return member;
}

// A member of text by "xz --format=lzma", which writes the unknown-size marker; patched to
// the real size when asked.
inline Bytes XzMember(const std::string& text, bool patchSize)
{
    std::string stem = (std::filesystem::temp_directory_path() / "talvera-xz-XXXXXX").string();
    int fd = mkstemp(stem.data());
    if (fd < 0)
        return {};
    close(fd);
    std::ofstream(stem, std::ios::binary) << text;
    std::string command = "xz --format=lzma -6 -c '" + stem + "' > '" + stem + ".lzma'";
    Bytes member;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(stem + ".lzma", std::ios::binary);
        member.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(stem);
    std::filesystem::remove(stem + ".lzma");
    if (patchSize && member.size() >= VeskVFS::kLzmaHeaderSize) {
        std::uint64_t size = text.size();
        std::memcpy(&member[5], &size, 8);
    }
    return member;
}
