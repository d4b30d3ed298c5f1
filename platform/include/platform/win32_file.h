// Win32 files, read-only file mappings, full path names and path splitting.
//
// Paths may use "\" and "/" alike; a drive prefix ("C:") stands for the root of the file
// system. Files open for reading only, and only regular files open: a directory (or a
// device) never opens as a file. Names of MAX_PATH characters or more are refused.
#pragma once

#include <platform/win32_types.h>

struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x00000001u;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002u;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004u;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD FILE_MAP_READ = 0x0004;

// Opens an existing regular file for reading (GENERIC_READ, OPEN_EXISTING). Share modes are
// accepted and have no effect. Fails with INVALID_HANDLE_VALUE: a missing file or folder
// gives ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND, a directory ERROR_ACCESS_DENIED,
// write access or another disposition ERROR_NOT_SUPPORTED.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to bytesToRead bytes at the file position (overlapped reads are not supported).
// A read that ends early at the end of the file succeeds with the shorter count and leaves
// ERROR_HANDLE_EOF as the last error, so a caller that needs all the bytes can report it.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);

// The low 32 bits of the file's size (the high 32 bits through fileSizeHigh when given);
// INVALID_FILE_SIZE with the last error set on failure.
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);

// A read-only mapping object (PAGE_READONLY, unnamed) of the file's first maximumSize bytes,
// or of the whole file when the size is 0. Returns null on failure: an empty file cannot be
// mapped (ERROR_FILE_INVALID). The mapping stays usable after the file handle is closed.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);

// A read-only view (FILE_MAP_READ) of bytesToMap bytes from the offset, which is a multiple
// of 64 KiB; 0 bytes maps to the end of the mapping. The view stays valid after the
// mapping handle is closed, until UnmapViewOfFile.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);

// The absolute path of fileName, with "." and ".." resolved and "/" separators. Returns the
// length copied (without the NUL), or the buffer size needed (with the NUL) when the buffer
// is too small, or 0 on failure; a full path of MAX_PATH characters or more fails with
// ERROR_FILENAME_EXCED_RANGE. filePart, when given, points at the last component in the
// buffer, or is null when the path ends in a separator.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;

// Splits a path into drive ("C:" or empty), directory (with its trailing separator), file
// name and extension (with its dot). Any output may be null; each is cut to its _MAX_ size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
