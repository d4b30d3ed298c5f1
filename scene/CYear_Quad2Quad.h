// The scene object that cross-fades one picture into another over its span; the base of every
// kind, holding the two texture names and the rectangle (in the 1024 x 768 screen space).
#pragma once

#include <scene/CTalveraEngine.h>

#include <string>

class CTalveraEngine::CYear_Quad2Quad : public CYearControl::CObject {
public:
    // Reads `textures` (tex1, tex2) when the event has it, and `coords`.
    CYear_Quad2Quad(CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    // tex1 at progress 0 blending into tex2 at 1, alpha-blended over the frame; always 0.
    HRESULT Draw(IDirect3DDevice3* device, float progress) override;

    CTalveraEngine* engine;
    std::string tex1;
    std::string tex2;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float z = 0.0f;
};
