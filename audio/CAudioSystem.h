// The main thread's side of the audio thread: it starts and stops the thread, which owns every
// DirectSound object, and hands it requests as posted thread messages. Sounds are kept only as
// CAudio handles; a null handle is valid and every request ignores it.
#pragma once

#include <audio/AudioRequests.h>
#include <audio/AudioWaitEntry.h>

#include <platform/win32.h>

#include <cstdint>
#include <list>

class CAudio;
class CAudio3DSound;

class CAudioSystem {
public:
    CAudioSystem();
    ~CAudioSystem();

    CAudioSystem(const CAudioSystem&) = delete;
    CAudioSystem& operator=(const CAudioSystem&) = delete;

    // S_OK once the thread has set up DirectSound; E_FAIL when it runs already or the set-up
    // (or the thread itself) failed.
    HRESULT Start(HWND window, bool use3D);
    // Ends the thread and waits for it; harmless when it is not running. Always 0.
    HRESULT Stop();
    // Synchronous. A streamed sound reads data while it plays: it must stay valid and
    // unchanged until the sound is deleted. Null when the thread is not running or the data
    // cannot be played.
    CAudio* CreateSound(const void* data, DWORD size, bool streaming, std::int32_t instances);
    // wait 1: until the thread has stopped it; 0: posted only; anything else: nothing.
    void StopSound(CAudio* sound, std::int32_t wait);
    // The remaining senders post only (wait 0); any other wait sends nothing.
    void SetVolume(CAudio* sound, float volume, std::int32_t wait = 0);
    void Play(CAudio* sound, bool loop, std::int32_t wait = 0);
    void PlayEx(CAudio* sound, float volume, float pan, bool loop, std::int32_t wait = 0);

    // The audio thread.
    static DWORD WINAPI ThreadProc(LPVOID system);
    bool InitDirectSound();
    void MessageLoop();
    void Cleanup();

    IDirectSound* dsound = nullptr;
    IDirectSoundBuffer* primaryBuffer = nullptr;
    IDirectSound3DListener* listener = nullptr;
    HANDLE readyEvent = nullptr;
    HANDLE doneEvent = nullptr;
    HWND window = nullptr;
    DWORD threadId = 0;
    HANDLE thread = nullptr;
    bool use3D = false;
    std::list<CAudio*> sounds;
    std::list<CAudio3DSound*> sounds3D;

    // MsgWaitForMultipleObjects takes at most this many handles beside the message queue.
    static constexpr std::size_t kMaxWaitEntries = 63;

private:
    // Posts a record without reply event; a record that cannot be posted is deleted here.
    template <class Record>
    void PostRecord(UINT id, Record* record);
    // Posts a record with a new reply event and waits for the answer; false (nothing to wait
    // for) when it could not be posted. The caller deletes the record.
    template <class Record>
    bool PostAndWait(UINT id, Record* record);

    // Releases what the set-up made and signals doneEvent; false.
    bool FailSetUp();
    // One message on the audio thread; sets quit for WM_AUDIO_QUIT.
    void HandleMessage(const MSG& message, bool& quit);
    void Handle3DMessage(UINT id, WPARAM record);
    bool Holds(const CAudio* sound) const;
    bool Holds3D(const CAudio3DSound* sound) const;
    bool Holds3DInstance(const CAudio3DInstance* instance) const;
};
