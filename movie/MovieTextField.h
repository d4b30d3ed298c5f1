// A text field: a box with one text format, showing either its own text or a variable of a
// clip it is bound to (as the movie's dynamic fields are), never selectable.
#pragma once

#include "MovieCanvas.h"
#include "MovieClip.h"

class MovieTextField : public MovieClip {
public:
    MovieTextField(std::string name, double width, double height, MovieTextFormat format, std::string text = {});

    double width;
    double height;
    MovieTextFormat format;
    std::string text;

    // From now on the field shows the variable of scope.
    void Bind(const MovieClip* scope, std::string variable);
    std::string Shown() const;

    void Draw(MovieCanvas& canvas) const override;

private:
    const MovieClip* scope = nullptr;
    std::string variable;
};
