/*
 * Implements Win32 mutexes whose names other processes can see. Owner and depth live in the Mutex
 * object under KernelLock, while a map of weak pointers under namedLock leads a second creation of
 * a name in this process to the same object. Between processes, flock on files in a per-user
 * folder shares the fact that a name is in use, not who owns the mutex. CreateMutexA lets go of
 * namedLock before it takes KernelLock.
 */
#include "waitable.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed with its owner.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    int get() const { return fd; }

private:
    int fd;
};

// Free while owner is 0. The owning thread may take it again, and depth counts how many releases
// it then owes.
class Mutex : public win32::WaitableObject {
public:
    explicit Mutex(std::string name = {}) : name(std::move(name)) {}
    ~Mutex() override;

    // True for the owner as well, so a thread that waits on a mutex it already holds does not
    // block on itself.
    bool IsSignaled() const override { return owner == 0 || owner == GetCurrentThreadId(); }
    // The caller holds KernelLock and knows the mutex to be free or its own, as the owner is
    // overwritten without a check.
    void Acquire() override
    {
        owner = GetCurrentThreadId();
        ++depth;
    }

    bool Release()
    {
        std::lock_guard guard(win32::KernelLock());
        if (owner != GetCurrentThreadId())
            return false;
        // Taken twice, depth is 2: the first release leaves 1 and keeps the owner, the second
        // reaches 0 and wakes the waiters.
        if (--depth == 0) {
            owner = 0;
            WakeWaiters();
        }
        return true;
    }

    const std::string name;
    // Held shared while this process has the named mutex open, so another process sees it.
    std::unique_ptr<FileDescriptor> presence;

private:
    DWORD owner = 0;
    unsigned depth = 0;
};

// Named mutexes of this process, so a second CreateMutexA of a name finds the same object.
std::mutex namedLock;
// Weak pointers, so that the map does not keep a mutex alive.
std::map<std::string, std::weak_ptr<Mutex>> named;

// Another thread may have put a new mutex under this name before the lock is taken here, so the
// entry goes only if it has expired. A thread that holds namedLock must not drop the last
// reference, or it would wait for itself.
Mutex::~Mutex()
{
    if (!name.empty()) {
        std::lock_guard guard(namedLock);
        auto it = named.find(name);
        if (it != named.end() && it->second.expired())
            named.erase(it);
    }
}

// The user's runtime folder: $XDG_RUNTIME_DIR, else /tmp/talvera-<uid>, which must be ours alone.
bool RuntimeFolder(std::string& folder, DWORD& error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        folder = runtime;
        return true;
    }
    folder = "/tmp/talvera-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Win32ErrorFromErrno(errno);
        return false;
    }
    struct stat info;
    // lstat does not follow a symbolic link, so a link at this path fails the folder test even
    // when it points to a folder.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

// A file name that keeps every character of the mutex name apart.
std::string EscapedName(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    // Other bytes become % and two hex digits, so "a/b" gives a%2Fb and stays one file name. The
    // unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

// Returns -1 with errno set on failure. O_CLOEXEC matters for the locks: a started program that
// inherited the descriptor would keep the flock alive after this process has ended.
int OpenLockFile(const std::string& path)
{
    int fd;
    do
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int Flock(int fd, int operation)
{
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Opens the process-wide presence lock of a named mutex; `existed` tells whether another
// process holds it open. The gate file makes the test-and-take one step for all processes.
std::unique_ptr<FileDescriptor> OpenPresence(const std::string& name, bool& existed, DWORD& error)
{
    std::string folder;
    if (!RuntimeFolder(folder, error))
        return nullptr;
    std::string base = folder + "/talvera-mutex-" + EscapedName(name);
    FileDescriptor gate(OpenLockFile(base + ".gate"));
    auto presence = std::make_unique<FileDescriptor>(OpenLockFile(base + ".lock"));
    if (gate.get() < 0 || presence->get() < 0 || Flock(gate.get(), LOCK_EX) != 0) {
        error = Win32ErrorFromErrno(errno);
        return nullptr;
    }
    // Processes with the name open hold a shared lock, which makes this exclusive try fail. It
    // must not block, as such a holder may stay for long.
    existed = Flock(presence->get(), LOCK_EX | LOCK_NB) != 0;
    // Turning an exclusive lock into a shared one may release it for a moment; the gate, held
    // until the return, keeps other processes out of that gap.
    if (Flock(presence->get(), LOCK_SH) != 0) {
        error = Win32ErrorFromErrno(errno);
        return nullptr;
    }
    return presence;
}

} // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CreateMutexA", initialOwner, name);
    std::shared_ptr<Mutex> mutex;
    bool existed = false;
    if (name == nullptr || *name == '\0') {
        mutex = std::make_shared<Mutex>();
    } else {
        // Held from the lookup to the insertion, so two threads creating the same name cannot both
        // miss it and make two objects.
        std::lock_guard guard(namedLock);
        mutex = named[name].lock();
        if (mutex) {
            existed = true;
        } else {
            DWORD error = ERROR_SUCCESS;
            auto presence = OpenPresence(name, existed, error);
            if (!presence) {
                SetLastError(call.Failed(error));
                return nullptr;
            }
            mutex = std::make_shared<Mutex>(name);
            mutex->presence = std::move(presence);
            named[name] = mutex;
        }
    }
    // A mutex that existed before is not taken, even when ownership was asked for; the caller has
    // to wait for it.
    if (initialOwner && !existed) {
        std::lock_guard guard(win32::KernelLock());
        mutex->Acquire();
    }
    HANDLE handle = win32::InsertHandle(mutex);
    // Success is written too, so that an old ERROR_ALREADY_EXISTS is not read as the answer to
    // this call.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE handle)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "ReleaseMutex", handle);
    auto mutex = win32::LookupHandleAs<Mutex>(handle);
    if (!mutex) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    if (!mutex->Release()) {
        SetLastError(call.Failed(ERROR_NOT_OWNER));
        return FALSE;
    }
    return TRUE;
}
