// The stage: frames, pointer input, drawing and the ways out of the movie.
#include "MovieStage.h"

#include "MovieButton.h"
#include "MovieCanvas.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr char FSCommandPrefix[] = "FSCommand:";

// Parents come before children. The child count is read again at each step, so children that a
// clip adds during its own visit are visited too.
template <class Visit> void EachClip(MovieClip& clip, const Visit& visit)
{
    visit(clip);
    // By position: a clip's event may add or remove its own children, never its parent's.
    for (std::size_t i = 0; i < clip.Children().size(); ++i)
        EachClip(*clip.Children()[i], visit);
}

// Gathers buttons in drawing order, so later ones lie on top. A hidden clip leaves out its whole
// subtree.
void CollectButtons(const MovieClip& clip, std::vector<MovieButton*>& buttons)
{
    if (!clip.visible)
        return;
    if (auto* button = dynamic_cast<MovieButton*>(const_cast<MovieClip*>(&clip)))
        buttons.push_back(button);
    for (const auto& child : clip.Children())
        CollectButtons(*child, buttons);
}

void DrawClip(const MovieClip& clip, MovieCanvas& canvas)
{
    if (!clip.visible)
        return;
    // Set anew for each clip, because drawing a sibling's children has moved the origin.
    canvas.SetOrigin(clip.StageX(), clip.StageY());
    clip.Draw(canvas);
    for (const auto& child : clip.Children())
        DrawClip(*child, canvas);
}

// Starts the desktop's opener on the address, passed as one argument; the opener is reaped
// when it ends.
void OpenWithDesktop(const std::string& address)
{
    char opener[] = "xdg-open";
    std::string argument = address;
    char* arguments[] = {opener, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0)
        return;
    // Waiting on a detached thread keeps the movie running and leaves no zombie process.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

} // namespace

// This link is what MovieClip::Stage finds from anywhere in the tree; the root must not be null.
MovieStage::MovieStage(std::unique_ptr<MovieClip> newRoot) : root(std::move(newRoot)) { root->stage = this; }

void MovieStage::GetURL(const std::string& address, const std::string& window)
{
    // sizeof counts the terminating zero, hence the - 1. "FSCommand:quit" passes "quit" on.
    if (address.compare(0, sizeof FSCommandPrefix - 1, FSCommandPrefix) == 0) {
        if (onFSCommand)
            onFSCommand(address.substr(sizeof FSCommandPrefix - 1), window);
        return;
    }
    // No colon and no leading slash means relative: "help/a.html" with base "/opt/m" opens
    // "/opt/m/help/a.html".
    const bool relative = address.find(':') == std::string::npos && (address.empty() || address[0] != '/');
    OpenWithDesktop(relative && !base.empty() ? base + "/" + address : address);
}

void MovieStage::AdvanceFrame()
{
    EachClip(*root, [](MovieClip& clip) { clip.OnEnterFrame(); });
}

MovieButton* MovieStage::ButtonAt(double x, double y) const
{
    std::vector<MovieButton*> buttons;
    CollectButtons(*root, buttons);
    // Backwards, so that the topmost of overlapping buttons wins.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->Hit(x, y))
            return *it;
    return nullptr;
}

// While a button is held the others stay normal, even under the pointer; the held one looks
// pressed just while the pointer is on it.
void MovieStage::UpdateLooks()
{
    std::vector<MovieButton*> buttons;
    CollectButtons(*root, buttons);
    MovieButton* over = ButtonAt(mouseX, mouseY);
    for (MovieButton* button : buttons) {
        if (button == pressed)
            button->ShowLook(button == over ? MovieButton::Look::Pressed : MovieButton::Look::Normal);
        else
            button->ShowLook(button == over && pressed == nullptr ? MovieButton::Look::Over : MovieButton::Look::Normal);
    }
}

void MovieStage::MouseMove(double x, double y)
{
    mouseX = x;
    mouseY = y;
    UpdateLooks();
}

void MovieStage::MouseDown(double x, double y)
{
    mouseX = x;
    mouseY = y;
    EachClip(*root, [](MovieClip& clip) { clip.OnMouseDown(); });
    // Looked up after the clip events, so a button they show or hide already counts.
    pressed = ButtonAt(x, y);
    UpdateLooks();
    if (pressed && pressed->onPress)
        pressed->onPress();
}

void MovieStage::MouseUp(double x, double y)
{
    mouseX = x;
    mouseY = y;
    EachClip(*root, [](MovieClip& clip) { clip.OnMouseUp(); });
    MovieButton* released = pressed;
    // Cleared before the looks are updated, so the button can go back to its pointer-over look,
    // and before the handler runs.
    pressed = nullptr;
    const bool over = released && ButtonAt(x, y) == released;
    UpdateLooks();
    if (over && released->onRelease)
        released->onRelease();
}

void MovieStage::Draw(MovieCanvas& canvas) const { DrawClip(*root, canvas); }
