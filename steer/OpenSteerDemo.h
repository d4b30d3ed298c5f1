// The kit's driver: it selects and opens the plug-in, keeps the clock, and every frame has
// the plug-in update and redraw, then draws the annotation deferred during the update.
#pragma once

#include <steer/Clock.h>
#include <steer/PlugIn.h>

namespace OpenSteer {

// The annotation switch: every annotation call draws only while it is set. Starts off.
extern bool enableAnnotation;

class OpenSteerDemo {
public:
    // Takes the default plug-in, clears the selected vehicle and opens the plug-in; without a
    // plug-in it reports "no default PlugIn" and ends the program through errorExit.
    static void initialize();
    // Advances the clock, selects the first vehicle when none is, then update (simulation
    // time) and redraw (real time) of the plug-in, then the deferred lines and circles. A
    // counter that cannot be read ends the program through errorExit.
    static void updateSimulationAndRedraw();
    // Shows the message in the box "OpenSteerDemo Unfortunate Event" and exits with -1.
    [[noreturn]] static void errorExit(const char* message);
    static void printWarning(const char* message);
    // True while the plug-in's update runs.
    static bool updatePhaseActive();

    static PlugIn* selectedPlugIn;
    static SimpleVehicle* selectedVehicle;
    static Clock clock;

private:
    static bool inUpdatePhase;
};

} // namespace OpenSteer
