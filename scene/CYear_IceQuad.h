// The scene object in which a picture (tex1) grows in over its span where its growth map (the
// alpha of tex2) is strongest first; the inverse kind thaws it away again.
#pragma once

#include <scene/CYear_Quad2Quad.h>

class CTalveraEngine::CYear_IceQuad : public CTalveraEngine::CYear_Quad2Quad {
public:
    CYear_IceQuad(bool inverse, CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    HRESULT Draw(IDirect3DDevice3* device, float progress) override;

    // The progress as this kind runs: 1 - p when inverse.
    float Progress(float p) const { return inverse ? 1.0f - p : p; }

    bool inverse;
};
