// The page of bird counts, sound and music.
#include "SettingsPage.h"

#include "../SplitField.h"
#include "MovieLooks.h"
#include "SettingsMovie.h"

namespace {

MovieCounter* AddCounter(MovieClip& page, const char* name, const char* caption, double y)
{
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
    box->onPress = [box] { box->SetChecked(!box->Checked()); };
    return box;
}

} // namespace

SettingsPage::SettingsPage(SettingsMovie& root) : MovieClip("settings"), root(root)
{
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
        root.SetVariable("st", "3|3|1|00");
        root.Send("GetSettings");
    }
    std::string rest = root.GetVariable("st");
    if (rest.empty())
        return;
    for (MovieCounter* counter : {cntGeese, cntDucks, cntMartins}) {
        counter->cnt = SplitField(rest);
        counter->Init(0, BirdMaximum, 1);
    }
    chkSound->SetChecked(rest.size() > 0 && rest[0] == '1');
    chkMusic->SetChecked(rest.size() > 1 && rest[1] == '1');
    root.SetVariable("st", "");
}

void SettingsPage::Save()
{
    root.Send("SaveSettings", cntGeese->cnt + "|" + cntDucks->cnt + "|" + cntMartins->cnt + "|" +
                                  (chkSound->Checked() ? "1" : "0") + (chkMusic->Checked() ? "1" : "0"));
}
