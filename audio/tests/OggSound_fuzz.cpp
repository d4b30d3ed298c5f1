// Arbitrary bytes as a sound: making a static, a streamed or a 3D sound of them, and refilling
// a looping stream, must fail cleanly or play what there is. Besides the raw bytes, each input
// also damages a real Ogg Vorbis stream (cut short, bytes overwritten), which reaches the
// decoding itself.
#include "OggTestData.h"

#include <audio/CAudio3DSound.h>
#include <audio/CAudioStatic.h>
#include <audio/CAudioStreaming.h>

#include <cstdlib>
#include <vector>

namespace {

IDirectSound* Device()
{
    static IDirectSound* ds = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        IDirectSound* made = nullptr;
        DirectSoundCreate(nullptr, &made, nullptr);
        return made;
    }();
    return ds;
}

void PlayAll(IDirectSound* ds, const BYTE* data, DWORD bytes)
{
    delete CAudioStatic::Create(ds, data, bytes, 2);
    delete CAudio3DSound::Create(ds, data, bytes);
    if (CAudioStreaming* stream = CAudioStreaming::Create(ds, data, bytes)) {
        stream->Play(true);
        for (int i = 0; i < 4; ++i) {
            stream->OnEvent({stream, stream->stream->wrapEvent, 0, 0});
            stream->OnEvent({stream, stream->stream->halfEvent, 0, 1});
        }
        stream->Stop(-1);
        delete stream;
    }
}

// The first two bytes cut the stream short, each following three overwrite one byte.
std::vector<BYTE> Damage(const std::vector<BYTE>& ogg, const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> damaged = ogg;
    if (size >= 2)
        damaged.resize(damaged.size() - (data[0] | data[1] << 8) % damaged.size());
    for (std::size_t i = 2; i + 3 <= size && !damaged.empty(); i += 3)
        damaged[(data[i] | data[i + 1] << 8) % damaged.size()] = data[i + 2];
    return damaged;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<BYTE> ogg = MakeOgg(2, 22050, 30000);
    IDirectSound* ds = Device();
    if (!ds)
        return 0;
    PlayAll(ds, data, static_cast<DWORD>(size));
    const std::vector<BYTE> damaged = Damage(ogg, data, size);
    PlayAll(ds, damaged.data(), static_cast<DWORD>(damaged.size()));
    return 0;
}
