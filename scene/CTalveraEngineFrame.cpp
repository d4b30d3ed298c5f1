// One frame of the scene, back to front: the year, the two water targets, the year control's
// layers, the weather, the water depth that the lake's birds are tested against, the text
// overlay and the fade of low-capability devices.
#include <scene/CTalveraEngine.h>

#include <scene/CLeaves.h>
#include <scene/CRain.h>
#include <scene/CSnow.h>
#include <scene/CWaterRings.h>

#include <framework/CFont_monospaced.h>
#include <framework/D3DMath.h>

namespace {

// The vertical angle of the 3D passes before SetPerspective multiplies it by the aspect.
constexpr float kDefaultFov = 26.62722f;
// The rain slants by this angle about the view axis.
constexpr float kRainSlant = -0.17452778f;
// The eye and target of scene 1 while the lake is drawn.
constexpr D3DVECTOR kLakeEye{0.0f, 2.0f, -10.0f};
constexpr D3DVECTOR kLakeTarget{0.0f, 2.0f, 10.0f};

} // namespace

float CTalveraEngine::SnowRate(float m)
{
    if (m > 10.5f)
        return 400.0f;
    if (m > 9.5f)
        return (m - 9.5f) * 400.0f;
    if (m >= 1.5f)
        return 0.0f;
    if (m >= 1.0f)
        return (1.5f - m) * 800.0f;
    return 400.0f;
}

float CTalveraEngine::LeavesRate(float m)
{
    if (m > 8.0f && m < 9.0f)
        return m - 8.0f;
    if (m >= 9.0f && m < 10.0f)
        return 3.0f;
    return 0.0f;
}

bool CTalveraEngine::RainAlpha(float m, float& alpha)
{
    if (m > 9.0f && m < 9.5f)
        alpha = 2.0f * (m - 9.0f);
    else if (m >= 9.5f && m < 10.0f)
        alpha = 2.0f * (10.0f - m);
    else if (m > 4.0f && m < 4.5f)
        alpha = 2.0f * (m - 4.0f);
    else if (m >= 4.5f && m < 5.0f)
        alpha = 2.0f * (5.0f - m);
    else
        return false;
    return true;
}

bool CTalveraEngine::FadeAmount(bool lowCaps, double r, float& amount)
{
    if (!lowCaps || r >= 2000.0)
        return false;
    amount = static_cast<float>(r < 1000.0 ? r * 0.001 : (2000.0 - r) * 0.001);
    return true;
}

void CTalveraEngine::SetBaseStates()
{
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    }
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    for (DWORD stage = 1; stage < 3; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
    device->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
}

HRESULT CTalveraEngine::SetDefaultView()
{
    ResetWorldTransform();
    SetPerspective(kDefaultFov, 0.5f, 1000.0f);
    const D3DVECTOR up{0.0f, 1.0f, 0.0f};
    return SetView(&up);
}

HRESULT CTalveraEngine::ProcessFrame()
{
    HRESULT result = CSaverEngine::ProcessFrame();
    if (result < 0)
        return result;

    UpdateSeasonMark(AdvanceYearClock());
    UpdateMusic();
    const float m = yearMonth;

    SetBaseStates();
    Set2D(0.1f, 1000.0f);
    if ((result = RenderWaterAlpha()) < 0)
        return result;

    // The lake surface in perspective into "scene_water", whose alpha the water strips read (a
    // device that could not make the target shows the strips without their wobble).
    if (IDirectDrawSurface4* sceneWater = texManager.GetSurface("scene_water")) {
        SetRenderSurface(sceneWater, nullptr);
        D3DRECT waterArea{0, 0, texManager.GetWidth("scene_water"), texManager.GetHeight("scene_water")};
        viewport->Clear2(1, &waterArea, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x80000000, 1.0f, 0);
        if ((result = device->BeginScene()) < 0)
            return result;
        SetDefaultView();
        if ((result = DrawSceneWater()) < 0)
            return result;
        if ((result = device->EndScene()) < 0)
            return result;
    }

    SetRenderSurface(backBuffer, nullptr);
    D3DRECT screen{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    viewport->Clear2(1, &screen, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if ((result = device->BeginScene()) < 0)
        return result;
    Set2D(0.1f, 1000.0f);
    if (yearControl) {
        for (int layer : {0, 4, 1, 2})
            yearControl->Draw(device, m, layer);
        viewport->Clear2(1, &screen, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        yearControl->Draw(device, m, 3);
    }
    SetDefaultView();

    if (snow) {
        BeginStateRecording();
        snow->rate = SnowRate(m);
        snow->Update(frameTimeMs);
        device->SetTexture(0, texManager.GetTexture("snowflake"));
        snow->Render(device);
        EndStateRecording();
    }

    float rainAlpha = 0.0f;
    if (rain && RainAlpha(m, rainAlpha)) {
        BeginStateRecording();
        D3DMATRIX slant;
        const D3DVECTOR viewAxis{0.0f, 0.0f, 1.0f};
        MatrixRotationAxis(&slant, &viewAxis, kRainSlant);
        device->SetTransform(D3DTRANSFORMSTATE_WORLD, &slant);
        rain->Update(frameTimeMs, waterRings);
        rain->Render(device, rainAlpha);
        EndStateRecording();
        ResetWorldTransform();
        if (waterRings) {
            BeginStateRecording();
            waterRings->Update(frameTimeMs);
            device->SetTexture(0, texManager.GetTexture("ring"));
            waterRings->Render(device, rainAlpha);
            EndStateRecording();
        }
    }

    // The leaves set their states directly like the other weather, so they are recorded too: the
    // water depth below needs the frame's Z write back.
    BeginStateRecording();
    device->SetTexture(0, texManager.GetTexture("leaves"));
    for (CLeaves* emitter : leaves) {
        emitter->rate = LeavesRate(m);
        emitter->Update(frameTimeMs);
        if (m < 11.0f)
            emitter->Render(device);
    }
    EndStateRecording();

    DrawMartins(m);

    // The lake: scene 1 looks at it from further back and higher up.
    const D3DVECTOR up{0.0f, 1.0f, 0.0f};
    const D3DVECTOR sceneEye = cameraEye;
    const D3DVECTOR sceneTarget = cameraTarget;
    if (sceneIndex == 1) {
        cameraEye = kLakeEye;
        cameraTarget = kLakeTarget;
        SetView(&up);
    }
    SetDefaultView();
    DrawLakeReflections();
    viewport->Clear2(1, &screen, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawGroundDepth(100.0f);
    ResetWorldTransform();
    DrawLakeBirds();
    if (sceneIndex == 1) {
        cameraEye = sceneEye;
        cameraTarget = sceneTarget;
        SetView(&up);
    }

    Set2D(0.1f, 1000.0f);
    if (font) {
        BeginStateRecording();
        font->Render();
        EndStateRecording();
    }
    float fade = 0.0f;
    if (FadeAmount(lowCaps, msSinceMark, fade))
        DrawFade(fade);
    MoveDucksByMonth(m);

    if ((result = device->EndScene()) < 0)
        return result;
    return 0;
}
