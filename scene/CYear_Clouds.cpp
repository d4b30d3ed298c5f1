/*
 * Hands the inherited pictures and rectangle to the engine's cloud drawing, with the span's
 * progress and a fixed last argument of 1.
 */
#include <scene/CYear_Clouds.h>

CTalveraEngine::CYear_Clouds::CYear_Clouds(CTalveraEngine* engine, const TiXmlElement* element, float start,
                                           float end)
    : CYear_Water(engine, element, start, end)
{
}

HRESULT CTalveraEngine::CYear_Clouds::Draw(IDirect3DDevice3*, float p)
{
    return engine->DrawClouds(tex1.c_str(), tex2.c_str(), tex3.c_str(), p, left, top, right, bottom, 1.0f);
}
