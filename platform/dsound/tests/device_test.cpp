/*
 * Tests the DirectSound layer through its public interfaces, from device creation to the samples
 * that come out. DeviceTest opens a device while DiskCapture records its output, and keeps a list
 * of the buffers to release. Sound tests play a constant sample, wait for it to end and call
 * ExpectPlayed, which closes the device and compares the recording with the expected levels.
 * ThreeDTest adds a listener and a 3D buffer, and DeviceLevels repeats one check over several
 * volume and pan pairs.
 */
#include <testing/DiskCapture.h>

#include <platform/dsound.h>
#include <platform/win32.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// With two channels at 44100 Hz this gives 4 bytes a frame and 176400 bytes a second.
WAVEFORMATEX Pcm16(DWORD rate, WORD channels)
{
    return {WAVE_FORMAT_PCM, channels, rate, rate * channels * 2, static_cast<WORD>(channels * 2), 16, 0};
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK); }

    // Releases what is left, buffers before the device. After ExpectPlayed the list is empty and
    // ds is null, so nothing is released twice.
    void TearDown() override
    {
        for (IDirectSoundBuffer* b : buffers)
            b->Release();
        if (ds)
            ds->Release();
    }

    // A 16-bit buffer with every sample set to value.
    IDirectSoundBuffer* MakeBuffer(DWORD rate, WORD channels, DWORD frames, DWORD flags, std::int16_t value = 0)
    {
        WAVEFORMATEX format = Pcm16(rate, channels);
        // The size is in bytes: 100 mono frames make 200.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, frames * channels * 2, 0, &format, DS3DALG_DEFAULT};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer)
            return nullptr;
        // The list owns the reference from here on; a test that releases the buffer itself must
        // also take it off the list.
        buffers.push_back(buffer);
        void* p = nullptr;
        DWORD n = 0;
        // The second part may be null because a lock of the entire buffer starts at zero and
        // cannot wrap.
        EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        for (DWORD i = 0; i < n / 2; ++i)
            std::memcpy(static_cast<BYTE*>(p) + 2 * i, &value, 2);
        buffer->Unlock(p, n, nullptr, 0);
        return buffer;
    }

    // The returned interface carries its own reference, which the test has to release.
    IDirectSoundNotify* NotifyOf(IDirectSoundBuffer* buffer)
    {
        IDirectSoundNotify* notify = nullptr;
        EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), S_OK);
        return notify;
    }

    // The tests create auto-reset events, so a true answer also consumes the signal, and a later
    // true means that the event was set again.
    static bool Signalled(HANDLE event, DWORD ms) { return WaitForSingleObject(event, ms) == WAIT_OBJECT_0; }

    // Closes the device and checks that the first sound it wrote is frames of left and right,
    // followed by silence.
    void ExpectPlayed(std::size_t frames, double left, double right)
    {
        for (IDirectSoundBuffer* b : buffers)
            b->Release();
        // Cleared, like ds below, so that TearDown finds nothing left to release.
        buffers.clear();
        ds->Release();
        ds = nullptr;
        const std::vector<float> samples = capture.Samples();
        // Left and right samples alternate, so the index is rounded down to an even one. If the
        // left side were silent and the sound began at index 4411, the comparison would still
        // start at the left sample, 4410.
        const std::size_t first = FirstSound(samples) & ~std::size_t{1};
        // Also makes sure that the sample read after the loop, at first + 2 * frames, exists.
        ASSERT_LT(first + 2 * frames, samples.size());
        for (std::size_t frame = 0; frame < frames; ++frame) {
            // An assertion and not an expectation, so a wrong level is reported once and not for
            // thousands of frames.
            ASSERT_NEAR(samples[first + 2 * frame], left, 1e-6) << "frame " << frame;
            ASSERT_NEAR(samples[first + 2 * frame + 1], right, 1e-6) << "frame " << frame;
        }
        EXPECT_EQ(samples[first + 2 * frames], 0.0f) << "silence after the end";
    }

    DiskCapture capture;  // made before the device opens
    IDirectSound* ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(DeviceTest, HalfAndStopNotificationsArriveInOrder)
{
    constexpr DWORD kFrames = 44100 / 5;  // 0.2 s
    IDirectSoundBuffer* buffer = MakeBuffer(44100, 1, kFrames, DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME);
    HANDLE start = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE half = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Offsets are in bytes. The buffer has 2 bytes a frame, so its middle in bytes, 17640 / 2 =
    // 8820, equals kFrames. The entries are deliberately out of order to show that the caller need
    // not sort them.
    const DSBPOSITIONNOTIFY positions[] = {{DSBPN_OFFSETSTOP, stop}, {kFrames, half}, {0, start}};
    IDirectSoundNotify* notify = NotifyOf(buffer);
    ASSERT_EQ(notify->SetNotificationPositions(3, positions), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(notify->SetNotificationPositions(3, positions), DSERR_INVALIDCALL) << "not while playing";

    ASSERT_TRUE(Signalled(start, 2000));
    // The middle is 0.1 s after the start, so its event should not be set yet.
    EXPECT_FALSE(Signalled(half, 0));
    ASSERT_TRUE(Signalled(half, 2000));
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_GT(play, kFrames) << "the cursor has passed the middle";
    EXPECT_FALSE(Signalled(stop, 0));
    ASSERT_TRUE(Signalled(stop, 2000)) << "a non-looping buffer signals its stop at the end";
    // Starts as nonzero, so the zero expected below must have been written by GetStatus.
    DWORD status = 1;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    // The first wait reset this event, so it would be set again only if playback had returned to
    // the start.
    EXPECT_FALSE(Signalled(start, 0)) << "no second pass";

    notify->Release();
    for (HANDLE e : {start, half, stop})
        CloseHandle(e);
}

TEST_F(DeviceTest, StopSignalsAndKeepsThePosition)
{
    IDirectSoundBuffer* buffer = MakeBuffer(44100, 2, 44100, DSBCAPS_CTRLPOSITIONNOTIFY);
    HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DSBPOSITIONNOTIFY position{DSBPN_OFFSETSTOP, stop};
    IDirectSoundNotify* notify = NotifyOf(buffer);
    notify->SetNotificationPositions(1, &position);
    // Looping keeps the buffer from ending by itself, so the stop event can come only from the
    // call to Stop.
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // The buffer lasts one second, so after 150 ms the cursor should be well inside the first pass
    // and not back near zero.
    Sleep(150);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    EXPECT_TRUE(Signalled(stop, 0)) << "Stop signals at once";
    DWORD first = 0;
    DWORD second = 0;
    buffer->GetCurrentPosition(&first, nullptr);
    Sleep(100);
    buffer->GetCurrentPosition(&second, nullptr);
    // A zero here would let the comparison below pass without proof that the buffer had played.
    EXPECT_GT(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first % 4, 0u) << "on a whole frame";
    buffer->Stop();
    EXPECT_FALSE(Signalled(stop, 0)) << "a stopped buffer does not stop again";
    notify->Release();
    CloseHandle(stop);
}

TEST_F(DeviceTest, LockGivesTheWholeBufferOrAWrappedRange)
{
    IDirectSoundBuffer* buffer = MakeBuffer(22050, 1, 100, 0);  // 200 bytes
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 200u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    // The base address is kept to check where both parts of the wrapped range begin.
    auto* start = static_cast<BYTE*>(p1);
    buffer->Unlock(p1, n1, p2, n2);

    // The range would end at byte 250 of 200, so it splits into 50 bytes up to the end and 50 from
    // the start.
    ASSERT_EQ(buffer->Lock(150, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(p1, start + 150);
    EXPECT_EQ(n1, 50u);
    EXPECT_EQ(p2, start);
    EXPECT_EQ(n2, 50u);
    buffer->Unlock(p1, n1, p2, n2);

    // The same range as above, now without pointers for the part that wraps.
    EXPECT_EQ(buffer->Lock(150, 100, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM) << "no room for the wrap";
    // Offset 200 is the first byte past the end; the next call has a valid offset but asks for one
    // byte more than the buffer holds.
    EXPECT_EQ(buffer->Lock(200, 10, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 201, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DeviceTest, CreationChecksTheDescription)
{
    WAVEFORMATEX format = Pcm16(44100, 2);
    IDirectSoundBuffer* buffer = nullptr;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, 4000, 0, &format, DS3DALG_DEFAULT};
    // A stereo frame is 4 bytes, so 4002 leaves half a frame over.
    desc.dwBufferBytes = 4002;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDPARAM) << "not whole frames";
    desc.dwBufferBytes = 0;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDPARAM);
    desc.dwBufferBytes = 4000;
    format.nChannels = 6;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_BADFORMAT);
    // The description points at this format, so the six channels have to be undone before the next
    // creation.
    format = Pcm16(44100, 2);
    // DSBUFFERDESC1 ends before the 3D algorithm field, and its dwSize says so; creation must
    // accept the shorter form.
    DSBUFFERDESC1 shorter{sizeof(DSBUFFERDESC1), DSBCAPS_CTRLVOLUME, 4000, 0, &format};
    ASSERT_EQ(ds->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&shorter), &buffer, nullptr), DS_OK);
    DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
    ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 4000u);
    // The software flag was not requested; creation adds it.
    EXPECT_EQ(caps.dwFlags, DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE);
    EXPECT_EQ(buffer->SetPan(100), DSERR_CONTROLUNAVAIL);
    // The highest volume is zero, as DirectSound can attenuate but not amplify.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    IDirectSoundNotify* notify = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), E_NOINTERFACE);
    // This buffer was not made by MakeBuffer, so TearDown does not know of it.
    buffer->Release();
}

