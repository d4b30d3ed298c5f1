// The lake as the steering kit's plug-in: the shore and its obstacles, the wakes, the
// neighbour search and the flock of geese and mallards. The kit opens, updates and redraws
// it; the scene sets its scene and bird counts, has it create the flock, draws the birds and
// their wakes through it, and asks it to land or release a bird.
#pragma once

#include <wildlife/CDuck.h>
#include <wildlife/CDuckTale.h>
#include <wildlife/CLake.h>
#include <wildlife/IDuckTaleCallback.h>

#include <steer/LQProximityDatabase.h>
#include <steer/PlugIn.h>

#include <archive/KVeskVFS.h>

#include <string>
#include <vector>

class IDelegate;

class CLakePlugin : public OpenSteer::PlugIn, public IDuckTaleCallback {
public:
    CLakePlugin() = default;
    ~CLakePlugin() override;

    // The shore of the scene, the wakes, the obstacles and the neighbour search.
    void open() override;
    // Every bird's step, then the wakes'; a long elapsed time is taken in several steps.
    void update(float currentTime, float elapsedTime) override;
    static constexpr float kLongestStep = 0.05f;
    // The editor keys; with annotation on, the axes, the shore and the birds seen from above.
    void redraw(float currentTime, float elapsedTime) override;
    // Forgets the flock without destroying the birds.
    void close() override;
    const char* name() override { return "Lake"; }
    void handleFunctionKeys(int) override {}
    void printMiniHelpForFunctionKeys() override {}
    OpenSteer::AVGroup allVehicles() override;

    OpenSteer::Vec3 GetPosition(int item) override;

    // Makes gooseCount geese, then mallardCount mallards, reading their models from archive.
    void createFlock(VeskVFS::KVeskVFS* archive, IDelegate* delegate);
    void addDuck(bool goose);
    HRESULT drawDucks(IDirect3DDevice3* device, bool reflection);
    HRESULT drawWakes(IDirect3DDevice3* device);
    // Starts one bird that is off the water flying in; true when one started.
    bool landDuck();
    // Sends the first bird on the water off, or makes it turn away first; true when it acted.
    bool releaseDuck();
    void nextPD();
    // The shore editor and the birds' debug keys, polled once per redraw.
    void handleDebugKeys();
    // Where F1 writes the shore polygon.
    static std::string ObstaclesFilePath();

    int scene = 0;
    int gooseCount = 3;
    int mallardCount = 6;
    unsigned int selectedPoint = 0;
    std::vector<OpenSteer::Vec3> shorePolygon;
    CLake* lake = nullptr;
    VeskVFS::KVeskVFS* archive = nullptr;
    IDelegate* delegate = nullptr;
    CDuckTale* wakes = nullptr;
    std::vector<CDuck*> ducks;
    OpenSteer::LQProximityDatabase* proximity = nullptr;
    int duckCounter = 0;
    int currentPD = -1;

private:
    void writeObstacles() const;
};

// The shore polygon of scene 1 to 3, empty for any other.
std::vector<OpenSteer::Vec3> ShorePolygon(int scene);

extern CLakePlugin gLakePlugin;
