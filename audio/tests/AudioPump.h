// Stands in for the audio thread in tests of one sound: waits on the sound's entries and
// hands each signalled one to OnEvent, until done() or the time runs out.
#pragma once

#include <audio/CAudio.h>

#include <platform/win32.h>

#include <gtest/gtest.h>

#include <functional>

inline bool PumpUntil(CAudio& sound, const std::function<bool()>& done, DWORD timeoutMs = 3000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        std::vector<AudioWaitEntry> entries;
        sound.AddWaitEntries(entries);
        std::vector<HANDLE> handles;
        for (const AudioWaitEntry& e : entries)
            handles.push_back(e.event);
        if (handles.empty()) {
            Sleep(10);
            continue;
        }
        const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 20);
        if (result < handles.size())
            sound.OnEvent(entries[result]);
    }
    return true;
}

// The audio tests play through SDL's disk driver; a run that names no file writes nowhere.
inline void UseDiskAudio()
{
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
}

// A DirectSound device for tests that act as the audio thread themselves.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDiskAudio();
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    }
    // Derived fixtures delete their sounds first.
    void TearDown() override { ds->Release(); }

    IDirectSound* ds = nullptr;
};
