// The form toolkit the settings program is written against: the application (message loop,
// exception handler, end), forms as top-level windows, and controls placed on a form.
#pragma once

#include <platform/win32.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TForm;

// A control on a form: it is given the form's mouse messages (client coordinates), a turn
// whenever the application's loop is idle, and word when the form's window is gone.
class TControl {
public:
    virtual ~TControl() = default;
    virtual void MouseMessage(UINT message, int x, int y) = 0;
    virtual void Idle() = 0;
    virtual void WindowDestroyed() = 0;
};

class TApplication {
public:
    virtual ~TApplication() = default;

    // The extended window style of the application's own window, which forms made after
    // this share: WS_EX_TOOLWINDOW keeps the program off the taskbar.
    void SetWindowExStyle(DWORD style) { windowExStyle = style; }
    DWORD WindowExStyle() const { return windowExStyle; }

    // Called with every exception that reaches the application; with none set, the
    // exception's text is shown in a message box.
    std::function<void(const std::exception&)> OnException;

    // Runs action; an exception that leaves it goes to HandleException.
    void Guard(const std::function<void()>& action);
    void HandleException(const std::exception& error);

    // Dispatches messages and gives the forms' controls their idle turns until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated; }

    // The folder of the program file, without a separator at its end (tests put the
    // program's files elsewhere).
    virtual std::string ExeFolder() const;

    void AddForm(TForm* form) { forms.push_back(form); }
    void RemoveForm(TForm* form);

private:
    DWORD windowExStyle = 0;
    bool terminated = false;
    std::vector<TForm*> forms;
};

// A borderless top-level window with a system menu (so Alt+F4 closes it), placed at the
// screen centre when it is first shown. Closing the form ends the application.
class TForm {
public:
    TForm(TApplication& application, const char* caption, int clientWidth, int clientHeight);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return handle; }
    TApplication& Application() const { return application; }
    void Show();
    void Hide();
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth; }
    int ClientHeight() const { return clientHeight; }

    void InsertControl(TControl* control) { controls.push_back(control); }
    void IdleControls();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TApplication& application;
    HWND handle = nullptr;
    int clientWidth;
    int clientHeight;
    bool placed = false;
    std::vector<TControl*> controls;
};