TEST_F(DeviceTest, PrimaryBufferTakesItsFormatAtPriorityLevel)
{
    // A primary buffer is described without a size or a format; the format is set afterwards.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, DS3DALG_DEFAULT};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    const WAVEFORMATEX format = Pcm16(44100, 2);
    // Refused at first; the same call succeeds once the cooperative level has been raised to
    // priority.
    EXPECT_EQ(primary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    ASSERT_EQ(primary->SetFormat(&format), DS_OK);
    WAVEFORMATEX read{};
    ASSERT_EQ(primary->GetFormat(&read, sizeof(read), nullptr), DS_OK);
    EXPECT_EQ(read.nSamplesPerSec, 44100u);
    EXPECT_EQ(read.nBlockAlign, 4);
    IDirectSound3DListener* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);
    listener->Release();
    IDirectSoundBuffer* duplicate = nullptr;
    EXPECT_EQ(ds->DuplicateSoundBuffer(primary, &duplicate), DSERR_INVALIDCALL);
    primary->Release();
}

TEST_F(DeviceTest, DuplicateSharesSamplesButPlaysOnItsOwn)
{
    IDirectSoundBuffer* original = MakeBuffer(44100, 2, 44100, DSBCAPS_CTRLVOLUME, 0);
    original->SetVolume(-1200);
    IDirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(ds->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    // Added to the list so that TearDown releases it like a buffer from MakeBuffer.
    buffers.push_back(duplicate);
    LONG volume = 0;
    duplicate->GetVolume(&volume);
    EXPECT_EQ(volume, -1200) << "settings are copied";

    void* p = nullptr;
    DWORD n = 0;
    original->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    std::memset(p, 0x11, n);
    original->Unlock(p, n, nullptr, 0);
    void* q = nullptr;
    duplicate->Lock(0, 0, &q, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    // Equal addresses prove that the memory is shared, which equal contents alone would not.
    EXPECT_EQ(q, p) << "the same samples";
    duplicate->Unlock(q, n, nullptr, 0);

    duplicate->Play(0, 0, 0);
    DWORD a = 0;
    DWORD b = 0;
    original->GetStatus(&a);
    duplicate->GetStatus(&b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, DSBSTATUS_PLAYING);
    original->Release();  // the duplicate plays on without it
    // The original was the first entry. It has just been released, so leaving it here would make
    // TearDown release it again.
    buffers.erase(buffers.begin());
    Sleep(60);
    DWORD cursor = 0;
    duplicate->GetCurrentPosition(&cursor, nullptr);
    EXPECT_GT(cursor, 0u);
}

// A listener and one 3D buffer of a constant sample.
class ThreeDTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, DS3DALG_DEFAULT};
        ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
        ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);
        // 16384 is half of the 16-bit full scale of 32768, so the buffer plays at 0.5 before any
        // gain. 4410 frames last 0.1 s.
        buffer = MakeBuffer(44100, 1, 4410, DSBCAPS_CTRL3D, 16384);
        ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3D)), S_OK);
    }
    // The extra 3D references go first, while the base class still holds the buffer and the
    // device.
    void TearDown() override
    {
        Release3D();
        DeviceTest::TearDown();
    }
    // Sets each pointer to null after releasing it, so a test may call this early and TearDown can
    // call it again. The buffer itself is left out because the base class's list owns that
    // reference.
    void Release3D()
    {
        for (IUnknown** object : {reinterpret_cast<IUnknown**>(&buffer3D), reinterpret_cast<IUnknown**>(&listener),
                                  reinterpret_cast<IUnknown**>(&primary)}) {
            if (*object)
                (*object)->Release();
            *object = nullptr;
        }
    }

    IDirectSoundBuffer* primary = nullptr;
    IDirectSound3DListener* listener = nullptr;
    IDirectSoundBuffer* buffer = nullptr;
    IDirectSound3DBuffer* buffer3D = nullptr;
};

