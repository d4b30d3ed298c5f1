/*
 * Shows the splash picture at loading, then gives each frame a cleared back buffer after the base
 * engine's own frame work.
 */
#include <scene/CTalveraEngine.h>

bool CTalveraEngine::LoadResources()
{
    ShowSplash("splash.jpg");
    return true;
}

HRESULT CTalveraEngine::ProcessFrame()
{
    HRESULT result = CSaverEngine::ProcessFrame();
    if (result < 0)
        return result;
    // Clear2 works on the current render target, so the back buffer has to be set first.
    if ((result = SetRenderSurface(backBuffer, nullptr)) < 0)
        return result;
    D3DRECT screen{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    result = viewport->Clear2(1, &screen, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColor, 1.0f, 0);
    // Success codes above 0 become 0.
    return result < 0 ? result : 0;
}

LRESULT CTalveraEngine::MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CSaverEngine::MsgProc(window, message, wParam, lParam);
}

// Nothing arms a timer before the year clock and its timed events exist.
void CTalveraEngine::OnTimer(int, int) {}
