// The bird's behaviour: its states, its per-frame step, its steering on the water, its idle
// animations, and its landing and take-off.
#include <wildlife/CDuck.h>
#include <wildlife/CLake.h>
#include <wildlife/RuntimeRandom.h>

#include <models/CD3DModel.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

OpenSteer::AVGroup gNeighbors;

namespace {

// The animation of a model read without its sets has no controller; such a bird still swims
// and flies, unanimated.
CAnimController* Controller(CD3DModel* model) { return model ? model->controller : nullptr; }

void SetModelTime(CD3DModel* model, float seconds)
{
    if (CAnimController* c = Controller(model))
        c->SetTime(seconds);
}

// Weights of the tracks from 0 on, in order.
void SetWeights(CD3DModel* model, std::initializer_list<float> weights)
{
    if (CAnimController* c = Controller(model)) {
        std::uint32_t track = 0;
        for (float w : weights)
            c->SetTrackWeight(track++, w);
    }
}

void SetWeight(CD3DModel* model, std::uint32_t track, float weight)
{
    if (CAnimController* c = Controller(model))
        c->SetTrackWeight(track, weight);
}

// The looped flag of the track, read and cleared.
bool Looped(CD3DModel* model, std::uint32_t track)
{
    // Stays 0 without a controller, so an unanimated bird never reports a finished loop and never
    // gets to chooseIdleAnimation.
    std::int32_t looped = 0;
    if (CAnimController* c = Controller(model))
        c->GetTrackLooped(track, &looped);
    return looped != 0;
}

void Restart(CD3DModel* model, std::uint32_t track)
{
    if (CAnimController* c = Controller(model))
        c->RestartTrack(track);
}

// Shows the track restarted at fraction t of a set that lasts duration seconds.
void ShowAt(CD3DModel* model, std::uint32_t track, float t, float duration)
{
    if (CAnimController* c = Controller(model)) {
        c->RestartTrack(track);
        // The offset is added to the controller's current time, not counted from zero: t = 0.5 of
        // a 2 second set moves the time on by 1 second.
        c->SetTime(c->GetTime() + t * duration);
    }
}

float GroundDistance(const OpenSteer::Vec3& flightPoint, const OpenSteer::Vec3& position)
{
    // Only the flight point's height is dropped; the height of position still counts.
    return OpenSteer::Vec3(flightPoint.x, 0, flightPoint.z).distance(position);
}

bool Odd(int draw) { return (draw & 1) != 0; }

} // namespace

CDuck::CDuck(CLake* lake, OpenSteer::LQProximityDatabase* proximity, int index)
    : onWater(Odd(RuntimeRandom())), index(index), lake(lake)
{
    // Must come before reset, which already reports the start position through the token.
    token = proximity->allocateToken(this);
    reset();
}

CDuck::~CDuck()
{
    delete flyModel;
    delete swimModel;
    delete token;
}

void CDuck::takeToken(OpenSteer::LQProximityDatabase* proximity)
{
    delete token;
    token = proximity->allocateToken(this);
    // Registers the place at once, so that other birds can find this one before its next update.
    token->updateForNewPosition(position());
}

void CDuck::reset()
{
    // Comes first, since the base class puts back its own defaults, which the calls below replace.
    SimpleVehicle::reset();
    setSpeed(onWater ? 1.0f : 0.0f);
    setMaxForce(0.7f);
    setMaxSpeed(0.5f);
    setTrailParameters(trailDuration(), trailVertexCount());
    setRadius(0.3f);
    setMass(1.5f);

    const OpenSteer::Vec3 start = lake->pointNear(static_cast<unsigned int>(index));
    setPosition(start);
    // A start with positive x puts the bird on the water whatever the constructor drew; otherwise
    // the earlier value of onWater stands.
    if (start.x > 0)
        onWater = true;

    randomizeHeadingOnXZPlane();
    token->updateForNewPosition(position());
    animTime = 0;

    if (onWater)
        state = Swim;
    else
        startLanding();
}

void CDuck::update(float, float elapsedTime)
{
    // The pose is set with the time reached in the previous frame; animTime moves on only
    // afterwards.
    if (onWater) {
        if (trackLooped())
            chooseIdleAnimation();
        SetModelTime(state == WingFlap ? flyModel : swimModel, animTime);
    } else {
        updateTakeOff();
        // A touch-down here sets onWater, so the rest of this same frame already treats the bird
        // as swimming and steers it.
        updateLanding();
    }

    // On the water the swimming animation runs at the bird's speed.
    if (onWater && state != Eat002 && state != WingFlap)
        animTime += speed() * elapsedTime;
    else
        animTime += elapsedTime;

    if (onWater) {
        OpenSteer::Vec3 steering = computeSteering(elapsedTime);
        // A leaving bird gets a constant push toward -z on top of its normal steering.
        if (leaving)
            steering.z -= 1;
        applySteeringForce(steering, elapsedTime);
        annotationVelocityAcceleration(3, 3);
    } else if (state == Landing || state == TakeOff) {
        // Only the flight point moves in the air; the vehicle position stays at the landing or
        // take-off spot.
        advanceFlightPoint(elapsedTime);
    }
    token->updateForNewPosition(position());
}

