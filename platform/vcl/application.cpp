// The application: its message loop, its exception handler and its end.
#include <platform/vcl_forms.h>

#include <algorithm>

namespace {

// How long the loop sleeps when no message waits: well below a movie frame at 12 per second.
constexpr DWORD IdleSleepMs = 4;

} // namespace

void TApplication::Guard(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

void TApplication::HandleException(const std::exception& error)
{
    if (OnException)
        OnException(error);
    else
        MessageBoxA(nullptr, error.what(), "Error", MB_OK | MB_ICONERROR);
}

void TApplication::Run()
{
    MSG msg;
    while (!terminated) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                terminated = true;
                return;
            }
            DispatchMessageA(&msg);
        }
        // A copy: an idle turn may close a form.
        std::vector<TForm*> current = forms;
        for (TForm* form : current)
            if (std::find(forms.begin(), forms.end(), form) != forms.end())
                form->IdleControls();
        if (!terminated)
            Sleep(IdleSleepMs);
    }
}

void TApplication::Terminate()
{
    terminated = true;
    PostQuitMessage(0);
}

std::string TApplication::ExeFolder() const
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    const auto separator = folder.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : folder.substr(0, separator);
}

void TApplication::RemoveForm(TForm* form) { std::erase(forms, form); }
