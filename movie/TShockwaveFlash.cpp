// The movie control: frames, input and drawing on its form's window.
#include "TShockwaveFlash.h"

#include "MovieCanvas.h"

#include <platform/win32_sdl.h>

#include <algorithm>

// Commands reach the host through a lambda that looks at onFSCommand when a command arrives, not
// now, so a handler set later through SetOnFSCommand still gets them. Without a handler they are
// dropped.
TShockwaveFlash::TShockwaveFlash(TForm& form, std::unique_ptr<MovieClip> movie, int width, int height)
    : form(form), stage(std::move(movie)), width(width), height(height)
{
    stage.base = form.Application().ExeFolder();
    stage.onFSCommand = [this](const std::string& command, const std::string& argument) {
        if (onFSCommand)
            onFSCommand(command, argument);
    };
    form.InsertControl(this);
}

TShockwaveFlash::~TShockwaveFlash() { ReleaseRenderer(); }

// The canvas was built on the renderer, so it goes first. Clearing the pointer makes a second call
// harmless, as when the destructor follows WindowDestroyed, and lets Paint create a new pair.
void TShockwaveFlash::ReleaseRenderer()
{
    canvas.reset();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

void TShockwaveFlash::WindowDestroyed() { ReleaseRenderer(); }

void TShockwaveFlash::SetSize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
}

void TShockwaveFlash::SetVariable(const std::string& variable, const std::string& value)
{
    stage.SetVariable(variable, value);
}

// Undoes the scale and centring that Paint gives the canvas, so both must use the same formula.
// For a 400 by 300 stage in an 800 by 800 control the scale is 2 and the top margin 100, so y =
// 100 becomes stage y = 0.
void TShockwaveFlash::StagePoint(int x, int y, double& stageX, double& stageY) const
{
    const double scale = std::min(width / MovieStage::Width, height / MovieStage::Height);
    stageX = (x - (width - MovieStage::Width * scale) / 2) / scale;
    stageY = (y - (height - MovieStage::Height * scale) / 2) / scale;
}

void TShockwaveFlash::MouseMessage(UINT message, int x, int y)
{
    if (x >= width || y >= height)
        return;
    double stageX;
    double stageY;
    StagePoint(x, y, stageX, stageY);
    if (message == WM_MOUSEMOVE)
        stage.MouseMove(stageX, stageY);
    else if (message == WM_LBUTTONDOWN)
        stage.MouseDown(stageX, stageY);
    else if (message == WM_LBUTTONUP)
        stage.MouseUp(stageX, stageY);
}

// Plays at most one frame per call. With a period of 40 and a frame due at 1000, a call at 1010
// sets the next to 1040, keeping the rhythm; a call at 1100 is over a period late and sets 1140.
void TShockwaveFlash::Idle()
{
    const Uint64 now = SDL_GetTicks64();
    const Uint64 period = 1000 / MovieStage::FrameRate;
    if (now < nextFrame)
        return;
    // Frames missed while the program was blocked are not made up.
    nextFrame = nextFrame == 0 || now - nextFrame > period ? now + period : nextFrame + period;
    stage.AdvanceFrame();
    Paint();
}

void TShockwaveFlash::Paint()
{
    SDL_Window* window = Win32SdlWindow(form.Handle());
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0)
        return;
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer == nullptr)
            return;
        canvas = std::make_unique<MovieCanvas>(renderer);
    }
    const double scale = std::min(width / MovieStage::Width, height / MovieStage::Height);
    // The clear fills the margins beside the scaled stage too, so they come out white.
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    canvas->SetView(scale, (width - MovieStage::Width * scale) / 2, (height - MovieStage::Height * scale) / 2);
    canvas->SetOrigin(0, 0);
    stage.Draw(*canvas);
    SDL_RenderPresent(renderer);
}
