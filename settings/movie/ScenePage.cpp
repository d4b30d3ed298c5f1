// The scene page: season lengths and the scene choice.
#include "ScenePage.h"

#include "../SplitField.h"
#include "MovieLooks.h"
#include "SettingsMovie.h"

#include <archive/KVeskVFS.h>
#include <movie/MovieShape.h>
#include <movie/MovieStage.h>

namespace {

// The backgrounds fill the saver's 4:3 screen, so they are shown at 4:3.
constexpr double PictureHeight = 54;
// Runs the scene page from a single record kept in the root variable sc. The first frame loads the
// pictures and sends GetScene; later frames wait until sc is filled, then split it into the four
// counters and the scene index. Box presses change sceneIndex and ShowIndex redraws the ticks from
// it, so the boxes hold no choice of their own. Save joins the same fields in the same order.
constexpr double PictureWidth = PictureHeight * 4 / 3;

// A place in this table is the box's slot on the page, while index is the character stored in the
// record; the fourth slot stands for '0'. The first three places also position the pictures.
struct BoxPlace {
    const char* name;
    double x;
    double y;
    char index;
};
const BoxPlace BoxPlaces[] = {
    {"chkB1", 325.5, 130.95, '1'}, {"chkB2", 325.5, 192.4, '2'}, {"chkB3", 325.5, 253.85, '3'}, {"chkB4", 278.9, 318.15, '0'}};

// The file's scenes 1, 2 and 3 in the screen saver's archive folders: a summer lake under
// mountains, an autumn lake, a winter shore with a lighthouse.
const char* const PicturePaths[] = {"02/bg_summer.jpg", "01/bg_autumn.jpg", "03/bg_winter.jpg"};

} // namespace

ScenePage::ScenePage(SettingsMovie& root) : MovieClip("scene"), root(root)
{
    MovieLooks::AddCaption(*this, "Duration of Season:", 40, 80, 240, MovieTextFormat::Align::Left);
    const char* names[] = {"cntSummer", "cntAutumn", "cntWinter", "cntSpring"};
    const char* captions[] = {"Summer", "Autumn", "Winter", "Spring"};
    const double rows[] = {112.95, 157.6, 202.25, 246.9};
    for (int i = 0; i < 4; ++i) {
        MovieLooks::AddCaption(*this, captions[i], 40, rows[i] - 1, 106);
        seasons[i] = Add<MovieCounter>(names[i]);
        seasons[i]->x = 154.4;
        seasons[i]->y = rows[i];
    }
    for (int i = 0; i < 3; ++i) {
        // Centres the picture on its box: half the box size down from the box's top, then 27 up,
        // half of the picture's 54.
        const double top = BoxPlaces[i].y + MovieCheckBox::Size / 2 - PictureHeight / 2;
        // The frame is 76 by 58 and starts two pixels left of and above the picture, which is
        // added after it and so covers all but the border.
        Add<MovieShape>("", [top](MovieCanvas& canvas) {
            canvas.FillRect(351, top - 2, PictureWidth + 4, PictureHeight + 4, MovieLooks::PanelEdge);
        });
        pictures[i] = Add<MoviePicture>("", PictureWidth, PictureHeight);
        pictures[i]->x = 353;
        pictures[i]->y = top;
    }
    MovieLooks::AddCaption(*this, "Rotating scenes", 302, BoxPlaces[3].y - 3, 180, MovieTextFormat::Align::Left);
    for (int i = 0; i < 4; ++i) {
        boxes[i] = Add<MovieCheckBox>(BoxPlaces[i].name);
        boxes[i]->x = BoxPlaces[i].x;
        boxes[i]->y = BoxPlaces[i].y;
        const char index = BoxPlaces[i].index;
        // Presses are ignored until the answer has come, since it would overwrite the choice.
        // Pressing the ticked box again leaves it ticked.
        boxes[i]->onPress = [this, index] {
            if (!answered)
                return;
            sceneIndex = std::string(1, index);
            ShowIndex();
        };
    }
}

void ScenePage::ShowIndex()
{
    for (int i = 0; i < 4; ++i)
        boxes[i]->SetChecked(sceneIndex.size() == 1 && sceneIndex[0] == BoxPlaces[i].index);
}

void ScenePage::LoadPictures()
{
    // The archive is found through the stage's base folder, so this runs from the first frame and
    // not from the constructor. An archive or picture that cannot be opened leaves its place
    // unloaded and the page goes on.
    MovieStage* stage = Stage();
    if (stage == nullptr)
        return;
    VeskVFS::KVeskVFS archive;
    if (FAILED(archive.Open((stage->base + "/resources").c_str())))
        return;
    for (int i = 0; i < 3; ++i) {
        VeskVFS::KVeskFile file;
        if (SUCCEEDED(archive.OpenFile(PicturePaths[i], file)))
            pictures[i]->Load(file.data, file.size);
    }
}

void ScenePage::OnEnterFrame()
{
    if (!cmdScene) {
        cmdScene = true;
        LoadPictures();
        // Cleared before the request, so that an old value is not read as the answer and an answer
        // that arrives during Send is kept.
        root.SetVariable("sc", "");
        root.Send("GetScene");
    }
    std::string rest = root.GetVariable("sc");
    if (rest.empty())
        return;
    for (MovieCounter* season : seasons) {
        // The fields come off the front of rest in the order of seasons: "60|90|60|45|2" gives
        // summer 60, autumn 90, winter 60, spring 45 and leaves "2".
        season->cnt = SplitField(rest);
        season->Init(30, 300, 5);
    }
    // An empty remainder gives an empty index here, and ShowIndex then ticks no box.
    sceneIndex = rest.substr(0, 1);
    answered = true;
    ShowIndex();
    // Marks the answer as used; otherwise the next frame would read it again and undo the user's
    // changes.
    root.SetVariable("sc", "");
}

void ScenePage::Save()
{
    std::string record;
    for (MovieCounter* season : seasons)
        record += season->cnt + "|";
    root.Send("SaveScene", record + sceneIndex);
}
