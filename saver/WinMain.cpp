#include <saver/WinMain.h>

#include <saver/PreviewWindow.h>
#include <saver/SaverInstall.h>
#include <scene/CTalveraEngine.h>

#include <cstdint>
#include <string>

namespace {

constexpr const char* kInstanceMutex = "Mutex_Vavovivaz";

// The settings program, started from the install folder without arguments; nothing waits for it.
void StartSettingsProgram()
{
    const std::string program = GetInstallDir() + "\\settings.dat";
    STARTUPINFOA startup{};
    startup.cb = 68;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    CTalveraEngine engine;

    HANDLE instanceMutex = nullptr;
    if (engine.mode == SAVER_RUN) {
        // A second full-screen saver ends at once, without a word.
        instanceMutex = CreateMutexA(nullptr, FALSE, kInstanceMutex);
        if (GetLastError() == ERROR_ALREADY_EXISTS)
            return 0;
        if (!engine.OpenResources(GetInstallDir().c_str())) {
            MessageBoxA(nullptr, "ScreenSaver resource file is corrupted. Please reinstall", "Error", MB_OK);
            return 0;
        }
    }

    StartServiceProgram(GetInstallDir());

    switch (engine.mode) {
    case SAVER_RUN:
        engine.Run(instance);
        // The handle stays open until the process ends, so a later start still sees the saver.
        ReleaseMutex(instanceMutex);
        break;
    case SAVER_CONFIGURE:
        StartSettingsProgram();
        break;
    case SAVER_PREVIEW:
        RunPreview(instance, reinterpret_cast<HWND>(static_cast<std::intptr_t>(engine.windowNumber)));
        break;
    case SAVER_CHANGE_PASSWORD:
        engine.ChangePassword();
        break;
    default:
        break;
    }
    return 0;
}
