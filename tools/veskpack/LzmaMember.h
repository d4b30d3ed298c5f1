// Compresses a member as the LZMA filter stores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An LZMA-alone member of bytes: lc 3, lp 0, pb 2, the real size in the header and a
// stream without end marker. False when the encoder fails.
bool EncodeLzmaMember(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& member);
