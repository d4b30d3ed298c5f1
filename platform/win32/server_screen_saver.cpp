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

// A connection for one question or change; the settings belong to the server and stay.
class ServerConnection {
public:
    ServerConnection() : display(XOpenDisplay(nullptr)) {}
    ~ServerConnection()
    {
        if (display) {
            XSync(display, False);
            XCloseDisplay(display);
        }
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    bool HasPowerSaving()
    {
        int event = 0, error = 0;
        return DPMSQueryExtension(display, &event, &error) && DPMSCapable(display);
    }

    Display* display;
};

} // namespace

bool ServerScreenSaverActive(bool* active)
{
    ServerConnection server;
    if (!server.display)
        return false;
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(server.display, &timeout, &interval, &preferBlanking, &allowExposures);
    *active = timeout != 0;
    return true;
}

bool SetServerScreenSaver(bool active)
{
    ServerConnection server;
    if (!server.display)
        return false;
    std::lock_guard guard(settingsLock);
    ServerSaverSettings now;
    XGetScreenSaver(server.display, &now.timeout, &now.interval, &now.preferBlanking, &now.allowExposures);
    CARD16 powerLevel = 0;
    BOOL powerOn = False;
    if (server.HasPowerSaving() && DPMSInfo(server.display, &powerLevel, &powerOn))
        now.powerSaving = powerOn;

    if (!active) {
        if (!keptSettings)
            keptSettings = now;
        XSetScreenSaver(server.display, 0, now.interval, now.preferBlanking, now.allowExposures);
        XResetScreenSaver(server.display);
        if (now.powerSaving) {
            DPMSDisable(server.display);
            DPMSForceLevel(server.display, DPMSModeOn);
        }
        return true;
    }
    if (keptSettings) {
        XSetScreenSaver(server.display, keptSettings->timeout, keptSettings->interval, keptSettings->preferBlanking,
                        keptSettings->allowExposures);
        if (keptSettings->powerSaving)
            DPMSEnable(server.display);
        keptSettings.reset();
    } else if (now.timeout == 0) {
        XSetScreenSaver(server.display, -1, -1, DefaultBlanking, DefaultExposures);
    }
    return true;
}

} // namespace win32
