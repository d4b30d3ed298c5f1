// The Win32 interface as this system uses it: one header for the system's code to include.
#pragma once

#include <platform/win32_types.h>
#include <platform/win32_handle.h>
#include <platform/win32_sync.h>
#include <platform/win32_message.h>
#include <platform/win32_window.h>
#include <platform/win32_process.h>
#include <platform/win32_registry.h>
#include <platform/win32_system.h>
#include <platform/win32_file.h>
#include <platform/win32_resource.h>
