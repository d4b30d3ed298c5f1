// The cross-fade of two pictures on one pass: a stage that blends its texture over what the
// stages before it gave, colour and alpha alike, by the alpha of the texture factor.
#pragma once

#include <platform/d3d.h>

inline void SetCrossFadeStage(IDirect3DDevice3* device, DWORD stage)
{
    device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_BLENDFACTORALPHA);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}
