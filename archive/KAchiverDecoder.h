// The LZMA filter: decompresses LZMA-alone members (and the directory) whose names end in one
// of the archive's extensions.
#pragma once

#include <archive/IDecodeFilter.h>
#include <archive/KExtensionList.h>

#include <lzma.h>

namespace VeskVFS {

// {0938EFDB-3C6E-48DE-913F-875007B8411B}
inline constexpr GUID kAchiverDecoderId = {0x0938EFDB, 0x3C6E, 0x48DE, {0x91, 0x3F, 0x87, 0x50, 0x07, 0xB8, 0x41, 0x1B}};

// An LZMA-alone member: properties byte, dictionary size, 64-bit uncompressed size, stream.
inline constexpr DWORD kLzmaHeaderSize = 13;

class KAchiverDecoder : public IDecodeFilter {
public:
    KAchiverDecoder();
    ~KAchiverDecoder() override;
    KAchiverDecoder(const KAchiverDecoder&) = delete;
    KAchiverDecoder& operator=(const KAchiverDecoder&) = delete;

    const GUID* GetID() const override;
    // The decoded size is the member's own size field. A member that cannot be decoded
    // (bad properties, a damaged stream) comes back with fewer bytes than that.
    DWORD Decode(const char* name, const BYTE* stored, DWORD length, BYTE* output, DWORD* capacity) override;
    bool Accepts(const char* name) const override;
    // The parameters are the scrambled extension list.
    void SetParams(const BYTE* params, DWORD length) override;

    // Takes lc, lp and pb from a properties byte; false for 225 or more.
    bool SetProperties(BYTE properties);
    // Decodes one raw LZMA stream into outputSize bytes, with or without an end marker behind
    // them; *produced counts the bytes written. True when all outputSize bytes came out.
    // The dictionary is the size the member's header gives (the encoder's), within the output's
    // size; a stream that reaches back further than that is decoded again with the whole
    // output as its dictionary, so the header's size never decides what decodes.
    bool DecodeLzma(const BYTE* stream, DWORD length, BYTE* output, DWORD outputSize, DWORD* produced,
                    DWORD headerDictionary);

    int LiteralContextBits() const { return lc; }
    int LiteralPositionBits() const { return lp; }
    int PositionBits() const { return pb; }

private:
    bool DecodeWithDictionary(const BYTE* stream, DWORD length, BYTE* output, DWORD outputSize, DWORD* produced,
                              DWORD dictionary);

    // liblzma's decoder state (its probability model and dictionary), kept from member to
    // member so that decoding reuses it.
    lzma_stream workArea;
    int lc = 0;
    int lp = 0;
    int pb = 0;
    KExtensionList extensions;
};

} // namespace VeskVFS
