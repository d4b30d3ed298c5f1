/*
 * Checks how linear volume and pan values become DirectSound levels in hundredths of a decibel.
 */
#include <audio/AudioLevels.h>

#include <gtest/gtest.h>

namespace {

struct VolumeCase {
    float volume;
    LONG staticCopy;
    LONG stream;
};

class VolumeMapping : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeMapping, SquareRootOfTheVolumeTruncated)
{
    const VolumeCase c = GetParam();
    EXPECT_EQ(StaticCopyVolume(c.volume), c.staticCopy) << c.volume;
    EXPECT_EQ(StreamVolume(c.volume), c.stream) << c.volume;
}

// For 0.5 the root is 0.7071: the missing 0.2929 gives -1464 of 5000 for a static copy and -2928
// of 10000 for a stream. Zero and negative volumes give -10000 for both.
INSTANTIATE_TEST_SUITE_P(Levels, VolumeMapping,
                         ::testing::Values(VolumeCase{1.0f, 0, 0}, VolumeCase{0.5f, -1464, -2928},
                                           VolumeCase{0.25f, -2500, -5000}, VolumeCase{0.01f, -4500, -9000},
                                           VolumeCase{0.0f, -10000, -10000}, VolumeCase{-0.5f, -10000, -10000}));

TEST(PanMapping, TenThousandthsTruncated)
{
    EXPECT_EQ(SoundPan(-0.5f), -5000);
    EXPECT_EQ(SoundPan(0.0f), 0);
    EXPECT_EQ(SoundPan(1.0f), 10000);
    EXPECT_EQ(SoundPan(0.33333f), 3333);
}

} // namespace
