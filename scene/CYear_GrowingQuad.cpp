/*
 * Draws a picture through the engine with its growth and its sway angle both taken from the same
 * progress, so an inverse object sways less and less as it withers.
 */
#include <scene/CYear_GrowingQuad.h>

#include <scene/XmlAttributes.h>

#include <cmath>

namespace {

// Degrees to radians as the foliage has always swayed: 3.1415 / 180.
constexpr double kSwayRadiansPerDegree = 0.01745277777777778;

} // namespace

CTalveraEngine::CYear_GrowingQuad::CYear_GrowingQuad(bool inverse, CTalveraEngine* engine,
                                                     const TiXmlElement* element, float start, float end)
    : CYear_IceQuad(inverse, engine, element, start, end)
{
    if (const TiXmlElement* rotation = element->FirstChildElement("rotation")) {
        hasRotation = true;
        rotationX = FloatAttribute(rotation, "x");
        rotationY = FloatAttribute(rotation, "y");
        amplitude = FloatAttribute(rotation, "amplitude");
        period = FloatAttribute(rotation, "period");
    }
}

float CTalveraEngine::CYear_GrowingQuad::SwayAngle(double scale) const
{
    // A period of 0 would divide the clock by zero: such an event does not sway.
    if (!hasRotation || period == 0.0f)
        return 0.0f;
    // The period divides milliseconds inside the sine, so a full swing takes 2 pi x period: 1000
    // gives about 6.3 s.
    return static_cast<float>(std::sin(engine->currentTimeMs / period) * amplitude * scale);
}

HRESULT CTalveraEngine::CYear_GrowingQuad::Draw(IDirect3DDevice3*, float p)
{
    // The amplitude is in degrees, and the scale turns it into radians and weights it by growth:
    // amplitude 2 at half growth sways by at most 0.0175.
    const float grown = Progress(p);
    return engine->DrawGrowingQuad(grown, tex1.c_str(), tex2.c_str(), left, top, right, bottom, rotationX, rotationY,
                                   SwayAngle(grown * kSwayRadiansPerDegree), 1.0f);
}
