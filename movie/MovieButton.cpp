// Buttons: hit test and the look on show.
#include "MovieButton.h"

MovieButton::MovieButton(std::string name, double width, double height)
    : MovieClip(std::move(name)), width(width), height(height)
{
}

void MovieButton::ShowLook(Look look)
{
    current = look;
    // A look without a clip of its own shows the normal one.
    MovieClip* shown = looks[static_cast<int>(look)] ? looks[static_cast<int>(look)] : looks[0];
    for (MovieClip* clip : looks)
        if (clip)
            clip->visible = clip == shown;
}

bool MovieButton::Hit(double stageX, double stageY) const
{
    const double left = StageX();
    const double top = StageY();
    return stageX >= left && stageX < left + width && stageY >= top && stageY < top + height;
}