void CDuck::advanceFlightPoint(float elapsedTime)
{
    const OpenSteer::Vec3& f = forward();
    const float d = GroundDistance(flightPoint, position());
    // Fast far out and slower near the spot: 12 units a second at distance 80, 4.25 at 2.5, 3.6 at
    // 2.4, and never below 3, so the point does not stall before it passes the spot.
    const float k = d < 2.5f ? std::max(3.0f, 4.0f * (d - 1.5f)) : 0.1f * d + 4.0f;
    flightPoint.x += k * elapsedTime * f.x;
    flightPoint.z += k * elapsedTime * f.z;
    const float h = GroundDistance(flightPoint, position());
    // The height follows the ground distance at a slope of one in four, for landing and take-off
    // alike. At distance 0 a goose is at 0.17 and a mallard at -0.18.
    flightPoint.y = 0.25f * h + (isGoose ? 0.17f : 0.17f - 0.35f);
}

OpenSteer::Vec3 CDuck::computeSteering(float elapsedTime)
{
    // Swimming, turning and Golova keep this push straight ahead; the other states on the water
    // replace it with a target speed.
    OpenSteer::Vec3 steering = forward();
    switch (state) {
    case Away: steering = steerForTargetSpeed(0.3f); break;
    case Eat: steering = steerForTargetSpeed(0.1f); break;
    case Eat001: steering = steerForTargetSpeed(0.2f); break;
    case Eat002:
    case WingFlap: steering = steerForTargetSpeed(0); break;
    default: break;
    }
    // These two states brake to a standstill with twice the force and skip the shore, neighbour
    // and wander steering.
    if (state == Eat002 || state == WingFlap) {
        setMaxForce(1.4f);
        return steering;
    }
    // The limit persists between frames, so it has to be put back after a standing state.
    setMaxForce(0.7f);

    OpenSteer::Vec3 avoidShore;
    // Each obstacle's push is brought to length 1 before adding, so none outweighs another; the
    // factor 10 then lets the shore dominate.
    for (const OpenSteer::LineObstacle* obstacle : lake->obstacles)
        avoidShore += steerToAvoidObstacle(2.0f, *obstacle).normalize();
    steering += avoidShore * 10.0f;

    // The list is shared by the birds and findNeighbors appends to it, so the previous bird's
    // neighbours must go first.
    gNeighbors.clear();
    // With the maximum speed of 0.5 set in reset this searches 3 units around the bird.
    token->findNeighbors(position(), maxSpeed() * 6.0f, gNeighbors);
    const OpenSteer::Vec3 avoidNeighbors = steerToAvoidNeighbors(3.0f, gNeighbors) * 25.0f;
    // A bird that has to dodge also brakes; wandering is added only when no neighbour is in the
    // way.
    if (avoidNeighbors != OpenSteer::Vec3::zero)
        steering += avoidNeighbors + steerForTargetSpeed(0);
    else
        steering += steerForWander(elapsedTime) / 3.0f;
    steering.y = 0;
    return steering;
}

bool CDuck::trackLooped()
{
    // The track numbers must agree with kIdle below and with the track tables used by loadModels.
    // Reading the flag clears it, so ask once per frame.
    switch (state) {
    case Eat: return Looped(swimModel, 1);
    case Eat001: return Looped(swimModel, 2);
    case Eat002: return Looped(swimModel, 3);
    case WingFlap: return Looped(flyModel, 3);
    case Left: return Looped(swimModel, 4);
    case Right: return Looped(swimModel, 5);
    case Golova: return Looped(swimModel, 6);
    default: return Looped(swimModel, 0);
    }
}

