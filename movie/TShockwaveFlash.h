// The movie control on a form: it plays one movie on its stage, scaled into the control's
// size keeping the stage's shape (scale mode "ShowAll"), at the stage's frame rate, with
// the form's pointer input. The player draws no context menu of its own, so the Menu
// property only records the host's choice.
#pragma once

#include "IShockwaveFlash.h"
#include "MovieStage.h"

#include <platform/vcl_forms.h>

#include <SDL.h>

#include <memory>

class MovieCanvas;

class TShockwaveFlash : public IShockwaveFlash, public TControl {
public:
    TShockwaveFlash(TForm& form, std::unique_ptr<MovieClip> movie, int width, int height);
    ~TShockwaveFlash() override;

    void SetSize(int width, int height) override;
    void SetMenu(bool newMenu) override { menu = newMenu; }
    void SetOnFSCommand(FSCommandHandler handler) override { onFSCommand = std::move(handler); }
    void SetVariable(const std::string& variable, const std::string& value) override;

    void MouseMessage(UINT message, int x, int y) override;
    // Plays the frames that are due and draws the stage.
    void Idle() override;
    // Lets go of what it drew with before the window's SDL window goes.
    void WindowDestroyed() override;

    MovieStage& Stage() { return stage; }

private:
    void StagePoint(int x, int y, double& stageX, double& stageY) const;
    void Paint();
    void ReleaseRenderer();

    TForm& form;
    MovieStage stage;
    int width;
    int height;
    bool menu = true;
    FSCommandHandler onFSCommand;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<MovieCanvas> canvas;
    Uint64 nextFrame = 0;
};
