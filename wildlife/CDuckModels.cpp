// The bird's two models, a swim model on the water and a fly model in the air and for a
// goose's wing flap: how they are read and their tracks set, and how the bird is placed and
// drawn, as itself or as its reflection in the water.
#include <wildlife/CDuck.h>

#include <framework/CRenderStateGuard.h>
#include <framework/CTextureStageStateGuard.h>
#include <framework/D3DMath.h>

#include <models/CD3DModel.h>

int LoadDuckModel(VeskVFS::KVeskVFS* archive, IDelegate* delegate, const char* path, CD3DModel* model)
{
    VeskVFS::KVeskFile file;
    // On failure the model is left as it was. loadModels does not look at the result, so a bird
    // with an unreadable file keeps an empty model object.
    if (archive->OpenFile(path, file) < 0)
        return 0;
    model->file.Load(file.data, file.size, delegate, &model->controller);
    // The controller may still be null afterwards, and the code that animates the bird tests for
    // that.
    if (model->controller)
        model->controller->SetTime(0);
    return 1;
}

namespace {

struct TrackSet {
    std::uint32_t track;
    const char* set;
    float weight;
};

// The track numbers are a contract with chooseIdleAnimation, trackLooped and finishLanding. Only
// track 0 starts with weight 1, so a freshly read bird shows plain swimming.
constexpr TrackSet kSwimTracks[] = {{0, "swim", 1}, {1, "eat", 0},   {2, "eat001", 0}, {3, "eat002", 0},
                                    {4, "left", 0}, {5, "right", 0}, {6, "golova", 0}};
// Track 1 is played by updateLanding, 2 by updateTakeOff and 3 by the wing flap.
constexpr TrackSet kFlyTracks[] = {{0, "fly", 1}, {1, "fly_sit", 0}, {2, "sit_fly", 0}, {3, "sit_wing", 0}};

template <std::size_t N>
void SetTracks(CD3DModel* model, const TrackSet (&tracks)[N])
{
    if (!model->controller)
        return;
    for (const TrackSet& t : tracks)
        model->controller->SetTrackAnimation(t.track, t.set, t.weight, 1);
}

// Seconds of the model's set of that name; 0 when the model lacks it.
float SetLength(const CD3DModel* model, const char* name)
{
    const CAnimSet* set = model->controller ? model->controller->GetAnimationSet(name) : nullptr;
    // Set lengths are counted in 4800ths of a second: 9600 gives 2 seconds.
    return set ? set->length / 4800.0f : 0.0f;
}

} // namespace

void CDuck::loadModels(VeskVFS::KVeskVFS* archive, IDelegate* delegate, bool goose)
{
    // The bird owns both models and its destructor deletes them. Call this once per bird, as the
    // pointers are overwritten without a delete.
    flyModel = new CD3DModel;
    swimModel = new CD3DModel;
    isGoose = goose;
    if (goose) {
        LoadDuckModel(archive, delegate, "goose/goose_fly.X", flyModel);
        LoadDuckModel(archive, delegate, "goose/goose_swim.X", swimModel);
    } else {
        LoadDuckModel(archive, delegate, "mallard/mallard_swim.X", swimModel);
        LoadDuckModel(archive, delegate, "mallard/mallard_fly.X", flyModel);
    }
    SetTracks(swimModel, kSwimTracks);
    SetTracks(flyModel, kFlyTracks);
    // A missing set gives 0, and ShowAt then restarts the track without moving the time on.
    flySitDuration = SetLength(flyModel, "fly_sit");
    sitFlyDuration = SetLength(flyModel, "sit_fly");
}

