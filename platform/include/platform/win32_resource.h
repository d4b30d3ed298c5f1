// Module resources: data that a program carries in its own file. On Linux a program's resources
// are byte arrays compiled into it, each registered under its type and name before main runs
// (Win32EmbedResource); the usual calls then find them in the program's module.
#pragma once

#include <platform/win32_types.h>
#include <platform/win32_window.h> // MAKEINTRESOURCEA, ERROR_RESOURCE_NAME_NOT_FOUND

constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// Adds data to the program's resources under a type and a name, each a string or a number made
// with MAKEINTRESOURCEA (strings match without regard to case). The data is not copied and must
// live as long as the program. An earlier resource of the same type and name is kept; false then.
bool Win32EmbedResource(LPCSTR type, LPCSTR name, const void* data, DWORD size);

// The program's resource of that name and type (module null or the program's own module);
// null with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's data, which LockResource gives as a pointer; it stays valid, nothing is freed.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// The resource's size in bytes; 0 for no resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
