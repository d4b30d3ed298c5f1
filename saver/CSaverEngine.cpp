/*
 * Runs the saver on top of CDX6App: prepares the session, loads textures and sounds from an
 * archive, draws frames and decides when to quit. OpenResources has to open the archive before
 * anything is loaded from it, and InitDeviceObjects starts the texture manager and the audio
 * before LoadResources, since LoadTexture and LoadSound go through them. ProcessFrame sets up the
 * 3D transforms and then calls Update. MsgProc turns input or lost activation into quitRequested
 * once VerifyPassword agrees.
 */
#include <saver/CSaverEngine.h>

#include <framework/D3DMath.h>
#include <framework/Vertices.h>

#include <IL/il.h>

#include <cstdlib>

namespace {

// A mouse that moves further than this (in either direction) ends the saver.
constexpr int kMouseTolerance = 5;

// The virtual screen of Set2D.
constexpr float kVirtualWidth = 1024.0f;
constexpr float kVirtualHeight = 768.0f;

// The splash picture's place at the centre of the screen.
constexpr LONG kSplashHalfWidth = 320;
constexpr LONG kSplashHalfHeight = 240;

constexpr float kDegreesToRadians = 0.017453289f;

} // namespace

// The command line is read last, once every part is built.
CSaverEngine::CSaverEngine() { CSaver::Init(GetModuleHandleA(nullptr)); }

// The members go in reverse order: the streamed sounds' file records first, the audio system
// last; the audio thread that read those records has ended in DeleteDeviceObjects.
CSaverEngine::~CSaverEngine() = default;

HRESULT CSaverEngine::OneTimeSceneInit()
{
    std::srand(GetTickCount());
    ShowCursor(FALSE);
    ilInit();
    // Needs the mode that the constructor read from the command line.
    InitPassword();
    return 0;
}

HRESULT CSaverEngine::InitDeviceObjects()
{
    texManager.Init(directDraw4, device);
    // Without the audio thread the saver runs silent.
    audio.Start(hWnd, false);

    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    primarySurface->GetSurfaceDesc(&description);
    screenFormat = CTexManager6::ClassifyPixelFormat(&description.ddpfPixelFormat);
    if (screenFormat == TEXFMT_UNKNOWN)
        return E_FAIL;
    if (!LoadResources())
        return E_FAIL;
    // Comes last, so a failed start leaves the system's setting alone.
    DisableSystemSaver();
    return 0;
}

HRESULT CSaverEngine::RestoreDeviceObjects() { return texManager.RestoreSurfaces(device); }

HRESULT CSaverEngine::DeleteDeviceObjects()
{
    audio.Stop();
    texManager.ReleaseAll();
    return 0;
}

HRESULT CSaverEngine::FinalCleanup()
{
    RestoreSystemSaver();
    // Takes back the ShowCursor(FALSE) of OneTimeSceneInit, as the calls are counted.
    ShowCursor(TRUE);
    return 0;
}

HRESULT CSaverEngine::ProcessFrame()
{
    // World, view and projection are set anew for the frame, so what Set2D left behind in the last
    // one does not carry over.
    ResetWorldTransform();
    const D3DVECTOR up{0.0f, 1.0f, 0.0f};
    SetView(&up);
    SetPerspective(90.0f, 0.1f, 1000.0f);
    Update(frameTimeMs);
    return 0;
}

LRESULT CSaverEngine::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that the password dialog's own loop hands back apply no end rule.
    if (!checkingPassword) {
        bool end = false;
        // Once the device is ready, a message that finds our window inactive or minimized ends the
        // saver; before that, activation is not looked at.
        if (deviceReady && (GetActiveWindow() != hWnd || IsIconic(hWnd))) {
            end = true;
        } else {
            switch (message) {
            case WM_KEYDOWN:
                if (wParam < 256)
                    keyState[wParam] = 1;
                end = true;
                break;
            case WM_KEYUP:
                if (wParam < 256)
                    keyState[wParam] = 0;
                break;
            case WM_MOUSEMOVE: {
                const int x = LOWORD(static_cast<DWORD_PTR>(lParam));
                const int y = HIWORD(static_cast<DWORD_PTR>(lParam));
                // Each axis is compared by itself with the stored position: 5 pixels off is still
                // allowed, 6 ends the saver.
                end = std::abs(x - mouseX) > kMouseTolerance || std::abs(y - mouseY) > kMouseTolerance;
                break;
            }
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
                end = true;
                break;
            default:
                break;
            }
        }
        if (end) {
            passwordWindow = hWnd;
            if (VerifyPassword())
                quitRequested = true;
        }
    }
    return CDX6App::MsgProc(window, message, wParam, lParam);
}

HRESULT CSaverEngine::Set2D(float zNear, float zFar)
{
    D3DMATRIX projection;
    // The negative height turns y downwards. With the world offset below, (0, 0) moves to (-512,
    // -384) and lands at the top left, while (1024, 768) lands at the bottom right.
    MatrixOrthoLH(&projection, kVirtualWidth, -kVirtualHeight, zNear, zFar);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);

    const D3DVECTOR eye{0.0f, 0.0f, 0.0f};
    const D3DVECTOR at{0.0f, 0.0f, 1.0f};
    const D3DVECTOR up{0.0f, 1.0f, 0.0f};
    D3DMATRIX view;
    MatrixLookAtLH(&view, &eye, &at, &up);
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);

    D3DMATRIX world;
    MatrixIdentity(&world);
    // The 0.2 becomes the depth of sprites drawn at z 0, so zNear and zFar must enclose it.
    const D3DVECTOR offset{-kVirtualWidth / 2.0f, -kVirtualHeight / 2.0f, 0.2f};
    MatrixTranslate(&world, &offset);
    return device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
}

