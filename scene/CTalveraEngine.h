// The scene engine: the one object of the screen saver, built by WinMain in every mode. Until
// the season scene is drawn, each frame shows the cleared back buffer.
#pragma once

#include <saver/CSaverEngine.h>

class CTalveraEngine : public CSaverEngine {
public:
    // Shows the loading picture; the scene's own resources come with the scene.
    bool LoadResources() override;
    HRESULT ProcessFrame() override;
    LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(int id, int param) override;

    // The colour the back buffer is cleared to before the frame is drawn: the dark blue of a
    // lake at night.
    static constexpr D3DCOLOR kClearColor = 0x00102040;
};
