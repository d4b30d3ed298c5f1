// Any bytes as a stored member for the archive's decode filters, the cipher and LZMA, with the
// filter parameters and the member's name taken from the input: the size asked for is the size
// written at most, every decode stays inside its buffer, and the LZMA filter's state, kept from
// member to member, survives a damaged one.
#include <archive/KAchiverDecoder.h>
#include <archive/KCryptoDecoder.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void DecodeWith(VeskVFS::IDecodeFilter& filter, const char* name, const BYTE* stored, DWORD length)
{
    (void)filter.Accepts(name);
    DWORD size = 0;
    if (filter.Decode(name, stored, length, nullptr, &size) != 0)
        std::abort();
    // Within the fuzzer's memory limit; a larger claim is checked by its size alone.
    if (size > 64u << 20)
        return;
    const auto output = std::make_unique<BYTE[]>(size + 1);
    DWORD capacity = size;
    if (filter.Decode(name, stored, length, output.get(), &capacity) > size)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One byte of parameter length, the parameters, a name up to its NUL, then the member.
    static VeskVFS::KAchiverDecoder kept;
    if (size < 1)
        return 0;
    const std::size_t paramsLength = std::min<std::size_t>(data[0], size - 1);
    const BYTE* params = data + 1;
    std::size_t at = 1 + paramsLength;
    std::string name;
    while (at < size && data[at] != 0)
        name += static_cast<char>(data[at++]);
    at = std::min(at + 1, size);
    const BYTE* stored = data + at;
    const auto length = static_cast<DWORD>(size - at);

    VeskVFS::KCryptoDecoder cipher;
    cipher.SetParams(params, static_cast<DWORD>(paramsLength));
    DecodeWith(cipher, name.c_str(), stored, length);

    VeskVFS::KAchiverDecoder fresh;
    fresh.SetParams(params, static_cast<DWORD>(paramsLength));
    DecodeWith(fresh, name.c_str(), stored, length);
    DecodeWith(fresh, nullptr, stored, length);
    DecodeWith(kept, nullptr, stored, length);
    return 0;
}
