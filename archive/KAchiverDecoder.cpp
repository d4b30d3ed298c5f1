#include <archive/KAchiverDecoder.h>

#include <algorithm>
#include <cstring>

namespace VeskVFS {
namespace {

// No LZMA stream decodes to more than about 7,100 bytes per stored byte: a range-coder byte
// carries at most about 360 decisions at the model's highest probability, and the longest
// match (273 bytes) takes 14 of them. Sizes beyond twice that are damage, and must not make
// the caller allocate gigabytes for a few stored bytes.
constexpr std::uint64_t kMaxBytesPerStoredByte = 16384;

// The size a member can honestly claim. A claim the stream could never meet is reported as
// one byte more than the stream's limit: the decode then comes back short and the caller's
// size check refuses the member without a huge buffer.
DWORD DecodedSize(const BYTE* stored, DWORD length)
{
    if (length < kLzmaHeaderSize)
        return 1;
    std::uint64_t claimed = 0;
    std::memcpy(&claimed, stored + 5, sizeof claimed);
    claimed &= 0xFFFFFFFFu; // only the low 32 bits count
    std::uint64_t limit = (length - kLzmaHeaderSize) * kMaxBytesPerStoredByte;
    return static_cast<DWORD>(std::min(claimed, std::min<std::uint64_t>(limit + 1, 0xFFFFFFFFu)));
}

} // namespace

KAchiverDecoder::KAchiverDecoder() : workArea(LZMA_STREAM_INIT) {}

KAchiverDecoder::~KAchiverDecoder() { lzma_end(&workArea); }

const GUID* KAchiverDecoder::GetID() const { return &kAchiverDecoderId; }

DWORD KAchiverDecoder::Decode(const char*, const BYTE* stored, DWORD length, BYTE* output, DWORD* capacity)
{
    DWORD size = DecodedSize(stored, length);
    if (*capacity < size) {
        *capacity = size;
        return 0;
    }
    if (length < kLzmaHeaderSize || !SetProperties(stored[0]))
        return 0;
    DWORD produced = 0;
    DWORD dictionary = 0;
    std::memcpy(&dictionary, stored + 1, sizeof dictionary);
    DecodeLzma(stored + kLzmaHeaderSize, length - kLzmaHeaderSize, output, size, &produced, dictionary);
    return produced;
}

bool KAchiverDecoder::Accepts(const char* name) const { return !name || extensions.Matches(name); }

void KAchiverDecoder::SetParams(const BYTE* params, DWORD length) { extensions.Unscramble(params, length); }

bool KAchiverDecoder::SetProperties(BYTE properties)
{
    if (properties >= 9 * 5 * 5)
        return false;
    pb = properties / 45;
    int q = properties % 45;
    lp = q / 9;
    lc = q % 9;
    return true;
}

bool KAchiverDecoder::DecodeLzma(const BYTE* stream, DWORD length, BYTE* output, DWORD outputSize, DWORD* produced,
                                 DWORD headerDictionary)
{
    // The whole output is in memory, so the dictionary never needs to be larger than it. A
    // smaller one (the encoder's) costs liblzma less memory to fill and copy out of.
    const DWORD whole = std::max<DWORD>(outputSize, LZMA_DICT_SIZE_MIN);
    const DWORD dictionary = std::clamp<DWORD>(headerDictionary, LZMA_DICT_SIZE_MIN, whole);
    if (DecodeWithDictionary(stream, length, output, outputSize, produced, dictionary) || dictionary == whole)
        return *produced == outputSize;
    return DecodeWithDictionary(stream, length, output, outputSize, produced, whole);
}

bool KAchiverDecoder::DecodeWithDictionary(const BYTE* stream, DWORD length, BYTE* output, DWORD outputSize,
                                           DWORD* produced, DWORD dictionary)
{
    *produced = 0;
    lzma_options_lzma options{};
    options.dict_size = dictionary;
    options.lc = static_cast<std::uint32_t>(lc);
    options.lp = static_cast<std::uint32_t>(lp);
    options.pb = static_cast<std::uint32_t>(pb);
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    lzma_set_ext_size(options, outputSize);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // liblzma refuses lc + lp above 4; such a member cannot be decoded here.
    if (lzma_raw_decoder(&workArea, filters) != LZMA_OK)
        return false;

    workArea.next_in = stream;
    workArea.avail_in = length;
    workArea.next_out = output;
    workArea.avail_out = outputSize;
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK && workArea.avail_out != 0)
        result = lzma_code(&workArea, LZMA_FINISH);
    *produced = outputSize - static_cast<DWORD>(workArea.avail_out);
    return *produced == outputSize && (result == LZMA_OK || result == LZMA_STREAM_END);
}

} // namespace VeskVFS
