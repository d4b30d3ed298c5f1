// The installed settings program end to end under the test run's X server: started from an
// install folder of its own, driven with xdotool at the places of the movie's layout, and
// judged by what settings.xml holds afterwards. It also takes a picture of every page.
#include "SettingsFolder.h"

#include <testing/ChildProgram.h>
#include <testing/SettingsWindow.h>
#include <testing/Xdotool.h>
#include <testing/XScreen.h>

#include <SDL.h>
#include <SDL_image.h>
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace SettingsStage;

// A small picture for each scene, in the archive's folders (the archive's folder form).
void WriteScenePictures(const fs::path& resources)
{
    // The three base colours only need to differ, so that the scenes can be told apart in a
    // picture.
    const struct {
        const char* path;
        Uint8 r, g, b;
    } pictures[] = {{"02/bg_summer.jpg", 70, 150, 60}, {"01/bg_autumn.jpg", 200, 110, 40}, {"03/bg_winter.jpg", 190, 205, 225}};
    for (const auto& picture : pictures) {
        // The pictures lie in different numbered folders, so the parent folder is made for each
        // one.
        fs::create_directories((resources / picture.path).parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 128; ++y) {
            SDL_Rect row{0, y, 128, 1};
            // The factor falls from 1 at the top to about 0.51 in row 59, then drops to 0.4 from
            // row 60 on, which draws a horizon. The rest of each colour is filled up from a dark
            // blue of 40, 60, 120: the summer picture, 70, 150, 60, becomes 52, 96, 96 below the
            // horizon.
            const double sky = y < 60 ? 1.0 - y / 120.0 : 0.4;
            SDL_FillRect(surface, &row,
                         SDL_MapRGBA(surface->format, static_cast<Uint8>(picture.r * sky + 40 * (1 - sky)),
                                     static_cast<Uint8>(picture.g * sky + 60 * (1 - sky)),
                                     static_cast<Uint8>(picture.b * sky + 120 * (1 - sky)), 255));
        }
        IMG_SaveJPG(surface, (resources / picture.path).c_str(), 90);
        SDL_FreeSurface(surface);
    }
}

// Gives each test an install folder with the program, its pictures and the default settings.xml.
// Tests may replace files in the folder before Start, since nothing runs until then.
class SettingsProgramTest : public ::testing::Test {
protected:
    SettingsProgramTest()
    {
        fs::copy_file(SETTINGS_PROGRAM, folder.File("settings.dat"));
        // Pictures installed beside the program are used when there are any; otherwise small ones
        // are drawn, so the tests do not depend on the real artwork.
        const fs::path installed = fs::path(SETTINGS_PROGRAM).parent_path() / "resources";
        if (fs::exists(installed))
            fs::copy(installed, folder.File("resources"), fs::copy_options::recursive);
        else
            WriteScenePictures(folder.File("resources"));
        folder.Write("settings.xml", DefaultSettings);
    }
    void Start(const std::vector<std::string>& environment = {}) { Spawn("settings.dat", {}, environment); }

    // Starts a program of the install folder and waits for the settings window.
    void Spawn(const std::string& name, const std::vector<std::string>& switches,
               const std::vector<std::string>& environment)
    {
        // The program's full path comes first in the argument list, ahead of the switches.
        std::vector<std::string> arguments{folder.File(name).string()};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        child = std::make_unique<ChildProgram>(arguments, environment);
        // The ASSERT macros return from the function they stand in, which is why these helpers
        // return void.
        ASSERT_TRUE(child->Started());
        ASSERT_TRUE(settings.WaitVisible(true)) << "the window never showed";
        width = settings.width;
        height = settings.height;
        // The first frames ask the host for every page's values.
        std::this_thread::sleep_for(600ms);
    }

    bool WaitVisible(bool visible) { return settings.WaitVisible(visible); }
    void Click(double x, double y) { ASSERT_TRUE(settings.Click(x, y)); }
    void Hold(double x, double y, double seconds) { ASSERT_TRUE(settings.Hold(x, y, seconds)); }

    bool Ended(std::chrono::milliseconds within = 5000ms)
    {
        // The result is empty when the program is still running after the wait. It is kept so that
        // ExitedNormally can look at the code later; call Ended first.
        exitCode = child->WaitForExit(within);
        return exitCode.has_value();
    }

    void Screenshot(const std::string& name)
    {
        // The path is relative, so the pictures land under the directory the test run was started
        // in.
        fs::create_directories("review");
        XScreen screen;
        const auto picture = screen.Grab(settings.Area());
        ASSERT_TRUE(picture && picture->SavePng("review/" + name + ".png")) << name;
    }

