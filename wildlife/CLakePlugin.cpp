/*
 * Runs the lake: it builds the shore, the wakes and the neighbour database, moves the birds, and
 * starts their landings and departures. open must come before createFlock, because addDuck hands a
 * bird the lake and the database and registers its trail with the wakes. In an update the birds
 * move first; the wakes then read their positions back through GetPosition, keyed by the bird's
 * place in ducks. The destructor deletes the lake, the wakes, the database and the birds still in
 * the list.
 */
#include <wildlife/CLakePlugin.h>
#include <wildlife/RuntimeRandom.h>

#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>

#include <cmath>

CLakePlugin gLakePlugin;

// The corners of all three shores run clockwise when seen with x to the right and z upward.
// InwardNormal depends on that order: a list entered the other way round would put the birds'
// start points on land.
std::vector<OpenSteer::Vec3> ShorePolygon(int scene)
{
    using OpenSteer::Vec3;
    switch (scene) {
    case 1:
        return {Vec3(-2.8f, 0, -4.4f), Vec3(-4.95001f, 0, 1.425f), Vec3(-1.9f, 0, 3.6f), Vec3(0.100002f, 0, 6.4f),
                Vec3(1.9f, 0, 6.2f),   Vec3(5.7f, 0, 3.6f),        Vec3(2.90001f, 0, -4)};
    case 2:
        return {Vec3(-7.9f, 0, 110),       Vec3(3.2f, 0, 61.6f),   Vec3(23.5f, 0, 54.3999f),
                Vec3(10.6f, 0, 24.35f),    Vec3(-3.75001f, 0, 23.625f), Vec3(-10.8f, 0, 22.4f),
                Vec3(-20.7f, 0, 45),       Vec3(-41.8f, 0, 98.8f)};
    case 3:
        return {Vec3(-16.7f, 0, 37.2f), Vec3(0.1f, 0, 49),      Vec3(10, 0, 59),
                Vec3(28.3f, 0, 84.0999f), Vec3(32, 0, 76.55f),  Vec3(22.65f, 0, 52.325f),
                Vec3(13.7f, 0, 28.7f),  Vec3(1.5f, 0, 23.6f),   Vec3(-10.5f, 0, 23.4f)};
    default: return {};
    }
}

CLakePlugin::~CLakePlugin()
{
    delete lake;
    delete wakes;
    // Each bird's token belongs to the database: the birds go first.
    for (CDuck* duck : ducks)
        delete duck;
    delete proximity;
}

void CLakePlugin::open()
{
    shorePolygon = ShorePolygon(scene);
    wakes = new CDuckTale(this, 200);
    lake = new CLake;
    lake->build(shorePolygon);
    // From -1 nextPD steps to 0, the value on which it builds a database, so opening always makes
    // a new one.
    currentPD = -1;
    nextPD();
    selectedPoint = 0;
}

void CLakePlugin::update(float currentTime, float elapsedTime)
{
    // The kit hands over the wall-clock time since its last update, which after a stall (a
    // slow start, a suspended machine) can be long: taken in one step it would carry swimming
    // birds ashore and a landing bird past its spot for good. It is taken in steps of at most
    // kLongestStep, all of it.
    const int steps = elapsedTime > kLongestStep ? static_cast<int>(std::ceil(elapsedTime / kLongestStep)) : 1;
    // An elapsed time of 0.12 s gives 2.4, rounded up to 3 steps of 0.04 s; the last of them ends
    // exactly at currentTime, apart from rounding.
    const float step = elapsedTime / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const float time = currentTime - elapsedTime + step * static_cast<float>(i + 1);
        for (CDuck* duck : ducks)
            duck->update(time, step);
        // The birds are stepped in seconds, the wakes in milliseconds. They come after the birds
        // so that a sample takes the position just reached.
        wakes->Update(static_cast<double>(step) * 1000.0);
    }
}

void CLakePlugin::redraw(float, float)
{
    // Polled before the annotation test, or the A key could not switch annotation back on; a shore
    // edit also shows in the same redraw.
    handleDebugKeys();
    if (!OpenSteer::enableAnnotation)
        return;
    const OpenSteer::Vec3 origin;
    OpenSteer::drawLine(origin, OpenSteer::Vec3(100, 2, 0), OpenSteer::Color(1, 0, 0));
    OpenSteer::drawLine(origin, OpenSteer::Vec3(2, 100, 0), OpenSteer::Color(0, 1, 0));
    OpenSteer::drawLine(origin, OpenSteer::Vec3(2, 2, 100), OpenSteer::Color(0, 0, 1));
    lake->drawDebug();
    for (const CDuck* duck : ducks)
        OpenSteer::drawBasic2dCircularVehicle(*duck, OpenSteer::Color(0.5f, 0.5f, 0.5f));
}

