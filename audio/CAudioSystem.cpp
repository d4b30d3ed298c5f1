/*
 * Runs an audio thread that owns the DirectSound device and the sounds, and sends it requests as
 * thread messages whose WPARAM points to a heap record. Start creates the thread and waits until
 * it reports success or failure; Stop posts the quit message and waits for the clean-up. In
 * between, the thread sleeps until a buffer event is due for a sound's OnEvent or a message is due
 * for HandleMessage. The two sound lists are used on the audio thread alone and so carry no lock.
 */
#include <audio/CAudioSystem.h>

#include <audio/CAudio3DSound.h>
#include <audio/CAudioStatic.h>
#include <audio/CAudioStreaming.h>

#include <algorithm>
#include <vector>

namespace {

// A timeout of 0 only polls. The events tested here are manual-reset, so looking at them does not
// clear them.
bool IsSignaled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Answering a request: its sender waits for the reply event, or nobody does and the record
// goes here.
template <class Record>
void Answer(Record* record)
{
    // Once the event is set the record belongs to the sender, which may delete it at once, so
    // nothing may touch it afterwards.
    if (record->replyEvent)
        SetEvent(record->replyEvent);
    else
        delete record;
}

} // namespace

// Both events are manual-reset and start unsignalled. readyEvent stays set while the thread serves
// requests, which lets Start, Stop and CreateSound test it as a running flag.
CAudioSystem::CAudioSystem()
    : readyEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), doneEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

CAudioSystem::~CAudioSystem()
{
    // The thread signals doneEvent as its last act, so it must have ended its work before the
    // handles are closed.
    Stop();
    CloseHandle(readyEvent);
    CloseHandle(doneEvent);
}

// ---- the main thread ----

HRESULT CAudioSystem::Start(HWND hwnd, bool want3D)
{
    if (IsSignaled(readyEvent))
        return E_FAIL;
    window = hwnd;
    use3D = want3D;
    // FailSetUp releases every pointer that is not null, so none may be left over from an earlier
    // run.
    dsound = nullptr;
    primaryBuffer = nullptr;
    listener = nullptr;
    // What an earlier failed start left behind.
    ResetEvent(doneEvent);

    thread = CreateThread(nullptr, 0, &CAudioSystem::ThreadProc, this, CREATE_SUSPENDED, &threadId);
    if (!thread)
        return E_FAIL;
    // The thread begins to run only here, when thread and threadId are already stored.
    ResumeThread(thread);

    // The set-up ends by signalling one of these two: index 0 means ready, index 1 means that
    // FailSetUp has run. Waiting for readyEvent alone would hang after a failure.
    const HANDLE outcome[2] = {readyEvent, doneEvent};
    if (WaitForMultipleObjects(2, outcome, FALSE, INFINITE) != WAIT_OBJECT_0) {
        // The set-up failed and the thread has ended.
        CloseHandle(thread);
        thread = nullptr;
        return E_FAIL;
    }
    // The thread's queue exists once it has entered its loop; until then posting fails.
    while (!PostThreadMessageA(threadId, WM_USER, 0, 0))
        Sleep(0);
    return S_OK;
}

HRESULT CAudioSystem::Stop()
{
    if (IsSignaled(readyEvent)) {
        if (PostThreadMessageA(threadId, WM_AUDIO_QUIT, 0, 0))
            WaitForSingleObject(doneEvent, INFINITE);
        CloseHandle(thread);
        thread = nullptr;
    }
    // With both events unsignalled, Start can be called again on the same object.
    ResetEvent(readyEvent);
    ResetEvent(doneEvent);
    return 0;
}

template <class Record>
void CAudioSystem::PostRecord(UINT id, Record* record)
{
    // A null reply event tells Answer that nobody waits, so the audio thread deletes the record.
    // After a successful post the record must not be used here any more.
    record->replyEvent = nullptr;
    if (!PostThreadMessageA(threadId, id, reinterpret_cast<WPARAM>(record), 0))
        delete record;
}