    // The document as TinyXML prints it, so that two documents compare by content.
    static std::string Printed(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.Str();
    }

    // An empty exitCode compares unequal to 0, so a program that has not ended does not count as a
    // normal exit.
    bool ExitedNormally() const { return exitCode == 0; }

    // Declared before child so that it is destroyed after it: the child object goes first, then
    // the folder it was started from.
    SettingsFolder folder;
    std::unique_ptr<ChildProgram> child;
    std::optional<int> exitCode;
    SettingsWindow settings;
    int width = 0;
    int height = 0;
};

TEST_F(SettingsProgramTest, OkWritesExactlyTheChosenValues)
{
    Start();
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 500);

    Click(kVideoTabX, kTabsY);
    // Places are a control's corner in the movie plus an offset into it. The open list starts at
    // its button's top with rows 20 high, and row 0 covers the button, so 3 * 20 + 10 is the
    // middle of the third choice.
    Click(372.4 + 60, 253.75 + 11);    // btnRes opens its list
    Click(420, 253.75 + 3 * 20 + 10);  // third row: 1280 by 1024
    Click(420.85 + 35, 340.95 + 11);   // btnCol opens its list
    Click(440, 340.95 + 1 * 20 + 10);  // first row: 16

    Click(kOthersTabX, kTabsY);
    Hold(kCounterPlusX, kGeeseY, 1.5);   // geese plus, up to 10
    Hold(kCounterMinusX, kDucksY, 1.5); // ducks minus, down to 0
    Click(kBoxX, kSoundY);              // sound off
    Click(kBoxX, kMusicY);              // music on

    Click(kSceneTabX, kTabsY);
    // Seasons move by 60 a second. Summer needs 1.5 seconds from 120 to 30 and autumn 3.5 seconds
    // from 90 to 300; the holds are longer, so both end at their limits whatever the exact timing.
    Hold(6.2 + 154.4 + 10, 102.95 + 112.95 + 10, 3.0); // summer minus, down to 30
    Hold(6.2 + 154.4 + 68, 102.95 + 157.6 + 10, 5.5);  // autumn plus, up to 300
    Click(kSceneBoxX, kSceneBoxY[2]);                  // chkB3: the winter shore

    Click(kOkX, kOkY);
    ASSERT_TRUE(Ended()) << "SaveScene ends the program";
    EXPECT_TRUE(ExitedNormally());

    // The expected file is the default text with just the changed values replaced, so a change to
    // anything else, such as the last attribute of index, shows up too. The video mode becomes 4,
    // the id of 1280 by 1024 at 16 bits. A text that is not found makes replace throw.
    std::string expected = DefaultSettings;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"<videomode value=\"3\">", "<videomode value=\"4\">"},
             {"<geese value=\"4\" />", "<geese value=\"10\" />"},
             {"<ducks value=\"4\" />", "<ducks value=\"0\" />"},
             {"<sound value=\"1\" />", "<sound value=\"0\" />"},
             {"<music value=\"0\" />", "<music value=\"1\" />"},
             {"<summer value=\"120\" />", "<summer value=\"30\" />"},
             {"<autumn value=\"90\" />", "<autumn value=\"300\" />"},
             {"<index value=\"1\" last=\"2\" />", "<index value=\"3\" last=\"2\" />"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(Printed(folder.Read("settings.xml")), Printed(expected));
}

TEST_F(SettingsProgramTest, CancelWritesNothing)
{
    const auto before = fs::last_write_time(folder.File("settings.xml"));
    Start();
    Click(kOthersTabX, kTabsY);
    // A value is changed first, so that Cancel has something to drop.
    Hold(kCounterPlusX, kGeeseY, 0.5);
    Click(kCancelX, kCancelY);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(ExitedNormally());
    EXPECT_EQ(folder.Read("settings.xml"), DefaultSettings);
    // The time shows a rewrite even when it would have put the same text back.
    EXPECT_EQ(fs::last_write_time(folder.File("settings.xml")), before);
}

