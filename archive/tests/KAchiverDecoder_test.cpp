/*
 * Checks the LZMA filter against members built by other encoders and against damaged ones. Most
 * tests go through the Decode helper, which asks for the size, allocates that much and decodes,
 * keeping both numbers. A member counts as good when the two agree, so the failure tests look for
 * a difference rather than an error code. The remaining tests cover the properties byte, the
 * extension list and the filter's identity.
 */
#include <archive/KAchiverDecoder.h>

#include "LzmaSamples.h"

#include <archive/VeskFilterSettings.h>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KAchiverDecoder;

// Decodes a member the way the archive does: size query, exact buffer, decode.
struct Decoded {
    DWORD size = 0;   // what the size query reported
    DWORD result = 0; // what the decode returned
    std::string text;
};

Decoded Decode(KAchiverDecoder& decoder, const Bytes& member)
{
    Decoded out;
    // With a capacity of 0 this call only stores the needed size in out.size; the null output is
    // not written.
    decoder.Decode("a.bin", member.data(), static_cast<DWORD>(member.size()), nullptr, &out.size);
    std::vector<BYTE> buffer(out.size);
    DWORD capacity = out.size;
    out.result = decoder.Decode("a.bin", member.data(), static_cast<DWORD>(member.size()), buffer.data(), &capacity);
    // The text is limited to what was produced, so a failed decode shows up as a short string and
    // not as trailing zeros.
    out.text.assign(buffer.begin(), buffer.begin() + std::min<DWORD>(out.result, out.size));
    return out;
}

TEST(AchiverDecoder, PropertiesByteSplitsIntoLcLpPb)
{
    struct Case {
        BYTE properties;
        int lc, lp, pb;
    };
    // The byte is (pb * 5 + lp) * 9 + lc: 93 is 2 * 45 + 3, giving pb 2, lp 0 and lc 3. 224 is the
    // largest valid value, and 44 and 45 sit on either side of a step in pb.
    const Case cases[] = {{93, 3, 0, 2}, {224, 8, 4, 4}, {0, 0, 0, 0}, {44, 8, 4, 0}, {45, 0, 0, 1}};
    for (const Case& c : cases) {
        KAchiverDecoder decoder;
        ASSERT_TRUE(decoder.SetProperties(c.properties)) << int(c.properties);
        EXPECT_EQ(decoder.LiteralContextBits(), c.lc) << int(c.properties);
        EXPECT_EQ(decoder.LiteralPositionBits(), c.lp) << int(c.properties);
        EXPECT_EQ(decoder.PositionBits(), c.pb) << int(c.properties);
    }
    KAchiverDecoder decoder;
    EXPECT_FALSE(decoder.SetProperties(225));
    EXPECT_FALSE(decoder.SetProperties(255));
}

TEST(AchiverDecoder, OutsideEncodersMembersDecodeToTheOriginal)
{
    const std::string text = SampleText(200000);
    struct Case {
        const char* what;
        Bytes member;
    };
    const Case cases[] = {
        {"raw encoder with end marker", RawLzmaMember(text, true)},
        {"raw encoder without end marker", RawLzmaMember(text, false)},
        {"raw encoder, lc 0 lp 2 pb 0", RawLzmaMember(text, false, 0, 2, 0)},
        {"xz --format=lzma, size patched", XzMember(text, true)},
    };
    KAchiverDecoder decoder; // one decoder for all: its work area is reused
    for (const Case& c : cases) {
        ASSERT_GT(c.member.size(), VeskVFS::kLzmaHeaderSize) << c.what;
        Decoded out = Decode(decoder, c.member);
        EXPECT_EQ(out.size, text.size()) << c.what;
        EXPECT_EQ(out.result, text.size()) << c.what;
        EXPECT_TRUE(out.text == text) << c.what;
    }
}

