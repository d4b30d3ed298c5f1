// The installed settings program end to end under the test run's X server: started from an
// install folder of its own, driven with xdotool at the places of the movie's layout, and
// judged by what settings.xml holds afterwards. It also takes a picture of every page.
#include "SettingsFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char Caption[] = "Brinmoor settings";

std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

void Xdotool(const std::string& arguments) { ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments; }

// A small picture for each scene, in the archive's folders (the archive's folder form).
void WriteScenePictures(const fs::path& resources)
{
    const struct {
        const char* path;
        Uint8 r, g, b;
    } pictures[] = {{"02/bg_summer.jpg", 70, 150, 60}, {"01/bg_autumn.jpg", 200, 110, 40}, {"03/bg_winter.jpg", 190, 205, 225}};
    for (const auto& picture : pictures) {
        fs::create_directories((resources / picture.path).parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 128; ++y) {
            SDL_Rect row{0, y, 128, 1};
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

class SettingsProgramTest : public ::testing::Test {
protected:
    SettingsProgramTest()
    {
        fs::copy_file(SETTINGS_PROGRAM, folder.File("settings.dat"));
        const fs::path installed = fs::path(SETTINGS_PROGRAM).parent_path() / "resources";
        if (fs::exists(installed))
            fs::copy(installed, folder.File("resources"), fs::copy_options::recursive);
        else
            WriteScenePictures(folder.File("resources"));
        folder.Write("settings.xml", DefaultSettings);
    }
    ~SettingsProgramTest() override
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    void Start(const std::vector<std::string>& environment = {}) { Spawn("settings.dat", {}, environment); }

    // Starts a program of the install folder and waits for the settings window.
    void Spawn(const std::string& name, const std::vector<std::string>& switches,
               const std::vector<std::string>& environment)
    {
        // The given variables take the place of the test's own of the same names.
        std::vector<std::string> variables = environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string name = std::string(*variable).substr(0, std::string(*variable).find('=') + 1);
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& given) { return given.rfind(name, 0) == 0; }))
                variables.push_back(*variable);
        }
        std::vector<char*> pointers;
        for (auto& variable : variables)
            pointers.push_back(variable.data());
        pointers.push_back(nullptr);
        std::string program = folder.File(name).string();
        std::vector<std::string> words = switches;
        std::vector<char*> arguments{program.data()};
        for (auto& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), pointers.data()), 0);
        ASSERT_TRUE(WaitVisible(true)) << "the window never showed";
        std::istringstream geometry(Output("xdotool getwindowgeometry --shell " + window));
        std::string line;
        while (std::getline(geometry, line)) {
            const auto equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string key = line.substr(0, equals);
            const int value = std::stoi(line.substr(equals + 1));
            if (key == "X")
                left = value;
            else if (key == "Y")
                top = value;
            else if (key == "WIDTH")
                width = value;
            else if (key == "HEIGHT")
                height = value;
        }
        // The first frames ask the host for every page's values.
        std::this_thread::sleep_for(600ms);
    }

    bool WaitVisible(bool visible)
    {
        for (int i = 0; i < 100; ++i) {
            const std::string found = Output(std::string("xdotool search --onlyvisible --name '") + Caption + "'");
            if (!found.empty() == visible) {
                if (visible)
                    window = found.substr(0, found.find('\n'));
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Where a point of the 500 by 500 stage is on the screen, the movie scaled into the window.
    std::string ScreenPoint(double x, double y) const
    {
        const double scale = std::min(width, height) / 500.0;
        return std::to_string(left + static_cast<int>(std::lround(x * scale))) + " " +
               std::to_string(top + static_cast<int>(std::lround(y * scale)));
    }
    void Click(double x, double y)
    {
        Xdotool("mousemove " + ScreenPoint(x, y) + " mousedown 1 sleep 0.1 mouseup 1 sleep 0.3");
    }
    void Hold(double x, double y, double seconds)
    {
        Xdotool("mousemove " + ScreenPoint(x, y) + " mousedown 1 sleep " + std::to_string(seconds) +
                " mouseup 1 sleep 0.2");
    }

    bool Ended(std::chrono::milliseconds within = 5000ms)
    {
        const auto until = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(child, &exitStatus, WNOHANG) == child) {
                child = 0;
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void Screenshot(const std::string& name)
    {
        fs::create_directories("review");
        const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) +
                                 "+" + std::to_string(top);
        ASSERT_EQ(std::system(("xwd -root -silent | convert xwd:- -crop " + crop + " +repage review/" + name + ".png")
                                  .c_str()),
                  0);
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

    bool ExitedNormally() const { return WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0; }

    SettingsFolder folder;
    pid_t child = 0;
    int exitStatus = -1;
    std::string window;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Tabs, OK, Cancel and the controls, at the middle of each (stage pixels).
constexpr double TabsY = 113.6 + 11;
constexpr double InfoTabX = 48.95 + 49;
constexpr double VideoTabX = 149.45 + 49;
constexpr double SceneTabX = 249.95 + 49;
constexpr double OthersTabX = 350.45 + 49;

TEST_F(SettingsProgramTest, OkWritesExactlyTheChosenValues)
{
    Start();
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 500);

    Click(VideoTabX, TabsY);
    Click(372.4 + 60, 253.75 + 11);    // btnRes opens its list
    Click(420, 253.75 + 3 * 20 + 10);  // third row: 1280 by 1024
    Click(420.85 + 35, 340.95 + 11);   // btnCol opens its list
    Click(440, 340.95 + 1 * 20 + 10);  // first row: 16

    Click(OthersTabX, TabsY);
    Hold(411.95 + 68, 153.55 + 40 + 10, 1.5);    // geese plus, up to 10
    Hold(411.95 + 10, 153.55 + 84.55 + 10, 1.5); // ducks minus, down to 0
    Click(445.85 + 8, 153.55 + 209.45 + 8);      // sound off
    Click(445.85 + 8, 153.55 + 241.7 + 8);       // music on

    Click(SceneTabX, TabsY);
    Hold(6.2 + 154.4 + 10, 102.95 + 112.95 + 10, 3.0); // summer minus, down to 30
    Hold(6.2 + 154.4 + 68, 102.95 + 157.6 + 10, 5.5);  // autumn plus, up to 300
    Click(6.2 + 325.5 + 8, 102.95 + 253.85 + 8);       // chkB3: the winter shore

    Click(225.85 + 47, 446.85 + 12);
    ASSERT_TRUE(Ended()) << "SaveScene ends the program";
    EXPECT_TRUE(ExitedNormally());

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
    Click(OthersTabX, TabsY);
    Hold(411.95 + 68, 153.55 + 40 + 10, 0.5);
    Click(328.85 + 47, 446.75 + 12);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(ExitedNormally());
    EXPECT_EQ(folder.Read("settings.xml"), DefaultSettings);
    EXPECT_EQ(fs::last_write_time(folder.File("settings.xml")), before);
}

TEST_F(SettingsProgramTest, TestHidesTheWindowRunsTheSelfTestAndAsksForTheModesAgain)
{
    // The self-test stand-in notes whether the window is on screen, and the stored mode
    // changes meanwhile (to 800 by 600 at 16 bits).
    folder.Write("kivlet.exe",
                 std::string("#!/bin/sh\ncd \"$(dirname \"$0\")\"\nsleep 0.3\n"
                             "xdotool search --onlyvisible --name '") +
                     Caption +
                     "' > shown-during-test\n"
                     "sed -i 's/<videomode value=\"3\">/<videomode value=\"0\">/' settings.xml\n"
                     "touch test-done\n",
                 true);
    Start();
    Click(VideoTabX, TabsY);
    Click(226.65 + 131, 186.35 + 12);
    ASSERT_TRUE(fs::exists(folder.File("test-done")));
    EXPECT_EQ(folder.Read("shown-during-test"), "") << "hidden while the self-test runs";
    ASSERT_TRUE(WaitVisible(true)) << "the window comes back";
    std::this_thread::sleep_for(500ms);
    // OK saves the modes the lists were rebuilt with, from the reloaded file.
    Click(225.85 + 47, 446.85 + 12);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(folder.VideoModeValue(), "0");
}

TEST_F(SettingsProgramTest, DamagedFileLeavesTheWindowAtItsStoredSizeAndTheFileUntouched)
{
    const std::string damaged = std::string(DefaultSettings).substr(0, 420);
    folder.Write("settings.xml", damaged);
    Start();
    EXPECT_EQ(width, 192);
    EXPECT_EQ(height, 192);
    Screenshot("settings_damaged_file");
    Click(225.85 + 47, 446.85 + 12);
    EXPECT_FALSE(Ended(1000ms)) << "OK has no host to talk to";
    Xdotool("mousemove " + ScreenPoint(250, 250) + " key alt+F4");
    ASSERT_TRUE(Ended()) << "Alt+F4 closes the window";
    EXPECT_TRUE(ExitedNormally());
    EXPECT_EQ(folder.Read("settings.xml"), damaged);
}

TEST_F(SettingsProgramTest, LogosOpenTheReadmeOfTheInstallFolder)
{
    folder.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"\n", true);
    Start({"PATH=" + folder.Path().string() + ":" + (getenv("PATH") ? getenv("PATH") : "")});
    Click(InfoTabX, TabsY);
    Click(-2.3 + 279.4 + 42, 130.05 + 113.85 + 30);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(folder.Read("opened"), folder.File("README.md").string() + "\n");
}

TEST_F(SettingsProgramTest, ScreenSaverInConfigureModeOpensTheWindowFromItsInstallFolder)
{
    fs::copy_file(TALVERA_PROGRAM, folder.File("talvera"));
    // An empty registry: the install folder is the screen saver's own.
    Spawn("talvera", {"/c"}, {"TALVERA_REGISTRY_DIR=" + folder.File("registry").string()});
    EXPECT_TRUE(Ended()) << "the screen saver ends once the settings program runs";
    EXPECT_EQ(width, 500) << "the settings program found its settings.xml";
    Click(328.85 + 47, 446.75 + 12);
    EXPECT_TRUE(WaitVisible(false));
}

TEST_F(SettingsProgramTest, PicturesOfEveryPageForReview)
{
    Start();
    Screenshot("settings_info");
    Click(VideoTabX, TabsY);
    Screenshot("settings_video");
    Click(372.4 + 60, 253.75 + 11);
    Screenshot("settings_video_list");
    Click(372.4 + 60, 240);
    Click(SceneTabX, TabsY);
    Screenshot("settings_scene");
    Click(OthersTabX, TabsY);
    Screenshot("settings_others");
    for (const char* page : {"settings_info", "settings_video", "settings_video_list", "settings_scene", "settings_others"})
        EXPECT_TRUE(fs::exists(fs::path("review") / (std::string(page) + ".png"))) << page;
}

} // namespace
