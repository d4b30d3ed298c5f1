// A button: a hit rectangle at its origin and three looks (normal, pointer over, pressed),
// each a clip of which the stage shows the one that fits; press and release handlers.
#pragma once

#include "MovieClip.h"

#include <functional>

class MovieButton : public MovieClip {
public:
    enum class Look { Normal, Over, Pressed };

    MovieButton(std::string name, double width, double height);

    double width;
    double height;
    std::function<void()> onPress;
    // Called when the pointer is let go over the button that it pressed.
    std::function<void()> onRelease;

    // Gives the look its clip (drawn in the button's coordinates).
    template <class Clip, class... Args> Clip* SetLook(Look look, Args&&... args)
    {
        Clip* clip = Add<Clip>(std::forward<Args>(args)...);
        looks[static_cast<int>(look)] = clip;
        ShowLook(current);
        return clip;
    }
    void ShowLook(Look look);
    Look CurrentLook() const { return current; }

    // The stage point lies in the hit rectangle.
    bool Hit(double stageX, double stageY) const;

private:
    MovieClip* looks[3] = {nullptr, nullptr, nullptr};
    Look current = Look::Normal;
};
