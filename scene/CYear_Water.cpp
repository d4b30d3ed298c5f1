/*
 * Adds a third texture name to what its base has read, then passes the rectangle, the three names
 * and the unaltered progress to the engine's strip routine.
 */
#include <scene/CYear_Water.h>

#include <scene/XmlAttributes.h>

namespace {

constexpr int kStripPasses = 12;
constexpr float kStripWave = 0.002f;

} // namespace

CTalveraEngine::CYear_Water::CYear_Water(CTalveraEngine* engine, const TiXmlElement* element, float start, float end)
    : CYear_Quad2Quad(engine, element, start, end)
{
    if (const TiXmlElement* textures = element->FirstChildElement("textures"))
        tex3 = TextAttribute(textures, "tex3");
}

HRESULT CTalveraEngine::CYear_Water::Draw(IDirect3DDevice3*, float p)
{
    // The strip takes a width and a height, hence the subtractions.
    return engine->DrawWaterStrip(left, top, right - left, bottom - top, tex1.c_str(), tex2.c_str(), p, tex3.c_str(),
                                  kStripPasses, kStripWave);
}
