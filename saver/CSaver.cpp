/*
 * Ties the saver to the system's screen-saver setting and password components. Init reads the mode
 * from the command line and has to come first, because InitPassword, VerifyPassword,
 * DisableSystemSaver and RestoreSystemSaver depend on it. InitPassword leaves verifyScreenSavePwd
 * null unless a check applies, and VerifyPassword takes null as leave to end. RestoreSystemSaver
 * undoes both the setting and the library load.
 */
#include <saver/CSaver.h>

namespace {

constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kUsePasswordValue = "ScreenSaveUsePassword";
constexpr const char* kPasswordLibrary = "PASSWORD.CPL";
constexpr const char* kVerifyExport = "VerifyScreenSavePwd";
constexpr const char* kChangeLibrary = "MPR.DLL";
constexpr const char* kChangeExport = "PwdChangePasswordA";
constexpr const char* kPasswordKind = "SCRSAVE";

using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

// A library's export as the function type it has.
template <class Proc>
Proc ExportOf(HMODULE library, const char* name)
{
    // A missing export comes out as a null function pointer, which VerifyPassword and
    // ChangePassword test for.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace

int CSaver::Init(HINSTANCE)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    mode = ParseCommandLine(GetCommandLineA());
    return 0;
}

int CSaver::InitPassword()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    isWin9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    if (mode != SAVER_RUN || !isWin9x)
        return 0;

    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 0;
    std::int32_t usePassword = 0;
    DWORD size = sizeof(usePassword);
    const LONG read =
        RegQueryValueExA(key, kUsePasswordValue, nullptr, nullptr, reinterpret_cast<LPBYTE>(&usePassword), &size);
    // A value that is absent or 0 means no password check.
    if (read == ERROR_SUCCESS && usePassword != 0) {
        passwordLibrary = LoadLibraryA(kPasswordLibrary);
        if (passwordLibrary)
            verifyScreenSavePwd = ExportOf<VerifyScreenSavePwdProc>(passwordLibrary, kVerifyExport);
    }
    RegCloseKey(key);
    return 0;
}

BOOL CSaver::VerifyPassword()
{
    if (mode != SAVER_RUN || !isWin9x || checkingPassword || verifyScreenSavePwd == nullptr)
        return TRUE;
    // The dialog runs its own message loop, which hands the saver's messages back to it.
    checkingPassword = TRUE;
    const BOOL correct = verifyScreenSavePwd(passwordWindow);
    // Cleared once the dialog is closed, so after a wrong password the next input can start a new
    // check.
    checkingPassword = FALSE;
    return correct;
}

void CSaver::DisableSystemSaver()
{
    if (mode == SAVER_RUN) {
        // The old setting is read before it is overwritten; if it cannot be read, it counts as
        // active.
        if (!SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &systemSaverWasActive, 0))
            systemSaverWasActive = TRUE;
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDWININICHANGE);
    }
    saverSwitchedOff = true;
}

void CSaver::RestoreSystemSaver()
{
    if (saverSwitchedOff && mode == SAVER_RUN)
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, systemSaverWasActive ? TRUE : FALSE, nullptr,
                              SPIF_SENDWININICHANGE);
    if (passwordLibrary) {
        FreeLibrary(passwordLibrary);
        passwordLibrary = nullptr;
        // The function lives in the unloaded library, so its pointer goes too; VerifyPassword then
        // answers TRUE.
        verifyScreenSavePwd = nullptr;
    }
    saverSwitchedOff = false;
}

void CSaver::ChangePassword()
{
    HMODULE library = LoadLibraryA(kChangeLibrary);
    if (library == nullptr)
        return;
    auto change = ExportOf<PwdChangePasswordProc>(library, kChangeExport);
    if (change)
        change(kPasswordKind, reinterpret_cast<HWND>(static_cast<std::intptr_t>(windowNumber)), 0, nullptr);
    // Freed only after the call has returned, as its code lies in this library.
    FreeLibrary(library);
}
