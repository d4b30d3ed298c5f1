/*
 * Keeps the registry in two text files, one for each hive, in a folder chosen by the environment.
 * A call that reads or changes a key resolves the handle to a hive and a path, loads the whole
 * hive and looks up the folded path; a change then writes the whole hive back. No hive is cached,
 * so changes by other processes show at the next call. registryLock guards the table of open keys
 * and is held through each load and save, and StoreLock, taken after it, orders the changes of
 * several processes.
 */
#include "registry_store.h"

#include <platform/win32.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Hive { LocalMachine, CurrentUser };

// What a handle stands for: a path below the hive's root, empty for the root itself, and the
// rights asked for when it was opened. It holds no values, so the key is looked up again at each
// use.
struct OpenKey {
    Hive hive;
    std::string path;
    REGSAM access;
};

std::mutex registryLock;
std::map<HKEY, OpenKey> openKeys;
std::uintptr_t nextKey = 0x7E000;

const char* HiveFileName(Hive hive)
{
    return hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE.txt" : "HKEY_CURRENT_USER.txt";
}

// The first variable that is set and not empty decides. With only HOME=/home/user, the store is
// /home/user/.config/talvera/registry. The environment is read on each call.
std::string StoreFolder()
{
    if (const char* folder = std::getenv("TALVERA_REGISTRY_DIR"); folder && *folder)
        return folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/talvera/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/talvera/registry";
}

LONG MakeFolders(const std::string& folder)
{
    // Makes each leading part in turn: /a/b gives /a, then /a/b. Starting at 1 keeps the root's
    // slash from giving an empty part. A part that exists already is no error, even if another
    // process has just made it.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/')
            continue;
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return static_cast<LONG>(Win32ErrorFromErrno(errno));
    }
    return ERROR_SUCCESS;
}

// Serialises changes between processes for as long as it lives.
class StoreLock {
public:
    // The folder must exist by now. The lock has a file of its own because Save replaces the hive
    // file: a lock on the old one would not hold off a process that opens the new one. The kernel
    // drops the lock when the descriptor closes, also when the process dies.
    explicit StoreLock(const std::string& folder)
        : fd(open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd >= 0)
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock()
    {
        if (fd >= 0)
            close(fd);
    }

private:
    int fd;
};

// Readers need no StoreLock, since the rename in Save leaves either the old file or the new one to
// open, not a half-written one. A file that cannot be opened counts as an empty hive.
win32::RegistryHive Load(Hive hive)
{
    std::string path = StoreFolder() + '/' + HiveFileName(hive);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    win32::RegistryHive keys;
    if (fd >= 0) {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        keys = win32::ParseRegistryHive(text);
    }
    // The root key has to exist even in an empty store, so that opening a predefined key without a
    // subkey finds it.
    keys[""];
    return keys;
}

// The new store is written beside the old one and then takes its place in one step.
LONG Save(Hive hive, const win32::RegistryHive& keys)
{
    std::string folder = StoreFolder();
    std::string path = folder + '/' + HiveFileName(hive);
    // The process id keeps the temporary files of two processes apart. The file lies in the same
    // folder because rename cannot cross file systems.
    std::string temporary = path + ".new." + std::to_string(getpid());
    std::string text = win32::FormatRegistryHive(keys);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return static_cast<LONG>(Win32ErrorFromErrno(errno));
    std::size_t written = 0;
    // write may take fewer bytes than it was given, so each round goes on from where the last one
    // stopped.
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Read before close and unlink, which may change errno.
            LONG error = static_cast<LONG>(Win32ErrorFromErrno(errno));
            close(fd);
            unlink(temporary.c_str());
            return error;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename; otherwise a crash could leave the real name
    // on an incomplete file.
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        LONG error = static_cast<LONG>(Win32ErrorFromErrno(errno));
        unlink(temporary.c_str());
        return error;
    }
    return ERROR_SUCCESS;
}

// Predefined keys are not in the table and carry all rights. The caller holds registryLock, and
// out receives a copy, so it does not depend on the table afterwards.
bool Resolve(HKEY key, OpenKey& out)
{
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
        out = OpenKey{key == HKEY_LOCAL_MACHINE ? Hive::LocalMachine : Hive::CurrentUser, "", KEY_ALL_ACCESS};
        return true;
    }
    auto it = openKeys.find(key);
    if (it == openKeys.end())
        return false;
    out = it->second;
    return true;
}

// The key path below base: "\" separates, and empty parts are dropped.
std::string Join(const std::string& base, const char* subKey)
{
    std::string path = base;
    std::string part;
    auto flush = [&] {
        if (part.empty())
            return;
        if (!path.empty())
            path += '\\';
        path += part;
        part.clear();
    };
    for (const char* p = subKey ? subKey : ""; *p; ++p) {
        if (*p == '\\')
            flush();
        else
            part += *p;
    }
    // The last part may have no separator behind it, so it is added here.
    flush();
    return path;
}

