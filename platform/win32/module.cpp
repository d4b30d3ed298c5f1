/*
 * Answers the Win32 calls about the running program from /proc: its command line and the path of
 * its executable. The program counts as one module with a fixed handle, so a handle lookup
 * succeeds for that module alone, and loading a library or looking up a symbol ends in an error
 * code. A failure is passed through the DebugCall and set as the last error before the return.
 */
#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// The program's one module.
const HMODULE ProgramModule = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x400000));

// One argument as Windows quotes it, so that the usual splitting gives it back unchanged.
std::string Quoted(const std::string& argument)
{
    // An empty argument needs the quotes too, or splitting the line would lose it.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t slashes = 0;
    for (char c : argument) {
        // Backslashes are only counted here, since how many to write depends on whether a quote
        // follows them.
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Before a quote, n backslashes become 2n+1, so one backslash and a quote are written as
        // three backslashes and a quote.
        if (c == '"')
            quoted.append(slashes * 2 + 1, '\\');
        else
            quoted.append(slashes, '\\');
        slashes = 0;
        quoted += c;
    }
    // The closing quote comes next, so trailing backslashes are doubled; otherwise the last one
    // would turn that quote into a literal one.
    quoted.append(slashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::string ReadCommandLine()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string line;
    std::size_t start = 0;
    // Each argument ends with a zero byte. Two zeros in a row hold an empty argument, which still
    // gets its turn and comes out as a pair of quotes.
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        if (!line.empty())
            line += ' ';
        line += Quoted(raw.substr(start, end - start));
        start = end + 1;
    }
    return line;
}

} // namespace

LPSTR GetCommandLineA()
{
    // Built on the first call and kept, so the pointer stays valid and each caller gets the same
    // buffer.
    static std::string line = ReadCommandLine();
    return line.data();
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetModuleFileNameA", module, fileName, size);
    if (module != nullptr && module != ProgramModule) {
        SetLastError(call.Failed(ERROR_MOD_NOT_FOUND));
        return 0;
    }
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the copy below goes by the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0) {
        SetLastError(call.Failed(Win32ErrorFromErrno(errno)));
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(call.Failed(ERROR_INSUFFICIENT_BUFFER));
        return 0;
    }
    // Too small a buffer gets as much as fits, terminated, and the size as the result.
    DWORD copied = static_cast<DWORD>(length) < size ? static_cast<DWORD>(length) : size - 1;
    std::memcpy(fileName, path, copied);
    fileName[copied] = '\0';
    // A path of 10 characters in a buffer of 10 is cut to 9 and returns 10, the same result as a
    // full copy into a buffer of 11; the last error marks the cut.
    if (copied < static_cast<DWORD>(length)) {
        SetLastError(call.Failed(ERROR_INSUFFICIENT_BUFFER));
        return size;
    }
    return copied;
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetModuleHandleA", moduleName);
    if (moduleName == nullptr)
        return ProgramModule;
    SetLastError(call.Failed(ERROR_MOD_NOT_FOUND));
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "LoadLibraryA");
    SetLastError(call.Failed(ERROR_MOD_NOT_FOUND));
    return nullptr;
}

FARPROC GetProcAddress(HMODULE, LPCSTR)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetProcAddress");
    SetLastError(call.Failed(ERROR_PROC_NOT_FOUND));
    return nullptr;
}

BOOL FreeLibrary(HMODULE)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "FreeLibrary");
    SetLastError(call.Failed(ERROR_INVALID_HANDLE));
    return FALSE;
}
