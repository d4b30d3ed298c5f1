// The page of bird counts, sound and music.
#include "SettingsPage.h"

#include "../SplitField.h"
#include "MovieLooks.h"
#include "SettingsMovie.h"

#include <movie/MovieShape.h>

namespace {

// Shows the bird counters and the two sound boxes, and exchanges them with the host as one record
// in the root variable st. The first frame stores a default record and then sends GetSettings, so
// the page has values at once and takes the host's when they come. OnEnterFrame empties st after
// reading it, which leaves later edits alone until Save collects them.
MovieCounter* AddCounter(MovieClip& page, const char* name, const char* caption, double y)
{
    // The right-aligned caption ends at 400, about 12 pixels before the counter.
    MovieLooks::AddCaption(page, caption, 200, y - 1, 200);
    auto* counter = page.Add<MovieCounter>(name);
    counter->x = 411.95;
    counter->y = y;
    return counter;
}

MovieCheckBox* AddBox(MovieClip& page, const char* name, const char* caption, double y)
{
    MovieLooks::AddCaption(page, caption, 300, y - 3, 135);
    auto* box = page.Add<MovieCheckBox>(name);
    box->x = 445.85;
    box->y = y;
    // Each box flips on its own, unlike the scene page's boxes, where one choice clears the
    // others.
    box->onPress = [box] { box->SetChecked(!box->Checked()); };
    return box;
}

// A duck on the water, facing left, its body and head seen from the side.
void PaintDuck(MovieCanvas& canvas, double x, double y, double size, MovieColor body, MovieColor head)
{
    canvas.FillCircle(x, y, size, body);
    canvas.FillCircle(x + size * 0.9, y - size * 0.35, size * 0.55, body);
    canvas.FillCircle(x - size * 0.75, y - size * 0.95, size * 0.45, head);
    canvas.FillRect(x - size * 1.55, y - size * 0.95, size * 0.5, size * 0.22, {232, 176, 40});
    // Drawn last in the water's colour, so it hides the body from 0.2 of size below its centre and
    // the duck seems to float.
    canvas.FillRect(x - size * 1.4, y + size * 0.2, size * 2.9, size * 0.9, {58, 104, 160});
}

// The page picture: a stretch of water with two ducks and a martin over it.
void PaintWater(MovieCanvas& canvas)
{
    canvas.VerticalGradient(40, 30, 190, 70, {150, 194, 236}, {222, 236, 248});
    canvas.VerticalGradient(40, 100, 190, 56, {72, 122, 176}, {40, 78, 130});
    PaintDuck(canvas, 104, 114, 11, {120, 104, 90}, {40, 120, 70});
    PaintDuck(canvas, 170, 126, 9, {140, 128, 112}, {100, 88, 76});
    canvas.Line(120, 54, 132, 60, {40, 44, 70});
    canvas.Line(132, 60, 146, 52, {40, 44, 70});
    canvas.FrameRect(40, 30, 190, 126, MovieLooks::PanelEdge);
}

} // namespace

SettingsPage::SettingsPage(SettingsMovie& root) : MovieClip("settings"), root(root)
{
    Add<MovieShape>("", PaintWater);
    cntGeese = AddCounter(*this, "cntGeese", "Wild Geese", 40);
    cntDucks = AddCounter(*this, "cntDucks", "Wild ducks", 84.55);
    cntMartins = AddCounter(*this, "cntMartins", "Sand martins", 129.1);
    chkSound = AddBox(*this, "chkSound", "Sound", 209.45);
    chkMusic = AddBox(*this, "chkMusic", "Music", 241.7);
}

void SettingsPage::OnEnterFrame()
{
    if (!cmdSettings) {
        cmdSettings = true;
        // Must come before Send, or it could overwrite an answer that arrives during the call. It
        // reads as 3 geese, 3 ducks, 1 martin and both boxes clear.
        root.SetVariable("st", "3|3|1|00");
        root.Send("GetSettings");
    }
    std::string rest = root.GetVariable("st");
    if (rest.empty())
        return;
    for (MovieCounter* counter : {cntGeese, cntDucks, cntMartins}) {
        // Takes the counts off the front in the order they are saved, which leaves the two tick
        // characters in rest.
        counter->cnt = SplitField(rest);
        counter->Init(0, BirdMaximum, 1);
    }
    // The lengths are tested first, so a short record clears the missing boxes: "1" ticks the
    // sound and not the music.
    chkSound->SetChecked(rest.size() > 0 && rest[0] == '1');
    chkMusic->SetChecked(rest.size() > 1 && rest[1] == '1');
    // Without this the record would be applied on every frame and typed or clicked changes would
    // vanish.
    root.SetVariable("st", "");
}

void SettingsPage::Save()
{
    // The two ticks have no bar between them, as OnEnterFrame expects: 3, 3, 1 with sound alone
    // ticked gives "3|3|1|10".
    root.Send("SaveSettings", cntGeese->cnt + "|" + cntDucks->cnt + "|" + cntMartins->cnt + "|" +
                                  (chkSound->Checked() ? "1" : "0") + (chkMusic->Checked() ? "1" : "0"));
}
