/*
 * Plays short generated Ogg data through CAudioStatic and checks how its slots move between in use
 * and free. A test calls Make first, then starts copies with Play or PlayEx, whose result is the
 * slot used or -1. A copy's end changes the slot lists once its stop event is handed over, so
 * tests that expect a free slot run PumpUntil instead of just sleeping. The timing and byte counts
 * rest on 22050 Hz mono 16-bit data, 4410 bytes for a tenth of a second.
 */
#include "AudioPump.h"
#include "OggTestData.h"

#include <audio/CAudioStatic.h>

#include <gtest/gtest.h>

namespace {

class StaticSoundTest : public SoundDeviceTest {
protected:
    void TearDown() override
    {
        // The sound goes before the base class is torn down, because its buffers were created on
        // ds. Deleting the null left by a failed or missing Make does nothing.
        delete sound;
        SoundDeviceTest::TearDown();
    }

    // A sound of the given length in tenths of a second.
    CAudioStatic* Make(std::int32_t instances, long tenths = 1)
    {
        // The data is kept in a member so that it outlives the sound built on it. Ten tenths give
        // 22050 frames, one second. Call this once per test, since a second call would overwrite
        // the first pointer without deleting it.
        ogg = MakeOgg(1, 22050, 2205 * tenths);
        sound = CAudioStatic::Create(ds, ogg.data(), static_cast<DWORD>(ogg.size()), instances);
        return sound;
    }

    // A slot that holds no copy counts as not playing.
    bool Playing(std::int32_t slot) const { return sound->copies[slot] && sound->copies[slot]->IsPlaying(); }
    std::vector<std::int32_t> InUse() const { return {sound->inUse.begin(), sound->inUse.end()}; }
    std::vector<std::int32_t> Free() const { return {sound->freeSlots.begin(), sound->freeSlots.end()}; }