template <class Record>
bool CAudioSystem::PostAndWait(UINT id, Record* record)
{
    // Each request gets its own auto-reset event, so an answer can wake only the sender it belongs
    // to. This must not be called on the audio thread, which would then wait for itself.
    record->replyEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!record->replyEvent)
        return false;
    const bool posted = PostThreadMessageA(threadId, id, reinterpret_cast<WPARAM>(record), 0);
    // The record has to stay alive until the answer arrives, because the audio thread reads it and
    // writes the result into it.
    if (posted)
        WaitForSingleObject(record->replyEvent, INFINITE);
    CloseHandle(record->replyEvent);
    return posted;
}

CAudio* CAudioSystem::CreateSound(const void* data, DWORD size, bool streaming, std::int32_t instances)
{
    // dsound is valid only while the thread is ready, and the request carries a copy of that
    // pointer.
    if (!IsSignaled(readyEvent))
        return nullptr;
    // The streaming flag travels as the request's kind: 1 makes a CAudioStreaming, 0 a
    // CAudioStatic.
    auto* request = new AudioCreateRequest{dsound, nullptr, data, size, streaming ? 1 : 0, instances, nullptr};
    CAudio* result = PostAndWait(WM_AUDIO_CREATE_SOUND, request) ? request->result : nullptr;
    delete request;
    return result;
}

void CAudioSystem::StopSound(CAudio* sound, std::int32_t wait)
{
    if (!sound)
        return;
    // Messages are taken in the order they were posted, so when this wait returns, the requests
    // this thread posted earlier have been handled too.
    if (wait == 1) {
        auto* request = new AudioSoundRequest{sound, nullptr};
        PostAndWait(WM_AUDIO_STOP, request);
        delete request;
    } else if (wait == 0) {
        PostRecord(WM_AUDIO_STOP, new AudioSoundRequest{sound, nullptr});
    }
}

void CAudioSystem::SetVolume(CAudio* sound, float volume, std::int32_t wait)
{
    if (sound && wait == 0)
        PostRecord(WM_AUDIO_SET_VOLUME, new AudioValueRequest{sound, volume, nullptr});
}

void CAudioSystem::Play(CAudio* sound, bool loop, std::int32_t wait)
{
    // The two zeros fill the volume and pan fields, which are not read for WM_AUDIO_PLAY; the
    // sound keeps its present levels.
    if (sound && wait == 0)
        PostRecord(WM_AUDIO_PLAY, new AudioPlayRequest{sound, 0.0f, 0.0f, loop, nullptr});
}

void CAudioSystem::PlayEx(CAudio* sound, float volume, float pan, bool loop, std::int32_t wait)
{
    if (sound && wait == 0)
        PostRecord(WM_AUDIO_PLAY_EX, new AudioPlayRequest{sound, volume, pan, loop, nullptr});
}

// ---- the audio thread ----

DWORD WINAPI CAudioSystem::ThreadProc(LPVOID parameter)
{
    auto* system = static_cast<CAudioSystem*>(parameter);
    // After a failed set-up FailSetUp has already released everything and signalled doneEvent, so
    // Cleanup must not run.
    if (!system->InitDirectSound())
        return 0;
    system->MessageLoop();
    system->Cleanup();
    return 0;
}

bool CAudioSystem::FailSetUp()
{
    // The buffer goes before the device that made it. doneEvent comes last, because Start returns
    // on it and may be called again at once.
    if (primaryBuffer)
        primaryBuffer->Release();
    primaryBuffer = nullptr;
    if (dsound)
        dsound->Release();
    dsound = nullptr;
    SetEvent(doneEvent);
    return false;
}

