/*
 * Turns the progress round for the inverse kind and lets the engine draw the picture with its
 * growth map, passing the rectangle as a corner and a size.
 */
#include <scene/CYear_IceQuad.h>

#include <framework/CTexManager6.h>

CTalveraEngine::CYear_IceQuad::CYear_IceQuad(bool inverse, CTalveraEngine* engine, const TiXmlElement* element,
                                             float start, float end)
    : CYear_Quad2Quad(engine, element, start, end), inverse(inverse)
{
}

HRESULT CTalveraEngine::CYear_IceQuad::Draw(IDirect3DDevice3*, float p)
{
    return engine->DrawIceQuad(Progress(p), engine->texManager.GetTexture(tex1.c_str()),
                               engine->texManager.GetTexture(tex2.c_str()), left, top, right - left, bottom - top);
}
