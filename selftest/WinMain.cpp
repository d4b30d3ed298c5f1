#include <selftest/WinMain.h>

#include <selftest/CSelfTestApp.h>

// The command line and the show state are not used.
int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    CSelfTestApp app;
    app.Run(instance);
    return app.testResult;
}
