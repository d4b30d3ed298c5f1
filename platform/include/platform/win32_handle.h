// Kernel handles: every kernel object (event, thread, process, mutex, file, mapping, ...)
// is reference counted and reached through a HANDLE from one process-wide table; the objects
// themselves are the stand-in's own.
#pragma once

#include <platform/win32_types.h>

BOOL CloseHandle(HANDLE handle);
