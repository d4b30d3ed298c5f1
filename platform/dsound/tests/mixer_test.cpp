/*
 * Drives the mixer with small hand-built voices and compares its float output, play cursors and
 * signalled events with values worked out by hand; the volume law is also checked directly. A test
 * fills a voice, sets its playing state, adds it to the fixture's mixer and calls Mix, which
 * leaves interleaved left and right floats in out and event handles in signalled. Playback carries
 * on from one Mix call to the next, so the order and sizes of the calls in a test matter. Outside
 * the resampling cases voices run at the device rate, so one output frame uses one source frame.
 */
#include "../mixer.h"
#include "../volume_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace dsound {
namespace {

// A stand-alone handle value to compare, not a real event: Event(2) is the value 8, and different
// numbers give different handles.
HANDLE Event(std::uintptr_t n) { return reinterpret_cast<HANDLE>(n * 4); }

// A 16-bit voice at rate with the given per-frame values (left, right).
std::shared_ptr<Voice> MakeVoice(DWORD rate, WORD channels, const std::vector<std::int16_t>& samples)
{
    auto voice = std::make_shared<Voice>();
    voice->samples = std::make_shared<SampleData>(static_cast<DWORD>(samples.size() * 2));
    std::memcpy(voice->samples->Bytes(), samples.data(), samples.size() * 2);
    voice->format = {channels, 16, rate, static_cast<WORD>(channels * 2)};
    // The values are interleaved, so 2000 of them in stereo make 1000 frames of 4 bytes.
    voice->frames = static_cast<DWORD>(samples.size() / channels);
    voice->frequency = rate;
    return voice;
}

// The count is of values, which equals frames only for a mono voice: Constant(2000, 100) in a
// stereo voice lasts 1000 frames.
std::vector<std::int16_t> Constant(std::size_t frames, std::int16_t value) { return std::vector<std::int16_t>(frames, value); }

// Each test gets its own mixer. The fixture does not clear signalled, so a test that checks
// several Mix calls clears it between them.
struct MixerTest : ::testing::Test {
    Mixer mixer{44100};
    std::vector<HANDLE> signalled;
    std::vector<float> out;