// The caller holds registryLock. Values only count up and are not given out again after a close,
// so an old handle does not come to mean a newer key.
HKEY Insert(Hive hive, const std::string& path, REGSAM access)
{
    HKEY key = reinterpret_cast<HKEY>(nextKey);
    nextKey += 4;
    openKeys[key] = OpenKey{hive, path, access};
    return key;
}

} // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard guard(registryLock);
    OpenKey base;
    if (!Resolve(key, base))
        return ERROR_INVALID_HANDLE;
    std::string path = Join(base.path, subKey);
    win32::RegistryHive keys = Load(base.hive);
    if (!keys.count(win32::FoldRegistryName(path)))
        return ERROR_FILE_NOT_FOUND;
    *result = Insert(base.hive, path, access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard guard(registryLock);
    OpenKey base;
    if (!Resolve(key, base))
        return ERROR_INVALID_HANDLE;
    std::string path = Join(base.path, subKey);
    std::string folder = StoreFolder();
    if (LONG error = MakeFolders(folder); error != ERROR_SUCCESS)
        return error;
    // Held from the load to the save. Without it, two processes could load the same state, and the
    // later save would wipe out the other's change. The folder comes first, because the lock file
    // lies in it.
    StoreLock lock(folder);
    win32::RegistryHive keys = Load(base.hive);
    bool created = false;
    // Every key on the way exists too.
    for (std::size_t at = 0; at <= path.size(); ++at) {
        // The end of the path closes the last part: A\B is walked as the root, then A, then A\B.
        if (at < path.size() && path[at] != '\\')
            continue;
        std::string part = path.substr(0, at);
        // A missing entry is added here with an empty path, and that marks it as new. The root's
        // path is always empty, so part is tested as well.
        win32::RegistryKey& entry = keys[win32::FoldRegistryName(part)];
        if (entry.path.empty() && !part.empty()) {
            entry.path = part;
            created = true;
        }
    }
    // When the whole path was there already, the file is left untouched.
    if (created)
        if (LONG error = Save(base.hive, keys); error != ERROR_SUCCESS)
            return error;
    *result = Insert(base.hive, path, access);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// With data null this is a query for type and size alone. A null value name means the key's
// unnamed value.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard guard(registryLock);
    OpenKey open;
    if (!Resolve(key, open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    win32::RegistryHive keys = Load(open.hive);
    // An open handle does not prove that the key is still in the file, so a missing one is
    // answered as not found.
    auto entry = keys.find(win32::FoldRegistryName(open.path));
    if (entry == keys.end())
        return ERROR_FILE_NOT_FOUND;
    auto value = entry->second.values.find(win32::FoldRegistryName(valueName ? valueName : ""));
    if (value == entry->second.values.end())
        return ERROR_FILE_NOT_FOUND;
    const std::vector<BYTE>& bytes = value->second.data;
    // Filled in before the size test, so a caller whose buffer is too small learns the type too.
    if (type)
        *type = value->second.type;
    DWORD needed = static_cast<DWORD>(bytes.size());
    // A value of 12 bytes with a buffer of 8 copies nothing and sets the size to 12, so the caller
    // can ask again with enough room.
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    // The vector of an empty value may have a null pointer, which memcpy must not be given even
    // for zero bytes.
    if (data != nullptr && needed > 0)
        std::memcpy(data, bytes.data(), needed);
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    // Null data with size 0 is accepted and stores an empty value.
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard guard(registryLock);
    OpenKey open;
    if (!Resolve(key, open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    std::string folder = StoreFolder();
    if (LONG error = MakeFolders(folder); error != ERROR_SUCCESS)
        return error;
    StoreLock lock(folder);
    win32::RegistryHive keys = Load(open.hive);
    auto entry = keys.find(win32::FoldRegistryName(open.path));
    // The key is not created again here if it has gone from the file since the handle was opened.
    if (entry == keys.end())
        return ERROR_BADKEY;
    win32::RegistryValue value;
    value.name = valueName ? valueName : "";
    value.type = type;
    if (size > 0)
        value.data.assign(data, data + size);
    // Filed under the folded name, while the value keeps the spelling it was given; an earlier
    // value with the same folded name is replaced.
    entry->second.values[win32::FoldRegistryName(value.name)] = std::move(value);
    return Save(open.hive, keys);
}

LONG RegCloseKey(HKEY key)
{
    // Predefined keys have no table entry, so closing one succeeds and it stays usable. Another
    // handle closed twice gets ERROR_INVALID_HANDLE the second time.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    std::lock_guard guard(registryLock);
    return openKeys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
