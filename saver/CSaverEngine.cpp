#include <saver/CSaverEngine.h>

#include <framework/D3DMath.h>

#include <cstdlib>

namespace {

// A mouse that moves further than this (in either direction) ends the saver.
constexpr int kMouseTolerance = 5;

} // namespace

CSaverEngine::CSaverEngine() { CSaver::Init(GetModuleHandleA(nullptr)); }

CSaverEngine::~CSaverEngine() = default;

HRESULT CSaverEngine::OneTimeSceneInit()
{
    std::srand(GetTickCount());
    ShowCursor(FALSE);
    return 0;
}

HRESULT CSaverEngine::FinalCleanup()
{
    ShowCursor(TRUE);
    return 0;
}

HRESULT CSaverEngine::ProcessFrame()
{
    D3DMATRIX world;
    MatrixIdentity(&world);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    const D3DVECTOR up{0.0f, 1.0f, 0.0f};
    SetView(&up);
    SetPerspective(90.0f, 0.1f, 1000.0f);
    Update(frameTimeMs);
    return 0;
}

// The vertical angle is the given one times the aspect, so 90 degrees at 4:3 looks 120 degrees
// high.
HRESULT CSaverEngine::SetPerspective(float fovDegrees, float zNear, float zFar)
{
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fovY = fovDegrees * aspect * 0.017453289f;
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

bool CSaverEngine::OpenResources(const char* installFolder)
{
    installDir = installFolder;
    const std::string path = installDir + "\\resources";
    return archive.Open(path.c_str()) >= 0;
}

// Any key, a mouse button, a larger mouse move, or the window losing activation ends the
// saver. No password check applies on this system, so the saver ends at once.
LRESULT CSaverEngine::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool end = false;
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
    if (end)
        quitRequested = true;
    return CDX6App::MsgProc(window, message, wParam, lParam);
}
