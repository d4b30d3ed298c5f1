// The requests the main thread posts to the audio thread: message ids and the heap records
// that travel in WPARAM (LPARAM is 0). With a replyEvent the thread signals it after handling
// and the sender, which waits for it, deletes the record; without one the thread deletes it.
#pragma once

#include <platform/dsound.h>
#include <platform/win32_message.h>

#include <cstdint>

class CAudio;
class CAudio3DSound;
class CAudio3DInstance;

// Ids above WM_USER are free for private use, so they do not clash with the system's own messages.
// Each must stay distinct, because WPARAM is a bare pointer and only the id tells which record it
// points to.
constexpr UINT WM_AUDIO_QUIT = WM_USER + 1;
constexpr UINT WM_AUDIO_GET_MEMORY = WM_USER + 2;
constexpr UINT WM_AUDIO_CREATE_SOUND = WM_USER + 3;
constexpr UINT WM_AUDIO_PLAY_EX = WM_USER + 4;
constexpr UINT WM_AUDIO_PLAY = WM_USER + 5;
constexpr UINT WM_AUDIO_PAUSE = WM_USER + 6;
constexpr UINT WM_AUDIO_RESUME = WM_USER + 7;
constexpr UINT WM_AUDIO_STOP = WM_USER + 8;
constexpr UINT WM_AUDIO_DELETE_SOUND = WM_USER + 9;
constexpr UINT WM_AUDIO_SET_VOLUME = WM_USER + 10;
constexpr UINT WM_AUDIO_SET_PAN = WM_USER + 11;
constexpr UINT WM_AUDIO_CREATE_3D_SOUND = WM_USER + 100;
constexpr UINT WM_AUDIO_DELETE_3D_SOUND = WM_USER + 101;
constexpr UINT WM_AUDIO_CREATE_3D_INSTANCE = WM_USER + 102;
constexpr UINT WM_AUDIO_DELETE_3D_INSTANCE = WM_USER + 103;
constexpr UINT WM_AUDIO_LISTENER_POSITION = WM_USER + 104;
constexpr UINT WM_AUDIO_LISTENER_VELOCITY = WM_USER + 105;
constexpr UINT WM_AUDIO_PLAY_3D_INSTANCE = WM_USER + 109;
constexpr UINT WM_AUDIO_3D_INSTANCE_POSITION = WM_USER + 110;
constexpr UINT WM_AUDIO_3D_INSTANCE_VELOCITY = WM_USER + 111;
constexpr UINT WM_AUDIO_LISTENER_ORIENTATION = WM_USER + 112;
constexpr UINT WM_AUDIO_COMMIT_3D = WM_USER + 113;

// The reply is what brings result back: without an event the thread would delete the record, and
// the new sound's pointer with it.
struct AudioCreateRequest {
    IDirectSound* dsound;
    CAudio* result;
    // A streamed sound keeps decoding from these bytes, so they must outlive it; a static one is
    // decoded whole at creation.
    const void* data;
    DWORD size;
    std::int32_t kind;  // 0 static, 1 streamed
    std::int32_t instances;
    HANDLE replyEvent;  // required
};

struct AudioPlayRequest {
    CAudio* target;
    float volume;
    float pan;
    bool loop;
    HANDLE replyEvent;
};

struct AudioSoundRequest {
    CAudio* target;
    HANDLE replyEvent;
};

struct AudioValueRequest {
    CAudio* target;
    // Holds a volume (0 to 1) or a pan (-1 to 1); the record does not say which, so the message id
    // has to.
    float level;
    HANDLE replyEvent;
};

struct AudioMemoryRequest {
    DWORD hardwareBytes;
    DWORD softwareBytes;
    HANDLE replyEvent;  // required
};

struct Audio3DCreateRequest {
    IDirectSound* dsound;
    CAudio3DSound* result;
    // May be freed after the reply, since a 3D sound is decoded whole at creation.
    const void* data;
    DWORD size;
    HANDLE replyEvent;  // required
};

struct Audio3DSoundRequest {
    CAudio3DSound* sound3D;
    HANDLE replyEvent;
};

struct Audio3DInstanceCreateRequest {
    CAudio3DSound* sound3D;
    CAudio3DInstance* result;
    HANDLE replyEvent;  // required
};

struct Audio3DInstanceRequest {
    // Deleting the 3D sound destroys its instances too, which makes this pointer invalid as well.
    CAudio3DInstance* instance;
    HANDLE replyEvent;
};

struct Audio3DPlayRequest {
    CAudio3DInstance* instance;
    bool loop;
    HANDLE replyEvent;
};

struct Audio3DVectorRequest {
    CAudio3DInstance* instance;
    float x;
    float y;
    float z;
    HANDLE replyEvent;
};

struct AudioListenerVectorRequest {
    float x;
    float y;
    float z;
    HANDLE replyEvent;
};

// Front and up travel together because DirectSound's listener takes both in one SetOrientation
// call.
struct AudioListenerOrientationRequest {
    float frontX;
    float frontY;
    float frontZ;
    float upX;
    float upY;
    float upZ;
    HANDLE replyEvent;
};
