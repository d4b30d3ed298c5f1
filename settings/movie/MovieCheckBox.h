// The check box: a box whose inner clip `check` (the tick) is visible while it is checked.
#pragma once

#include <movie/MovieButton.h>

class MovieCheckBox : public MovieButton {
public:
    static constexpr double Size = 16;

    explicit MovieCheckBox(std::string name);

    bool Checked() const { return check->visible; }
    void SetChecked(bool checked) { check->visible = checked; }

private:
    MovieClip* check;
};