TEST_F(SettingsProgramTest, TestHidesTheWindowRunsTheSelfTestAndAsksForTheModesAgain)
{
    // The self-test stand-in notes whether the window is on screen, and the stored mode
    // changes meanwhile (to 800 by 600 at 16 bits).
    folder.Write("kivlet.exe",
                 std::string("#!/bin/sh\ncd \"$(dirname \"$0\")\"\nsleep 0.3\n"
                             "xdotool search --onlyvisible --name '") +
                     SettingsWindow::kCaption +
                     "' > shown-during-test\n"
                     "sed -i 's/<videomode value=\"3\">/<videomode value=\"0\">/' settings.xml\n"
                     "touch test-done\n",
                 true);
    Start();
    Click(kVideoTabX, kTabsY);
    Click(kTestX, kTestY);
    ASSERT_TRUE(fs::exists(folder.File("test-done")));
    // The script stores the output of a search for visible windows with the caption; an empty file
    // means none was found.
    EXPECT_EQ(folder.Read("shown-during-test"), "") << "hidden while the self-test runs";
    ASSERT_TRUE(WaitVisible(true)) << "the window comes back";
    std::this_thread::sleep_for(500ms);
    // OK saves the modes the lists were rebuilt with, from the reloaded file.
    Click(kOkX, kOkY);
    ASSERT_TRUE(Ended());
    // Lists still holding the start-up mode would have sent 1024 by 768 at 32 bits, and OK would
    // have stored 3 again.
    EXPECT_EQ(folder.VideoModeValue(), "0");
}

TEST_F(SettingsProgramTest, DamagedFileLeavesTheWindowAtItsStoredSizeAndTheFileUntouched)
{
    // The cut falls inside the list of modes, so videomode and talvera are never closed and the
    // document does not parse.
    const std::string damaged = std::string(DefaultSettings).substr(0, 420);
    folder.Write("settings.xml", damaged);
    Start();
    EXPECT_EQ(width, 192);
    EXPECT_EQ(height, 192);
    Screenshot("settings_damaged_file");
    Click(kOkX, kOkY);
    // A short wait is enough here, since the program is expected to keep running.
    EXPECT_FALSE(Ended(1000ms)) << "OK has no host to talk to";
    ASSERT_TRUE(Xdotool("mousemove " + settings.ScreenPoint(250, 250) + " key alt+F4"));
    ASSERT_TRUE(Ended()) << "Alt+F4 closes the window";
    EXPECT_TRUE(ExitedNormally());
    EXPECT_EQ(folder.Read("settings.xml"), damaged);
}

TEST_F(SettingsProgramTest, LogosOpenTheReadmeOfTheInstallFolder)
{
    // This script takes the place of the desktop's opener and writes each argument it gets on a
    // line of its own.
    folder.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"\n", true);
    // The install folder comes first in PATH, so the script is found ahead of an installed
    // xdg-open.
    Start({"PATH=" + folder.path.string() + ":" + (getenv("PATH") ? getenv("PATH") : "")});
    Click(kInfoTabX, kTabsY);
    Click(-2.3 + 279.4 + 42, 130.05 + 113.85 + 30);
    std::this_thread::sleep_for(300ms);
    // Comparing the whole text also proves that the path was the only argument.
    EXPECT_EQ(folder.Read("opened"), folder.File("README.md").string() + "\n");
}

TEST_F(SettingsProgramTest, ScreenSaverInConfigureModeOpensTheWindowFromItsInstallFolder)
{
    fs::copy_file(TALVERA_PROGRAM, folder.File("talvera"));
    // An empty registry: the install folder is the screen saver's own.
    Spawn("talvera", {"/c"}, {"TALVERA_REGISTRY_DIR=" + folder.File("registry").string()});
    // The child is the screen saver here, not the settings program it starts. The end of the
    // settings program can therefore only be seen by its window going away, as checked last.
    EXPECT_TRUE(Ended()) << "the screen saver ends once the settings program runs";
    EXPECT_EQ(width, 500) << "the settings program found its settings.xml";
    Click(kCancelX, kCancelY);
    EXPECT_TRUE(WaitVisible(false));
}

TEST_F(SettingsProgramTest, PicturesOfEveryPageForReview)
{
    Start();
    Screenshot("settings_info");
    Click(kVideoTabX, kTabsY);
    Screenshot("settings_video");
    Click(372.4 + 60, 253.75 + 11);
    Screenshot("settings_video_list");
    // This press lies above the open list, which closes it without a choice, so that the next
    // press reaches the tab.
    Click(372.4 + 60, 240);
    Click(kSceneTabX, kTabsY);
    Screenshot("settings_scene");
    Click(kOthersTabX, kTabsY);
    Screenshot("settings_others");
    for (const char* page : {"settings_info", "settings_video", "settings_video_list", "settings_scene", "settings_others"})
        EXPECT_TRUE(fs::exists(fs::path("review") / (std::string(page) + ".png"))) << page;
}

} // namespace