    std::vector<BYTE> ogg;
    CAudioStatic* sound = nullptr;
};

TEST_F(StaticSoundTest, CreationMakesTheFirstCopyAndFreeSlots)
{
    ASSERT_TRUE(Make(3));
    // Slot 0 counts as in use from creation on, although nothing plays yet.
    EXPECT_EQ(InUse(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Free(), (std::vector<std::int32_t>{1, 2}));
    DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
    sound->copies[0]->buffer->GetCaps(&caps);
    EXPECT_EQ(caps.dwFlags, 0x1C8u);
    EXPECT_EQ(caps.dwBufferBytes, 2205u * 2);
}

TEST_F(StaticSoundTest, OneCopyPlaysOnceAtATimeAndRestartsAfterItsEnd)
{
    ASSERT_TRUE(Make(1));
    EXPECT_EQ(sound->Play(false), 0);
    EXPECT_EQ(sound->Play(false), -1) << "the only copy is playing";
    EXPECT_TRUE(Playing(0));
    ASSERT_TRUE(PumpUntil(*sound, [&] { return !Playing(0); }));
    EXPECT_EQ(InUse(), (std::vector<std::int32_t>{0})) << "the last copy stays";
    // Slot 0 is still listed but its copy is idle, so Play rewinds that copy instead of answering
    // -1.
    EXPECT_EQ(sound->Play(false), 0);
    // The start value lies beyond the 4410-byte buffer, so a cursor that was never written fails
    // the check. The limit of 2205 bytes is 50 ms of sound.
    DWORD cursor = 99999;
    sound->copies[0]->buffer->GetCurrentPosition(&cursor, nullptr);
    EXPECT_LT(cursor, 2205u) << "from the beginning";
}

TEST_F(StaticSoundTest, TwoCopiesSoundTogetherAndTheFirstToEndIsFreed)
{
    ASSERT_TRUE(Make(2));
    EXPECT_EQ(sound->Play(false), 0);
    // The offset fixes the order of the ends: copy 0 finishes about 100 ms after the start and
    // copy 1 at about 140 ms.
    Sleep(40);
    EXPECT_EQ(sound->Play(false), 1);
    EXPECT_EQ(sound->Play(false), -1) << "every slot is taken";
    ASSERT_TRUE(PumpUntil(*sound, [&] { return sound->inUse.size() == 1; }));
    EXPECT_EQ(InUse(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Free(), (std::vector<std::int32_t>{0}));
    ASSERT_TRUE(PumpUntil(*sound, [&] { return !Playing(1); }));
    EXPECT_EQ(InUse(), (std::vector<std::int32_t>{1}));
}

TEST_F(StaticSoundTest, LoopingCopiesKeepTheirSlotsAndStopKeepsTheYoungest)
{
    ASSERT_TRUE(Make(3));
    EXPECT_EQ(sound->Play(true), 0);
    EXPECT_EQ(sound->Play(true), 1);
    EXPECT_EQ(sound->Play(true), 2);
    std::vector<AudioWaitEntry> entries;
    sound->AddWaitEntries(entries);
    EXPECT_TRUE(entries.empty()) << "looping copies are not waited on";
    // This is more than twice the 100 ms length, so a copy that still plays must have looped.
    Sleep(250);
    EXPECT_TRUE(Playing(0) && Playing(1) && Playing(2));
    sound->Stop(-1);
    EXPECT_EQ(InUse(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Free(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_FALSE(Playing(2));
}

TEST_F(StaticSoundTest, APausedCopyIsNotReusedAndResumesWhereItStopped)
{
    ASSERT_TRUE(Make(1, 10));
    EXPECT_EQ(sound->Play(false), 0);
    Sleep(150);
    sound->Pause(-1);
    DWORD paused = 0;
    sound->copies[0]->buffer->GetCurrentPosition(&paused, nullptr);
    EXPECT_GT(paused, 0u);
    // A paused buffer does not report playing, so Play has to look at the paused state as well, or
    // it would restart the copy and lose its position.
    EXPECT_EQ(sound->Play(false), -1);
    sound->Resume(-1);
    EXPECT_TRUE(Playing(0));
    DWORD resumed = 0;
    sound->copies[0]->buffer->GetCurrentPosition(&resumed, nullptr);
    EXPECT_GE(resumed, paused);
    // 22050 bytes are half a second here, half of the one-second buffer, which leaves room for a
    // slow machine.
    EXPECT_LT(resumed, paused + 22050) << "on from where it stopped";
}

TEST_F(StaticSoundTest, APausedCopyLeavesPlayToANewCopy)
{
    ASSERT_TRUE(Make(2, 10));
    EXPECT_EQ(sound->Play(false), 0);
    sound->Pause(-1);
    EXPECT_EQ(sound->Play(false), 1);
    EXPECT_TRUE(sound->copies[0]->paused);
}

TEST_F(StaticSoundTest, AResumedCopyOutlivesTheStopOfItsPause)
{
    ASSERT_TRUE(Make(2, 10));
    sound->Play(false);
    sound->Play(false);
    sound->Pause(-1);
    sound->Resume(-1);
    // The pause signalled copy 0's stop; handing that over now must not free a playing copy.
    ASSERT_EQ(WaitForSingleObject(sound->copies[0]->stopEvent, 0), WAIT_OBJECT_0);
    // This is the entry a wait would deliver, with copy index 0. The event is out of date because
    // copy 0 plays again, so OnEvent must go by the state of the copy and not by the event alone.
    sound->OnEvent({sound, sound->copies[0]->stopEvent, 0, 0});
    EXPECT_EQ(sound->inUse.size(), 2u);
    EXPECT_TRUE(Playing(0));
}

TEST_F(StaticSoundTest, CopiesThatEndedUnwatchedAreStillFreed)
{
    ASSERT_TRUE(Make(2));
    sound->Play(false);
    sound->Play(false);
    Sleep(400);  // both end while nobody waits
    ASSERT_FALSE(Playing(0) || Playing(1));
    // An event stays set until a wait takes it, so pumping late still frees one copy. The other is
    // then the last one and keeps its slot.
    ASSERT_TRUE(PumpUntil(*sound, [&] { return sound->inUse.size() == 1; }));
    EXPECT_EQ(sound->Play(false), 1) << "a slot came free again";
}

TEST_F(StaticSoundTest, PlayExSetsTheStaticLevels)
{
    ASSERT_TRUE(Make(2, 10));
    EXPECT_EQ(sound->PlayEx(0.0f, 0.0f, false), 0);
    // DirectSound volumes run from -10000 to 0, so 1 shows a value that was never written.
    LONG volume = 1;
    LONG pan = 1;
    sound->copies[0]->buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -10000) << "silent";
    EXPECT_EQ(sound->PlayEx(1.0f, -0.5f, false), 1);
    sound->copies[1]->buffer->GetVolume(&volume);
    sound->copies[1]->buffer->GetPan(&pan);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, -5000);
    sound->SetVolume(0.25f, -1);
    sound->copies[0]->buffer->GetVolume(&volume);
    // The static mapping is not a straight line from -10000 to 0, which would give -7500 at a
    // quarter.
    EXPECT_EQ(volume, -2500);
    sound->SetVolume(1.0f, 0);
    sound->copies[0]->buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -2500) << "only -1 acts";
}

TEST_F(StaticSoundTest, MemoryUsageCountsEveryCopy)
{
    ASSERT_TRUE(Make(2, 10));
    sound->Play(false);
    sound->Play(false);
    DWORD software = 7;
    DWORD hardware = 0;
    EXPECT_EQ(sound->GetMemoryUsage(&software, &hardware), S_OK);
    // The count starts at 7 to show that usage is added to it: 7 + 2 copies * 22050 frames * 2
    // bytes = 88207.
    EXPECT_EQ(software, 7u + 2 * 22050 * 2);
    EXPECT_EQ(hardware, 0u);
}

TEST_F(StaticSoundTest, DataThatIsNoOggStreamMakesNoSound)
{
    const std::vector<BYTE> junk(5000, 0x4F);
    EXPECT_EQ(CAudioStatic::Create(ds, junk.data(), static_cast<DWORD>(junk.size()), 1), nullptr);
    // A valid pointer with length zero must be refused too.
    EXPECT_EQ(CAudioStatic::Create(ds, junk.data(), 0, 1), nullptr);
    const std::vector<BYTE> ogg = MakeOgg(1, 22050, 2205);
    const std::vector<BYTE> head(ogg.begin(), ogg.begin() + ogg.size() / 3);
    CAudioStatic* cut = CAudioStatic::Create(ds, head.data(), static_cast<DWORD>(head.size()), 1);
    delete cut;  // a cut stream either fails or plays what it holds; it never reads past its end
}

} // namespace
