/*
 * Checks that CAudioStreaming plays long data through a one-second buffer that is refilled half by
 * half. Play decodes the first half at once, and later halves are decoded while PumpUntil hands
 * the stream its events, so a test that needs more data must pump. Progress is read from the
 * decoder's own position, counted in frames: at 22050 Hz one half is 11025 frames. Play and PlayEx
 * act on the single stream, and Play answers -1 even when it starts it.
 */
#include "AudioPump.h"
#include "OggTestData.h"

#include <audio/CAudioStreaming.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class StreamTest : public SoundDeviceTest {
protected:
    void TearDown() override
    {
        // The stream goes first, while the device its buffer was created on still exists.
        delete sound;
        SoundDeviceTest::TearDown();
    }

    CAudioStreaming* Make(long frames, long rate = 22050, int channels = 1)
    {
        ogg = MakeOgg(channels, rate, frames);
        sound = CAudioStreaming::Create(ds, ogg.data(), static_cast<DWORD>(ogg.size()));
        return sound;
    }

    bool Playing() const { return sound->stream->IsPlaying(); }
    // The decoder's position is the number of frames decoded since the data last started, so it
    // shows refills and rewinds without listening to the output.
    ogg_int64_t Decoded() { return ov_pcm_tell(&sound->stream->vorbis); }
    LONG Volume() const
    {
        // Real volumes are never above 0, so 1 marks a failed read.
        LONG volume = 1;
        sound->stream->buffer->GetVolume(&volume);
        return volume;
    }

    std::vector<BYTE> ogg;
    CAudioStreaming* sound = nullptr;
};

TEST_F(StreamTest, HoldsOneSecondSplitInHalves)
{
    ASSERT_TRUE(Make(22050 * 3, 44100, 2));
    DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
    sound->stream->buffer->GetCaps(&caps);
    // 44100 frames * 2 channels * 2 bytes = 176400 bytes for one second, with the second half
    // starting at 88200. The sound itself lasts 1.5 s, so the size does not depend on its length.
    EXPECT_EQ(caps.dwBufferBytes, 176400u);
    EXPECT_EQ(caps.dwFlags, 0x1C8u);
    EXPECT_EQ(sound->stream->positions[0].dwOffset, 0u);
    EXPECT_EQ(sound->stream->positions[1].dwOffset, 88200u);
    EXPECT_EQ(sound->stream->positions[2].dwOffset, DSBPN_OFFSETSTOP);
    DWORD software = 0;
    // The start value of 5 shows that the 0 below was written and not just left alone.
    DWORD hardware = 5;
    EXPECT_EQ(sound->GetMemoryUsage(&software, &hardware), S_OK);
    EXPECT_EQ(software, 176400u);
    EXPECT_EQ(hardware, 0u);
}

TEST_F(StreamTest, HalvesMeetOnAWholeFrameAtAnOddRate)
{
    ASSERT_TRUE(Make(22051, 22051, 1));
    // One second is 44102 bytes, and a plain half of 22051 would cut a two-byte frame in two, so
    // the offset must be rounded to an even number.
    EXPECT_EQ(sound->stream->positions[1].dwOffset % 2, 0u);
}

TEST_F(StreamTest, PlayOnAPlayingStreamDoesNothingAndPlayAfterStopStartsOver)
{
    ASSERT_TRUE(Make(22050 * 4));
    EXPECT_EQ(sound->Play(false), -1);
    ASSERT_TRUE(PumpUntil(*sound, [&] { return Decoded() >= 22050; }));  // both halves filled
    // A second Play on a running stream must not decode anything, since that would overwrite audio
    // still to be heard or skip ahead in the data.
    const ogg_int64_t decoded = Decoded();
    EXPECT_EQ(sound->Play(false), -1);
    EXPECT_EQ(Decoded(), decoded);
    sound->Stop(-1);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(sound->Play(false), -1);
    EXPECT_EQ(Decoded(), 11025) << "the first half again, from the beginning";
}

TEST_F(StreamTest, AShortStreamPlaysItsFirstHalfAndStops)
{
    ASSERT_TRUE(Make(5000));  // under half a second
    sound->Play(false);
    EXPECT_TRUE(sound->stream->endInFirstHalf);
    EXPECT_FALSE(sound->stream->endInSecondHalf);
    ASSERT_TRUE(PumpUntil(*sound, [&] { return !Playing(); }, 2000));
    void* part = nullptr;
    DWORD bytes = 0;
    // The buffer is 44100 bytes, so this locks exactly its second half. It must hold silence,
    // because the cursor can run into it before the stream is stopped.
    sound->stream->buffer->Lock(22050, 22050, &part, &bytes, nullptr, nullptr, 0);
    const auto* second = static_cast<const BYTE*>(part);
    EXPECT_TRUE(std::all_of(second, second + bytes, [](BYTE b) { return b == 0; })) << "the second half is silent";
    sound->stream->buffer->Unlock(part, bytes, nullptr, 0);
}