TEST_F(ThreeDTest, SettingsWaitForTheCommit)
{

    ASSERT_EQ(buffer3D->SetMinDistance(10.0f, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(buffer3D->SetPosition(0.0f, 0.0f, 20.0f, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(listener->SetPosition(5.0f, 0.0f, 0.0f, DS3D_DEFERRED), DS_OK);
    D3DVALUE distance = 0.0f;
    D3DVECTOR position{};
    buffer3D->GetMinDistance(&distance);
    buffer3D->GetPosition(&position);
    // Getters show the values in force, so the deferred ones must not be visible yet.
    EXPECT_EQ(distance, DS3D_DEFAULTMINDISTANCE);
    EXPECT_EQ(position.z, 0.0f);
    listener->GetPosition(&position);
    EXPECT_EQ(position.x, 0.0f);

    // One commit on the listener applies the waiting settings of the listener and of the buffer.
    ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
    buffer3D->GetMinDistance(&distance);
    buffer3D->GetPosition(&position);
    EXPECT_EQ(distance, 10.0f);
    EXPECT_EQ(position.z, 20.0f);
    listener->GetPosition(&position);
    EXPECT_EQ(position.x, 5.0f);

    EXPECT_EQ(buffer3D->SetPosition(1.0f, 2.0f, 3.0f, DS3D_IMMEDIATE), DS_OK);
    buffer3D->GetPosition(&position);
    EXPECT_EQ(position.y, 2.0f) << "immediate settings apply at once";
    EXPECT_EQ(buffer3D->SetMode(7, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
}

TEST_F(ThreeDTest, ABufferSoundsFromItsCommittedPlace)
{
    // Four times the minimum distance to the right: a quarter, and the far ear 20 dB lower.
    buffer3D->SetMinDistance(10.0f, DS3D_DEFERRED);
    // With the listener at the origin, this gives 10 / (10 + 30) = 0.25, and 20 dB less on the
    // left is a further factor of 0.1.
    buffer3D->SetPosition(40.0f, 0.0f, 0.0f, DS3D_DEFERRED);
    listener->CommitDeferredSettings();
    // If this position leaked through, the sound would be centred and far quieter, and the
    // comparison below would fail.
    buffer3D->SetPosition(0.0f, 0.0f, 1000.0f, DS3D_DEFERRED);  // never committed
    buffer->Play(0, 0, 0);
    // Four times the length of the buffer, which leaves time for it to play to its end.
    Sleep(400);
    // These references must go before ExpectPlayed, which closes the device by releasing the
    // remaining ones.
    Release3D();
    // The expected levels are 0.0125 on the left and 0.125 on the right.
    ExpectPlayed(4410, 0.5 * 0.25 * 0.1, 0.5 * 0.25);
}

// Both values are in hundredths of a decibel.
struct LevelCase {
    LONG volume;
    LONG pan;
};

class DeviceLevels : public DeviceTest, public ::testing::WithParamInterface<LevelCase> {};

// A constant buffer comes out of the device at 10^(level / 2000) on each side.
TEST_P(DeviceLevels, MixedSamplesFollowTheVolumeAndPanLaws)
{
    const LevelCase c = GetParam();
    IDirectSoundBuffer* buffer = MakeBuffer(44100, 1, 4410, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, 16384);
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    buffer->Play(0, 0, 0);
    Sleep(400);
    // A positive pan lowers the left side and a negative one the right. Volume -300 with pan 2500
    // gives 0.5 x 10^(-2800 / 2000), about 0.020, on the left and 0.5 x 10^(-300 / 2000), about
    // 0.354, on the right.
    ExpectPlayed(4410, 0.5 * std::pow(10.0, (c.volume + std::min<LONG>(0, -c.pan)) / 2000.0),
                 0.5 * std::pow(10.0, (c.volume + std::min<LONG>(0, c.pan)) / 2000.0));
}

INSTANTIATE_TEST_SUITE_P(Laws, DeviceLevels,
                         ::testing::Values(LevelCase{0, 0}, LevelCase{-600, 0}, LevelCase{-1000, -1000},
                                           LevelCase{-300, 2500}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             // Test names may not contain a minus sign, so the volume is negated
                             // and the side of the pan is spelled out, as in
                             // Volume1000PanLeft1000.
                             return "Volume" + std::to_string(-info.param.volume) + "Pan" +
                                    (info.param.pan < 0 ? "Left" : "Right") + std::to_string(std::abs(info.param.pan));
                         });

TEST(DeviceAbsent, DirectSoundCreateFailsWithoutAnAudioDevice)
{
    // SDL takes its audio driver from this variable, so an unknown name makes opening the device
    // fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Starts as a non-null value that is not dereferenced, so the check for null proves that the
    // failed call cleared it.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}

TEST(DeviceAbsent, OnlyTheDefaultDeviceExists)
{
    IDirectSound* ds = nullptr;
    // An arbitrary identifier, standing for a device other than the default, which is chosen by
    // passing null.
    const GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(DirectSoundCreate(&other, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}

} // namespace
