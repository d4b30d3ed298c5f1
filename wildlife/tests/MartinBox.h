// The martins' obstacle box as the scene builds it: eight corners of the bird box and twelve
// triangles whose normals, with the winding flipped, face inward.
#pragma once

#include <wildlife/CBehaviourSystem.h>

#include <cstdint>

inline void SetBox(CBehaviourSystem& system, const D3DVECTOR& min, const D3DVECTOR& max, bool flip = true)
{
    const D3DVECTOR corners[8] = {{min.x, max.y, min.z}, {min.x, min.y, min.z}, {min.x, max.y, max.z},
                                  {min.x, min.y, max.z}, {max.x, max.y, max.z}, {max.x, min.y, max.z},
                                  {max.x, max.y, min.z}, {max.x, min.y, min.z}};
    static const std::uint32_t indices[36] = {0, 1, 2, 2, 1, 3, 4, 2, 3, 4, 3, 5, 6, 4, 5, 7, 6, 5,
                                              0, 6, 1, 1, 6, 7, 0, 2, 6, 2, 4, 6, 3, 1, 7, 5, 3, 7};
    system.SetObstacles(reinterpret_cast<const std::uint8_t*>(corners), 8, sizeof(D3DVECTOR), indices, 36, flip);
}
