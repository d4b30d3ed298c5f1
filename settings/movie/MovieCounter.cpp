// Counters: held buttons step the value once per frame.
#include "MovieCounter.h"

#include "MovieLooks.h"

#include <movie/MovieNumber.h>
#include <movie/MovieShape.h>
#include <movie/MovieTextField.h>

#include <cmath>

namespace {

// Steps a number, kept as text in cnt, while a button is held. The buttons only set or clear doInc
// and doDec; OnEnterFrame does the stepping and writes the variable val, to which the text field
// is bound. Init must run first, because it connects the buttons and lets OnEnterFrame work.
constexpr double ButtonSize = 20;

void PaintSign(MovieCanvas& canvas, bool plus, MovieColor face)
{
    canvas.FillRect(0, 0, ButtonSize, ButtonSize, face);
    canvas.FrameRect(0, 0, ButtonSize, ButtonSize, MovieLooks::ControlEdge);
    canvas.FillRect(5, 9, 10, 2, MovieLooks::White);
    if (plus)
        canvas.FillRect(9, 5, 2, 10, MovieLooks::White);
}

MovieButton* AddSignButton(MovieClip& parent, const char* name, bool plus, double x)
{
    auto* button = parent.Add<MovieButton>(name, ButtonSize, ButtonSize);
    button->x = x;
    const std::pair<MovieButton::Look, MovieColor> looks[] = {{MovieButton::Look::Normal, MovieLooks::Control},
                                                               {MovieButton::Look::Over, MovieLooks::LabelOver},
                                                               {MovieButton::Look::Pressed, {230, 200, 0}}};
    for (const auto& [look, face] : looks)
        button->SetLook<MovieShape>(look, "", [plus, face = face](MovieCanvas& canvas) { PaintSign(canvas, plus, face); });
    return button;
}

// 125 shows as 2:05, 30 as 0:30.
std::string MinutesAndSeconds(double seconds)
{
    // Whole minutes are taken off first; for 125 that leaves 2 and 5, and a rest below 10 gets a
    // leading zero.
    const double minutes = std::floor(seconds / 60);
    const double rest = seconds - minutes * 60;
    return MovieNumberText(minutes) + (rest < 10 ? ":0" : ":") + MovieNumberText(rest);
}

} // namespace

MovieCounter::MovieCounter(std::string name) : MovieClip(std::move(name))
{
    Add<MovieShape>("", [](MovieCanvas& canvas) {
        canvas.FillRect(ButtonSize, 0, Width - 2 * ButtonSize, Height, MovieLooks::ControlEdge);
    });
    MovieTextFormat format;
    format.font = "Arial";
    format.size = 14;
    format.color = MovieLooks::White;
    format.align = MovieTextFormat::Align::Center;
    auto* value = Add<MovieTextField>("", Width - 2 * ButtonSize, Height, format);
    value->x = ButtonSize;
    // The field follows the variable, so code that changes cnt needs no call to redraw the text.
    value->Bind(this, "val");
    btnDec = AddSignButton(*this, "btnDec", false, 0);
    btnInc = AddSignButton(*this, "btnInc", true, Width - ButtonSize);
}

void MovieCounter::Init(double minimum, double maximum, double newStep)
{
    min = minimum;
    max = maximum;
    step = newStep;
    // A button held during an earlier setup must not go on stepping under the new range.
    doInc = false;
    doDec = false;
    // Text that is not a number fails both comparisons and stays in cnt as it came.
    const double value = MovieNumber(cnt);
    if (value > max)
        cnt = MovieNumberText(max);
    else if (value < min)
        cnt = MovieNumberText(min);
    btnDec->onPress = [this] { doDec = true; };
    btnDec->onRelease = [this] { doDec = false; };
    btnInc->onPress = [this] { doInc = true; };
    btnInc->onRelease = [this] { doInc = false; };
    initialized = true;
}

void MovieCounter::OnEnterFrame()
{
    if (!initialized)
        return;
    // A step that would pass the limit is left out, not shortened: with a maximum of 300 and a
    // step of 30, 290 stays 290. If both buttons are held, plus acts only when minus cannot.
    const double value = MovieNumber(cnt);
    // Written as comparisons that a value that is not a number fails, so it never steps.
    if (doDec && value - step >= min)
        cnt = MovieNumberText(value - step);
    else if (doInc && value + step <= max)
        cnt = MovieNumberText(value + step);
    // Read again so that the text shows the value after this frame's step. Text that is not a
    // number is shown unchanged.
    const double shown = MovieNumber(cnt);
    if (step > 1 && !std::isnan(shown))
        SetVariable("val", MinutesAndSeconds(shown));
    else
        SetVariable("val", cnt);
}
