// Forms: top-level windows over the Win32 stand-in, with their controls.
#include <platform/vcl_forms.h>
#include <platform/win32_sdl.h>

#include <SDL.h>

namespace {

// Serves twice: as the window class name and as the key of the window property that holds the
// TForm pointer.
constexpr char FormClassName[] = "TForm";

// The second and later forms find the class registered already, which counts as success.
bool RegisterFormClass(WNDPROC procedure)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = FormClassName;
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

TForm::TForm(TApplication& application, const char* caption, int clientWidth, int clientHeight)
    : application(application), clientWidth(clientWidth), clientHeight(clientHeight)
{
    // On failure the form gets no window and is not added to the application.
    if (!RegisterFormClass(&TForm::WindowProcedure))
        return;
    // The last argument, this, comes back in WM_CREATE, where WindowProcedure ties the window to
    // the form.
    handle = CreateWindowExA(application.WindowExStyle(), FormClassName, caption, WS_POPUP | WS_SYSMENU, 0, 0,
                             clientWidth, clientHeight, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    application.AddForm(this);
}

TForm::~TForm()
{
    // Does nothing for a form that was never added.
    application.RemoveForm(this);
    if (handle && IsWindow(handle)) {
        // Cleared before the window is destroyed, so WM_DESTROY finds no form and goes to the
        // default procedure. Otherwise it would reach the controls and end the application from
        // inside the destructor.
        SetPropA(handle, FormClassName, nullptr);
        DestroyWindow(handle);
    }
}

void TForm::Show()
{
    if (!handle)
        return;
    // Centred on the first show only; later ones keep the window where it is.
    if (!placed) {
        if (SDL_Window* window = Win32SdlWindow(handle))
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        placed = true;
    }
    ShowWindow(handle, SW_SHOW);
}

void TForm::Hide()
{
    if (!handle)
        return;
    // A window hidden while a mouse button is held never hears its release, and SDL would
    // then take the next press for the same one and drop it: the hide waits, a second at
    // most, until the buttons are up and their release has arrived.
    MSG msg;
    // At most 100 rounds of 10 ms, and none when no button is held.
    for (int i = 0; i < 100 && (SDL_GetGlobalMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)); ++i) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(10);
    }
    // Takes in a release that arrived during the last sleep.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ShowWindow(handle, SW_HIDE);
}

void TForm::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
    // Without a window just the stored size changes.
    if (SDL_Window* window = handle ? Win32SdlWindow(handle) : nullptr)
        SDL_SetWindowSize(window, width, height);
}

void TForm::IdleControls()
{
    for (TControl* control : controls)
        control->Idle();
}

LRESULT CALLBACK TForm::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetPropA(window, FormClassName, create->lpCreateParams);
    }
    // Messages sent before WM_CREATE have no property yet and fall through to the default.
    auto* form = static_cast<TForm*>(GetPropA(window, FormClassName));
    if (form == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return form->WndProc(window, message, wParam, lParam);
}

LRESULT TForm::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        // The cast to short keeps the sign: a low word of 0xFFF6 is x = -10, left of the window,
        // not 65526.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        // Each control gets the message wherever the pointer is; no hit test is made here.
        for (TControl* control : controls)
            control->MouseMessage(message, x, y);
        return 0;
    }
    case WM_DESTROY:
        for (TControl* control : controls)
            control->WindowDestroyed();
        // The program's one form: closing it ends the program.
        application.Terminate();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