TEST_F(StreamTest, ALongerStreamEndsAndStops)
{
    // 36075 frames are three halves of 11025 and 3000 more. Refills alternate between the halves,
    // so the fourth one, with the end in it, lands in the second half.
    ASSERT_TRUE(Make(22050 + 11025 + 3000));  // the fourth half-second refill holds the end
    sound->Play(false);
    ASSERT_TRUE(PumpUntil(*sound, [&] { return !Playing(); }, 4000));
    EXPECT_TRUE(sound->stream->endInSecondHalf);
    std::vector<AudioWaitEntry> entries;
    sound->AddWaitEntries(entries);
    EXPECT_TRUE(entries.empty()) << "a stopped stream is not waited on";
}

TEST_F(StreamTest, ALoopingStreamStartsItsDataAgain)
{
    // 6000 frames are less than one half of 11025, so the data has to start again in the middle of
    // a single refill.
    ASSERT_TRUE(Make(6000));
    sound->Play(true);
    const DWORD start = GetTickCount();
    // 1300 ms is longer than the whole one-second buffer, so the stream has to survive refills of
    // both halves.
    PumpUntil(*sound, [&] { return GetTickCount() - start > 1300; });
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(sound->stream->endInFirstHalf || sound->stream->endInSecondHalf);
}

TEST_F(StreamTest, PauseAndResumeKeepTheBookkeeping)
{
    ASSERT_TRUE(Make(22050 * 4));
    sound->Play(false);
    ASSERT_TRUE(PumpUntil(*sound, [&] { return Decoded() >= 22050; }));
    sound->Pause(-1);
    EXPECT_TRUE(sound->stream->paused);
    EXPECT_FALSE(Playing());
    DWORD at = 0;
    sound->stream->buffer->GetCurrentPosition(&at, nullptr);
    const ogg_int64_t decoded = Decoded();
    sound->Resume(-1);
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(sound->stream->paused);
    DWORD now = 0;
    sound->stream->buffer->GetCurrentPosition(&now, nullptr);
    EXPECT_GE(now, at);
    // Resume continues with what the buffer already holds. Decoding again here would put the data
    // out of step with the cursor.
    EXPECT_EQ(Decoded(), decoded);
    sound->Pause(-1);
    sound->Play(false);
    EXPECT_EQ(Decoded(), 11025) << "Play after Pause starts over";
}

TEST_F(StreamTest, StopEventsChangeNothing)
{
    ASSERT_TRUE(Make(22050 * 2));
    sound->Play(false);
    const ogg_int64_t decoded = Decoded();
    // The last field is 2, the index of the stop offset in positions. Such an event must not be
    // taken for a half that needs new data.
    sound->OnEvent({sound, sound->stream->stopEvent, 0, 2});
    EXPECT_EQ(Decoded(), decoded);
    EXPECT_TRUE(Playing());
}

TEST_F(StreamTest, VolumeUsesTheStreamMapping)
{
    ASSERT_TRUE(Make(22050));
    sound->SetVolume(0.25f, -1);
    EXPECT_EQ(Volume(), -5000);
    sound->SetVolume(0.0f, -1);
    EXPECT_EQ(Volume(), -10000);
    sound->PlayEx(0.5f, 0.25f, false);
    // The values fit a square root: 0.25 gives (0.5 - 1) * 10000 = -5000, and 0.5 gives (0.7071 -
    // 1) * 10000 = -2928.9, cut to -2928. A static sound gives -2500 for 0.25.
    EXPECT_EQ(Volume(), -2928);
    LONG pan = 0;
    sound->stream->buffer->GetPan(&pan);
    EXPECT_EQ(pan, 2500);
}

TEST_F(StreamTest, DataThatIsNoOggStreamMakesNoSound)
{
    const std::vector<BYTE> junk(3000, 0x00);
    EXPECT_EQ(CAudioStreaming::Create(ds, junk.data(), static_cast<DWORD>(junk.size())), nullptr);
}

} // namespace
