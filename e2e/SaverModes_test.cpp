// The installed screen saver's other ways in, as the system uses them, and the settings
// window's self-test: `talvera /c` opens the settings window, `talvera /p <window>` draws
// into a window of another program, and the Test button runs kivlet.exe while the settings
// window steps aside.
#include <testing/ChildProgram.h>
#include <testing/InstallFolder.h>
#include <testing/SettingsWindow.h>
#include <testing/XScreen.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <filesystem>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace SettingsStage;

class SaverModes : public testing::Test {
protected:
    std::unique_ptr<ChildProgram> Start(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words{folder.File(arguments[0]).string()};
        words.insert(words.end(), arguments.begin() + 1, arguments.end());
        return std::make_unique<ChildProgram>(words, folder.Environment(), folder.File("stderr.txt"));
    }

    InstallFolder folder{TALVERA_STAGE_DIR};
    XScreen screen;
};

TEST_F(SaverModes, ConfigureOpensTheSettingsWindowOfTheInstallFolder)
{
    auto saver = Start({"talvera", "/c"});
    EXPECT_EQ(saver->WaitForExit(20s), 0) << folder.Read("stderr.txt");
    SettingsWindow settings;
    ASSERT_TRUE(settings.WaitVisible(true)) << "no settings window";
    // Its full size: it found the installed settings.xml.
    EXPECT_EQ(settings.width, 500);
    EXPECT_EQ(settings.height, 500);
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(settings.Click(kCancelX, kCancelY));
    EXPECT_TRUE(settings.WaitVisible(false));
}

TEST_F(SaverModes, PreviewDrawsIntoTheHostsWindowUntilItGoesAway)
{
    ASSERT_NE(screen.display, nullptr) << "no X display";
    const ScreenArea pane{100, 100, 320, 240};
    HostWindow host(screen, pane);
    auto preview = Start({"talvera", "/p", std::to_string(host.window)});

    // The window was black; the preview's picture covers it, in many colours.
    std::optional<ScreenPicture> picture;
    const auto covered = [&] {
        picture = screen.Grab(pane);
        long black = 0;
        for (const std::uint32_t p : picture->pixels)
            black += p == 0;
        return black < long(picture->pixels.size()) / 100;
    };
    for (int attempt = 0; attempt < 100 && !covered(); ++attempt)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(covered()) << folder.Read("stderr.txt");
    std::filesystem::create_directories("review");
    picture->SavePng("review/preview.png");
    const std::set<std::uint32_t> colours(picture->pixels.begin(), picture->pixels.end());
    EXPECT_GT(colours.size(), 500u);
    EXPECT_FALSE(preview->WaitForExit(300ms)) << "the preview ended while its window was there";

    host.Destroy();
    EXPECT_EQ(preview->WaitForExit(5s), 0);
}

TEST_F(SaverModes, TestButtonRunsTheSelfTestWhileTheSettingsWindowIsHidden)
{
    ASSERT_NE(screen.display, nullptr) << "no X display";
    auto settingsProgram = Start({"settings.dat"});
    SettingsWindow settings;
    ASSERT_TRUE(settings.WaitVisible(true)) << "no settings window";
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(settings.Click(kVideoTabX, kTabsY));
    // The settings window steps aside, the self-test's window comes and goes (within a frame
    // or two: it is watched through the server's notes of every window mapped), then the
    // settings window is back.
    const XScreen::Window own = std::stoul(settings.window);
    MapWatch maps(screen);
    ASSERT_TRUE(settings.Click(kTestX, kTestY));
    std::optional<std::size_t> hidden, selfTestShown, selfTestGone, back;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!back && std::chrono::steady_clock::now() < until) {
        const std::vector<MapWatch::Change>& changes = maps.Changes();
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const MapWatch::Change& change = changes[i];
            if (change.window == own && !change.mapped && !hidden)
                hidden = i;
            else if (change.window != own && change.mapped && !selfTestShown)
                selfTestShown = i;
            else if (selfTestShown && change.window == changes[*selfTestShown].window && !change.mapped)
                selfTestGone = i;
            else if (hidden && selfTestGone && change.window == own && change.mapped)
                back = i;
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(hidden) << "the settings window stayed while the self-test ran";
    EXPECT_TRUE(selfTestShown) << "the self-test's window never showed\n" << folder.Read("stderr.txt");
    ASSERT_TRUE(back) << "the self-test did not end, or the settings window did not come back";
    ASSERT_TRUE(settings.WaitVisible(true));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(settings.Click(kCancelX, kCancelY));
    EXPECT_EQ(settingsProgram->WaitForExit(5s), 0);
}

} // namespace
