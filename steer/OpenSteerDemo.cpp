/*
 * Runs one plug-in frame by frame on a shared clock. initialize must come first, since the frame
 * function uses selectedPlugIn unchecked and needs a started clock. During update, annotation
 * lines are queued, because inUpdatePhase steers annotationLine to the deferred path; after redraw
 * the queues are drawn on top of the frame's calls.
 */
#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>

#include <platform/win32.h>

#include <cstdio>
#include <cstdlib>

namespace OpenSteer {

bool enableAnnotation = false;

PlugIn* OpenSteerDemo::selectedPlugIn = nullptr;
SimpleVehicle* OpenSteerDemo::selectedVehicle = nullptr;
Clock OpenSteerDemo::clock;
bool OpenSteerDemo::inUpdatePhase = false;

void OpenSteerDemo::initialize()
{
    selectedPlugIn = PlugIn::findDefault();
    if (!selectedPlugIn)
        errorExit("no default PlugIn");
    if (!clock.start())
        errorExit("Problem reading system clock.\n");
    // Cleared before open, so a vehicle that open itself selects is kept.
    selectedVehicle = nullptr;
    selectedPlugIn->open();
}

void OpenSteerDemo::updateSimulationAndRedraw()
{
    if (!clock.update())
        errorExit("Problem reading system clock.\n");
    // A plug-in with no vehicles leaves the selection null, and the next frame tries again.
    if (!selectedVehicle) {
        const AVGroup vehicles = selectedPlugIn->allVehicles();
        if (!vehicles.empty())
            selectedVehicle = vehicles.front();
    }
    inUpdatePhase = true;
    selectedPlugIn->update(clock.totalSimulationTime(), clock.elapsedSimulationTime());
    // Must be cleared before redraw, or annotation requested there would be deferred too.
    inUpdatePhase = false;
    selectedPlugIn->redraw(clock.totalRealTime(), clock.elapsedRealTime());
    drawAllDeferredLines();
    drawAllDeferredCirclesOrDisks();
}

void OpenSteerDemo::errorExit(const char* message)
{
    MessageBoxA(nullptr, message, "OpenSteerDemo Unfortunate Event", MB_ICONERROR);
    std::exit(-1);
}

void OpenSteerDemo::printWarning(const char* message) { std::fprintf(stderr, "%s\n", message); }

bool OpenSteerDemo::updatePhaseActive() { return inUpdatePhase; }

void annotationLine(const Vec3& start, const Vec3& end, const Color& color)
{
    if (!enableAnnotation)
        return;
    if (OpenSteerDemo::updatePhaseActive())
        deferredDrawLine(start, end, color);
    else
        drawLine(start, end, color);
}

} // namespace OpenSteer
