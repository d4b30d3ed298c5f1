/*
 * Checks the audio thread of CAudioSystem: starting, stopping, failed set-ups, and the requests
 * that other threads post to it as messages. Some tests start the real thread; others make the
 * test thread the audio thread, queue messages with a quit at the end and run MessageLoop
 * directly, which makes the order of handling exact. FakeSound records the calls it gets in a log,
 * so the tests compare whole sequences. With the real thread running, the log and the sound lists
 * may be read only after a synchronous request or Stop, because nothing else orders the two
 * threads.
 */
#include "AudioPump.h"
#include "OggTestData.h"

#include <audio/CAudio3DSound.h>
#include <audio/CAudioStatic.h>
#include <audio/CAudioStreaming.h>
#include <audio/CAudioSystem.h>

#include <platform/dsound_test.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace {

using Log = std::vector<std::string>;

// A sound that writes down what the audio thread asks of it.
class FakeSound : public CAudio {
public:
    // The log is held by reference and must outlive the sound, whose destructor still writes to
    // it.
    explicit FakeSound(Log& log) : CAudio(nullptr), log(log) {}
    ~FakeSound() override
    {
        log.push_back("deleted");
        for (HANDLE e : events)
            CloseHandle(e);
    }

    // Entries for n events of its own; the one at signalled starts signalled.
    void WaitOn(int n, int signalled)
    {
        for (int i = 0; i < n; ++i)
            events.push_back(CreateEventA(nullptr, FALSE, i == signalled, nullptr));
    }

    // The comma operator writes the log entry first and then returns 0.
    int Play(bool loop) override { return Note(loop ? "play loop" : "play"), 0; }
    int PlayEx(float volume, float pan, bool) override
    {
        return Note("playex " + std::to_string(volume) + " " + std::to_string(pan)), 0;
    }
    void Pause(int copy) override { Note("pause " + std::to_string(copy)); }
    void Stop(int copy) override { Note("stop " + std::to_string(copy)); }
    void Resume(int copy) override { Note("resume " + std::to_string(copy)); }
    void SetVolume(float volume, int) override { Note("volume " + std::to_string(volume)); }
    void SetPan(float pan, int) override { Note("pan " + std::to_string(pan)); }
    void AddWaitEntries(std::vector<AudioWaitEntry>& entries) override
    {
        for (std::size_t i = 0; i < events.size(); ++i)
            entries.push_back({this, events[i], static_cast<std::int32_t>(i), 0});
    }
    void OnEvent(const AudioWaitEntry& entry) override { Note("event " + std::to_string(entry.copyIndex)); }
    HRESULT GetMemoryUsage(DWORD* software, DWORD* hardware) override
    {
        *software += 100;
        *hardware += 1;
        return S_OK;
    }

private:
    void Note(const std::string& what) { log.push_back(what); }

    Log& log;
    std::vector<HANDLE> events;
};

// Posts a record with a reply event and waits for the answer.
template <class Record>
void Send(CAudioSystem& system, UINT id, Record* record)
{
    // A record with a reply event stays with the sender, who reads the results and deletes it
    // after the answer. A record posted without one passes to the audio thread.
    record->replyEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(PostThreadMessageA(system.threadId, id, reinterpret_cast<WPARAM>(record), 0));
    // A failed assertion leaves only this helper, not the calling test. The timeout keeps a
    // request that is never answered from hanging the run.
    ASSERT_EQ(WaitForSingleObject(record->replyEvent, 5000), WAIT_OBJECT_0);
    CloseHandle(record->replyEvent);
}

// Looks without waiting. On an auto-reset event a successful look would also take the signal.
bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override { UseDiskAudio(); }

    // Runs the loop on this thread, as the audio thread would.
    void BecomeTheAudioThread()
    {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here
        // From here on the system's requests are posted to this thread. The queue has to exist
        // before that, because posting to a thread without one fails.
        system.threadId = GetCurrentThreadId();
    }

    bool QueueIsEmpty()
    {
        MSG message;
        // Leaves a message it finds in the queue, so a test can still take it afterwards.
        return !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }

    // Declared before system, so it is destroyed after it, and a sound deleted along with the
    // system can still write its last entry.
    Log log;
    CAudioSystem system;
};

