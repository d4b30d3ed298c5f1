// DirectSound as this system uses it: the device object, sound buffers, position notifications,
// and the 3D buffer and listener interfaces, with the platform's values and method order.
#pragma once

#include <platform/com.h>
#include <platform/d3dtypes.h>

// Result codes.
constexpr unsigned FACILITY_DIRECTSOUND = 0x878;
// Severity 1 sets the top bit, so every code built here is negative as an HRESULT and FAILED()
// catches it. Code 10, for instance, becomes 0x8878000A: the severity bit, facility 0x878 in the
// upper half, and the code in the low 16 bits.
constexpr HRESULT MAKE_DSHRESULT(unsigned code) { return MAKE_HRESULT(1, FACILITY_DIRECTSOUND, code); }

constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT DSERR_ALLOCATED = MAKE_DSHRESULT(10);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MAKE_DSHRESULT(30);
// An alias of the general COM code, like the other results here set to an E_ constant. The two
// names compare equal, so a switch cannot have a case for both.
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL = MAKE_DSHRESULT(50);
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MAKE_DSHRESULT(70);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_BADFORMAT = MAKE_DSHRESULT(100);
constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DSERR_NODRIVER = MAKE_DSHRESULT(120);
constexpr HRESULT DSERR_ALREADYINITIALIZED = MAKE_DSHRESULT(130);
// Written out in full because it belongs to COM's interface facility (4), which MAKE_DSHRESULT
// cannot produce. The cast is needed because the unsigned literal is above the largest positive
// HRESULT.
constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT DSERR_BUFFERLOST = MAKE_DSHRESULT(150);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = MAKE_DSHRESULT(160);
constexpr HRESULT DSERR_UNINITIALIZED = MAKE_DSHRESULT(170);
constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;

// Cooperative levels.
constexpr DWORD DSSCL_NORMAL = 1;
// The levels are successive values and not flags: 3 means exclusive, not normal combined with
// priority. Compare them whole, never with a bit mask.
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities.
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
// The CTRL flags are chosen when the buffer is created. In DirectSound a setter whose control was
// not asked for fails with DSERR_CONTROLUNAVAIL. They are single bits and combine with |, so 3D
// plus volume is 0x10 | 0x80 = 0x90.
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr DWORD DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

// Status values are bits to be masked. A looping buffer that is playing reports 1 | 4 = 5, so a
// test for equality with DSBSTATUS_PLAYING would miss it.
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

// Volume is attenuation in hundredths of a decibel: -10000 is 100 dB down, and 0 is the sound at
// its recorded level. There is no range above 0, so a buffer can't be amplified.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
// Pan uses the same hundredths of a decibel, and the sign picks the side. Negative values quieten
// the right channel and positive ones the left.
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
// A request for the rate in the buffer's own format, not a rate. It lies below DSBFREQUENCY_MIN,
// so a range check has to let it through first.
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 100000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// Takes the place of a byte offset to ask for a signal when the buffer stops. It is far above
// DSBSIZE_MAX, so it cannot be mistaken for a real position.
constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFF;

// 3D settings.
constexpr DWORD DS3D_IMMEDIATE = 0;
// A setting passed with this flag is held back until the listener's CommitDeferredSettings, so
// that several changes take effect together.
constexpr DWORD DS3D_DEFERRED = 1;
constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;
constexpr D3DVALUE DS3D_DEFAULTMINDISTANCE = 1.0f;
constexpr D3DVALUE DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
constexpr D3DVALUE DS3D_DEFAULTDISTANCEFACTOR = 1.0f;
constexpr D3DVALUE DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
constexpr D3DVALUE DS3D_DEFAULTDOPPLERFACTOR = 1.0f;

constexpr WORD WAVE_FORMAT_PCM = 1;

