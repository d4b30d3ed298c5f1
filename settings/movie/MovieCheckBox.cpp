// Check boxes: a framed box and its tick.
#include "MovieCheckBox.h"

#include "MovieLooks.h"

#include <movie/MovieShape.h>

// Draws the box in three looks that differ only in edge colour and lays one hidden tick over them.
// The tick's visibility is the whole checked state, and no press handler is set here, so the owner
// must call SetChecked.
MovieCheckBox::MovieCheckBox(std::string name) : MovieButton(std::move(name), Size, Size)
{
    const std::pair<Look, MovieColor> looks[] = {
        {Look::Normal, MovieLooks::ControlEdge}, {Look::Over, MovieLooks::LabelOver}, {Look::Pressed, {230, 200, 0}}};
    for (const auto& [look, edge] : looks)
        SetLook<MovieShape>(look, "", [edge = edge](MovieCanvas& canvas) {
            canvas.FillRect(0, 0, Size, Size, MovieLooks::White);
            canvas.FrameRect(0, 0, Size, Size, edge);
            canvas.FrameRect(1, 1, Size - 2, Size - 2, edge);
        });
    check = Add<MovieShape>("check", [](MovieCanvas& canvas) {
        // Three copies of the stroke, each one unit lower, make the tick thicker.
        for (int i = 0; i < 3; ++i) {
            canvas.Line(3.5, 7.5 + i, 6.5, 10.5 + i, MovieLooks::LabelNormal);
            canvas.Line(6.5, 10.5 + i, 12.5, 3.5 + i, MovieLooks::LabelNormal);
        }
    });
    check->visible = false;
}
