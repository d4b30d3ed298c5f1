// The scene's part in the lake's birds and the martins: the martins' box and the lake's
// configuration when the scene is set up, the steering kit and the birds when the device
// objects are made, the martins' and the lake's passes of each frame, and the landing and
// leaving of ducks by month.
#include <scene/CTalveraEngine.h>

#include <wildlife/CBehaviourSystem.h>
#include <wildlife/CBird.h>
#include <wildlife/CLakePlugin.h>

#include <steer/Draw.h>
#include <steer/OpenSteerDemo.h>

#include <framework/CTexManager6.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct BirdBox {
    D3DVECTOR min, max;
};

// The martins' box by sceneIndex 1, 2 and 3.
constexpr BirdBox kBirdBoxes[3] = {
    {{-30, -10, 10}, {30, 35, 80}},
    {{-30, 0, 10}, {30, 45, 80}},
    {{-30, 0, 10}, {30, 45, 80}},
};

// Twelve triangles that close the box of the eight corners below.
constexpr std::uint32_t kBoxIndices[36] = {0, 1, 2, 2, 1, 3, 4, 2, 3, 4, 3, 5, 6, 4, 5, 7, 6, 5,
                                           0, 6, 1, 1, 6, 7, 0, 2, 6, 2, 4, 6, 3, 1, 7, 5, 3, 7};

constexpr float kMartinSpeed = 20.0f;
constexpr float kMartinSize = 500.0f;

} // namespace

// Must run before CreateBirds, which places the martins in this box and adds them to this
// behaviour system. For a scene index outside 1 to 3 the box keeps the values it had.
void CTalveraEngine::SetUpWildlife()
{
    behaviourSystem = new CBehaviourSystem;
    if (sceneIndex >= 1 && sceneIndex <= 3) {
        birdBoxMin = kBirdBoxes[sceneIndex - 1].min;
        birdBoxMax = kBirdBoxes[sceneIndex - 1].max;
    }
    const D3DVECTOR& lo = birdBoxMin;
    const D3DVECTOR& hi = birdBoxMax;
    // Even corners lie at the top and odd ones right below them, going round the box in pairs.
    // kBoxIndices depends on this order: 0 1 2 and 2 1 3, for example, close the side at lo.x.
    const D3DVECTOR corners[8] = {{lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z},
                                  {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}};
    behaviourSystem->SetObstacles(reinterpret_cast<const std::uint8_t*>(corners), 8, sizeof(D3DVECTOR), kBoxIndices,
                                  36, true);

    gLakePlugin.scene = sceneIndex;
    gLakePlugin.gooseCount = gooseCount;
    gLakePlugin.mallardCount = duckCount;
}

// Comes before the first DrawLakeReflections, which steps the simulation set up here.
void CTalveraEngine::StartSteering()
{
    OpenSteer::OpenSteerDemo::initialize();
    OpenSteer::setDrawDevice(device);
}

void CTalveraEngine::CreateBirds()
{
    for (std::int32_t i = 0; i < martinCount; ++i) {
        D3DVECTOR direction;
        // x and z each run from -2.00 to 1.99 in steps of 0.01; with y at 0 the martins start out
        // level.
        direction.x = static_cast<float>(std::rand() % 400) * 0.01f - 2.0f;
        direction.z = static_cast<float>(std::rand() % 400) * 0.01f - 2.0f;
        direction.y = 0.0f;
        D3DVECTOR position;
        position.z = RandomStep(birdBoxMin.z, birdBoxMax.z, 0.01f);
        position.y = RandomStep(birdBoxMin.y, birdBoxMax.y, 0.01f);
        position.x = RandomStep(birdBoxMin.x, birdBoxMax.x, 0.01f);
        CBird* bird = new CBird(&position, &direction, kMartinSpeed, kMartinSize);
        bird->device = device;
        // The martins share one model, so the controller time set in DrawMartins puts them all in
        // the same wing pose.
        bird->model = &swiftModel;
        behaviourSystem->objects.push_back(bird);
    }
    // The scene and the bird counts that SetUpWildlife wrote into the plugin are in place by now.
    gLakePlugin.createFlock(&archive, this);
}

// Martins exist only strictly between months 4 and 10. Outside them Update is not called either,
// so the birds stay where they were until the next season.
void CTalveraEngine::DrawMartins(float month)
{
    if (!(month > 4.0f && month < 10.0f) || !behaviourSystem)
        return;
    ResetWorldTransform();
    BeginStateRecording();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // The clock is scaled so that 1000 ms advance the animation by 2 units.
    if (swiftModel.controller)
        swiftModel.controller->SetTime(static_cast<float>(currentTimeMs * 0.002));
    behaviourSystem->Update(frameTimeMs);
    EndStateRecording();
}

// This pass also advances the lake simulation, which DrawLakeBirds does not. Calling it once a
// frame and first lets the reflections and the birds show the same step.
void CTalveraEngine::DrawLakeReflections()
{
    BeginStateRecording();
    OpenSteer::OpenSteerDemo::updateSimulationAndRedraw();
    EndStateRecording();
    BeginStateRecording();
    gLakePlugin.drawDucks(device, true);
    EndStateRecording();
    ResetWorldTransform();
}

// The wakes go first so that the ducks are drawn over them.
void CTalveraEngine::DrawLakeBirds()
{
    BeginStateRecording();
    device->SetTexture(0, texManager.GetTexture("ducktale"));
    gLakePlugin.drawWakes(device);
    EndStateRecording();
    BeginStateRecording();
    gLakePlugin.drawDucks(device, false);
    EndStateRecording();
}

// Each call asks for one landing between months 2.6 and 9, or one departure in the rest of the
// year, across the turn from 12 to 0. At exactly either bound neither happens.
void CTalveraEngine::MoveDucksByMonth(float month)
{
    if (month > 2.6f && month < 9.0f)
        gLakePlugin.landDuck();
    if (month > 9.0f || month < 2.6f)
        gLakePlugin.releaseDuck();
}
