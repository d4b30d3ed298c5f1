#include "server_screen_saver.h"

#include <mutex>
#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace win32 {
namespace {

struct ServerSaverSettings {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = DefaultBlanking;
    int allowExposures = DefaultExposures;
    bool powerSaving = false;
};

std::mutex settingsLock;
// What the server had before the switch went off; empty while it is on.
std::optional<ServerSaverSettings> keptSettings;

// The connection the settings are read and changed through. It stays open while the process
// lives: the settings belong to the server, and a server whose last client leaves would reset
// them.
Display* ServerDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

bool HasPowerSaving(Display* display)
{
    int event = 0, error = 0;
    return DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
}

} // namespace

bool ServerScreenSaverActive(bool* active)
{
    std::lock_guard guard(settingsLock);
    Display* display = ServerDisplay();
    if (!display)
        return false;
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
    *active = timeout != 0;
    return true;
}

bool SetServerScreenSaver(bool active)
{
    std::lock_guard guard(settingsLock);
    Display* display = ServerDisplay();
    if (!display)
        return false;
    ServerSaverSettings now;
    XGetScreenSaver(display, &now.timeout, &now.interval, &now.preferBlanking, &now.allowExposures);
    CARD16 powerLevel = 0;
    BOOL powerOn = False;
    if (HasPowerSaving(display) && DPMSInfo(display, &powerLevel, &powerOn))
        now.powerSaving = powerOn;

    if (!active) {
        if (!keptSettings)
            keptSettings = now;
        XSetScreenSaver(display, 0, now.interval, now.preferBlanking, now.allowExposures);
        XResetScreenSaver(display);
        if (now.powerSaving) {
            DPMSDisable(display);
            DPMSForceLevel(display, DPMSModeOn);
        }
        XSync(display, False);
        return true;
    }
    // Settings kept while the server's screen saver was off already cannot switch it on: the
    // server's defaults do.
    if (now.timeout == 0) {
        if (keptSettings && keptSettings->timeout != 0)
            XSetScreenSaver(display, keptSettings->timeout, keptSettings->interval, keptSettings->preferBlanking,
                            keptSettings->allowExposures);
        else
            XSetScreenSaver(display, -1, -1, DefaultBlanking, DefaultExposures);
    }
    if (keptSettings && keptSettings->powerSaving)
        DPMSEnable(display);
    keptSettings.reset();
    XSync(display, False);
    return true;
}

} // namespace win32