// The wave format keeps its packed 18-byte layout.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // For PCM this is nSamplesPerSec * nBlockAlign: 44100 Hz with 4-byte blocks gives 176400.
    DWORD nAvgBytesPerSec;
    // The bytes of one sample across all channels; for PCM nChannels * wBitsPerSample / 8, so
    // 16-bit stereo gives 2 * 16 / 8 = 4. Offsets and lengths of PCM data should be multiples of
    // it, or channels and sample halves get mixed up.
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Counts the extra format bytes that follow the structure, not the structure itself. Plain PCM
    // has none.
    WORD cbSize;
};
#pragma pack(pop)
// The fields add up to 2+2+4+4+2+2+2 = 18. Without the packing, the 4-byte alignment of DWORD
// would pad the end to 20, and code that reads or copies the header by sizeof would take two bytes
// too many.
static_assert(sizeof(WAVEFORMATEX) == 18);
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

struct DSBUFFERDESC {
    // Tells the two description forms apart, so it has to be set with sizeof. The structures
    // contain a pointer, so their sizes differ between 32-bit and 64-bit builds and a literal
    // number would not carry over.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    // The only field that DSBUFFERDESC1 lacks. It may be read only when dwSize covers it; for the
    // shorter form, it would lie past the end of the caller's structure.
    GUID guid3DAlgorithm;
};
using LPCDSBUFFERDESC = const DSBUFFERDESC*;

// The shorter form without the 3D algorithm; CreateSoundBuffer accepts both sizes.
struct DSBUFFERDESC1 {
    // These five fields must keep the types and order of the start of DSBUFFERDESC, since one
    // pointer type serves for both forms.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
};

inline constexpr GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
// Five 4-byte fields make 20. The check would fail if DWORD became 8 bytes wide, as unsigned long
// is on 64-bit Linux.
static_assert(sizeof(DSBCAPS) == 20);
using LPDSBCAPS = DSBCAPS*;

struct DSBPOSITIONNOTIFY {
    // A byte offset from the start of the buffer, or DSBPN_OFFSETSTOP.
    DWORD dwOffset;
    HANDLE hEventNotify;
};
using LPCDSBPOSITIONNOTIFY = const DSBPOSITIONNOTIFY*;

// Device capabilities and the batch 3D parameter blocks: the system never asks for them, and the
// stand-in answers DSERR_UNSUPPORTED where they are passed.
struct DSCAPS;
// Only declared, so pointers to it can appear in the method signatures while nothing can create
// one or read its fields.
struct DS3DBUFFER;
struct DS3DLISTENER;
using LPDSCAPS = DSCAPS*;
using LPDS3DBUFFER = DS3DBUFFER*;
using LPCDS3DBUFFER = const DS3DBUFFER*;
using LPDS3DLISTENER = DS3DLISTENER*;
using LPCDS3DLISTENER = const DS3DLISTENER*;

inline constexpr GUID IID_IDirectSound = {0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectSoundBuffer = {0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// The first field is 84, between the device's 83 and the buffer's 85, so the listing is not in
// numeric order. The first four identifiers differ in that field alone.
inline constexpr GUID IID_IDirectSound3DListener = {0x279AFA84, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectSound3DBuffer = {0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectSoundNotify = {0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

// Declared ahead because the two interfaces name each other: the device creates buffers, and a
// buffer's Initialize takes the device.
struct IDirectSoundBuffer;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

// Callers reach these methods by their position in the virtual table. Inserting, removing or
// reordering one shifts those after it and breaks code built against the old order; this holds for
// the other interfaces below too.
struct IDirectSound : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS caps) = 0;
    // In DirectSound the duplicate shares the original's sample memory, so writing to one changes
    // what both play, while position, volume and the like are separate.
    virtual HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compact() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD config) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD config) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(const GUID* device) = 0;

protected:
    // Protected, so deleting through an interface pointer does not compile. Objects are let go
    // with Release, which counts references.
    ~IDirectSound() = default;
};
using LPDIRECTSOUND = IDirectSound*;

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) = 0;
    // Both positions are byte offsets. The write position runs ahead of the play position, and the
    // stretch between them is already committed to playback and must not be rewritten.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND dsound, LPCDSBUFFERDESC desc) = 0;
    // The buffer is circular, so a range that runs past the end comes back in two parts. Locking
    // 400 bytes at offset 800 of a 1000-byte buffer gives 200 bytes at 800 and 200 at the start.
    // With no wrap the second part is null with length 0.
    virtual HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                                           LPDWORD bytes2, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPan(LONG pan) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    // Takes the pointers Lock returned, with the number of bytes actually written to each part,
    // which may be less than was locked.
    virtual HRESULT STDMETHODCALLTYPE Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
    // Brings back the memory of a lost buffer but not its samples; the caller has to write them
    // again before playing.
    virtual HRESULT STDMETHODCALLTYPE Restore() = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

