// A clip drawn by a function: the movie's vector shapes (frames, fills, ticks, decoration).
#pragma once

#include "MovieClip.h"

#include <functional>

class MovieShape : public MovieClip {
public:
    using Painter = std::function<void(MovieCanvas&)>;

    MovieShape(std::string name, Painter painter) : MovieClip(std::move(name)), painter(std::move(painter)) {}

    void Draw(MovieCanvas& canvas) const override
    {
        if (painter)
            painter(canvas);
    }

private:
    Painter painter;
};
