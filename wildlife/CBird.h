// A sand martin: flies straight, turns away from the walls of its box, and draws itself with
// the one martin model that all of them share.
#pragma once

#include <wildlife/CBehaviourSystem.h>

#include <platform/d3d.h>

struct CD3DModel;

class CBird : public CBehaviourSystem::CBaseObject {
public:
    CBird(const D3DVECTOR* position, const D3DVECTOR* direction, float speed, float size);

    // Avoids the walls, moves, then draws.
    void Update(double ms, CBehaviourSystem::CBaseObject** neighbours, std::uint32_t neighbourCount,
                const ObstacleTriangle* triangles, std::uint32_t triangleCount) override;
    float GetSize() override { return 0.5f; }
    // The shared model at the bird's position, its +x along the horizontal flight direction.
    virtual HRESULT Draw();
    // The world matrix Draw sets.
    D3DMATRIX WorldMatrix() const;

    IDirect3DDevice3* device = nullptr; // not owned
    CD3DModel* model = nullptr;         // shared, not owned
    float size;
};
