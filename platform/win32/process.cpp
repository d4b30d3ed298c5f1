/*
 * Starts programs with posix_spawn for CreateProcessA and ShellExecuteA. Both split a Windows
 * command line into arguments, turn the program's name into a POSIX path and hand the two to
 * Spawn, which returns a Process watched by a thread of its own. That thread stores the exit code,
 * marks the object as ended and wakes its waiters under KernelLock, the lock under which
 * GetExitCodeProcess reads the code. Failures travel as the last error, which ShellExecuteA turns
 * into its own result codes.
 */
#include "file_internal.h"
#include "waitable.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A started program; signalled when it has ended. One thread per program waits for its end,
// so nothing polls and no program is left a zombie.
class Process : public win32::WaitableObject {
public:
    explicit Process(pid_t pid) : pid(pid) {}
    bool IsSignaled() const override { return ended; }

    // The thread holds a shared pointer of its own, so the object lives until the program has
    // ended, even if every other reference is gone by then.
    static void WatchEnd(std::shared_ptr<Process> process)
    {
        std::thread([process] {
            int status = 0;
            pid_t result;
            do
                result = waitpid(process->pid, &status, 0);
            while (result < 0 && errno == EINTR);
            // Taken only after the wait: held during waitpid, it would stop every user of
            // KernelLock until the program ends.
            std::lock_guard guard(win32::KernelLock());
            // An exit with 3 gives 3, and an end by signal 9 gives 137. The object is marked as
            // ended even when waitpid fails, so that waiters do not hang.
            if (result == process->pid)
                process->exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                                      : 128u + static_cast<DWORD>(WTERMSIG(status));
            process->ended = true;
            process->WakeWaiters();
        }).detach();
    }

    const pid_t pid;
    // Guarded by KernelLock.
    bool ended = false;
    // Stands until the program has ended. Codes stored by the watching thread are at most 255, so
    // none of them can be taken for STILL_ACTIVE, which is 259.
    DWORD exitCode = STILL_ACTIVE;
};

// Splits a command line into arguments as Windows programs do: blanks separate, double
// quotes group, 2n backslashes before a quote give n backslashes, 2n+1 give n and a quote.
std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> arguments;
    const char* p = line;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            return arguments;
        std::string argument;
        bool quoted = false;
        // Blanks end the argument only outside quotes, and an unclosed quote runs to the end of
        // the line. A bare pair of quotes passes through here without adding a character and so
        // yields an empty argument.
        while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\') {
                std::size_t slashes = 0;
                while (*p == '\\') {
                    ++slashes;
                    ++p;
                }
                // Three backslashes and a quote give one backslash and a literal quote. After an
                // even number the quote stays unread, and the next round takes it as opening or
                // closing.
                if (*p == '"') {
                    argument.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        argument += '"';
                        ++p;
                    }
                } else {
                    // Without a quote behind them backslashes are plain characters, so C:\dir\file
                    // stays as it is.
                    argument.append(slashes, '\\');
                }
            } else if (*p == '"') {
                // Inside quotes a doubled quote stands for one and the quoting goes on: "a""b"
                // gives a"b.
                if (quoted && p[1] == '"') {
                    argument += '"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                argument += *p++;
            }
        }
        arguments.push_back(std::move(argument));
    }
}

// Gives common start failures the codes that ShellExecuteA tests for; other errors take the
// general translation.
DWORD SpawnError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    default: return Win32ErrorFromErrno(error);
    }
}

// Starts program with its arguments (argument 0 included); the new process or null with the
// platform's error code set.
std::shared_ptr<Process> Spawn(const std::string& program, std::vector<std::string> arguments, const char* directory)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "Spawn", program, arguments, directory);
    struct stat info;
    // A failed stat is passed over, because a name without a slash may still be found through PATH
    // by posix_spawnp below.
    if (stat(program.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        SetLastError(call.Failed(ERROR_ACCESS_DENIED));
        return nullptr;
    }
    // The pointers lead into the strings of arguments, which must stay unchanged until the spawn
    // is done; a null pointer ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string folder;
    // The change of folder happens in the child, so the working directory that all threads of this
    // process share stays as it is.
    if (directory && *directory && win32::PosixPathOf(directory, folder))
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    // The C library reports a program that cannot be executed as the spawn's own failure.
    int error = program.find('/') == std::string::npos
                    ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                    : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn calls return the error number itself rather than -1 with errno.
    if (error != 0) {
        SetLastError(call.Failed(SpawnError(error)));
        return nullptr;
    }
    // The watch starts here for each program, so the child is collected even when the caller drops
    // the result, as ShellExecuteA does.
    auto process = std::make_shared<Process>(pid);
    Process::WatchEnd(process);
    return process;
}

} // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCSTR currentDirectory, LPSTARTUPINFOA, LPPROCESS_INFORMATION information)
{
    std::vector<std::string> arguments = SplitCommandLine(commandLine ? commandLine : "");
    std::string program;
    // Without an application name, the first argument names the program. The pointer may lead into
    // arguments, so the path is worked out before arguments is moved away.
    const char* name = applicationName && *applicationName ? applicationName
                       : arguments.empty()                   ? nullptr
                                                             : arguments.front().c_str();
    if (!win32::PosixPathOf(name, program))
        return FALSE;
    // The command line holds the program's own name first, when there is one.
    if (arguments.empty())
        arguments.push_back(applicationName);
    auto process = Spawn(program, std::move(arguments), currentDirectory);
    if (!process)
        return FALSE;
    if (information) {
        // Two handles to one object: the caller closes each by itself, and both become signalled
        // when the program ends.
        information->hProcess = win32::InsertHandle(process);
        information->hThread = win32::InsertHandle(process);
        information->dwProcessId = static_cast<DWORD>(process->pid);
        information->dwThreadId = static_cast<DWORD>(process->pid);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetExitCodeProcess", handle, exitCode);
    auto process = win32::LookupHandleAs<Process>(handle);
    if (!process || exitCode == nullptr) {
        SetLastError(call.Failed(process ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE));
        return FALSE;
    }
    std::lock_guard guard(win32::KernelLock());
    *exitCode = process->exitCode;
    return TRUE;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int)
{
    // ShellExecuteA reports through a number dressed as a handle, where values above 32 mean
    // success; each failure must therefore stay at 32 or below.
    auto result = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); };
    if (verb && std::strcmp(verb, "open") != 0)
        return result(SE_ERR_NOASSOC);
    if (file == nullptr || *file == '\0')
        return result(SE_ERR_FNF);
    std::vector<std::string> arguments = SplitCommandLine(parameters ? parameters : "");
    // The parameters do not hold the program's name, so the file goes in front as argument 0.
    arguments.insert(arguments.begin(), file);
    std::string program;
    if (!win32::PosixPathOf(file, program) || !Spawn(program, std::move(arguments), directory)) {
        // An error of 32 or less is returned as it is, such as ERROR_BAD_EXE_FORMAT, which is 11.
        // A larger one, such as 87, would read as success and becomes SE_ERR_NOASSOC.
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND: return result(SE_ERR_FNF);
        case ERROR_ACCESS_DENIED: return result(SE_ERR_ACCESSDENIED);
        default: return result(static_cast<int>(GetLastError() <= 32 ? GetLastError() : SE_ERR_NOASSOC));
        }
    }
    return result(42);
}