TEST(AchiverDecoder, SizeFieldDecidesHowMuchIsDecoded)
{
    const std::string text = SampleText(8000);
    KAchiverDecoder decoder;

    Bytes member = RawLzmaMember(text.substr(0, 5000), false);
    // A dictionary of 7 bytes is below liblzma's minimum, so the decoder raises it, and it retries
    // with the whole output if that is too small.
    std::uint32_t nonsense = 7;
    std::memcpy(&member[1], &nonsense, 4); // the dictionary size has no effect
    Decoded exact = Decode(decoder, member);
    EXPECT_EQ(exact.size, 5000u);
    EXPECT_EQ(exact.result, 5000u);
    EXPECT_TRUE(exact.text == text.substr(0, 5000));

    Bytes longer = RawLzmaMember(text, true);
    std::uint64_t fewer = 5000;
    std::memcpy(&longer[5], &fewer, 8);
    Decoded cut = Decode(decoder, longer);
    EXPECT_EQ(cut.result, 5000u) << "a full buffer is success, whatever follows in the stream";
    EXPECT_TRUE(cut.text == text.substr(0, 5000));

    // The stream holds 8000 bytes and the header now claims 8001, so the size query repeats the
    // claim but the decode cannot fill it.
    std::uint64_t more = text.size() + 1;
    std::memcpy(&longer[5], &more, 8);
    Decoded overstated = Decode(decoder, longer);
    EXPECT_EQ(overstated.size, text.size() + 1);
    EXPECT_LT(overstated.result, overstated.size);
}

TEST(AchiverDecoder, AHeaderThatUnderstatesTheDictionaryStillDecodes)
{
    // 64 KB of noise twice over: the second half is one match reaching 64 KB back, beyond the
    // 4 KB the header claims.
    std::string noise(65536, '\0');
    std::uint32_t state = 99;
    for (char& c : noise)
        c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    const std::string text = noise + noise;
    Bytes member = RawLzmaMember(text, false);
    // Noise hardly compresses, so two separately coded halves would take about 128 KB; staying
    // under 96 KB shows that the second half really refers back to the first.
    ASSERT_LT(member.size(), text.size() * 3 / 4) << "the repeat is one match";
    std::uint32_t understated = 4096;
    std::memcpy(&member[1], &understated, 4);
    KAchiverDecoder decoder;
    Decoded out = Decode(decoder, member);
    EXPECT_EQ(out.result, text.size());
    EXPECT_TRUE(out.text == text);
}

TEST(AchiverDecoder, UndecodableMembersComeBackShort)
{
    const std::string text = SampleText(50000);
    Bytes good = RawLzmaMember(text, false);
    Bytes corrupt = good;
    // Starting at 40 leaves the 13 header bytes intact, so the size query still reports the true
    // size and the damage shows only in the decode.
    for (std::size_t i = 40; i < corrupt.size(); i += 97)
        corrupt[i] ^= 0x5A;
    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    Bytes badProperties = good;
    badProperties[0] = 225;
    Bytes unsupportedLcLp = RawLzmaMember(text, false);
    // This gives 103, which splits into pb 2, lp 1 and lc 4. SetProperties accepts it, so the
    // refusal comes from lzma_raw_decoder and nothing is produced.
    unsupportedLcLp[0] = (2 * 5 + 1) * 9 + 4; // lc 4 + lp 1: beyond what liblzma decodes
    Bytes unknownSize = XzMember(text, false);

    const std::pair<const char*, Bytes> cases[] = {
        {"corrupt stream", corrupt},
        {"truncated stream", truncated},
        {"properties 225", badProperties},
        {"lc + lp above 4", unsupportedLcLp},
        {"size marker of all ones", unknownSize},
    };
    for (const auto& [what, member] : cases) {
        KAchiverDecoder decoder;
        Decoded out = Decode(decoder, member);
        EXPECT_NE(out.result, out.size) << what;
    }
}

