// The settings a user chooses in the installed settings program are the ones the next start
// of the screen saver uses: no geese, no ducks, no music and scene 2, set with real clicks in
// the settings window, then seen on the screen, in the sound and in what the saver loads.
#include "SaverRun.h"

#include <testing/DiskCapture.h>
#include <testing/SettingsWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace SettingsStage;

TEST(ChosenSettings, NoBirdsNoMusicAndSceneTwoAreWhatTheNextSaverStartShows)
{
    InstallFolder folder(TALVERA_STAGE_DIR);
    {
        ChildProgram settingsProgram({folder.File("settings.dat").string()}, folder.Environment());
        SettingsWindow settings;
        ASSERT_TRUE(settings.WaitVisible(true)) << "the settings window never showed";
        // The first frames ask the host for every page's values.
        std::this_thread::sleep_for(600ms);
        ASSERT_TRUE(settings.Click(kOthersTabX, kTabsY));
        ASSERT_TRUE(settings.Hold(kCounterMinusX, kGeeseY, 1.5));
        ASSERT_TRUE(settings.Hold(kCounterMinusX, kDucksY, 1.5));
        ASSERT_TRUE(settings.Click(kBoxX, kMusicY));
        ASSERT_TRUE(settings.Click(kSceneTabX, kTabsY));
        ASSERT_TRUE(settings.Click(kSceneBoxX, kSceneBoxY[1]));
        // How the window looked before OK, for review.
        std::filesystem::create_directories("review");
        XScreen screen;
        const auto picture = screen.Grab(settings.Area());
        ASSERT_TRUE(picture && picture->SavePng("review/chosen_settings.png"));
        ASSERT_TRUE(settings.Click(kOkX, kOkY));
        ASSERT_EQ(settingsProgram.WaitForExit(5s), 0);
    }
    for (const auto& [element, value] : {std::pair{"geese", "0"}, {"ducks", "0"}, {"music", "0"}, {"sound", "1"},
                                         {"index", "2"}})
        ASSERT_EQ(SceneAttribute(folder, element, "value"), value) << element;

    // Scene 2 is the autumn lake of the archive's folder "01/". Its year starts in summer, when
    // the birds would be on the lake.
    SaverRun run(folder, "01/", std::stod(SceneAttribute(folder, "summer", "value")));
    ASSERT_TRUE(run.WaitForScene()) << run.Ended() << run.Errors();
    const std::vector<Shot> shots = run.Watch(2.5, "chosen");
    EXPECT_EQ(run.EndWithKey(), 0) << run.Errors();

    // No bird on the open water in any look at it.
    ASSERT_FALSE(shots.empty());
    for (const Shot& shot : shots)
        EXPECT_LT(shot.oddShare, kBirdsOnTheLake) << "month " << shot.month;

    // What the saver loaded: the scene's own folder and none of the others', the season loops
    // and the bird calls, but no music piece and no goose or duck.
    const std::vector<std::string> asked = run.AskedFor();
    const auto asks = [&](const std::string& start) {
        return std::any_of(asked.begin(), asked.end(), [&](const std::string& m) { return m.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(asks("01/events.xml"));
    EXPECT_FALSE(asks("02/"));
    EXPECT_FALSE(asks("03/"));
    EXPECT_TRUE(asks("Sound/Summer Loop.ogg"));
    EXPECT_TRUE(asks("Sound/Spring birds 1.ogg"));
    EXPECT_FALSE(asks("Muz ")) << "a music piece was loaded";
    EXPECT_FALSE(asks("goose/"));
    EXPECT_FALSE(asks("mallard/"));

    // The loops alone still fill the mix.
    const std::vector<float> sound = run.Sound();
    const Loudness loudness = LoudTenths(sound, 0.003);
    EXPECT_GT(loudness.tenths, 20u);
    EXPECT_GT(loudness.loud, loudness.tenths * 9 / 10) << loudness.loud << " of " << loudness.tenths;
}

} // namespace
