/*
 * Unpacks compressed .X bodies. InflateMszipX walks the block headers, checks their sizes against
 * the input left and the total promised, and has Inflater write each block to the end of out, with
 * the block before it as dictionary. A failure can leave part of the output in out.
 */
#include "XMszip.h"

#include <platform/dxfile.h>

#include <zlib.h>

#include <cstring>

namespace {

constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kMaxBlock = 32768; // deflate's window: no MSZIP block holds more

class Inflater {
public:
    // Negative window bits select raw deflate, as the blocks have no zlib header.
    Inflater() { ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ok_)
            inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates one block into out (exactly size bytes) with the dictionary dict.
    bool Block(std::string_view in, std::string_view dict, char* out, std::size_t size)
    {
        // The reset drops the window of the last block, so the dictionary has to be set again
        // after it.
        if (!ok_ || inflateReset(&z_) != Z_OK)
            return false;
        if (!dict.empty() &&
            inflateSetDictionary(&z_, reinterpret_cast<const Bytef*>(dict.data()), static_cast<uInt>(dict.size())) != Z_OK)
            return false;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z_.avail_in = static_cast<uInt>(in.size());
        z_.next_out = reinterpret_cast<Bytef*>(out);
        z_.avail_out = static_cast<uInt>(size);
        int rc = inflate(&z_, Z_FINISH);
        // Full output decides: inflate may report Z_BUF_ERROR when the buffer is full but the end
        // mark is not yet read.
        return (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) && z_.avail_out == 0;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

} // namespace

HRESULT InflateMszipX(std::string_view in, std::string& out)
{
    DWORD total = 0;
    if (in.size() < 4)
        return DXFILEERR_BADFILE;
    std::memcpy(&total, in.data(), 4);
    in.remove_prefix(4);
    if (total < kHeaderBytes)
        return DXFILEERR_BADFILE;
    // The total counts the 16-byte header: a total of 100 leaves 84 bytes to inflate.
    const std::size_t expected = total - kHeaderBytes;
    out.clear();
    Inflater inflater;
    std::size_t previous = 0; // start of the previous block's output in out
    while (!in.empty() && out.size() < expected) {
        WORD plain = 0;
        WORD packed = 0;
        if (in.size() < 4)
            return DXFILEERR_BADFILE;
        std::memcpy(&plain, in.data(), 2);
        std::memcpy(&packed, in.data() + 2, 2);
        in.remove_prefix(4);
        if (packed < 2 || packed > in.size() || plain == 0 || plain > kMaxBlock || in[0] != 'C' || in[1] != 'K')
            return DXFILEERR_BADFILE;
        if (plain > expected - out.size())
            return DXFILEERR_BADFILE;
        std::string_view block = in.substr(2, packed - 2);
        in.remove_prefix(packed);
        std::size_t start = out.size();
        out.resize(start + plain);
        // Taken after the resize, which may move the buffer. Empty for the first block, where
        // start and previous are both 0.
        std::string_view dict(out.data() + previous, start - previous);
        if (!inflater.Block(block, dict, out.data() + start, plain))
            return DXFILEERR_BADFILE;
        previous = start;
    }
    return out.size() == expected ? DXFILE_OK : DXFILEERR_BADFILE;
}