    void Mix(std::uint32_t frames)
    {
        // Rebuilt as silence on each call; frame i has its left side at out[2 * i] and its right
        // side at out[2 * i + 1].
        out.assign(2 * frames, 0.0f);
        mixer.Mix(out.data(), frames, signalled);
    }
};

TEST_F(MixerTest, CursorAdvancesExactlyByTheFramesMixed)
{
    // 1000 frames of 4 bytes. 300 frames put the cursor at byte 1200, 1700 more complete exactly
    // two passes and bring it back to 0, and the last 5 put it at byte 20.
    auto voice = MakeVoice(44100, 2, Constant(2000, 100));
    voice->playing = true;
    voice->looping = true;
    mixer.Add(voice);
    Mix(300);
    EXPECT_EQ(voice->PlayCursor(), 300u * 4);
    Mix(1700);
    EXPECT_EQ(voice->PlayCursor(), 0u) << "a looping voice wraps to the start";
    Mix(5);
    EXPECT_EQ(voice->PlayCursor(), 5u * 4);
}

TEST_F(MixerTest, HalfAndWrapNotificationsArriveInOrderAsTheCursorPasses)
{
    auto voice = MakeVoice(44100, 1, Constant(1000, 1));
    voice->offsets = {{0, Event(1)}, {1000, Event(2)}};  // byte offsets: frames 0 and 500
    // The voice loops throughout, so this stop event must not turn up in any of the lists expected
    // below.
    voice->stopEvents = {Event(3)};
    voice->playing = true;
    voice->looping = true;
    mixer.Add(voice);

    Mix(1);
    EXPECT_EQ(signalled, (std::vector<HANDLE>{Event(1)})) << "leaving frame 0 passes offset 0";
    signalled.clear();
    // Plays frames 1 to 499 and leaves the cursor on frame 500, byte 1000. An offset counts as
    // passed when the frame at it is played, so Event(2) needs one more frame.
    Mix(499);
    EXPECT_TRUE(signalled.empty()) << "the cursor is at the middle, not past it";
    Mix(1);
    EXPECT_EQ(signalled, (std::vector<HANDLE>{Event(2)}));
    signalled.clear();
    // From frame 501, 499 frames finish the pass; the next 1000 pass offsets 0 and 1000; the last
    // one plays frame 0 again, which gives the second Event(1).
    Mix(1500);  // the rest of the pass, the whole next pass
    EXPECT_EQ(signalled, (std::vector<HANDLE>{Event(1), Event(2), Event(1)}));
}

TEST_F(MixerTest, NonLoopingVoiceStopsAtItsEndAndSignalsStop)
{
    auto voice = MakeVoice(44100, 1, Constant(100, 16384));
    // Byte 100 is frame 50 of 100, so this event has to come before the stop event, although one
    // Mix call produces both.
    voice->offsets = {{100, Event(1)}};
    voice->stopEvents = {Event(2)};
    voice->playing = true;
    mixer.Add(voice);
    Mix(150);
    EXPECT_EQ(signalled, (std::vector<HANDLE>{Event(1), Event(2)}));
    EXPECT_FALSE(voice->playing);
    EXPECT_EQ(voice->PlayCursor(), 0u);
    // 16384 / 32768 is 0.5. Frame 99 is the last of the source and must still have its full level,
    // with no fade towards the silence after it.
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
    EXPECT_EQ(out[2 * 100], 0.0f) << "nothing after the end";
}

TEST_F(MixerTest, LoopingRepeatsTheBufferWithoutAGap)
{
    // Neighbouring frames differ, so a frame dropped, doubled or blended where the loop joins
    // would show. The 202 frames mixed are three passes and 10 frames of a fourth.
    std::vector<std::int16_t> ramp;
    for (int i = 0; i < 64; ++i)
        ramp.push_back(static_cast<std::int16_t>(i * 256));
    auto voice = MakeVoice(44100, 1, ramp);
    voice->playing = true;
    voice->looping = true;
    mixer.Add(voice);
    Mix(64 * 3 + 10);
    for (int i = 0; i < 64 * 3 + 10; ++i)
        ASSERT_FLOAT_EQ(out[2 * i], ramp[i % 64] / 32768.0f) << "frame " << i;
}

TEST(VolumeLaw, HundredthsOfADecibel)
{
    // 2000 units are a factor of ten, so -600 gives 10 to the power -0.3, or 0.501187. The last
    // case is compared exactly because the bottom of the range is true silence, not a very small
    // gain.
    EXPECT_FLOAT_EQ(GainFromVolume(0), 1.0f);
    EXPECT_NEAR(GainFromVolume(-600), 0.501187f, 1e-5);   // -6 dB
    EXPECT_NEAR(GainFromVolume(-2000), 0.1f, 1e-6);       // -20 dB
    EXPECT_EQ(GainFromVolume(-10000), 0.0f);
}

// left and right are the expected gains; the test scales them by its sample level of 0.5.
struct LevelCase {
    LONG volume;
    LONG pan;
    float left;
    float right;
};

class MixerLevels : public MixerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixerLevels, MixedSamplesFollowTheVolumeAndPanLaws)
{
    const LevelCase c = GetParam();
    auto voice = MakeVoice(44100, 1, Constant(100, 16384));
    const StereoGain pan = GainFromPan(c.pan);
    // Volume and pan multiply: with both at -600 the left side keeps 0.501187 and the right gets
    // 0.501187 squared, 0.251189.
    voice->gainLeft = GainFromVolume(c.volume) * pan.left;
    voice->gainRight = GainFromVolume(c.volume) * pan.right;
    voice->playing = true;
    mixer.Add(voice);
    Mix(10);
    // Both sides of frame 5; the mono source feeds each of them.
    EXPECT_NEAR(out[10], 0.5f * c.left, 1e-6);
    EXPECT_NEAR(out[11], 0.5f * c.right, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Laws, MixerLevels,
                         ::testing::Values(LevelCase{0, 0, 1.0f, 1.0f}, LevelCase{-2000, 0, 0.1f, 0.1f},
                                           LevelCase{-10000, 0, 0.0f, 0.0f}, LevelCase{0, -2000, 1.0f, 0.1f},
                                           LevelCase{0, 600, 0.501187f, 1.0f}, LevelCase{0, 10000, 0.0f, 1.0f},
                                           LevelCase{-600, -600, 0.501187f, 0.251189f}));

TEST_F(MixerTest, DuplicatesShareSamplesAndPlayOnTheirOwn)
{
    auto first = MakeVoice(44100, 2, Constant(800, 8192));
    // Copying the voice copies the pointer to the samples but gives the copy its own playing state
    // and cursor. It is made before first starts, so second begins stopped and adds nothing to the
    // first Mix.
    auto second = std::make_shared<Voice>(*first);
    ASSERT_EQ(first->samples, second->samples);
    first->playing = true;
    mixer.Add(first);
    mixer.Add(second);
    Mix(100);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    second->playing = true;
    Mix(100);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "both copies sound";
    EXPECT_EQ(first->PlayCursor(), 200u * 4);
    EXPECT_EQ(second->PlayCursor(), 100u * 4);
}

TEST_F(MixerTest, StereoChannelsStaySeparate)
{
    // Unequal values of opposite sign make swapped or blended sides visible.
    auto voice = MakeVoice(44100, 2, {1000, -2000, 1000, -2000, 1000, -2000});
    voice->playing = true;
    mixer.Add(voice);
    Mix(2);
    EXPECT_FLOAT_EQ(out[0], 1000 / 32768.0f);
    EXPECT_FLOAT_EQ(out[1], -2000 / 32768.0f);
}

TEST_F(MixerTest, EightBitSamplesAreUnsigned)
{
    auto voice = std::make_shared<Voice>();
    voice->samples = std::make_shared<SampleData>(4);
    // 128 is the zero level: (192 - 128) / 128 is 0.5, 64 gives -0.5 and 0 gives -1. The voice is
    // mono, so successive bytes appear at out[0], out[2], out[4] and out[6].
    const BYTE bytes[] = {128, 192, 64, 0};
    std::memcpy(voice->samples->Bytes(), bytes, 4);
    voice->format = {1, 8, 44100, 1};
    voice->frames = 4;
    voice->frequency = 44100;
    voice->playing = true;
    mixer.Add(voice);
    Mix(4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[4], -0.5f);
    EXPECT_FLOAT_EQ(out[6], -1.0f);
}

struct RateCase {
    DWORD rate;
    WORD channels;
    WORD bits;
};

// A sine at 441 Hz sampled at the source rate comes out as the same sine at the device rate,
// on both sides (the right side a quarter turn later).
class MixerResampling : public MixerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(MixerResampling, SourceRateIsConvertedToTheDeviceRate)
{
    const RateCase c = GetParam();
    // scale is the peak of the sine in sample units and full the divisor to float, so the expected
    // peak is about 0.49 for 16 bits and 0.78 for 8.
    const double scale = c.bits == 16 ? 16000.0 : 100.0;
    const double full = c.bits == 16 ? 32768.0 : 128.0;
    // Linear interpolation stays within a few thousandths; 8 bits add their own steps.
    const double tolerance = c.bits == 16 ? 0.003 : 0.012;
    auto voice = std::make_shared<Voice>();
    // One second of sound, which holds 441 whole cycles, so the end of the buffer joins its start
    // smoothly.
    voice->samples = std::make_shared<SampleData>(c.rate * c.channels * c.bits / 8);
    BYTE* bytes = voice->samples->Bytes();
    for (DWORD i = 0; i < c.rate * c.channels; ++i) {
        // i counts single values: i / c.channels is the frame, by integer division, and i %
        // c.channels the side.
        const double phase = 2 * std::numbers::pi * 441.0 * (i / c.channels) / c.rate + (i % c.channels) * std::numbers::pi / 2;
        const long value = std::lround(scale * std::sin(phase));
        if (c.bits == 16) {
            const auto s = static_cast<std::int16_t>(value);
            std::memcpy(bytes + 2 * i, &s, 2);
        } else {
            // Moves -100..100 to 28..228, the unsigned form of 8-bit samples.
            bytes[i] = static_cast<BYTE>(value + 128);
        }
    }
    voice->format = {c.channels, c.bits, c.rate, static_cast<WORD>(c.channels * c.bits / 8)};
    voice->frames = c.rate;
    voice->frequency = c.rate;
    voice->playing = true;
    voice->looping = true;
    mixer.Add(voice);
    Mix(44100 / 2);
    for (int i = 0; i < 44100 / 2; ++i) {
        const double phase = 2 * std::numbers::pi * 441.0 * i / 44100.0;
        const double right = c.channels == 2 ? phase + std::numbers::pi / 2 : phase;
        ASSERT_NEAR(out[2 * i], scale / full * std::sin(phase), tolerance) << "frame " << i;
        ASSERT_NEAR(out[2 * i + 1], scale / full * std::sin(right), tolerance) << "frame " << i;
    }
    // At 11025 Hz half a second is 5512.5 frames; the integer division expects the cursor rounded
    // down to frame 5512.
    EXPECT_EQ(voice->PlayCursor(), c.rate / 2 * voice->format.blockAlign) << "half a second of the source has played";
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerResampling,
                         ::testing::Values(RateCase{22050, 1, 16}, RateCase{48000, 1, 16}, RateCase{22050, 2, 16},
                                           RateCase{48000, 2, 16}, RateCase{11025, 1, 8}, RateCase{48000, 2, 8}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             // Test names must be unique and free of spaces and punctuation, as in
                             // 22050HzMono16Bit.
                             return std::to_string(info.param.rate) + "Hz" + (info.param.channels == 2 ? "Stereo" : "Mono") +
                                    std::to_string(info.param.bits) + "Bit";
                         });

TEST_F(MixerTest, ClipsTheSumToFullScale)
{
    // Each voice alone reaches about 0.916, so the sum of 1.83 has to be limited to exactly 1.
    auto a = MakeVoice(44100, 1, Constant(10, 30000));
    auto b = MakeVoice(44100, 1, Constant(10, 30000));
    a->playing = b->playing = true;
    mixer.Add(a);
    mixer.Add(b);
    Mix(5);
    EXPECT_EQ(out[0], 1.0f);
}

TEST_F(MixerTest, RemovedVoiceIsNoLongerMixed)
{
    auto voice = MakeVoice(44100, 1, Constant(100, 1000));
    voice->playing = true;
    mixer.Add(voice);
    // The voice is still marked as playing, so the silence and the unmoved cursor can only come
    // from its removal.
    mixer.Remove(voice.get());
    Mix(10);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(voice->PlayCursor(), 0u);
}

} // namespace
} // namespace dsound
