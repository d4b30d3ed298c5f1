/*
 * Checks the callbacks that let the Vorbis decoder read from memory as if from a file. An
 * OggMemorySource holds the start of the data, the read position and the size; reads and seeks
 * move the position, and tell gives its distance from the start. The last test puts the callbacks
 * together by opening generated data through OpenOggMemory.
 */
#include "OggTestData.h"

#include <audio/OggMemorySource.h>

#include <gtest/gtest.h>

namespace {

struct SeekCase {
    const char* name;
    long startAt;  // the read position before the seek
    ogg_int64_t offset;
    int origin;
    int result;
    long endsAt;
};

class OggMemorySeekTest : public ::testing::TestWithParam<SeekCase> {};

// Origins 0, 1 and 2 are the start, the current position and the end, as for fseek. A refused seek
// returns -1 and leaves the position at 3. Position 10, the size, is refused when reached from the
// start or from here (3 + 7), but seeking to the end itself gives 10.
TEST_P(OggMemorySeekTest, MovesInsideTheDataOnly)
{
    const SeekCase c = GetParam();
    const BYTE bytes[10] = {};
    OggMemorySource source{bytes, bytes + c.startAt, 10};
    EXPECT_EQ(OggMemorySeek(&source, c.offset, c.origin), c.result) << c.name;
    EXPECT_EQ(OggMemoryTell(&source), c.endsAt) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Origins, OggMemorySeekTest,
    ::testing::Values(SeekCase{"from the start", 3, 7, 0, 0, 7}, SeekCase{"to the size from the start", 3, 10, 0, -1, 3},
                      SeekCase{"before the start", 3, -1, 0, -1, 3}, SeekCase{"forward from here", 3, 4, 1, 0, 7},
                      SeekCase{"back from here", 3, -3, 1, 0, 0}, SeekCase{"past the end from here", 3, 7, 1, -1, 3},
                      SeekCase{"the end", 3, 0, 2, 0, 10}, SeekCase{"back from the end", 3, -4, 2, 0, 6},
                      SeekCase{"before the start from the end", 3, -11, 2, -1, 3},
                      SeekCase{"an unknown origin", 3, 0, 3, -1, 3}));

TEST(OggMemorySource, ReadCopiesWhatIsLeftAndNothingAtTheEnd)
{
    const BYTE bytes[6] = {1, 2, 3, 4, 5, 6};
    OggMemorySource source{bytes, bytes, 6};
    BYTE out[8] = {};
    EXPECT_EQ(OggMemoryRead(out, 1, 4, &source), 4u);
    EXPECT_EQ(out[3], 4);
    // Eight bytes are asked for but two are left, so the result is 2 and not an error. The decoder
    // takes a result of 0 as the end of the data.
    EXPECT_EQ(OggMemoryRead(out, 1, 8, &source), 2u);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(OggMemoryRead(out, 1, 8, &source), 0u);
    EXPECT_EQ(OggMemorySeek(&source, 0, 2), 0);
    EXPECT_EQ(OggMemoryTell(&source), 6);
    EXPECT_EQ(OggMemoryRead(out, 1, 8, &source), 0u);
    EXPECT_EQ(OggMemoryClose(&source), 0);
    EXPECT_EQ(OggMemoryTell(&source), 0) << "close goes back to the start";
}

TEST(OggMemorySource, OpensOggVorbisDataAndRefusesAnythingElse)
{
    const std::vector<BYTE> ogg = MakeOgg(2, 44100, 4410);
    OggMemorySource source{ogg.data(), ogg.data(), static_cast<DWORD>(ogg.size())};
    OggVorbis_File vorbis;
    ASSERT_EQ(OpenOggMemory(source, vorbis), 0);
    EXPECT_EQ(ov_info(&vorbis, -1)->channels, 2);
    // The total is known only for a stream that can seek, so the exact count shows that the seek
    // and tell callbacks work too.
    EXPECT_EQ(ov_pcm_total(&vorbis, -1), 4410);
    // The decoder is released before the same variable is used for the opens that fail.
    ov_clear(&vorbis);

    const std::vector<BYTE> text(1000, 'x');
    OggMemorySource other{text.data(), text.data(), static_cast<DWORD>(text.size())};
    EXPECT_LT(OpenOggMemory(other, vorbis), 0);

    // The first Ogg page is 58 bytes long: 27 of header, 1 of segment table and 30 of
    // identification packet. At 40 bytes the data ends inside it.
    std::vector<BYTE> cut(ogg.begin(), ogg.begin() + 40);
    OggMemorySource truncated{cut.data(), cut.data(), static_cast<DWORD>(cut.size())};
    EXPECT_LT(OpenOggMemory(truncated, vorbis), 0);

    // The pointer leads to good data, so the refusal must come from the size of 0.
    OggMemorySource empty{ogg.data(), ogg.data(), 0};
    EXPECT_LT(OpenOggMemory(empty, vorbis), 0);
}

} // namespace