// Obtained by QueryInterface from a buffer created with DSBCAPS_CTRLPOSITIONNOTIFY.
struct IDirectSoundNotify : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;

protected:
    ~IDirectSoundNotify() = default;
};
using LPDIRECTSOUNDNOTIFY = IDirectSoundNotify*;

// In DirectSound there is one listener, obtained by QueryInterface from a primary buffer created
// with DSBCAPS_CTRL3D.
struct IDirectSound3DListener : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetAllParameters(LPDS3DLISTENER parameters) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDistanceFactor(D3DVALUE* factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDopplerFactor(D3DVALUE* factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOrientation(D3DVECTOR* front, D3DVECTOR* top) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPosition(D3DVECTOR* position) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRolloffFactor(D3DVALUE* factor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVelocity(D3DVECTOR* velocity) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAllParameters(LPCDS3DLISTENER parameters, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDistanceFactor(D3DVALUE factor, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDopplerFactor(D3DVALUE factor, DWORD apply) = 0;
    // Takes the front and top vectors as six separate numbers, whereas GetOrientation returns them
    // as two D3DVECTORs.
    virtual HRESULT STDMETHODCALLTYPE SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX,
                                                     D3DVALUE topY, D3DVALUE topZ, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRolloffFactor(D3DVALUE factor, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    // Applies the settings made with DS3D_DEFERRED, on the 3D buffers as well as on the listener;
    // the buffer interface has no commit of its own.
    virtual HRESULT STDMETHODCALLTYPE CommitDeferredSettings() = 0;

protected:
    ~IDirectSound3DListener() = default;
};
using LPDIRECTSOUND3DLISTENER = IDirectSound3DListener*;

struct IDirectSound3DBuffer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetAllParameters(LPDS3DBUFFER parameters) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConeAngles(LPDWORD inside, LPDWORD outside) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConeOrientation(D3DVECTOR* orientation) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConeOutsideVolume(LPLONG volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaxDistance(D3DVALUE* distance) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMinDistance(D3DVALUE* distance) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMode(LPDWORD mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPosition(D3DVECTOR* position) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVelocity(D3DVECTOR* velocity) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply) = 0;
    // Angles are whole degrees, and the inside cone may not be wider than the outside one.
    virtual HRESULT STDMETHODCALLTYPE SetConeAngles(DWORD inside, DWORD outside, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    // Uses the DSBVOLUME scale, as an attenuation for listeners outside the outer cone.
    virtual HRESULT STDMETHODCALLTYPE SetConeOutsideVolume(LONG volume, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMaxDistance(D3DVALUE distance, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMinDistance(D3DVALUE distance, DWORD apply) = 0;
    // Takes one of the DS3DMODE values. With DS3DMODE_HEADRELATIVE the position is measured from
    // the listener, so the sound moves along with it.
    virtual HRESULT STDMETHODCALLTYPE SetMode(DWORD mode, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;

protected:
    ~IDirectSound3DBuffer() = default;
};
using LPDIRECTSOUND3DBUFFER = IDirectSound3DBuffer*;

// Opens the default audio device when device is null; DSERR_NODRIVER when no device can be opened.
HRESULT WINAPI DirectSoundCreate(const GUID* device, LPDIRECTSOUND* dsound, LPUNKNOWN outer);