bool CAudioSystem::InitDirectSound()
{
    if (FAILED(DirectSoundCreate(nullptr, &dsound, nullptr))) {
        dsound = nullptr;
        return FailSetUp();
    }
    // Priority level is what allows SetFormat on the primary buffer further down.
    if (FAILED(dsound->SetCooperativeLevel(window, DSSCL_PRIORITY)))
        return FailSetUp();

    // Size and format stay zero, as DirectSound requires when a primary buffer is created; the
    // format is set afterwards.
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | (use3D ? DSBCAPS_CTRL3D : 0);
    HRESULT hr = dsound->CreateSoundBuffer(&desc, &primaryBuffer, nullptr);
    if (hr == E_NOTIMPL && use3D) {
        // A device without 3D primary buffers only turns 3D off.
        use3D = false;
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
        hr = dsound->CreateSoundBuffer(&desc, &primaryBuffer, nullptr);
    }
    if (FAILED(hr)) {
        primaryBuffer = nullptr;
        return FailSetUp();
    }

    // Two channels of 16 bits make 4 bytes per frame, and 44100 x 4 = 176400 bytes per second.
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    if (FAILED(primaryBuffer->SetFormat(&format)))
        return FailSetUp();
    // A missing listener does not fail the start: the pointer stays null and the listener requests
    // check for that.
    if (use3D && FAILED(primaryBuffer->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener))))
        listener = nullptr;
    // This must be the last step, since it lets Start return and other threads read dsound.
    SetEvent(readyEvent);
    return true;
}

void CAudioSystem::MessageLoop()
{
    bool quit = false;
    while (!quit) {
        // The list is built anew on every pass, because the message or event just handled may have
        // added, deleted or changed sounds.
        std::vector<AudioWaitEntry> entries;
        entries.reserve(kMaxWaitEntries);
        for (CAudio* sound : sounds)
            sound->AddWaitEntries(entries);
        // More than the wait takes are left for a later pass.
        if (entries.size() > kMaxWaitEntries)
            entries.resize(kMaxWaitEntries);
        std::vector<HANDLE> handles;
        handles.reserve(entries.size());
        for (const AudioWaitEntry& entry : entries)
            handles.push_back(entry.event);

        const DWORD count = static_cast<DWORD>(handles.size());
        const DWORD result = MsgWaitForMultipleObjects(count, handles.data(), FALSE, INFINITE, QS_POSTMESSAGE);
        // Handles and entries share their indexes. With 3 handles, a result of 0 to 2 picks the
        // entry to serve, while 3 means that a posted message has arrived.
        if (result < WAIT_OBJECT_0 + count) {
            const AudioWaitEntry& entry = entries[result - WAIT_OBJECT_0];
            entry.owner->OnEvent(entry);
            continue;
        }
        MSG message;
        // The queue has to be emptied completely: the wait reports only messages that came in
        // since the last look, so one left behind would not wake it. Requests queued behind
        // WM_AUDIO_QUIT are still answered, as quit is tested only after this loop.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            HandleMessage(message, quit);
    }
}

