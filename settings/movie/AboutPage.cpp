// The information page and its logo buttons.
#include "AboutPage.h"

#include "MovieLooks.h"
#include "SettingsMovie.h"

#include <movie/MovieShape.h>
#include <movie/MovieStage.h>
#include <movie/MovieTextField.h>

#include <cmath>

namespace {

// The page that both logos open, beside the programs in the install folder.
constexpr char ReadmeName[] = "README.md";

// A small painted lake: sky, sun, two hills, water with a sparkle.
void PaintLake(MovieCanvas& canvas)
{
    // The picture is built from back to front, so each step may cover the one before. The horizon
    // lies at 55 percent of the height: 66 below the top edge, at 88 on the page.
    const double x = 30;
    const double y = 22;
    const double w = 200;
    const double h = 120;
    canvas.VerticalGradient(x, y, w, h * 0.55, {120, 170, 226}, {214, 232, 246});
    canvas.FillCircle(x + 150, y + 30, 13, {255, 236, 170});
    // Each hill is a row of columns one unit wide, filled from its outline down to the horizon.
    // Since y grows downwards, a larger sine gives a higher hill.
    for (int column = 0; column < static_cast<int>(w); ++column) {
        const double t = column / w;
        const double far = h * 0.55 - 22 * std::sin(t * 3.1 + 0.4) - 8;
        const double near = h * 0.55 - 14 * std::sin(t * 2.2 + 1.9) + 2;
        canvas.FillRect(x + column, y + far, 1, h * 0.55 - far, {96, 132, 118});
        // The near outline sinks below the horizon about halfway across: at column 99 it is at
        // about 65.9, at column 100 just past 66. From there the height would be negative, so
        // nothing is drawn.
        if (near < h * 0.55)
            canvas.FillRect(x + column, y + near, 1, h * 0.55 - near, {62, 104, 78});
    }
    canvas.VerticalGradient(x, y + h * 0.55, w, h * 0.45, {70, 118, 170}, {30, 62, 112});
    // The sparkle is five bars, each 7 further right, 6 lower and 4 narrower than the last, from
    // 26 down to 10 wide.
    for (int i = 0; i < 5; ++i)
        canvas.FillRect(x + 118 + i * 7, y + h * 0.62 + i * 6, 26 - i * 4, 1.5, {255, 246, 210, 150});
    canvas.FrameRect(x, y, w, h, MovieLooks::PanelEdge);
}

// A round badge with the maker's name under it.
MovieButton* AddLogo(MovieClip& page, const char* name, const char* label, double x, double y, MovieColor ring)
{
    // The badge is centred at 42, half the button's width. Its circles end at 43, and the label
    // fills 46 to 66, the bottom edge.
    auto* button = page.Add<MovieButton>(name, 84, 66);
    button->x = x;
    button->y = y;
    const std::pair<MovieButton::Look, MovieColor> looks[] = {
        {MovieButton::Look::Normal, MovieLooks::LabelNormal}, {MovieButton::Look::Over, MovieLooks::LabelOver},
        {MovieButton::Look::Pressed, {230, 200, 0}}};
    for (const auto& [look, text] : looks) {
        // The three looks share the same badge and differ only in the label's colour. The ring
        // colour is captured by value, so painting does not depend on this call's parameters.
        auto* face = button->SetLook<MovieShape>(look, "", [ring](MovieCanvas& canvas) {
            canvas.FillCircle(42, 22, 21, ring);
            canvas.FillCircle(42, 22, 15, MovieLooks::White);
            canvas.FillCircle(42, 22, 9, ring);
        });
        MovieTextFormat format = MovieLooks::LabelFormat(text);
        face->Add<MovieTextField>("", 84, 20, format, label)->y = 46;
    }
    button->onPress = [&page] {
        // The stage is asked for at each press, not when the button is made; without one the press
        // does nothing.
        if (MovieStage* stage = page.Stage())
            stage->GetURL(ReadmeName, "_blank");
    };
    return button;
}

} // namespace

AboutPage::AboutPage(SettingsMovie&) : MovieClip("about")
{
    Add<MovieShape>("", PaintLake);
    MovieTextFormat title = MovieLooks::CaptionFormat(MovieTextFormat::Align::Left);
    title.size = 18;
    title.bold = true;
    auto* name = Add<MovieTextField>("", 220, 26, title, "Brinmoor");
    name->x = 26;
    name->y = 152;
    MovieTextFormat body = MovieLooks::CaptionFormat(MovieTextFormat::Align::Left);
    body.font = "Arial";
    body.size = 13;
    const char* lines[] = {"A lake through the four seasons,", "with wild ducks, geese and sand martins.",
                           "Video: the display mode.", "Scene: the scene and its seasons.",
                           "Others: birds, sound and music."};
    // The count must match the array. The lines start at 180 and the last one at 256.
    for (int i = 0; i < 5; ++i) {
        auto* line = Add<MovieTextField>("", 250, 20, body, lines[i]);
        line->x = 26;
        line->y = 180 + i * 19;
    }
    btnVesk = AddLogo(*this, "btnVesk", "Vesk", 279.4, 113.85, {46, 92, 190});
    btnGlimfen = AddLogo(*this, "btnGlimfen", "Glimfen", 362.5, 196.8, {40, 160, 120});
}
