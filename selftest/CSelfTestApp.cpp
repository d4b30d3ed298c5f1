#include <selftest/CSelfTestApp.h>

#include <IL/il.h>

#include <cstdlib>

namespace {

constexpr std::int32_t kSide = 100;
constexpr D3DCOLOR kClearColour = 0x80808080; // grey 128 with alpha 128
constexpr DWORD kTextureFactor = 0x80000000;
constexpr int kTextureResource = 103;
constexpr const char* kTextureName = "empty";

// Pre-transformed position with two texture-coordinate pairs (D3DFVF_XYZRHW | D3DFVF_TEX2).
struct VertexRhwTex2 {
    float x, y, z, rhw;
    float u0, v0, u1, v1;
};
constexpr DWORD kVertexRhwTex2FVF = D3DFVF_XYZRHW | D3DFVF_TEX2;

struct StageState {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};

// Stage 0 takes the texture, stage 1 multiplies colour and alpha by it again and stage 2 its
// alpha once more: the texture colour squared with alpha to the third power.
constexpr StageState kStageStates[] = {
    {0, D3DTSS_MINFILTER, D3DTFN_LINEAR},   {0, D3DTSS_MAGFILTER, D3DTFG_LINEAR},
    {0, D3DTSS_MIPFILTER, D3DTFP_NONE},     {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},   {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {1, D3DTSS_COLORARG1, D3DTA_TEXTURE},   {1, D3DTSS_COLORARG2, D3DTA_CURRENT},
    {1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},   {1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {1, D3DTSS_ALPHAARG2, D3DTA_CURRENT},   {2, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {2, D3DTSS_COLORARG1, D3DTA_CURRENT},   {2, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {2, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {2, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {0, D3DTSS_TEXCOORDINDEX, 0},           {1, D3DTSS_TEXCOORDINDEX, 0},
    {2, D3DTSS_TEXCOORDINDEX, 1},
};

} // namespace

std::int32_t CSelfTestApp::ComparePixel(const std::uint8_t bytes[4])
{
    for (std::size_t i = 0; i < kExpected.size(); ++i)
        if (std::abs(int(kExpected[i]) - int(bytes[i])) > kAllowed[i])
            return kMismatch;
    return kPassed;
}

HRESULT CSelfTestApp::OneTimeSceneInit()
{
    ilInit();
    width = kSide;
    height = kSide;
    fullScreen = false;
    return 0;
}

HRESULT CSelfTestApp::InitDeviceObjects()
{
    const HRESULT result = textures.LoadTexture(kTextureName, directDraw4, device, kTextureResource, 0, this);
    return result < 0 ? result : 0;
}

LRESULT CSelfTestApp::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
        quitRequested = true;
    return CDX6LogApp::MsgProc(window, message, wParam, lParam);
}

// The one frame of the run; the results of the device calls are not looked at.
HRESULT CSelfTestApp::ProcessFrame()
{
    D3DRECT whole{0, 0, width, height};
    viewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    device->BeginScene();
    DrawTestQuad();
    device->EndScene();
    // The loop ends once this frame has been presented.
    quitRequested = true;
    ReadBackPixel();
    return 0;
}

void CSelfTestApp::DrawTestQuad()
{
    for (const StageState& s : kStageStates)
        device->SetTextureStageState(s.stage, s.type, s.value);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, kTextureFactor);

    CTexture6* texture = textures.GetTexture(kTextureName);
    IDirect3DTexture2* d3dTexture = texture ? texture->GetD3DTexture() : nullptr;
    for (DWORD stage = 0; stage < 3; ++stage)
        device->SetTexture(stage, d3dTexture);

    const float side = static_cast<float>(kSide);
    VertexRhwTex2 strip[4] = {
        {0, side, 0, 1, 0, 1, 0, 1},
        {0, 0, 0, 1, 0, 0, 0, 0},
        {side, side, 0, 1, 1, 1, 1, 1},
        {side, 0, 0, 1, 1, 0, 1, 0},
    };
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kVertexRhwTex2FVF, strip, 4, D3DDP_WAIT);
}

// The first 32-bit word of the back buffer's memory, whatever its pixel format. A back buffer
// that cannot be locked gives no pixel to compare, which fails the test.
void CSelfTestApp::ReadBackPixel()
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(DDSURFACEDESC2);
    if (backBuffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) < 0) {
        testResult = kMismatch;
        return;
    }
    testResult = ComparePixel(static_cast<const std::uint8_t*>(desc.lpSurface));
    backBuffer->Unlock(nullptr);
}
