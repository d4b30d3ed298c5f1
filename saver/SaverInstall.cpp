/*
 * Finds the install folder and starts the companion program from it when its service is not
 * running. The folder comes from the registry if a non-empty value can be read there, else from
 * the path of the running executable. Failures are not reported: a lookup that fails gives an
 * empty string or false, and the caller moves on to its fallback.
 */
#include <saver/SaverInstall.h>

#include <platform/win32.h>

namespace {

constexpr const char* kProductKey = "SOFTWARE\\VeskDesign\\Quillmere 1.0";

} // namespace

std::string ReadRegistryString(const std::string& valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "";
    char buffer[1000] = {};
    DWORD type = 0;
    // In bytes, and the query's limit: a value longer than 1000 bytes fails with ERROR_MORE_DATA
    // and so reads as empty, not cut short.
    DWORD size = sizeof buffer;
    const LONG result =
        RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ))
        return "";
    // The text ends at its first NUL within the buffer, also when the value holds none.
    std::size_t length = 0;
    while (length < sizeof buffer && buffer[length] != '\0')
        ++length;
    return std::string(buffer, length);
}

std::string GetInstallDir()
{
    std::string folder = ReadRegistryString("InstallPath");
    if (!folder.empty())
        return folder;
    char path[256] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    char drive[256] = {};
    char directory[256] = {};
    _splitpath(path, drive, directory, nullptr, nullptr);
    // For C:\Savers\a.scr the parts are C: and \Savers\, giving C:\Savers once the last character
    // goes; callers add their own backslash before a file name.
    std::string result = std::string(drive) + directory;
    // The directory's trailing separator goes.
    if (directory[0] != '\0')
        result.pop_back();
    return result;
}

bool IsServiceRunning()
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager)
        return false;
    bool running = false;
    if (SC_HANDLE service = OpenServiceA(manager, "veskService", SERVICE_QUERY_STATUS)) {
        SERVICE_STATUS status{};
        // A service that is still starting or stopping counts as not running.
        running = QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return running;
}

// The program is started also when the service is not installed at all; nothing waits for it.
void StartServiceProgram(const std::string& installDir)
{
    if (IsServiceRunning())
        return;
    const std::string program = installDir + "\\veskService.exe";
    ShellExecuteA(nullptr, "open", program.c_str(), "-Service", nullptr, SW_HIDE);
}