TEST(AchiverDecoder, ClaimsNoStreamCouldMeetCostNoHugeBuffer)
{
    KAchiverDecoder decoder;
    Bytes member = RawLzmaMember("tiny", false);
    std::uint64_t claimed = 0xFFFFFFF0u;
    std::memcpy(&member[5], &claimed, 8);
    DWORD size = 0;
    decoder.Decode("a.bin", member.data(), static_cast<DWORD>(member.size()), nullptr, &size);
    // At 16384 bytes allowed per stream byte, the capped size stays below 1 MB as long as the
    // stream is shorter than 64 bytes, which four characters of text easily are.
    EXPECT_LT(size, 1u << 20);
    Decoded out = Decode(decoder, member);
    EXPECT_NE(out.result, out.size);

    // Members too short for their header claim a byte they never give.
    const Bytes shortMembers[] = {{}, {93, 0, 0, 1}, Bytes(12, 0)};
    for (const Bytes& shortMember : shortMembers) {
        Decoded tiny = Decode(decoder, shortMember);
        EXPECT_GT(tiny.size, 0u);
        // The lengths 0, 4 and 12 are all below the 13-byte header, so the size query answers 1
        // without reading any field.
        EXPECT_EQ(tiny.result, 0u);
    }
}

TEST(AchiverDecoder, HighlyCompressedMembersStayWithinTheLimit)
{
    // Zeros compress about as far as LZMA goes.
    const std::string zeros(16 << 20, '\0');
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 9);
    options.nice_len = 273;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // The header must state the lc, lp and pb the encoder uses, here the preset's 3, 0 and 2, or
    // the decoder would misread the stream.
    Bytes member = LzmaHeader(3, 0, 2, options.dict_size, zeros.size());
    std::size_t written = member.size();
    member.resize(written + 65536);
    // written is both input and output: encoding starts behind the header at that position and
    // moves it to the member's end, where the spare room is then cut off.
    ASSERT_EQ(lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(zeros.data()),
                                     zeros.size(), member.data(), &written, member.size()),
              LZMA_OK);
    member.resize(written);
    KAchiverDecoder decoder;
    Decoded out = Decode(decoder, member);
    // A limit set too low in the decoder would cap this size below the 16 MB of zeros and fail
    // here.
    EXPECT_EQ(out.size, zeros.size());
    EXPECT_EQ(out.result, zeros.size());
}

TEST(AchiverDecoder, ExtensionListDecidesWhichNamesAreAccepted)
{
    KAchiverDecoder all;
    EXPECT_TRUE(all.Accepts(nullptr));
    EXPECT_TRUE(all.Accepts("a.txt")) << "no list: every member is compressed";

    // "png" and "jpg" spelled backwards, scrambled as the archive carries them.
    Bytes list = {'g', 'n', 'p', 0, 'g', 'p', 'j', 0, 0};
    // XOR undoes itself, so scrambling the list here is the same operation that Unscramble applies
    // to read it.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] ^= VeskVFS::kExtensionScramble[i % 16];
    KAchiverDecoder some;
    some.SetParams(list.data(), static_cast<DWORD>(list.size()));
    EXPECT_TRUE(some.Accepts(nullptr)) << "the directory is always compressed";
    EXPECT_TRUE(some.Accepts("a.png"));
    EXPECT_FALSE(some.Accepts("a.txt"));
}

TEST(AchiverDecoder, IdentityIsTheLzmaFiltersGuid)
{
    KAchiverDecoder decoder;
    // In memory the first three GUID fields are little-endian, so 0x0938EFDB appears as DB EF 38
    // 09, while the last eight bytes keep their written order.
    const BYTE stored[16] = {0xDB, 0xEF, 0x38, 0x09, 0x6E, 0x3C, 0xDE, 0x48,
                             0x91, 0x3F, 0x87, 0x50, 0x07, 0xB8, 0x41, 0x1B};
    EXPECT_EQ(std::memcmp(decoder.GetID(), stored, 16), 0);
}

} // namespace
