// A simulation the kit runs: it opens it, updates it with the simulation time, redraws it
// with the real time and asks it for its vehicles. Every plug-in made registers itself.
#pragma once

#include <steer/SimpleVehicle.h>

#include <vector>

namespace OpenSteer {

class PlugIn {
public:
    PlugIn();
    virtual ~PlugIn();
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    virtual void open() = 0;
    virtual void update(float currentTime, float elapsedTime) = 0;
    virtual void redraw(float currentTime, float elapsedTime) = 0;
    virtual void close() = 0;
    virtual void reset()
    {
        close();
        open();
    }
    virtual const char* name() = 0;
    virtual float selectionOrderSortKey() { return 1.0f; }
    virtual bool requestInitialSelection() { return false; }
    virtual void handleFunctionKeys(int keyNumber) = 0;
    virtual void printMiniHelpForFunctionKeys() = 0;
    virtual AVGroup allVehicles() = 0;

    // The one that asks to be selected first, else the first one made; null when none exists.
    static PlugIn* findDefault();
    // The registered plug-ins, in the order they were made.
    static const std::vector<PlugIn*>& registry();
};

} // namespace OpenSteer
