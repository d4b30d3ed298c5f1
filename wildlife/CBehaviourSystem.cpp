/*
 * Steps a list of objects one after another and keeps them inside a mesh of triangles.
 * SetObstacles turns an indexed vertex buffer into triangles with unit normals, and Update hands
 * these to every object's own Update together with a neighbour list built just for that object.
 * The CBaseObject helpers are the pieces such an Update combines: AvoidObstacles steers, Move
 * steps along the direction, and BounceOffCrossedWalls needs the position from before that step.
 */
#include <wildlife/CBehaviourSystem.h>
#include <wildlife/RuntimeRandom.h>

#include <framework/D3DMath.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float LengthSquared(const D3DVECTOR& v) { return Dot(v, v); }

} // namespace

CBehaviourSystem::CBaseObject::CBaseObject(const D3DVECTOR* positionIn, const D3DVECTOR* directionIn, float speedIn)
    : position(*positionIn), speed(speedIn)
{
    Vec3Normalize(&direction, directionIn);
}

void CBehaviourSystem::CBaseObject::AvoidObstacles(double ms, const ObstacleTriangle* tris, std::uint32_t count)
{
    // With no wall in reach the sum stays zero and a short step only shortens the direction, which
    // the normalization below undoes, so the object keeps its course.
    D3DVECTOR sum{0, 0, 0};
    const float reach = speed;
    for (std::uint32_t i = 0; i < count; ++i) {
        const ObstacleTriangle& t = tris[i];
        D3DVECTOR nearest;
        const float d = PointTriangleDistance(&nearest, &position, &t.p0, &t.p1, &t.p2, &t.normal);
        if (d >= 0 && d <= reach) {
            // The weight falls with the square of the nearness: at speed 2 a wall 0.5 away counts
            // (1 - 0.25)^2 = 0.5625, and one exactly 2 away counts nothing.
            const float w = (1 - d / reach) * (1 - d / reach);
            sum.x += t.normal.x * w;
            sum.y += t.normal.y * w;
            sum.z += t.normal.z * w;
        }
    }
    // The share of the turn made in this step: 20 ms gives 0.1.
    const float k = static_cast<float>(ms * 0.005);
    const D3DVECTOR turned{direction.x + (sum.x - direction.x) * k, direction.y + (sum.y - direction.y) * k,
                           direction.z + (sum.z - direction.z) * k};
    Vec3Normalize(&direction, &turned);
}

void CBehaviourSystem::CBaseObject::Move(double ms)
{
    const float step = static_cast<float>(ms * 0.001 * speed);
    position.x += direction.x * step;
    position.y += direction.y * step;
    position.z += direction.z * step;
}

void CBehaviourSystem::CBaseObject::BounceOffCrossedWalls(const D3DVECTOR& from, const ObstacleTriangle* tris,
                                                          std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const ObstacleTriangle& t = tris[i];
        const float before = Dot(t.normal, Sub(from, t.p0));
        const float after = Dot(t.normal, Sub(position, t.p0));
        // The two strict sides also make before - after positive, so the division below cannot be
        // by zero. With before 0.3 and after -0.1, f is 0.75.
        if (!(before >= 0 && after < 0))
            continue;
        // Where the step met the triangle's plane: on the triangle (or its border)?
        const float f = before / (before - after);
        const D3DVECTOR crossing{from.x + (position.x - from.x) * f, from.y + (position.y - from.y) * f,
                                 from.z + (position.z - from.z) * f};
        // The crossing lies on the plane, so its distance is about zero inside the triangle; the
        // tolerance absorbs rounding.
        if (std::fabs(PointTriangleDistance(nullptr, &crossing, &t.p0, &t.p1, &t.p2, &t.normal)) > 1e-3f)
            continue;
        // The whole step is given up and the first crossed triangle in list order decides the
        // mirroring. With a unit normal the direction keeps its length: (0, 0, -1) off (0, 0, 1)
        // becomes (0, 0, 1).
        position = from;
        const float along = Dot(direction, t.normal);
        direction = {direction.x - 2 * along * t.normal.x, direction.y - 2 * along * t.normal.y,
                     direction.z - 2 * along * t.normal.z};
        return;
    }
}

CBehaviourSystem::~CBehaviourSystem()
{
    for (CBaseObject* object : objects)
        delete object;
    delete[] triangles;
}

void CBehaviourSystem::SetObstacles(const std::uint8_t* vertices, std::uint32_t, std::uint32_t stride,
                                    const std::uint32_t* indices, std::uint32_t indexCount, bool flip)
{
    delete[] triangles;
    // Leftover indices are dropped: 8 indices give 2 triangles.
    triangleCount = indexCount / 3;
    triangles = new ObstacleTriangle[triangleCount];
    for (std::uint32_t i = 0; i < triangleCount * 3; ++i) {
        D3DVECTOR p;
        std::memcpy(&p, vertices + static_cast<std::size_t>(stride) * indices[i], sizeof(p));
        D3DVECTOR* corners[3] = {&triangles[i / 3].p0, &triangles[i / 3].p1, &triangles[i / 3].p2};
        *corners[i % 3] = p;
    }
    for (std::uint32_t i = 0; i < triangleCount; ++i) {
        ObstacleTriangle& t = triangles[i];
        // Only the edges are swapped for the cross product; the stored corners keep their order.
        const D3DVECTOR e1 = Sub(flip ? t.p2 : t.p1, t.p0);
        const D3DVECTOR e2 = Sub(flip ? t.p1 : t.p2, t.p0);
        D3DVECTOR cross;
        Vec3Cross(&cross, &e1, &e2);
        Vec3Normalize(&t.normal, &cross);
    }
}

void CBehaviourSystem::Update(double ms)
{
    // Room for all objects, so count cannot run past the end. The array is refilled for each
    // object, so its contents hold only during that object's Update.
    std::vector<CBaseObject*> neighbours(objects.size());
    for (CBaseObject* s : objects) {
        std::uint32_t count = 0;
        const float size = s->GetSize();
        for (CBaseObject* p : objects) {
            if (p == s)
                continue;
            // The reach grows with the object's own size and shrinks with the other's: radius 3
            // and both sizes 0.5 give 3 * 0.25 / 0.5 = 1.5.
            const float r = s->GetNeighbourRadius() * size * size / p->GetSize();
            if (r * r > LengthSquared(Sub(p->position, s->position)))
                neighbours[count++] = p;
        }
        s->Update(ms, neighbours.data(), count, triangles, triangleCount);
    }
}

float RandomStep(float min, float max, float step)
{
    // The fraction is cut off and n is the divisor below, so max must be at least one step above
    // min. For 0, 1 and 0.25, n is 4 and the results are 0 to 0.75.
    const int n = static_cast<int>((max - min) / step);
    return min + step * static_cast<float>(RuntimeRandom() % n);
}
