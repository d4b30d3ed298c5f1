// The stage: 500 by 500 pixels on white, one root clip, an enter-frame at 12 frames per
// second, the pointer, and the movie's two ways out: FSCommand to the host and addresses
// opened in the browser. The host sets root variables with SetVariable.
#pragma once

#include "MovieClip.h"

#include <functional>
#include <memory>
#include <string>

class MovieButton;
class MovieCanvas;

class MovieStage {
public:
    static constexpr double Width = 500;
    static constexpr double Height = 500;
    static constexpr int FrameRate = 12;

    explicit MovieStage(std::unique_ptr<MovieClip> root);

    MovieClip& Root() { return *root; }

    // The host's side: a command with its argument, and root variables.
    std::function<void(const std::string& command, const std::string& argument)> onFSCommand;
    void SetVariable(const std::string& variable, const std::string& value) { root->SetVariable(variable, value); }

    // The movie's getURL: "FSCommand:" and a command go to the host with window as the
    // argument; any other address is opened by the desktop's opener (xdg-open), a relative
    // one taken from the base folder.
    void GetURL(const std::string& address, const std::string& window);
    std::string base;

    // One frame: the enter-frame event of every clip, parents before children.
    void AdvanceFrame();

    // Pointer input in stage pixels. A press first reaches the mouse-down event of every clip,
    // then the topmost shown button under the pointer; a release first reaches every clip's
    // mouse-up event, then the button it pressed when the pointer is still over it.
    void MouseMove(double x, double y);
    void MouseDown(double x, double y);
    void MouseUp(double x, double y);
    double MouseX() const { return mouseX; }
    double MouseY() const { return mouseY; }

    void Draw(MovieCanvas& canvas) const;

private:
    MovieButton* ButtonAt(double x, double y) const;
    void UpdateLooks();

    std::unique_ptr<MovieClip> root;
    double mouseX = -1;
    double mouseY = -1;
    MovieButton* pressed = nullptr;
};
