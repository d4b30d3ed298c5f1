// The cipher filter: a cyclic XOR with the build's key over every member and the directory.
#pragma once

#include <archive/IDecodeFilter.h>
#include <archive/KExtensionList.h>

namespace VeskVFS {

// {21D3C3D1-6760-4646-836C-82B954D754E8}
inline constexpr GUID kCryptoDecoderId = {0x21D3C3D1, 0x6760, 0x4646, {0x83, 0x6C, 0x82, 0xB9, 0x54, 0xD7, 0x54, 0xE8}};

class KCryptoDecoder : public IDecodeFilter {
public:
    const GUID* GetID() const override;
    // Every member and the directory is enciphered on its own from its first byte, so
    // deciphering is the same XOR and needs exactly as many bytes as are stored.
    DWORD Decode(const char* name, const BYTE* stored, DWORD length, BYTE* output, DWORD* capacity) override;
    bool Accepts(const char* name) const override;
    // The cipher takes no parameters; a blob is ignored.
    void SetParams(const BYTE* params, DWORD length) override;

private:
    KExtensionList extensions; // never filled: the cipher applies to every name
};

} // namespace VeskVFS
