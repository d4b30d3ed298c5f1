// The sand martins' own small flocking system: objects that fly straight at their speed and
// turn smoothly away from the walls of an obstacle made of triangles.
#pragma once

#include <platform/d3dtypes.h>

#include <cstdint>
#include <list>

struct ObstacleTriangle {
    D3DVECTOR p0, p1, p2;
    D3DVECTOR normal; // unit length
};

class CBehaviourSystem {
public:
    class CBaseObject {
    public:
        // Copies the position, keeps the direction at unit length.
        CBaseObject(const D3DVECTOR* position, const D3DVECTOR* direction, float speed);
        virtual ~CBaseObject() = default;
        virtual float GetNeighbourRadius() { return 3.0f; }
        virtual void Update(double ms, CBaseObject** neighbours, std::uint32_t neighbourCount,
                            const ObstacleTriangle* triangles, std::uint32_t triangleCount) = 0;
        virtual float GetSize() = 0;

        // Turns the direction toward the normals of the walls ahead within speed units, the
        // closer the harder; walls behind or farther away are ignored.
        void AvoidObstacles(double ms, const ObstacleTriangle* triangles, std::uint32_t triangleCount);
        void Move(double ms);
        // A step from `from` that went through a triangle from its normal's side is taken
        // back and the direction mirrored off that triangle: the avoidance blends the
        // direction toward the normals too gently to turn a bird that meets a wall nearly
        // head-on, which would otherwise leave the box for good.
        void BounceOffCrossedWalls(const D3DVECTOR& from, const ObstacleTriangle* triangles,
                                   std::uint32_t triangleCount);

        D3DVECTOR position;
        D3DVECTOR direction;
        float speed;
    };

    CBehaviourSystem() = default;
    ~CBehaviourSystem();
    CBehaviourSystem(const CBehaviourSystem&) = delete;
    CBehaviourSystem& operator=(const CBehaviourSystem&) = delete;

    // The triangles of an indexed list: positions are the first three floats of each vertex,
    // stride bytes apart; flip reverses the winding and so the normals.
    void SetObstacles(const std::uint8_t* vertices, std::uint32_t vertexCount, std::uint32_t stride,
                      const std::uint32_t* indices, std::uint32_t indexCount, bool flip);
    // One step of every object, each with the neighbours it finds at that moment.
    void Update(double ms);

    std::list<CBaseObject*> objects; // owned
    ObstacleTriangle* triangles = nullptr;
    std::uint32_t triangleCount = 0;
};

// A value on the grid min, min + step, ... below max, from the runtime's generator.
float RandomStep(float min, float max, float step);