bool CAudioSystem::Holds(const CAudio* sound) const
{
    // Only addresses are compared, so a handle whose sound has been deleted can be looked up
    // without being read.
    return sound && std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

// The message id alone decides which record type the WPARAM is cast to, so a sender must post
// exactly the matching type. Each branch that takes a record has to end in Answer; otherwise a
// waiting sender would never wake and an unawaited record would never be freed.
void CAudioSystem::HandleMessage(const MSG& message, bool& quit)
{
    // A request for a sound the thread does not hold (null, or deleted already) is answered
    // without touching it.
    switch (message.message) {
    case WM_AUDIO_QUIT:
        quit = true;
        break;
    case WM_AUDIO_GET_MEMORY: {
        auto* request = reinterpret_cast<AudioMemoryRequest*>(message.wParam);
        request->softwareBytes = 0;
        request->hardwareBytes = 0;
        for (CAudio* sound : sounds) {
            // Both start at zero for each sound, so one that fails without writing them adds
            // nothing to the sums.
            DWORD software = 0;
            DWORD hardware = 0;
            sound->GetMemoryUsage(&software, &hardware);
            request->softwareBytes += software;
            request->hardwareBytes += hardware;
        }
        Answer(request);
        break;
    }
    case WM_AUDIO_CREATE_SOUND: {
        auto* request = reinterpret_cast<AudioCreateRequest*>(message.wParam);
        const auto* data = static_cast<const BYTE*>(request->data);
        CAudio* made = nullptr;
        if (request->kind == 0)
            made = CAudioStatic::Create(request->dsound, data, request->size, request->instances);
        else if (request->kind == 1)
            made = CAudioStreaming::Create(request->dsound, data, request->size);
        if (made)
            sounds.push_back(made);
        // The result must be stored before Answer, which either wakes the sender to read it or
        // deletes the record.
        request->result = made;
        Answer(request);
        break;
    }
    case WM_AUDIO_PLAY_EX:
    case WM_AUDIO_PLAY: {
        auto* request = reinterpret_cast<AudioPlayRequest*>(message.wParam);
        if (Holds(request->target)) {
            if (message.message == WM_AUDIO_PLAY_EX)
                request->target->PlayEx(request->volume, request->pan, request->loop);
            else
                request->target->Play(request->loop);
        }
        Answer(request);
        break;
    }
    case WM_AUDIO_PAUSE:
    case WM_AUDIO_RESUME:
    case WM_AUDIO_STOP:
    case WM_AUDIO_DELETE_SOUND: {
        auto* request = reinterpret_cast<AudioSoundRequest*>(message.wParam);
        CAudio* sound = request->target;
        if (Holds(sound)) {
            if (message.message == WM_AUDIO_PAUSE) {
                sound->Pause(-1);
            } else if (message.message == WM_AUDIO_RESUME) {
                sound->Resume(-1);
            } else {
                // Stop and delete share this step, so a sound is silenced before it is destroyed.
                sound->Stop(-1);
                if (message.message == WM_AUDIO_DELETE_SOUND) {
                    // Once it is off the list, later requests that still carry this handle fail
                    // Holds and are merely answered.
                    sounds.remove(sound);
                    delete sound;
                }
            }
        }
        Answer(request);
        break;
    }
    case WM_AUDIO_SET_VOLUME:
    case WM_AUDIO_SET_PAN: {
        auto* request = reinterpret_cast<AudioValueRequest*>(message.wParam);
        if (Holds(request->target)) {
            if (message.message == WM_AUDIO_SET_VOLUME)
                request->target->SetVolume(request->level, -1);
            else
                request->target->SetPan(request->level, -1);
        }
        Answer(request);
        break;
    }
    default:
        Handle3DMessage(message.message, message.wParam);
        break;
    }
}

bool CAudioSystem::Holds3D(const CAudio3DSound* sound) const
{
    return sound && std::find(sounds3D.begin(), sounds3D.end(), sound) != sounds3D.end();
}

bool CAudioSystem::Holds3DInstance(const CAudio3DInstance* instance) const
{
    if (!instance)
        return false;
    // Instances are listed only within their sounds, so each 3D sound is searched. The instance
    // itself is not read, which lets a deleted one be refused.
    for (const CAudio3DSound* sound : sounds3D) {
        if (std::find(sound->instanceList.begin(), sound->instanceList.end(), instance) != sound->instanceList.end())
            return true;
    }
    return false;
}

void CAudioSystem::Handle3DMessage(UINT id, WPARAM record)
{
    // The listener exists only with 3D on; without it the listener requests only answer.
    switch (id) {
    case WM_AUDIO_CREATE_3D_SOUND: {
        auto* request = reinterpret_cast<Audio3DCreateRequest*>(record);
        CAudio3DSound* made =
            CAudio3DSound::Create(request->dsound, static_cast<const BYTE*>(request->data), request->size);
        if (made)
            sounds3D.push_back(made);
        request->result = made;
        Answer(request);
        break;
    }
    case WM_AUDIO_DELETE_3D_SOUND: {
        auto* request = reinterpret_cast<Audio3DSoundRequest*>(record);
        if (Holds3D(request->sound3D)) {
            // Taking the sound off the list also makes Holds3DInstance refuse its instances from
            // now on.
            sounds3D.remove(request->sound3D);
            delete request->sound3D;
        }
        Answer(request);
        break;
    }
    case WM_AUDIO_CREATE_3D_INSTANCE: {
        auto* request = reinterpret_cast<Audio3DInstanceCreateRequest*>(record);
        request->result = Holds3D(request->sound3D) ? request->sound3D->CreateInstance() : nullptr;
        Answer(request);
        break;
    }
    case WM_AUDIO_DELETE_3D_INSTANCE: {
        auto* request = reinterpret_cast<Audio3DInstanceRequest*>(record);
        // The owner may be read only after the check has found the instance in a living sound.
        if (Holds3DInstance(request->instance))
            request->instance->owner->DeleteInstance(request->instance);
        Answer(request);
        break;
    }
    case WM_AUDIO_LISTENER_POSITION:
    case WM_AUDIO_LISTENER_VELOCITY: {
        auto* request = reinterpret_cast<AudioListenerVectorRequest*>(record);
        // Deferred settings, here and for the instances below, take effect together when
        // WM_AUDIO_COMMIT_3D arrives, so a listener and its sources do not move one by one.
        if (listener && id == WM_AUDIO_LISTENER_POSITION)
            listener->SetPosition(request->x, request->y, request->z, DS3D_DEFERRED);
        else if (listener)
            listener->SetVelocity(request->x, request->y, request->z, DS3D_DEFERRED);
        Answer(request);
        break;
    }
    case WM_AUDIO_PLAY_3D_INSTANCE: {
        auto* request = reinterpret_cast<Audio3DPlayRequest*>(record);
        if (Holds3DInstance(request->instance)) {
            // Rewinding first makes an instance that is already playing start over; Play alone
            // would let it run on.
            request->instance->buffer->SetCurrentPosition(0);
            request->instance->buffer->Play(0, 0, request->loop ? DSBPLAY_LOOPING : 0);
        }
        Answer(request);
        break;
    }
    case WM_AUDIO_3D_INSTANCE_POSITION:
    case WM_AUDIO_3D_INSTANCE_VELOCITY: {
        auto* request = reinterpret_cast<Audio3DVectorRequest*>(record);
        if (Holds3DInstance(request->instance)) {
            IDirectSound3DBuffer* buffer3D = request->instance->buffer3D;
            if (id == WM_AUDIO_3D_INSTANCE_POSITION)
                buffer3D->SetPosition(request->x, request->y, request->z, DS3D_DEFERRED);
            else
                buffer3D->SetVelocity(request->x, request->y, request->z, DS3D_DEFERRED);
        }
        Answer(request);
        break;
    }
    case WM_AUDIO_LISTENER_ORIENTATION: {
        auto* request = reinterpret_cast<AudioListenerOrientationRequest*>(record);
        if (listener)
            listener->SetOrientation(request->frontX, request->frontY, request->frontZ, request->upX, request->upY,
                                     request->upZ, DS3D_DEFERRED);
        Answer(request);
        break;
    }
    // This message carries no record, so there is nothing to answer.
    case WM_AUDIO_COMMIT_3D:
        if (listener)
            listener->CommitDeferredSettings();
        break;
    default:
        // WM_USER itself and every other id: taken from the queue, parameters untouched.
        break;
    }
}

// Runs only after a successful InitDirectSound, which is why primaryBuffer and dsound are used
// without a null check. Clearing readyEvent first makes CreateSound refuse new work; sounds,
// listener and primary buffer then go before the device that made them.
void CAudioSystem::Cleanup()
{
    ResetEvent(readyEvent);
    while (!sounds.empty()) {
        CAudio* sound = sounds.front();
        sound->Stop(-1);
        sounds.pop_front();
        delete sound;
    }
    for (CAudio3DSound* sound : sounds3D)
        delete sound;
    sounds3D.clear();
    if (listener) {
        listener->Release();
        listener = nullptr;
    }
    primaryBuffer->Release();
    primaryBuffer = nullptr;
    dsound->SetCooperativeLevel(window, DSSCL_NORMAL);
    dsound->Release();
    dsound = nullptr;
    // Nothing may follow that touches the object: Stop wakes on this signal, and the destructor
    // may then close the events.
    SetEvent(doneEvent);
}
