// The scene object that shows one picture (the event's `texture` name) for its whole span.
#pragma once

#include <scene/CYear_Quad2Quad.h>

class CTalveraEngine::CYear_Quad : public CTalveraEngine::CYear_Quad2Quad {
public:
    CYear_Quad(CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    HRESULT Draw(IDirect3DDevice3* device, float progress) override;
};