TEST_F(AudioSystemTest, StopWithoutStartOnlyResetsTheEvents)
{
    SetEvent(system.doneEvent);
    // With no thread to end, Stop must return at once and still clear a stale signal, which a
    // later Start could mistake for its own outcome.
    EXPECT_EQ(system.Stop(), 0);
    EXPECT_FALSE(Signalled(system.doneEvent));
    EXPECT_EQ(system.Stop(), 0);
    EXPECT_FALSE(Signalled(system.readyEvent));
}

TEST_F(AudioSystemTest, StartsStopsAndStartsAgain)
{
    ASSERT_EQ(system.Start(nullptr, false), S_OK);
    EXPECT_TRUE(Signalled(system.readyEvent));
    EXPECT_NE(system.dsound, nullptr);
    EXPECT_EQ(system.listener, nullptr) << "3D off";
    EXPECT_EQ(system.Start(nullptr, false), E_FAIL) << "already running";
    EXPECT_EQ(system.Stop(), 0);
    // Both events have to be clear again, since Start tells its outcome from them.
    EXPECT_FALSE(Signalled(system.readyEvent));
    EXPECT_FALSE(Signalled(system.doneEvent));
    const std::vector<BYTE> ogg = MakeOgg(1, 22050, 2205);
    EXPECT_EQ(system.CreateSound(ogg.data(), static_cast<DWORD>(ogg.size()), false, 1), nullptr) << "stopped";
    ASSERT_EQ(system.Start(nullptr, true), S_OK);
    EXPECT_NE(system.listener, nullptr);
    // The sound is not deleted here: it belongs to the system, and Stop deletes what the thread
    // still holds.
    EXPECT_NE(system.CreateSound(ogg.data(), static_cast<DWORD>(ogg.size()), false, 1), nullptr);
    EXPECT_EQ(system.Stop(), 0);
}

TEST_F(AudioSystemTest, StartFailsCleanlyWithoutAnAudioDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(system.Start(nullptr, false), E_FAIL);
    EXPECT_EQ(system.dsound, nullptr);
    // The content does not matter, because without a running thread CreateSound returns null.
    const BYTE data[4] = {};
    EXPECT_EQ(system.CreateSound(data, 4, false, 1), nullptr);
    EXPECT_EQ(system.Start(nullptr, false), E_FAIL) << "fails again rather than seeing the last failure only";
    EXPECT_EQ(system.Stop(), 0);
}

// Start, on another thread: a set-up that never signals its outcome would hang Start, and the
// test with it, so a Start that does not return soon ends the test program.
HRESULT StartWithin(CAudioSystem& system, bool use3D)
{
    // The promise is shared so that it lives until the thread has set it, even if this function
    // has moved on.
    auto started = std::make_shared<std::promise<HRESULT>>();
    std::future<HRESULT> outcome = started->get_future();
    // Detached, because a joinable thread could not be dropped after a timeout. The reference to
    // system stays valid: this function returns only after Start has, or else ends the program.
    std::thread([&system, use3D, started] { started->set_value(system.Start(nullptr, use3D)); }).detach();
    if (outcome.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fputs("CAudioSystem::Start has not returned after 10 s\n", stderr);
        // Ends the process without running destructors, as the stuck thread is still using system.
        std::_Exit(1);
    }
    return outcome.get();
}

struct SetUpFault {
    const char* what;
    DSoundTestCall call;
    HRESULT result;
};

// GoogleTest finds this by argument lookup and prints the name of the failing step instead of the
// raw bytes of the struct.
void PrintTo(const SetUpFault& f, std::ostream* out) { *out << f.what; }

class AudioSetUpFaultTest : public AudioSystemTest, public ::testing::WithParamInterface<SetUpFault> {
protected:
    // The fault is set through a free function and would outlast the test, so it is cleared here
    // even if an assertion ended the test early.
    void TearDown() override { DSoundTestFail(GetParam().call, DS_OK); }
};

