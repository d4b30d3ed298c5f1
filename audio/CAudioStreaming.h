// A long piece decoded while it plays (the season music): the Ogg data stays in memory as it
// came and is decoded half a second ahead into a one-second looping buffer.
#pragma once

#include <audio/CAudio.h>
#include <audio/CAudioStreamBuffer.h>

class CAudioStreaming : public CAudio {
public:
    // Null when the data is no Ogg Vorbis stream or its buffer cannot be made. The data must
    // stay valid and unchanged until the sound is deleted.
    static CAudioStreaming* Create(IDirectSound* dsound, const BYTE* data, DWORD size);
    ~CAudioStreaming() override;

    // A stream has one buffer: the copy index is ignored, and both plays return -1.
    int Play(bool loop) override;
    int PlayEx(float volume, float pan, bool loop) override;
    void Pause(int copy) override;
    void Stop(int copy) override;
    void Resume(int copy) override;
    void SetVolume(float volume, int copy) override;
    void SetPan(float pan, int copy) override;
    void AddWaitEntries(std::vector<AudioWaitEntry>& entries) override;
    void OnEvent(const AudioWaitEntry& entry) override;
    HRESULT GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes) override;

    CAudioStreamBuffer* stream;

private:
    CAudioStreaming(IDirectSound* dsound, CAudioStreamBuffer* stream);
};
