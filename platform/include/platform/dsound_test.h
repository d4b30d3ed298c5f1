// Test support for the DirectSound stand-in: makes one of its calls fail on purpose, as a device
// or its driver can, so that the system's set-up paths can be tested against the real thing.
#pragma once

#include <platform/dsound.h>

enum class DSoundTestCall {
    SetCooperativeLevel,
    CreatePrimaryBuffer,   // a primary buffer without DSBCAPS_CTRL3D
    CreatePrimary3DBuffer, // a primary buffer with DSBCAPS_CTRL3D
    SetPrimaryFormat,
};

// From now on the call fails with the result, in every DirectSound object of the process, until
// it is given DS_OK again.
void DSoundTestFail(DSoundTestCall call, HRESULT result);
