/*
 * Undoes a repeating-key XOR one byte at a time, so the output is as long as the input; the
 * ignored parameters leave the extension list empty, which accepts every name.
 */
#include <archive/KCryptoDecoder.h>

#include <archive/VeskFilterSettings.h>

namespace VeskVFS {

static_assert(sizeof kCryptoKey == 12, "the cipher's key is 11 letters");

const GUID* KCryptoDecoder::GetID() const { return &kCryptoDecoderId; }

DWORD KCryptoDecoder::Decode(const char*, const BYTE* stored, DWORD length, BYTE* output, DWORD* capacity)
{
    if (*capacity < length) {
        *capacity = length;
        return 0;
    }
    // The array's closing NUL is not part of the key: k runs from 0 to 10, and byte 11 meets key
    // letter 0 again.
    constexpr std::size_t cycle = sizeof kCryptoKey - 1;
    std::size_t k = 0;
    for (DWORD i = 0; i < length; ++i) {
        output[i] = stored[i] ^ static_cast<BYTE>(kCryptoKey[k]);
        if (++k == cycle)
            k = 0;
    }
    *capacity = length;
    return length;
}

bool KCryptoDecoder::Accepts(const char* name) const { return !name || extensions.Matches(name); }

void KCryptoDecoder::SetParams(const BYTE*, DWORD) {}

} // namespace VeskVFS
