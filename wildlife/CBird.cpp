/*
 * Flies and draws one bird: each step steers, moves, takes back a step through a wall, and then
 * renders the shared model with a matrix built from the new position and direction.
 */
#include <wildlife/CBird.h>

#include <framework/D3DMath.h>

#include <models/CD3DModel.h>

CBird::CBird(const D3DVECTOR* position, const D3DVECTOR* direction, float speed, float size)
    : CBaseObject(position, direction, speed), size(size)
{
}

void CBird::Update(double ms, CBehaviourSystem::CBaseObject**, std::uint32_t, const ObstacleTriangle* triangles,
                   std::uint32_t triangleCount)
{
    AvoidObstacles(ms, triangles, triangleCount);
    // Taken before Move, because the wall test needs both ends of the step.
    const D3DVECTOR from = position;
    Move(ms);
    BounceOffCrossedWalls(from, triangles, triangleCount);
    Draw();
}

D3DMATRIX CBird::WorldMatrix() const
{
    // Both cross products are with the vertical, so climbing or diving does not tilt the model;
    // the direction needs some horizontal part for them to give an axis.
    const D3DVECTOR up{0, 1, 0};
    const D3DVECTOR minusDirection{-direction.x, -direction.y, -direction.z};
    D3DVECTOR back, side, forward, cross;
    Vec3Normalize(&back, &minusDirection);
    Vec3Cross(&cross, &up, &back);
    Vec3Normalize(&side, &cross);
    Vec3Cross(&cross, &up, &side);
    Vec3Normalize(&forward, &cross);

    // Every point gets the weight k, so the model is drawn at 1 / k of its size.
    const float k = size * 0.5f;
    // The position is multiplied by k to cancel the later division by w = k. A size of 0.5 gives k
    // = 0.25, so the model appears four times as large at an unchanged place.
    D3DMATRIX m{};
    m._11 = forward.x, m._12 = forward.y, m._13 = forward.z;
    m._22 = 1;
    m._31 = side.x, m._32 = side.y, m._33 = side.z;
    m._41 = k * position.x, m._42 = k * position.y, m._43 = k * position.z, m._44 = k;
    return m;
}

HRESULT CBird::Draw()
{
    if (!device || !model)
        return 0;
    D3DMATRIX world = WorldMatrix();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    model->file.Render(device, nullptr);
    return 0;
}
