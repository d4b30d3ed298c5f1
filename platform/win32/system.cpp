/*
 * Answers the version query with fixed numbers and plays a service manager that has no services.
 * OpenSCManagerA hands out handles and records them in a set, OpenServiceA looks a handle up there
 * to choose its error, and CloseServiceHandle takes it out; managerLock guards the set and the
 * counter.
 */
#include <platform/debug_channel.h>
#include <platform/win32.h>

#include <mutex>
#include <set>

namespace {

std::mutex managerLock;
std::set<SC_HANDLE> managers;
std::uintptr_t nextManager = 0x5C000;

} // namespace

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetVersionExA", info);
    // Only the exact size of the plain structure is accepted; a caller with the extended one gets
    // FALSE and nothing is written.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(call.Failed(ERROR_INSUFFICIENT_BUFFER));
        return FALSE;
    }
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = '\0';
    return TRUE;
}

SC_HANDLE OpenSCManagerA(LPCSTR, LPCSTR, DWORD)
{
    std::lock_guard guard(managerLock);
    SC_HANDLE manager = reinterpret_cast<SC_HANDLE>(nextManager);
    // The counter only moves on, so a closed handle's value is not handed out again and closing it
    // twice fails.
    nextManager += 4;
    managers.insert(manager);
    return manager;
}

SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR, DWORD)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "OpenServiceA", manager);
    std::lock_guard guard(managerLock);
    // Both cases fail, but with an open manager the caller learns that the service is not
    // installed.
    SetLastError(call.Failed(managers.count(manager) ? ERROR_SERVICE_DOES_NOT_EXIST : ERROR_INVALID_HANDLE));
    return nullptr;
}

BOOL QueryServiceStatus(SC_HANDLE, LPSERVICE_STATUS)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "QueryServiceStatus");
    // No service handle is ever handed out.
    SetLastError(call.Failed(ERROR_INVALID_HANDLE));
    return FALSE;
}

BOOL CloseServiceHandle(SC_HANDLE handle)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CloseServiceHandle", handle);
    std::lock_guard guard(managerLock);
    if (managers.erase(handle) == 0) {
        SetLastError(call.Failed(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    return TRUE;
}
