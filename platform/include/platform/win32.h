// The Win32 interface as this system uses it: one header for the system's code to include.
#pragma once

#include <platform/win32_types.h>
#include <platform/win32_handle.h>
#include <platform/win32_file.h>
