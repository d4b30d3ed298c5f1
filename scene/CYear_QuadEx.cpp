/*
 * Blends tex1 into tex2 on a quad turned about (rotationX, rotationY): the blend takes the draw's
 * progress through Progress(), while the angle comes from SwayAngle(), which is given only the
 * scale per degree.
 */
#include <scene/CYear_QuadEx.h>

namespace {

// Half the growing kinds' scale: 3.1415 / 360.
constexpr double kSwayRadiansPerDegree = 0.00872638888888889;

} // namespace

CTalveraEngine::CYear_QuadEx::CYear_QuadEx(bool inverse, CTalveraEngine* engine, const TiXmlElement* element,
                                           float start, float end)
    : CYear_GrowingQuad(inverse, engine, element, start, end)
{
}

HRESULT CTalveraEngine::CYear_QuadEx::Draw(IDirect3DDevice3*, float p)
{
    return engine->DrawRotatedQuad(tex1.c_str(), tex2.c_str(), Progress(p), left, top, right, bottom, true, false,
                                   false, rotationX, rotationY, SwayAngle(kSwayRadiansPerDegree));
}
