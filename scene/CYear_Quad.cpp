/*
 * Shows a single picture over the inherited rectangle, ignoring the progress.
 */
#include <scene/CYear_Quad.h>

#include <scene/XmlAttributes.h>

CTalveraEngine::CYear_Quad::CYear_Quad(CTalveraEngine* engine, const TiXmlElement* element, float start, float end)
    : CYear_Quad2Quad(engine, element, start, end)
{
    // Replaces a tex1 the base read from `textures`; without a `texture` element that one stays.
    if (const TiXmlElement* texture = element->FirstChildElement("texture"))
        tex1 = TextAttribute(texture, "name");
}

HRESULT CTalveraEngine::CYear_Quad::Draw(IDirect3DDevice3*, float)
{
    return engine->DrawSprite(tex1.c_str(), left, top, right, bottom, true, false, false);
}
