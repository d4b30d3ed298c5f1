// The kernel object of the calling thread, for the GetCurrentThread pseudo handle.
#pragma once

#include "waitable.h"

#include <platform/win32_sync.h>

namespace win32 {

// Null for a thread that CreateThread did not start.
std::shared_ptr<WaitableObject> CurrentThreadObject();

// The pseudo handle that GetCurrentThread returns.
inline HANDLE CurrentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }

} // namespace win32
