// The settings program: its one window, playing the settings movie, until it is closed.
#include "TMainForm.h"
#include "movie/SettingsMovie.h"

#include <movie/TShockwaveFlash.h>

int main()
{
    TApplication application;
    // No taskbar button for the program.
    application.SetWindowExStyle(WS_EX_TOOLWINDOW);
    TMainForm MainForm(application, [](TForm& form) {
        return std::make_unique<TShockwaveFlash>(form, std::make_unique<SettingsMovie>(), TMainForm::DesignClientSize,
                                                 TMainForm::DesignClientSize);
    });
    if (MainForm.Handle() == nullptr)
        return 1;
    MainForm.Show();
    application.Run();
    return 0;
}
