// The root timeline of the settings movie: layout, tabs, OK and Cancel.
#include "SettingsMovie.h"

#include "AboutPage.h"
#include "MovieDecoration.h"
#include "MovieLooks.h"
#include "ScenePage.h"
#include "SettingsPage.h"
#include "VideoPage.h"

#include <movie/MovieShape.h>
#include <movie/MovieStage.h>

namespace {

// Lays out the root clip and steers it through two flags. A tab press just stores its number in
// selected, and EnterFrame turns that into the visible page and highlight on the next frame. OK
// and Cancel set save and call DoExit, which has the pages send their records or sends Quit.
// Everything bound for the host passes through Send, which hands it to the stage as an FSCommand.
constexpr double TabY = 113.6;
constexpr double TabWidth = 98;
constexpr double TabHeight = 23;
constexpr double ButtonWidth = 95;
constexpr double ButtonHeight = 24;

// The panel behind the pages, joined to the tabs.
void PaintPanel(MovieCanvas& canvas)
{
    // Starts one pixel above the tabs' lower end, at 135.6, so the panel's top edge and the tabs'
    // bottom edge share a row.
    canvas.FillRect(12, TabY + TabHeight - 1, 476, 302, MovieLooks::Panel);
    canvas.FrameRect(12, TabY + TabHeight - 1, 476, 302, MovieLooks::PanelEdge);
}

} // namespace

SettingsMovie::SettingsMovie()
{
    Add<MovieDecoration>("decoration");
    Add<MovieShape>("panel", PaintPanel);

    struct TabPlace {
        const char* button;
        const char* label;
        int number;
        double x;
        const char* highlight;
    };
    // Left to right; the numbers are those of selected.
    const TabPlace places[] = {{"btnAbout", "Info", 0, 48.95, "aboutOver"},
                               {"btnVideo", "Video", 1, 149.45, "videoOver"},
                               {"btnScene", "Scene", 3, 249.95, "sceneOver"},
                               {"btnSettings", "Others", 2, 350.45, "settingsOver"}};
    for (const TabPlace& place : places) {
        // Stored by page number, not by place on screen: the third tab from the left is tabs[3]
        // and the last is tabs[2].
        tabs[place.number] = MovieLooks::AddLabelButton(*this, place.button, place.label, place.x, TabY, TabWidth,
                                                        TabHeight, MovieLooks::ButtonShape::Tab);
        const int number = place.number;
        // The handler outlives the loop and the places table, so it keeps a copy of the number and
        // not a reference to place.
        tabs[number]->onPress = [this, number] { selected = number; };
        // Added after its tab at the same spot, so while visible it covers the tab.
        highlights[number] = MovieLooks::AddTabHighlight(*this, place.highlight, place.label, place.x, TabY,
                                                         TabWidth, TabHeight);
    }

    // Below the pages, so that an open drop-down list lies over them.
    btnOK = MovieLooks::AddLabelButton(*this, "btnOK", "Ok", 225.85, 446.85, ButtonWidth, ButtonHeight,
                                       MovieLooks::ButtonShape::Plain);
    btnOK->onPress = [this] {
        // An open list takes a press anywhere on the stage; without this test, closing a list over
        // the button would also leave the dialog.
        if (processed)
            return;
        save = true;
        DoExit();
    };
    btnCancel = MovieLooks::AddLabelButton(*this, "btnCancel", "Cancel", 328.85, 446.75, ButtonWidth, ButtonHeight,
                                           MovieLooks::ButtonShape::Plain);
    btnCancel->onPress = [this] {
        if (processed)
            return;
        save = false;
        DoExit();
    };

    video = Add<VideoPage>(*this);
    video->x = -0.8;
    video->y = 19.1;
    settings = Add<SettingsPage>(*this);
    settings->x = 0;
    settings->y = 153.55;
    scene = Add<ScenePage>(*this);
    scene->x = 6.2;
    scene->y = 102.95;
    about = Add<AboutPage>(*this);
    about->x = -2.3;
    about->y = 130.05;
    // The places must agree with the numbers in the tab table, because selected picks both the
    // page and its highlight.
    pages[0] = about;
    pages[1] = video;
    pages[2] = settings;
    pages[3] = scene;

    selected = 0;
    // Run once here so that just the first page shows even before the first frame.
    EnterFrame();
}

void SettingsMovie::EnterFrame()
{
    for (int number = 0; number < 4; ++number) {
        pages[number]->visible = selected == number;
        highlights[number]->visible = pages[number]->visible;
    }
}

void SettingsMovie::DoExit()
{
    // With save set, three records go out and no Quit follows them from here.
    if (save) {
        video->Save();
        settings->Save();
        scene->Save();
    } else {
        Send("Quit");
    }
}

void SettingsMovie::Send(const std::string& command, const std::string& record)
{
    // Without a stage the command is dropped. Send("GetScene") becomes the address
    // "FSCommand:GetScene" with an empty record.
    if (MovieStage* stage = Stage())
        stage->GetURL("FSCommand:" + command, record);
}