// Each step of the set-up after DirectSoundCreate can fail: Start then fails at once, with
// nothing of the set-up kept, and the next Start, on a device that works again, succeeds.
TEST_P(AudioSetUpFaultTest, AFailingStepEndsTheStartAndTheThreadCleanly)
{
    DSoundTestFail(GetParam().call, GetParam().result);
    EXPECT_EQ(StartWithin(system, false), E_FAIL);
    // The outcome of a start is told by which event is set: doneEvent without readyEvent means
    // that the thread ended during its set-up. Start has to wait for either one, or this case
    // would hang.
    EXPECT_TRUE(Signalled(system.doneEvent));
    EXPECT_FALSE(Signalled(system.readyEvent));
    EXPECT_EQ(system.dsound, nullptr);
    EXPECT_EQ(system.primaryBuffer, nullptr);
    // The thread handle must be gone too, or the next Start could take the system for a running
    // one.
    EXPECT_EQ(system.thread, nullptr);
    DSoundTestFail(GetParam().call, DS_OK);
    // The doneEvent left from the failure is still set at this point, so Start must clear it
    // before it waits.
    EXPECT_EQ(StartWithin(system, false), S_OK);
    EXPECT_EQ(system.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    DirectSound, AudioSetUpFaultTest,
    ::testing::Values(SetUpFault{"SetCooperativeLevel", DSoundTestCall::SetCooperativeLevel, DSERR_INVALIDPARAM},
                      SetUpFault{"CreateSoundBuffer", DSoundTestCall::CreatePrimaryBuffer, DSERR_OUTOFMEMORY},
                      SetUpFault{"SetFormat", DSoundTestCall::SetPrimaryFormat, DSERR_BADFORMAT}));

// A device without 3D primary buffers (E_NOTIMPL) runs without 3D; any other failure of the 3D
// primary buffer fails the start.
TEST_F(AudioSystemTest, ADeviceWithoutA3DPrimaryBufferRunsIn2D)
{
    DSoundTestFail(DSoundTestCall::CreatePrimary3DBuffer, E_NOTIMPL);
    ASSERT_EQ(StartWithin(system, true), S_OK);
    // The fallback also turns the flag off, so later code does not expect a listener.
    EXPECT_FALSE(system.use3D);
    EXPECT_NE(system.primaryBuffer, nullptr);
    EXPECT_EQ(system.listener, nullptr);
    const std::vector<BYTE> ogg = MakeOgg(1, 22050, 2205);
    EXPECT_NE(system.CreateSound(ogg.data(), static_cast<DWORD>(ogg.size()), false, 1), nullptr);
    EXPECT_EQ(system.Stop(), 0);

    // The same step with a different error code must not fall back to 2D, although the device
    // could play without 3D.
    DSoundTestFail(DSoundTestCall::CreatePrimary3DBuffer, DSERR_OUTOFMEMORY);
    EXPECT_EQ(StartWithin(system, true), E_FAIL);
    EXPECT_EQ(system.primaryBuffer, nullptr);
    // This fixture does not clear faults in a TearDown, so a fault left here would reach later
    // tests.
    DSoundTestFail(DSoundTestCall::CreatePrimary3DBuffer, DS_OK);
}

TEST_F(AudioSystemTest, RequestsPostedBeforeQuitAreHandledBeforeCleanUp)
{
    auto* fake = new FakeSound(log);
    // Adding to the list directly needs no lock here, because the thread does not run yet. The
    // fake is on the heap because the system deletes it.
    system.sounds.push_back(fake);
    ASSERT_EQ(system.Start(nullptr, false), S_OK);
    system.PlayEx(fake, 0.5f, -1.0f, false);
    system.Play(fake, true);
    system.SetVolume(fake, 0.25f);
    system.StopSound(fake, 0);
    // The quit message is queued behind the four requests, and messages are taken in the order
    // they were posted. When Stop returns, the thread has ended and the log can be read.
    system.Stop();
    // The first stop is the one requested; the second comes from the clean-up, which stops a sound
    // before deleting it.
    EXPECT_EQ(log, (Log{"playex 0.500000 -1.000000", "play loop", "volume 0.250000", "stop -1", "stop -1", "deleted"}));
    EXPECT_TRUE(system.sounds.empty());
}

TEST_F(AudioSystemTest, SynchronousStopReturnsOnceTheSoundIsStopped)
{
    auto* fake = new FakeSound(log);
    system.sounds.push_back(fake);
    ASSERT_EQ(system.Start(nullptr, false), S_OK);
    // With 1 the call waits for the thread's answer, which is what makes reading the log on the
    // next line possible while the thread still runs.
    system.StopSound(fake, 1);
    EXPECT_EQ(log, (Log{"stop -1"}));
    system.Stop();
}

TEST_F(AudioSystemTest, AnEventAndPendingMessagesTakeTwoPasses)
{
    BecomeTheAudioThread();
    FakeSound fake(log);
    // Two entries, of which the one at index 1 is already signalled when the loop starts.
    fake.WaitOn(2, 1);
    system.sounds.push_back(&fake);
    system.Play(&fake, false);
    PostThreadMessageA(system.threadId, WM_AUDIO_QUIT, 0, 0);
    system.MessageLoop();
    // The signalled event is handled before the queued messages, although Play was posted before
    // the loop began. The log has no stop or deletion, so MessageLoop leaves the clean-up to its
    // caller.
    EXPECT_EQ(log, (Log{"event 1", "play"}));
    // The fake is a local variable, so the list must drop it before it goes out of scope, and the
    // system must not try to delete it.
    system.sounds.clear();
}

TEST_F(AudioSystemTest, NoMoreThan63EntriesReachTheWait)
{
    BecomeTheAudioThread();
    FakeSound fake(log);
    // A Windows wait takes at most 64 handles, and one place is needed for the message queue when
    // messages are waited for too. Passing all 70 would make the wait fail, and event 10 would
    // never arrive.
    fake.WaitOn(70, 10);
    system.sounds.push_back(&fake);
    PostThreadMessageA(system.threadId, WM_AUDIO_QUIT, 0, 0);
    system.MessageLoop();
    EXPECT_EQ(log, (Log{"event 10"})) << "the wait took the first 63 entries";
    system.sounds.clear();
}

TEST_F(AudioSystemTest, UnknownIdsAreTakenAndIgnored)
{
    BecomeTheAudioThread();
    FakeSound fake(log);
    system.sounds.push_back(&fake);
    for (UINT id : {WM_USER, WM_USER + 12u, WM_USER + 99u, WM_USER + 106u, WM_USER + 108u, WM_USER + 114u})
        PostThreadMessageA(system.threadId, id, 0x1234, 0);  // parameters that must not be touched
    // Posted last, so the loop ends only after it has taken the six ids before it.
    PostThreadMessageA(system.threadId, WM_AUDIO_QUIT, 0, 0);
    system.MessageLoop();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(QueueIsEmpty());
    system.sounds.clear();
}

TEST_F(AudioSystemTest, NullHandlesAndOtherWaitValuesSendNothing)
{
    BecomeTheAudioThread();
    // Makes the system look started. The empty queue below then comes from the arguments being
    // refused and not from a system at rest.
    SetEvent(system.readyEvent);
    system.Play(nullptr, true);
    system.PlayEx(nullptr, 1.0f, 0.0f, false);
    system.SetVolume(nullptr, 1.0f);
    system.StopSound(nullptr, 0);
    // This must return at once: nobody runs the loop, so waiting for an answer would never end.
    system.StopSound(nullptr, 1);
    FakeSound fake(log);
    // StopSound takes 0 or 1 as its wait value, while these calls take no request with 1, and 2 is
    // refused by StopSound as well.
    system.SetVolume(&fake, 1.0f, 1);
    system.Play(&fake, true, 1);
    system.PlayEx(&fake, 1.0f, 0.0f, false, 1);
    system.StopSound(&fake, 2);
    EXPECT_TRUE(QueueIsEmpty());

    system.StopSound(&fake, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_AUDIO_STOP);
    EXPECT_EQ(message.lParam, 0);
    // The record travels as a pointer in wParam and belongs to whoever takes the message, here the
    // test.
    delete reinterpret_cast<AudioSoundRequest*>(message.wParam);
    // No thread stands behind the signal, so it is withdrawn before the system is destroyed.
    ResetEvent(system.readyEvent);
}

TEST_F(AudioSystemTest, RequestsForSoundsTheThreadDoesNotHoldOnlyAnswer)
{
    BecomeTheAudioThread();
    FakeSound held(log);
    // Writes to the same log as held, so a call that reached it would show up in the comparison.
    FakeSound stranger(log);
    system.sounds.push_back(&held);
    system.Play(&stranger, false);
    system.StopSound(&stranger, 0);
    system.Play(&held, false);
    PostThreadMessageA(system.threadId, WM_AUDIO_QUIT, 0, 0);
    system.MessageLoop();
    // Sounds are compared by address with the list before use. That makes a request for a sound
    // deleted in the meantime harmless, as the pointer is never followed.
    EXPECT_EQ(log, (Log{"play"}));
    system.sounds.clear();
}

TEST_F(AudioSystemTest, AFailedPostNeitherWaitsNorKeepsTheRecord)
{
    // Gets the calls past the check for a running system, so that they reach the post that fails.
    SetEvent(system.readyEvent);
    system.threadId = 0x7FFFFFF0;  // no such thread
    FakeSound fake(log);
    const BYTE data[4] = {};
    EXPECT_EQ(system.CreateSound(data, 4, false, 1), nullptr);
    // A synchronous request whose post failed will never be answered, so it must skip the wait.
    system.StopSound(&fake, 1);
    system.StopSound(&fake, 0);
    EXPECT_EQ(system.Stop(), 0) << "nothing to wait for";
    EXPECT_TRUE(log.empty());
}

TEST_F(AudioSystemTest, CreatesStaticAndStreamedSounds)
{
    ASSERT_EQ(system.Start(nullptr, false), S_OK);
    const std::vector<BYTE> ogg = MakeOgg(2, 44100, 4410);
    const auto size = static_cast<DWORD>(ogg.size());
    CAudio* staticSound = system.CreateSound(ogg.data(), size, false, 1);
    CAudio* streamed = system.CreateSound(ogg.data(), size, true, 1);
    EXPECT_NE(dynamic_cast<CAudioStatic*>(staticSound), nullptr);
    EXPECT_NE(dynamic_cast<CAudioStreaming*>(streamed), nullptr);
    const std::vector<BYTE> junk(2000, 0x55);
    EXPECT_EQ(system.CreateSound(junk.data(), static_cast<DWORD>(junk.size()), false, 1), nullptr);
    EXPECT_EQ(system.CreateSound(junk.data(), static_cast<DWORD>(junk.size()), true, 1), nullptr);

    // The totals start at 1 to show that the thread sets them to zero before adding up the sounds.
    auto* memory = new AudioMemoryRequest{1, 1, nullptr};
    Send(system, WM_AUDIO_GET_MEMORY, memory);
    // The static sound holds all its data, 4410 frames * 4 bytes = 17640, and the stream its
    // one-second buffer of 176400, together 194040. The two failed creations add nothing.
    EXPECT_EQ(memory->softwareBytes, 4410u * 4 + 176400u);
    EXPECT_EQ(memory->hardwareBytes, 0u);
    delete memory;

    auto* deletion = new AudioSoundRequest{staticSound, nullptr};
    Send(system, WM_AUDIO_DELETE_SOUND, deletion);
    delete deletion;
    // The streamed sound is left for Stop to delete.
    EXPECT_EQ(system.sounds.size(), 1u);
    system.Stop();
}

TEST_F(AudioSystemTest, ThreeDSoundsAndTheListenerThroughRequests)
{
    ASSERT_EQ(system.Start(nullptr, true), S_OK);
    // 3D buffers need mono data. One second is long enough for the instances to be still playing
    // when their status is read.
    const std::vector<BYTE> ogg = MakeOgg(1, 22050, 22050);
    auto* create = new Audio3DCreateRequest{system.dsound, nullptr, ogg.data(), static_cast<DWORD>(ogg.size()), nullptr};
    Send(system, WM_AUDIO_CREATE_3D_SOUND, create);
    CAudio3DSound* sound = create->result;
    delete create;
    ASSERT_NE(sound, nullptr);

    CAudio3DInstance* instances[2] = {};
    for (CAudio3DInstance*& instance : instances) {
        auto* request = new Audio3DInstanceCreateRequest{sound, nullptr, nullptr};
        Send(system, WM_AUDIO_CREATE_3D_INSTANCE, request);
        instance = request->result;
        delete request;
        ASSERT_NE(instance, nullptr);
    }
    // Posted without a reply event, so the audio thread owns and deletes these records. The
    // answered position request that follows shows that both have been handled.
    for (CAudio3DInstance* instance : instances)
        PostThreadMessageA(system.threadId, WM_AUDIO_PLAY_3D_INSTANCE,
                           reinterpret_cast<WPARAM>(new Audio3DPlayRequest{instance, false, nullptr}), 0);
    auto* place = new Audio3DVectorRequest{instances[1], 0.0f, 0.0f, 40.0f, nullptr};
    Send(system, WM_AUDIO_3D_INSTANCE_POSITION, place);
    delete place;
    D3DVECTOR position{};
    instances[1]->buffer3D->GetPosition(&position);
    EXPECT_EQ(position.z, 0.0f) << "deferred until the commit";
    D3DVALUE distance = 0.0f;
    instances[1]->buffer3D->GetMinDistance(&distance);
    EXPECT_EQ(distance, DS3D_DEFAULTMINDISTANCE);
    DWORD status = 0;
    instances[0]->buffer->GetStatus(&status);
    // The comparison is exact, so a looping flag next to the playing one would fail it.
    EXPECT_EQ(status, DSBSTATUS_PLAYING) << "both instances play from the same data";

    // Carries no record and gives no answer, so its effect can be checked only after a later
    // request has been answered.
    PostThreadMessageA(system.threadId, WM_AUDIO_COMMIT_3D, 0, 0);
    auto* listener = new AudioListenerVectorRequest{1.0f, 0.0f, 0.0f, nullptr};
    Send(system, WM_AUDIO_LISTENER_POSITION, listener);  // answered after the commit before it
    delete listener;
    instances[1]->buffer3D->GetPosition(&position);
    instances[1]->buffer3D->GetMinDistance(&distance);
    EXPECT_EQ(position.z, 40.0f);
    // The distance limits were deferred together with the position: the minimum goes from its
    // default of 1 to 10 only with the commit.
    EXPECT_EQ(distance, 10.0f);
    instances[1]->buffer3D->GetMaxDistance(&distance);
    EXPECT_EQ(distance, 1000.0f);

    auto* removal = new Audio3DInstanceRequest{instances[0], nullptr};
    Send(system, WM_AUDIO_DELETE_3D_INSTANCE, removal);
    delete removal;
    // Deleting one instance leaves the sound and its other instance in place.
    EXPECT_EQ(sound->instanceList.size(), 1u);
    auto* deletion = new Audio3DSoundRequest{sound, nullptr};
    Send(system, WM_AUDIO_DELETE_3D_SOUND, deletion);
    delete deletion;
    EXPECT_TRUE(system.sounds3D.empty());
    system.Stop();
}

TEST_F(AudioSystemTest, ListenerRequestsWithout3DOnlyAnswer)
{
    ASSERT_EQ(system.Start(nullptr, false), S_OK);
    auto* request = new AudioListenerOrientationRequest{0, 0, 1, 0, 1, 0, nullptr};
    // There is no listener to turn, but the thread still has to set the reply event, or the sender
    // would wait until its timeout.
    Send(system, WM_AUDIO_LISTENER_ORIENTATION, request);
    delete request;
    PostThreadMessageA(system.threadId, WM_AUDIO_COMMIT_3D, 0, 0);
    // A null sound must be answered in the same way and must not be followed.
    auto* deletion = new Audio3DSoundRequest{nullptr, nullptr};
    Send(system, WM_AUDIO_DELETE_3D_SOUND, deletion);
    delete deletion;
    system.Stop();
}

} // namespace