// The angle is multiplied by the aspect, not divided by it, so 90 degrees at 4:3 looks 120
// degrees high.
HRESULT CSaverEngine::SetPerspective(float fovDegrees, float zNear, float zFar)
{
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fovY = fovDegrees * aspect * kDegreesToRadians;
    D3DMATRIX projection;
    MatrixPerspectiveFovLH(&projection, fovY, aspect, zNear, zFar);
    return device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
}

HRESULT CSaverEngine::SetView(const D3DVECTOR* up)
{
    D3DMATRIX view;
    MatrixLookAtLH(&view, &cameraEye, &cameraTarget, up);
    return device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
}

bool CSaverEngine::LoadResources() { return true; }

HRESULT CSaverEngine::ResetWorldTransform()
{
    D3DMATRIX world;
    MatrixIdentity(&world);
    return device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
}

bool CSaverEngine::OpenResources(const char* installFolder)
{
    installDir = installFolder;
    const std::string path = installDir + "\\resources";
    return archive.Open(path.c_str()) >= 0;
}

bool CSaverEngine::LoadTexture(const char* name, const char* archivePath, TexFormatChoice formatChoice,
                               TexMemory memory, TexFlags flags)
{
    VeskVFS::KVeskFile file;
    if (archive.OpenFile(archivePath, file) < 0) {
        // Neither LoadTexture nor LoadSound clears this flag, so one check after several loads
        // tells whether a file could not be opened.
        errorFlag = true;
        return false;
    }
    texManager.LoadFromMemory(name, file.data, file.size, formatChoice, memory, flags);
    return true;
}

HRESULT CSaverEngine::ShowSplash(const char* archivePath)
{
    LoadTexture("splash", archivePath, screenFormat, TEXMEM_MANAGED, TEXFLAG_PLAIN);
    RECT source{0, 0, texManager.GetWidth("splash"), texManager.GetHeight("splash")};
    const LONG centreX = static_cast<LONG>(width / 2);
    const LONG centreY = static_cast<LONG>(height / 2);
    // 640 by 480 about the centre, whatever the picture's size: on a 1024 by 768 screen this is
    // 192 to 832 across and 144 to 624 down.
    RECT destination{centreX - kSplashHalfWidth, centreY - kSplashHalfHeight, centreX + kSplashHalfWidth,
                     centreY + kSplashHalfHeight};
    const HRESULT result =
        primarySurface->Blt(&destination, texManager.GetSurface("splash"), &source, DDBLT_WAIT, nullptr);
    return result < 0 ? result : 1;
}

HRESULT CSaverEngine::DrawSprite(const char* textureName, float x1, float y1, float x2, float y2, bool alphaBlend,
                                 bool zWrite, bool alphaTest)
{
    BeginStateRecording();
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, alphaBlend);
    // Depth is tested whatever zWrite says, so a sprite can be hidden by nearer drawing without
    // entering the depth buffer itself.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, zWrite);
    device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, alphaTest);
    // With the alpha test on, only pixels with an alpha of 129 or more are drawn.
    device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 128);
    device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);

    // Strip order is bottom left, top left, bottom right, top right as Set2D lays out the screen,
    // with (x1, y1) taking the texture's top-left corner. The fields must stay x, y, z, u, v to
    // match the vertex format below.
    VertexTex quad[4] = {
        {x1, y2, 0.0f, 0.0f, 1.0f},
        {x1, y1, 0.0f, 0.0f, 0.0f},
        {x2, y2, 0.0f, 1.0f, 1.0f},
        {x2, y1, 0.0f, 1.0f, 0.0f},
    };
    device->SetTexture(0, texManager.GetTexture(textureName));
    // Kept until recording has ended, so that a failed draw does not skip EndStateRecording.
    const HRESULT result =
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_TEX1, quad, 4, D3DDP_WAIT);
    EndStateRecording();
    return result < 0 ? result : 0;
}

HRESULT CSaverEngine::DrawGrid(IDirect3DTexture2*, const D3DVECTOR*) { return 0; }

bool CSaverEngine::LoadSound(const char* archivePath, CAudio** out, bool streaming, int instances)
{
    // A streamed sound reads its file's bytes while it plays, so its record outlives this call.
    VeskVFS::KVeskFile local;
    VeskVFS::KVeskFile* record = &local;
    if (streaming) {
        // Held by pointer, so a record's address stays the same while the list grows under sounds
        // already playing.
        streamedSoundFiles.push_back(std::make_unique<VeskVFS::KVeskFile>());
        record = streamedSoundFiles.back().get();
    }
    if (archive.OpenFile(archivePath, *record) < 0) {
        errorFlag = true;
        // The caller's sound pointer is left as it was.
        return false;
    }
    *out = audio.CreateSound(record->data, record->size, streaming, instances);
    return true;
}

void CSaverEngine::PlaySound(CAudio* sound, float volume, float pan, bool loop)
{
    audio.PlayEx(sound, volume, pan, loop, 0);
}
