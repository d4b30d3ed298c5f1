// Sounds played through the audio thread come out of the mixer with the samples vorbisfile
// decodes from the same data.
#include "OggTestData.h"
#include <testing/DiskCapture.h>

#include <audio/CAudioSystem.h>

#include <gtest/gtest.h>

namespace {

class EndToEnd : public ::testing::Test {
protected:
    // Plays the Ogg data for ms and returns what the device wrote, from the sound's first sample.
    std::vector<float> PlayFor(const std::vector<BYTE>& ogg, bool streaming, bool loop, DWORD ms)
    {
        EXPECT_EQ(system.Start(nullptr, false), S_OK);
        CAudio* sound = system.CreateSound(ogg.data(), static_cast<DWORD>(ogg.size()), streaming, 1);
        EXPECT_NE(sound, nullptr);
        system.Play(sound, loop);
        Sleep(ms);
        system.Stop();
        std::vector<float> samples = capture.Samples();
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(FirstSound(samples)));
        return samples;
    }

    // The decoded samples from their first sound on, as the mixer scales them.
    static std::vector<float> Expected(const std::vector<BYTE>& ogg)
    {
        const std::vector<std::int16_t> decoded = DecodeOgg(ogg);
        std::vector<float> expected;
        bool sounding = false;
        for (std::int16_t s : decoded) {
            sounding = sounding || s != 0;
            if (sounding)
                expected.push_back(s / 32768.0f);
        }
        return expected;
    }

    DiskCapture capture;
    CAudioSystem system;
};

TEST_F(EndToEnd, AStaticSoundComesOutAsDecoded)
{
    const std::vector<BYTE> ogg = MakeOgg(2, 44100, 22050);
    const std::vector<float> expected = Expected(ogg);
    const std::vector<float> played = PlayFor(ogg, false, false, 900);
    ASSERT_GT(played.size(), expected.size() + 1000);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(played[i], expected[i]) << "sample " << i;
    for (std::size_t i = expected.size(); i < expected.size() + 1000; ++i)
        ASSERT_EQ(played[i], 0.0f) << "silence after the end, sample " << i;
}

TEST_F(EndToEnd, AStreamedPieceComesOutWholeAndStops)
{
    const std::vector<BYTE> ogg = MakeOgg(2, 44100, 44100 * 8 / 5);  // 1.6 s: four refills and the end
    const std::vector<float> expected = Expected(ogg);
    const std::vector<float> played = PlayFor(ogg, true, false, 2600);
    ASSERT_GT(played.size(), expected.size() + 44100);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(played[i], expected[i]) << "sample " << i;
    for (std::size_t i = expected.size(); i < played.size(); ++i)
        ASSERT_EQ(played[i], 0.0f) << "nothing after the end, sample " << i;
}

TEST_F(EndToEnd, ALoopingStreamRepeatsWithoutAGap)
{
    const std::vector<BYTE> ogg = MakeOgg(2, 44100, 44100 * 7 / 10);
    const std::vector<std::int16_t> decoded = DecodeOgg(ogg);
    const std::vector<float> expected = Expected(ogg);
    const std::size_t lead = decoded.size() - expected.size();  // silent samples at the start
    const std::vector<float> played = PlayFor(ogg, true, true, 2400);
    const std::size_t checked = 44100 * 2 * 2;  // two seconds: the piece nearly three times
    ASSERT_GT(played.size(), checked);
    for (std::size_t i = 0; i < checked; ++i) {
        const std::size_t at = (i + lead) % decoded.size();
        ASSERT_EQ(played[i], decoded[at] / 32768.0f) << "sample " << i;
    }
}

} // namespace
