// The scene object of the sky: cloud pictures (tex1 fading into tex2) drifting endlessly under
// a fixed mask (tex3).
#pragma once

#include <scene/CYear_Water.h>

class CTalveraEngine::CYear_Clouds : public CTalveraEngine::CYear_Water {
public:
    CYear_Clouds(CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    HRESULT Draw(IDirect3DDevice3* device, float progress) override;
};
