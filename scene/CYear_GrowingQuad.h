// The scene object of foliage and grass: a picture that grows from its growth map over its span
// (or withers, inverse) and sways about a pivot with the clock, more as it grows.
#pragma once

#include <scene/CYear_IceQuad.h>

class CTalveraEngine::CYear_GrowingQuad : public CTalveraEngine::CYear_IceQuad {
public:
    // Reads `rotation` (x, y, amplitude, period) when the event has it.
    CYear_GrowingQuad(bool inverse, CTalveraEngine* engine, const TiXmlElement* element, float start, float end);

    HRESULT Draw(IDirect3DDevice3* device, float progress) override;

    // sin(clock ms / period) x amplitude x scale, in radians; 0 without a rotation or a period.
    float SwayAngle(double scale) const;

    bool hasRotation = false;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float amplitude = 0.0f;
    float period = 0.0f;
};