void CDuck::chooseIdleAnimation()
{
    // A goose flaps one time in three, but not twice running.
    if (RuntimeRandom() % 3 == 0 && isGoose && state != WingFlap) {
        state = WingFlap;
        SetModelTime(flyModel, animTime);
        SetWeights(flyModel, {0, 0, 0, 1});
        Restart(flyModel, 3);
        // Drops a flag left from an earlier run, which would otherwise end the flap in the next
        // frame.
        Looped(flyModel, 3);
        return;
    }
    // The second draw below can give 2 again, so with even draws the still feeding comes up 8
    // times in 98 and each other choice 15 times.
    int choice = RuntimeRandom() % 7;
    // The still feeding is drawn half as often as the others.
    if (choice == 2 && Odd(RuntimeRandom()))
        choice = RuntimeRandom() % 7;

    struct Idle {
        int state;
        std::uint32_t track;
    };
    // Indexed by choice; Eat002 must stay at index 2 for the redraw above.
    static constexpr Idle kIdle[7] = {{Eat, 1}, {Eat001, 2}, {Eat002, 3}, {Swim, 0},
                                      {Left, 4}, {Right, 5}, {Golova, 6}};
    const Idle idle = kIdle[choice];
    state = idle.state;
    if (CAnimController* c = Controller(swimModel)) {
        // All tracks go off before the chosen one goes on, so just one set shapes the swim model.
        for (std::uint32_t track = 0; track < 7; ++track)
            c->SetTrackEnable(track, 0);
        c->SetTime(animTime);
        c->SetTrackWeight(idle.track, 1);
        c->SetTrackEnable(idle.track, 1);
        c->RestartTrack(idle.track);
        Looped(swimModel, idle.track);
    }
}

void CDuck::finishLanding()
{
    SetWeight(swimModel, 0, 1);
    state = Swim;
    if (CAnimController* c = Controller(swimModel)) {
        c->RestartTrack(0);
        c->SetTrackEnable(0, 1);
        for (std::uint32_t track = 1; track < 7; ++track)
            c->SetTrackEnable(track, 0);
    }
}

void CDuck::startLanding()
{
    setUp(OpenSteer::Vec3(0, 1, 0));
    const OpenSteer::Vec3 r = OpenSteer::RandomVectorInUnitRadiusSphere();
    OpenSteer::Vec3 heading = OpenSteer::Vec3(r.x, 0, r.z).normalize();
    heading.x = std::fabs(heading.x);
    heading.z = std::fabs(heading.z);
    // Keeps the approach from running almost along z: (0.1, 0.995) becomes (0.4, 0.995), and about
    // (0.37, 0.93) after normalizing.
    if (heading.x < 0.4f)
        heading.x = 0.4f;
    setForward(heading.normalize());
    setSide(localRotateForwardToSide(forward()));

    const float behind = -80.0f + 10.0f * static_cast<float>(RuntimeRandom()) / 32767.0f;
    flightPoint = position() + forward() * behind;
    // Holds only until the first advanceFlightPoint, which derives the height from the distance,
    // about 20 at 80 units.
    flightPoint.y = 2.0f;
    onWater = false;
    state = Landing;
}

void CDuck::updateLanding()
{
    if (state != Landing)
        return;
    // The weight lists below cover tracks 0 to 2 only, so the wing flap has to be silenced
    // separately.
    SetWeight(flyModel, 3, 0);
    const float d = GroundDistance(flightPoint, position());
    if (d >= 2.5f) {
        SetWeights(flyModel, {1, 0, 0});
        SetModelTime(flyModel, animTime);
        minApproachDistance = d;
        return;
    }
    SetWeights(flyModel, {0, 1, 0});
    // Runs from 0 at distance 2.5 over 0.6 at distance 1 to 1 right above the spot.
    const float t = 1.0f - 0.4f * d;
    // While the point still comes closer the minimum follows it; the first frame in which the
    // distance grows ends the landing.
    if (minApproachDistance >= d) {
        minApproachDistance = d;
    } else {
        // The flight point has passed the spot: touch-down.
        onWater = true;
        finishLanding();
        setSpeed(1);
    }
    ShowAt(flyModel, 1, t, flySitDuration);
}

void CDuck::updateTakeOff()
{
    if (state != TakeOff)
        return;
    SetWeight(flyModel, 3, 0);
    const float d = GroundDistance(flightPoint, position());
    if (d < 2.5f) {
        SetWeights(flyModel, {0, 0, 1});
        ShowAt(flyModel, 2, 1.0f - 0.4f * d, sitFlyDuration);
    } else if (d > 60.0f) {
        // Away also stops the flight point, since update advances it only in Landing and TakeOff.
        state = Away;
    } else {
        SetWeights(flyModel, {1, 0, 0});
        SetModelTime(flyModel, animTime);
    }
}

void CDuck::startEating()
{
    // A bird in the air is left alone, so its landing or take-off is not broken off.
    if (!onWater)
        return;
    state = Eat002;
    if (CAnimController* c = Controller(swimModel))
        c->SetTrackStartTime(3, c->GetTime());
}