void CLakePlugin::close()
{
    ducks.clear();
    ducks.shrink_to_fit();
}

OpenSteer::AVGroup CLakePlugin::allVehicles() { return OpenSteer::AVGroup(ducks.begin(), ducks.end()); }

// There is no range check: item must be the index of a bird now in ducks.
OpenSteer::Vec3 CLakePlugin::GetPosition(int item) { return ducks[static_cast<std::size_t>(item)]->position(); }

void CLakePlugin::createFlock(VeskVFS::KVeskVFS* archiveIn, IDelegate* delegateIn)
{
    archive = archiveIn;
    delegate = delegateIn;
    duckCounter = 0;
    for (int i = 0; i < gooseCount; ++i)
        addDuck(true);
    for (int i = 0; i < mallardCount; ++i)
        addDuck(false);
}

void CLakePlugin::addDuck(bool goose)
{
    // The counter must equal the bird's coming place in ducks, since the trail later looks the
    // bird up by this number. The bird has to be in the list before the wakes next take a sample.
    const int index = duckCounter++;
    wakes->AddTrail(index, 5000);
    CDuck* duck = new CDuck(lake, proximity, index);
    if (goose)
        duck->setRadius(0.5f);
    duck->loadModels(archive, delegate, goose);
    ducks.push_back(duck);
    if (duckCounter == 1)
        OpenSteer::OpenSteerDemo::selectedVehicle = duck;
}

HRESULT CLakePlugin::drawDucks(IDirect3DDevice3* device, bool reflection)
{
    for (CDuck* duck : ducks)
        duck->draw(device, reflection);
    return 0;
}

HRESULT CLakePlugin::drawWakes(IDirect3DDevice3* device) { return wakes->Render(device); }

bool CLakePlugin::landDuck()
{
    int offWater = 0;
    for (const CDuck* duck : ducks)
        offWater += duck->onWater ? 0 : 1;
    if (offWater == 0)
        return false;
    // The draw counts every bird off the water, also those landing or taking off, so it can
    // miss although an eligible bird exists.
    int passes = RuntimeRandom() % offWater;
    for (CDuck* duck : ducks) {
        if (duck->onWater || duck->state == Landing || duck->state == TakeOff)
            continue;
        // With five birds off the water and three of them eligible, a draw of 0, 1 or 2 picks the
        // first, second or third; 3 or 4 runs off the end and nothing lands.
        if (passes-- == 0) {
            duck->startLanding();
            return true;
        }
    }
    return false;
}

bool CLakePlugin::releaseDuck()
{
    for (CDuck* duck : ducks) {
        if (!duck->onWater)
            continue;
        // Only the first bird on the water is considered: while it is landing or taking off, the
        // call gives up instead of trying the next one.
        if (duck->state == Landing || duck->state == TakeOff)
            return false;
        if (duck->forward().z < 0) {
            duck->flightPoint = duck->position();
            duck->leaving = false;
            duck->onWater = false;
            duck->state = TakeOff;
        } else {
            // It turns toward -z first; a later call launches it.
            duck->leaving = true;
        }
        return true;
    }
    return false;
}

void CLakePlugin::nextPD()
{
    // The value alternates between 0 and 1, so every second call rebuilds the database and the
    // others leave it as it is.
    currentPD = (currentPD + 1) % 2;
    if (currentPD != 0)
        return;
    OpenSteer::LQProximityDatabase* previous = proximity;
    proximity = new OpenSteer::LQProximityDatabase(OpenSteer::Vec3(0, 0, 0), OpenSteer::Vec3(80, 80, 80),
                                                   OpenSteer::Vec3(20, 1, 20));
    // The birds must move to the new database while the previous one still exists, because the
    // tokens they give up belong to it. On the first call there is no previous one and the delete
    // does nothing.
    for (CDuck* duck : ducks)
        duck->takeToken(proximity);
    delete previous;
}
