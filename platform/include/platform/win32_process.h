// Processes and the program's own module: starting programs, waiting for them, the command
// line, the program's path, and libraries (none are provided).
#pragma once

#include <platform/win32_sync.h>

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;

// ShellExecuteA results of 32 and below are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

using FARPROC = std::intptr_t(WINAPI*)();

// Starts the program (application name, else the first word of the command line; "\" and "/"
// both separate, a drive prefix means the root) with the rest of the command line split into
// its arguments as Windows programs split them. A program that cannot be started fails the call.
// The process handle is signalled when the program ends; the thread handle stands for its main
// thread and is signalled then too.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the program runs; after a signal, 128 + the signal number.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// "open" (or no verb) of a program with its parameters; greater than 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand);

// The program's own command line, each argument quoted as Windows would quote it.
LPSTR GetCommandLineA();
// The program's real path (module null or the program's own module).
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// The program's own module for null; no other module exists.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// No libraries are provided: loading fails with ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
