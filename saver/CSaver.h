// What the screen saver is towards the operating system: the mode and window number of this
// start, the lowered priority it runs at, the Windows 9x screen-saver password (checked and
// changed through the system's password components, loaded at run time), and the system
// setting that lets the desktop start a screen saver, switched off while this one runs.
#pragma once

#include <saver/SaverMode.h>

#include <platform/win32.h>

#include <cstdint>

class CSaver {
public:
    // Lowers the calling thread to idle priority and reads the mode from the process's
    // command line. Returns 0.
    int Init(HINSTANCE instance);
    // Reads the switch after the program path of a full command line; sets windowNumber.
    SaverMode ParseCommandLine(const char* commandLine);
    // In run mode on Windows 9x with a password set, loads the password checker. Returns 0.
    int InitPassword();
    // Non-zero when the saver may end: the password was right, or no check applies.
    BOOL VerifyPassword();
    // Run mode: keeps the system from starting its own screen saver. Marks the switch in
    // every mode.
    void DisableSystemSaver();
    // Puts the system's screen-saver setting back as it was before DisableSystemSaver, and
    // unloads the password checker.
    void RestoreSystemSaver();
    // Opens the system's password-change dialog for the window windowNumber names.
    void ChangePassword();

    using VerifyScreenSavePwdProc = BOOL(WINAPI*)(HWND);

    bool saverSwitchedOff = false;
    std::int32_t windowNumber = 0;
    // Owner of the password dialog; the engine stores its window here before each check.
    HWND passwordWindow = nullptr;
    BOOL isWin9x = FALSE;
    HMODULE passwordLibrary = nullptr;
    VerifyScreenSavePwdProc verifyScreenSavePwd = nullptr;
    // A check is running; input that arrives during its dialog applies no end rule.
    BOOL checkingPassword = FALSE;
    SaverMode mode = SAVER_CONFIGURE;
    // The system's screen-saver setting as DisableSystemSaver found it.
    BOOL systemSaverWasActive = TRUE;

protected:
    CSaver() = default;
    ~CSaver() = default;
};
