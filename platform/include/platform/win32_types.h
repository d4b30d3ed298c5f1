// Win32 base types, result codes and error codes, with the platform's sizes and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using INT = std::int32_t;
using SHORT = std::int16_t;
using CHAR = char;
using BOOL = std::int32_t;
using BOOLEAN = BYTE;
using FLOAT = float;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using SIZE_T = std::size_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HRESULT = std::int32_t;
using ATOM = WORD;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using PVOID = void*;

// Kernel handles are small numbers kept in a handle table; GUI objects are pointers to
// objects of their own kind, so the compiler keeps the kinds apart.
using HANDLE = void*;
// Each use declares a struct that gets no definition here and a pointer to it: HWND becomes
// HWND__*. Passing an HDC where an HWND is expected then fails to compile, while either still
// converts to the untyped HANDLE; the way back needs a cast.
#define TALVERA_DECLARE_HANDLE(name) struct name##__; using name = struct name##__*
TALVERA_DECLARE_HANDLE(HWND);
TALVERA_DECLARE_HANDLE(HINSTANCE);
TALVERA_DECLARE_HANDLE(HKEY);
TALVERA_DECLARE_HANDLE(HCURSOR);
TALVERA_DECLARE_HANDLE(HICON);
TALVERA_DECLARE_HANDLE(HBRUSH);
TALVERA_DECLARE_HANDLE(HDC);
TALVERA_DECLARE_HANDLE(HMENU);
TALVERA_DECLARE_HANDLE(HBITMAP);
TALVERA_DECLARE_HANDLE(HFONT);
// Typed as a pointer but holds a number: GlobalAlloc makes it from a counter, so the bytes are
// reached through GlobalLock and not by casting the handle.
TALVERA_DECLARE_HANDLE(HGLOBAL);
TALVERA_DECLARE_HANDLE(SC_HANDLE);
TALVERA_DECLARE_HANDLE(HRSRC);
#undef TALVERA_DECLARE_HANDLE
using HMODULE = HINSTANCE;

#define WINAPI
#define CALLBACK
#define STDMETHODCALLTYPE
#define APIENTRY

// A BOOL is a 32-bit integer and any nonzero value counts as true, so test a BOOL against FALSE; a
// value of 2 is true yet differs from TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr int MAX_PATH = 260;
// A macro because reinterpret_cast is not allowed in a constexpr value. All bits are set, so it is
// not null, and a plain null test does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// Accepted and ignored: every object is private to the user, and no handle is inherited.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Both views share the same eight bytes. On a little-endian machine a QuadPart of 0x100000002
// reads back as HighPart 1 and LowPart 2; the sign sits in HighPart.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// By Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left with no 1 added.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
using LPGUID = GUID*;
// Comparing raw bytes works because the members (4 + 2 + 2 + 8) fill all 16 bytes, leaving no
// padding with stray contents. From C++20 on, != between GUIDs also resolves to this operator.
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }

// Result codes.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
// The severity is the top bit, which is the sign of an HRESULT. S_FALSE is positive and so counts
// as success; a caller who must tell it from S_OK has to compare the value itself.
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// Severity goes to bit 31, facility starts at bit 16 and code fills the low 16 bits: (1, 7, 5)
// gives 0x80070005, which is E_ACCESSDENIED. Nothing is masked, so a code above 0xFFFF would spill
// into the facility.
constexpr HRESULT MAKE_HRESULT(unsigned severity, unsigned facility, unsigned code)
{
    return static_cast<HRESULT>((severity << 31) | (facility << 16) | code);
}
constexpr unsigned FACILITY_WIN32 = 7;
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error)
{
    // Zero stays S_OK, and a value with its top bit set is taken as an HRESULT already and passes
    // unchanged. Other codes are wrapped: ERROR_INVALID_PARAMETER, 87 or 0x57, becomes 0x80070057,
    // the same as E_INVALIDARG.
    return static_cast<LONG>(error) <= 0 ? static_cast<HRESULT>(error)
                                         : static_cast<HRESULT>((error & 0xFFFFu) | (FACILITY_WIN32 << 16) | 0x80000000u);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
// Wraps ERROR_OUTOFMEMORY (14), not ERROR_NOT_ENOUGH_MEMORY (8), so converting the error
// GlobalAlloc sets gives a different HRESULT.
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Win32 error codes (GetLastError).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BROKEN_PIPE = 109;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_INVALID_ADDRESS = 487;
constexpr DWORD ERROR_ARITHMETIC_OVERFLOW = 534;
constexpr DWORD ERROR_FILE_INVALID = 1006;
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_MAPPED_ALIGNMENT = 1132;
constexpr DWORD ERROR_SERVICE_DOES_NOT_EXIST = 1060;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// Read it straight after the call in question, before another call can replace it. GlobalUnlock
// needs it to tell its two kinds of FALSE apart, while GlobalSize returns 0 for an unknown handle
// without setting it.
DWORD GetLastError();
void SetLastError(DWORD error);

// The platform's error code for a POSIX errno value.
DWORD Win32ErrorFromErrno(int error);
