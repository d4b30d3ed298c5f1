/*
 * Reads an event's textures and rectangle once, at construction, and on each draw blends the two
 * pictures in a single two-stage pass. The derived kinds reuse the parsed fields and replace Draw.
 * The texture names are looked up in the texture manager at every draw, so no texture pointer is
 * held between frames.
 */
#include <scene/CYear_Quad2Quad.h>

#include <scene/AlphaColor.h>
#include <scene/CrossFadeStage.h>
#include <scene/XmlAttributes.h>

#include <framework/CTexManager6.h>
#include <framework/Vertices.h>

CTalveraEngine::CYear_Quad2Quad::CYear_Quad2Quad(CTalveraEngine* engine, const TiXmlElement* element, float start,
                                                 float end)
    : engine(engine)
{
    // The parameters hide the members of the same name, hence the explicit this.
    this->start = start;
    this->end = end;
    if (const TiXmlElement* textures = element->FirstChildElement("textures")) {
        tex1 = TextAttribute(textures, "tex1");
        tex2 = TextAttribute(textures, "tex2");
    }
    if (const TiXmlElement* coords = element->FirstChildElement("coords")) {
        // A position and a size win over the corners they would give.
        left = FloatAttribute(coords, coords->Attribute("x") ? "x" : "left");
        top = FloatAttribute(coords, coords->Attribute("y") ? "y" : "top");
        // left and top must be set before this, since a size is added to them: x 100 with width 50
        // gives right 150. Each axis chooses its form on its own.
        right = coords->Attribute("width") ? left + FloatAttribute(coords, "width") : FloatAttribute(coords, "right");
        bottom =
            coords->Attribute("height") ? top + FloatAttribute(coords, "height") : FloatAttribute(coords, "bottom");
        z = FloatAttribute(coords, "z");
    }
}

HRESULT CTalveraEngine::CYear_Quad2Quad::Draw(IDirect3DDevice3* device, float p)
{
    engine->BeginStateRecording();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // With lowCaps the second stage is not set up here, so tex1 is drawn without fading into tex2.
    if (!engine->lowCaps) {
        SetCrossFadeStage(device, 1);
        device->SetTexture(1, engine->texManager.GetTexture(tex2.c_str()));
    }
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    // The progress goes to the device as the alpha of the texture factor.
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, AlphaColor(p));
    device->SetTexture(0, engine->texManager.GetTexture(tex1.c_str()));
    // Both coordinate pairs are equal, so the two pictures lie exactly on each other during the
    // fade.
    VertexTex2 quad[4] = {
        {left, bottom, z, 0, 1, 0, 1},
        {left, top, z, 0, 0, 0, 0},
        {right, bottom, z, 1, 1, 1, 1},
        {right, top, z, 1, 0, 1, 0},
    };
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexTex2FVF, quad, 4, D3DDP_WAIT);
    engine->EndStateRecording();
    return 0;
}
