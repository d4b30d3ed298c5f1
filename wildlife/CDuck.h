// One bird of the lake, a mallard or a wild goose. On the water it is a steered vehicle that
// swims, feeds and turns; in the air it is drawn at a flight point that flies in to land on,
// or away from, its vehicle position, which stays at the landing or take-off spot.
#pragma once

#include <steer/LQProximityDatabase.h>
#include <steer/SimpleVehicle.h>

#include <platform/d3d.h>

#include <archive/KVeskVFS.h>

struct CD3DModel;
class CLake;
class IDelegate;

enum DuckState {
    Swim = 0,
    Away = 1, // gone after a take-off, not drawn
    Eat = 2,
    Eat001 = 3,
    Eat002 = 4,
    Left = 5,
    Right = 6,
    Golova = 7,
    WingFlap = 8, // geese only
    Landing = 9,
    TakeOff = 10,
};

// The neighbour list every bird fills during its own steering step.
extern OpenSteer::AVGroup gNeighbors;

class CDuck : public OpenSteer::SimpleVehicle {
public:
    CDuck(CLake* lake, OpenSteer::LQProximityDatabase* proximity, int index);
    ~CDuck() override;

    // Speed, limits and radius of a bird; its start point by index; on the water it swims,
    // otherwise it starts flying in to land.
    void reset();
    void update(float currentTime, float elapsedTime);
    OpenSteer::Vec3 computeSteering(float elapsedTime);
    bool trackLooped();
    void chooseIdleAnimation();
    void finishLanding();
    // Turns the bird toward +x and +z and puts its flight point 70 to 80 units behind its
    // vehicle position, 2 units up.
    void startLanding();
    void updateLanding();
    void updateTakeOff();
    void startEating();

    // Reads the bird's two models from the archive and sets up their animation tracks.
    void loadModels(VeskVFS::KVeskVFS* archive, IDelegate* delegate, bool goose);
    // The bird at its place, mirrored in the plane y = 0 for the reflection pass.
    HRESULT draw(IDirect3DDevice3* device, bool reflection);
    // The world matrix draw sets.
    D3DMATRIX worldMatrix(bool reflection) const;

    // A new token from the database; the old one is deleted first.
    void takeToken(OpenSteer::LQProximityDatabase* proximity);

    bool onWater = false;
    OpenSteer::Vec3 flightPoint;
    int state = Swim;
    bool leaving = false;
    float minApproachDistance = 0;
    bool isGoose = false;
    CD3DModel* swimModel = nullptr;
    CD3DModel* flyModel = nullptr;
    float flySitDuration = 0;
    float sitFlyDuration = 0;
    int index;
    CLake* lake;
    OpenSteer::LQProximityDatabase::tokenType* token = nullptr;
    float animTime = 0;

private:
    void advanceFlightPoint(float elapsedTime);
};

// Reads one model from the archive into model: 1, or 0 when the file cannot be opened.
int LoadDuckModel(VeskVFS::KVeskVFS* archive, IDelegate* delegate, const char* path, CD3DModel* model);