D3DMATRIX CDuck::worldMatrix(bool reflection) const
{
    // The model files differ in scale and facing, so the factors below depend on the model shown,
    // and this test has to agree with the choice in draw.
    const bool mallardSwimming = !isGoose && onWater && state != WingFlap;
    const float scale = isGoose ? 0.008f : (mallardSwimming ? 0.002f : 0.005f);
    const float angle = isGoose || !mallardSwimming ? 3.14f : -1.57f;
    const D3DVECTOR axis = isGoose ? D3DVECTOR{0, 1, 0} : D3DVECTOR{0.1f, 1, 0};

    const OpenSteer::Vec3 f = forward().normalize();
    // Horizontal and at right angles to the heading: f = (0, 0, 1) gives side (1, 0, 0) and up (0,
    // 1, 0).
    const OpenSteer::Vec3 side = OpenSteer::Vec3(f.z, 0, -f.x).normalize();
    const OpenSteer::Vec3 up = f.cross(side);
    OpenSteer::Vec3 place = position();
    // In the air the bird is shown at its flight point, as its vehicle position is only the spot
    // on the water.
    if (state == Landing || state == TakeOff) {
        place = flightPoint;
    } else {
        if (state == WingFlap)
            place.y += 0.25f;
        if (!isGoose)
            place.y -= 0.05f;
    }
    D3DMATRIX orientation;
    MatrixIdentity(&orientation);
    orientation._11 = side.x, orientation._12 = side.y, orientation._13 = side.z;
    orientation._21 = up.x, orientation._22 = up.y, orientation._23 = up.z;
    orientation._31 = f.x, orientation._32 = f.y, orientation._33 = f.z;
    orientation._41 = place.x, orientation._42 = place.y, orientation._43 = place.z;

    D3DMATRIX world, rotation;
    MatrixIdentity(&world);
    world._11 = world._22 = world._33 = scale;
    MatrixRotationAxis(&rotation, &axis, angle);
    // Scale and model rotation come before the orientation, so the place in its last row is
    // neither scaled nor turned.
    MatrixMultiply(&world, &world, &rotation);
    MatrixMultiply(&world, &world, &orientation);
    const D3DVECTOR lower{0, -0.25f, 0};
    MatrixTranslate(&world, &lower);
    if (!isGoose)
        world._42 += 0.45f;
    // Negating the second column negates the y of every transformed point, so 0.3 becomes -0.3.
    // This also reverses the winding of the triangles. It has to come after all height changes, or
    // they would shift the image the wrong way.
    if (reflection) {
        world._12 = -world._12;
        world._22 = -world._22;
        world._32 = -world._32;
        world._42 = -world._42;
    }
    return world;
}

HRESULT CDuck::draw(IDirect3DDevice3* device, bool reflection)
{
    D3DMATRIX world = worldMatrix(reflection);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);

    // Each guard is made before its state is changed and lives until the return, so it spans the
    // Render call.
    CRenderStateGuard alphaBlend(device, D3DRENDERSTATE_ALPHABLENDENABLE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    CRenderStateGuard zEnable(device, D3DRENDERSTATE_ZENABLE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    CRenderStateGuard zWrite(device, D3DRENDERSTATE_ZWRITEENABLE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    CTextureStageStateGuard alphaOp(device, 0, D3DTSS_ALPHAOP);
    // The reflection multiplies the texture's alpha by the factor set below; the bird itself takes
    // the texture's alpha alone.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, reflection ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
    CTextureStageStateGuard alphaArg1(device, 0, D3DTSS_ALPHAARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    CTextureStageStateGuard alphaArg2(device, 0, D3DTSS_ALPHAARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    CRenderStateGuard textureFactor(device, D3DRENDERSTATE_TEXTUREFACTOR);
    // The alpha 0x44 is 68 of 255, so a reflection is drawn at about 27 percent.
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0x44FFFFFF);

    CD3DModel* model = nullptr;
    // A flapping goose is on the water but uses the fly model, so the state is tested along with
    // onWater.
    if (onWater && state != WingFlap)
        model = swimModel;
    else if (state == WingFlap || state == Landing || state == TakeOff)
        model = flyModel;
    // A bird that is Away ends here; having nothing to draw counts as success.
    if (!model)
        return 0;
    return model->file.Render(device, nullptr);
}
