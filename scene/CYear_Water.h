// The scene object of the water: the reflection picture (tex1 fading into tex2) whose lower
// edge wobbles with the ripples of "scene_water", kept off the land by a stencil (tex3).
#pragma once

#include <scene/CYear_Quad2Quad.h>

class CTalveraEngine::CYear_Water : public CTalveraEngine::CYear_Quad2Quad {
public:
    // Reads tex3 of `textures` besides what the base reads.
    CYear_Water(CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    HRESULT Draw(IDirect3DDevice3* device, float progress) override;

    std::string tex3;
};
