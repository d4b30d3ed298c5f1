/*
 * Plays one CAudioStreamBuffer through the CAudio interface: volume, pan, pause and stop act
 * directly on its DirectSound buffer. Refilling is driven from outside: the caller collects the
 * wait entries, waits on their events and hands a signalled one to OnEvent, which has one half of
 * the buffer decoded anew.
 */
#include <audio/CAudioStreaming.h>

#include <audio/AudioLevels.h>

CAudioStreaming* CAudioStreaming::Create(IDirectSound* dsound, const BYTE* data, DWORD size)
{
    CAudioStreamBuffer* stream = CAudioStreamBuffer::Create(dsound, data, size);
    return stream ? new CAudioStreaming(dsound, stream) : nullptr;
}

CAudioStreaming::CAudioStreaming(IDirectSound* dsound, CAudioStreamBuffer* stream) : CAudio(dsound), stream(stream) {}

CAudioStreaming::~CAudioStreaming() { delete stream; }

int CAudioStreaming::Play(bool loop)
{
    stream->Play(loop);
    return -1;
}

int CAudioStreaming::PlayEx(float volume, float pan, bool loop)
{
    stream->buffer->SetVolume(StreamVolume(volume));
    stream->buffer->SetPan(SoundPan(pan));
    stream->Play(loop);
    return -1;
}

void CAudioStreaming::Pause(int)
{
    if (stream->IsPlaying()) {
        stream->paused = true;
        stream->buffer->Stop();
    }
}

void CAudioStreaming::Stop(int)
{
    // Clearing the mark makes a later Resume do nothing, so a stopped stream starts again only
    // through Play or PlayEx.
    stream->paused = false;
    stream->buffer->Stop();
}

void CAudioStreaming::Resume(int)
{
    if (stream->paused) {
        stream->paused = false;
        // The short buffer has to loop even when the piece plays once. DirectSound goes on from
        // where Stop left the play position.
        stream->buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
}

void CAudioStreaming::SetVolume(float volume, int) { stream->buffer->SetVolume(StreamVolume(volume)); }

void CAudioStreaming::SetPan(float pan, int) { stream->buffer->SetPan(SoundPan(pan)); }

void CAudioStreaming::AddWaitEntries(std::vector<AudioWaitEntry>& entries) { stream->AddWaitEntries(this, entries); }

void CAudioStreaming::OnEvent(const AudioWaitEntry& entry)
{
    if (entry.kind == 0)
        stream->RefillSecondHalf();
    else if (entry.kind == 1)
        stream->RefillFirstHalf();
}

HRESULT CAudioStreaming::GetMemoryUsage(DWORD* softwareBytes, DWORD* hardwareBytes)
{
    return stream ? stream->GetMemoryUsage(softwareBytes, hardwareBytes) : E_FAIL;
}
