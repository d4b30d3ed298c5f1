// The scene object that cross-fades one picture into another on a quad swaying about a pivot
// with the clock, by the same amount whatever the progress.
#pragma once

#include <scene/CYear_GrowingQuad.h>

class CTalveraEngine::CYear_QuadEx : public CTalveraEngine::CYear_GrowingQuad {
public:
    CYear_QuadEx(bool inverse, CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    HRESULT Draw(IDirect3DDevice3* device, float progress) override;
};
