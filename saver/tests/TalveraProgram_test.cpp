// The installed screen saver run as Windows would start it, under the test run's X server:
// each case starts build/stage/talvera with a switch and watches the screen, its exit code
// and what it starts.
#include <scene/tests/SceneContent.h>
#include <testing/ChildProgram.h>
#include <testing/TempFolder.h>
#include <testing/TestPictures.h>
#include <testing/Xdotool.h>
#include <testing/XScreen.h>

#include <platform/win32.h>

#include <ArchiveWriter.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Named before Xlib defines None.
constexpr ArchiveFilter kStoredPlain = ArchiveFilter::None;

// Last: Xlib's macros would clash with the test framework's names.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kProductKey = "SOFTWARE\\VeskDesign\\Quillmere 1.0";
constexpr const char* kWindowTitle = "DirectX6 Application";

// The loading picture of the full-screen saver, of one colour.
constexpr std::uint32_t kSplashColour = 0xFFE08020;

// The preview picture, 32 x 24, with a colour of its own in each quarter.
constexpr std::uint32_t kQuarterColours[2][2] = {{0xC02020, 0x20C040}, {0x2040C0, 0xC0C020}};
std::uint32_t SmallSplash(int x, int y) { return 0xFF000000 | kQuarterColours[y / 12][x / 16]; }

// A test install folder, named in a registry store of the test's own.
class TalveraProgram : public testing::Test {
protected:
    void SetUp() override
    {
        registryDir = installDir / "registry";
        fs::create_directory(registryDir);
        setenv("TALVERA_REGISTRY_DIR", registryDir.c_str(), 1);
        setenv("TALVERA_MESSAGE_BOX", "stderr", 1);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        const std::string folder = installDir.string();
        RegSetValueExA(key, "InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>(folder.size() + 1));
        RegCloseKey(key);
        StartImageLibrary();
        WriteResources({{"splash.jpg", MakeJpeg(64, 48, [](int, int) { return kSplashColour; })},
                        {"splash_small.jpg", MakeJpeg(32, 24, SmallSplash)}});
    }
    void TearDown() override
    {
        unsetenv("TALVERA_REGISTRY_DIR");
        unsetenv("TALVERA_MESSAGE_BOX");
    }

    // The scene's test content in place of the archive, for the runs that draw the scene.
    void InstallSceneContent()
    {
        fs::remove(installDir / "resources");
        WriteSceneContent(installDir);
    }

    // The install folder's resource archive, holding these files.
    void WriteResources(const std::vector<std::pair<std::string, Bytes>>& files)
    {
        ArchiveWriter writer(kStoredPlain, {});
        std::string error;
        for (const auto& [path, bytes] : files)
            ASSERT_TRUE(writer.AddFile(path, bytes, error)) << error;
        ASSERT_TRUE(writer.Write((installDir / "resources").string(), error)) << error;
    }

    std::string ErrorText() { return temp.Read("stderr.txt"); }

    std::unique_ptr<ChildProgram> Start(const char* switchText)
    {
        return std::make_unique<ChildProgram>(std::vector<std::string>{TALVERA_PROGRAM, switchText},
                                              std::vector<std::string>{}, installDir / "stderr.txt");
    }
    // The switch followed by the decimal id of a window.
    std::unique_ptr<ChildProgram> Start(const char* switchText, unsigned long window)
    {
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{TALVERA_PROGRAM, switchText, std::to_string(window)}, std::vector<std::string>{},
            installDir / "stderr.txt");
    }
    // Ends within the time a start takes, with exit code 0 and without a word.
    void ExpectSilentEnd(ChildProgram& program)
    {
        ASSERT_TRUE(program.Started());
        EXPECT_EQ(program.WaitForExit(2s), std::optional<int>(0));
        EXPECT_EQ(ErrorText(), "");
    }

    TempFolder temp;
    const fs::path& installDir = temp.path;
    fs::path registryDir;
};

// The pixels of the saver's window once the scene shows: at most a quarter of them black (the
// bars where the screen's shape differs from the picture's).
std::map<std::uint32_t, long> SceneColours(XScreen& screen, Window window)
{
    const ScreenArea area = screen.Area(window);
    const long whole = long(area.width) * area.height;
    std::map<std::uint32_t, long> colours{{0x000000, whole}};
    for (int attempt = 0; attempt < 100 && colours[0x000000] > whole / 4; ++attempt) {
        std::this_thread::sleep_for(100ms);
        colours = screen.Colours(area);
    }
    return colours;
}

// The X server's screen-saver timeout and cycle, as xset shows them.
std::pair<int, int> ServerSaverTimes(Display* display)
{
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
    return {timeout, interval};
}

TEST_F(TalveraProgram, RunModeShowsTheSceneAndEndsOnAKeyPress)
{
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    InstallSceneContent();
    auto saver = Start("/s");
    ASSERT_TRUE(saver->Started());
    const Window window = screen.WaitFor(kWindowTitle, 20s);
    ASSERT_NE(window, 0u) << ErrorText();
    const ScreenArea area = screen.Area(window);
    EXPECT_GE(area.width, 800);
    EXPECT_GE(area.height, 600);

    std::map<std::uint32_t, long> colours = SceneColours(screen, window);
    EXPECT_LE(colours[0x000000], long(area.width) * area.height / 4);
    EXPECT_FALSE(saver->WaitForExit(200ms)) << "the saver ended before any input";

    ASSERT_TRUE(Xdotool("key space"));
    EXPECT_EQ(saver->WaitForExit(20s), std::optional<int>(0));
    EXPECT_FALSE(screen.Exists(window));
}

// The first move is measured from where the pointer was when the saver started; each later one
// from the move before.
TEST_F(TalveraProgram, RunModeOutlastsAMoveOfFivePixelsAndEndsOnOneOfSix)
{
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    ASSERT_TRUE(Xdotool("mousemove 400 300"));
    InstallSceneContent();
    auto saver = Start("/s");
    ASSERT_TRUE(saver->Started());
    const Window window = screen.WaitFor(kWindowTitle, 20s);
    ASSERT_NE(window, 0u) << ErrorText();
    SceneColours(screen, window);

    ASSERT_TRUE(Xdotool("mousemove 405 305"));
    EXPECT_FALSE(saver->WaitForExit(1s)) << "a move of 5 pixels ended the saver";
    ASSERT_TRUE(Xdotool("mousemove 405 311"));
    EXPECT_EQ(saver->WaitForExit(20s), std::optional<int>(0));
}

struct ServerSaverCase {
    const char* name;
    int timeout;
    int interval;
};

void PrintTo(const ServerSaverCase& c, std::ostream* out) { *out << c.name; }

class ServerScreenSaver : public TalveraProgram, public testing::WithParamInterface<ServerSaverCase> {};

// While the saver runs the X server starts no screen saver of its own; afterwards it has the
// settings it had before, also when they kept its screen saver off.
TEST_P(ServerScreenSaver, IsOffWhileTheSaverRunsAndAsBeforeAfterwards)
{
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    const ServerSaverCase& c = GetParam();
    XSetScreenSaver(screen.display, c.timeout, c.interval, DefaultBlanking, DefaultExposures);
    XSync(screen.display, False);
    InstallSceneContent();
    auto saver = Start("/s");
    ASSERT_TRUE(saver->Started());
    const Window window = screen.WaitFor(kWindowTitle, 20s);
    ASSERT_NE(window, 0u) << ErrorText();
    SceneColours(screen, window);
    EXPECT_EQ(ServerSaverTimes(screen.display).first, 0);

    ASSERT_TRUE(Xdotool("key space"));
    EXPECT_EQ(saver->WaitForExit(20s), std::optional<int>(0));
    EXPECT_EQ(ServerSaverTimes(screen.display), std::make_pair(c.timeout, c.interval));
}

INSTANTIATE_TEST_SUITE_P(Settings, ServerScreenSaver,
                         testing::Values(ServerSaverCase{"On", 321, 123}, ServerSaverCase{"Off", 0, 600}),
                         [](const testing::TestParamInfo<ServerSaverCase>& info) { return std::string(info.param.name); });

TEST_F(TalveraProgram, SecondRunModeInstanceEndsSilently)
{
    // This process holds the saver's single-instance mutex, as a running saver would.
    HANDLE running = CreateMutexA(nullptr, FALSE, "Mutex_Vavovivaz");
    ASSERT_NE(running, nullptr);
    auto second = Start("/s");
    ASSERT_TRUE(second->Started());
    EXPECT_EQ(second->WaitForExit(20s), std::optional<int>(0));
    EXPECT_EQ(ErrorText(), "");
    CloseHandle(running);
}

TEST_F(TalveraProgram, DamagedArchiveShowsTheFailureBoxAndEnds)
{
    std::ofstream(installDir / "resources") << "this is no resource archive";
    auto saver = Start("/s");
    ASSERT_TRUE(saver->Started());
    EXPECT_EQ(saver->WaitForExit(20s), std::optional<int>(0));
    EXPECT_NE(ErrorText().find("ScreenSaver resource file is corrupted. Please reinstall"), std::string::npos)
        << ErrorText();
}

TEST_F(TalveraProgram, ConfigureModeStartsTheSettingsProgramFromTheInstallFolder)
{
    const fs::path marker = installDir / "settings-started";
    const fs::path settings = installDir / "settings.dat";
    std::ofstream(settings) << "#!/bin/sh\necho \"$#\" > '" << marker.string() << "'\n";
    fs::permissions(settings, fs::perms::owner_all);
    auto saver = Start("/c");
    ASSERT_TRUE(saver->Started());
    EXPECT_EQ(saver->WaitForExit(20s), std::optional<int>(0));
    for (int attempt = 0; attempt < 200 && !fs::exists(marker); ++attempt)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(marker));
    // The settings program is started without arguments.
    std::ifstream in(marker);
    int arguments = -1;
    in >> arguments;
    EXPECT_EQ(arguments, 0);
}


// How many pixels are within a JPEG's tolerance of the colour (0xRRGGBB).
long CountNear(const std::map<std::uint32_t, long>& colours, std::uint32_t colour)
{
    long count = 0;
    for (const auto& [pixel, n] : colours) {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8)
            near = near && std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) <= 8;
        count += near ? n : 0;
    }
    return count;
}

// Where the display settings would show a preview pane.
constexpr ScreenArea kPane{40, 40, 152, 112};

TEST_F(TalveraProgram, PreviewStretchesTheSmallSplashOverTheGivenWindowUntilItGoesAway)
{
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    HostWindow pane(screen, kPane);
    auto preview = Start("/p", pane.window);
    ASSERT_TRUE(preview->Started());

    // The picture fills the window upright: the middle of each quarter of the window shows
    // that quarter's colour.
    auto quarter = [&](int row, int column) {
        const int x = kPane.x + kPane.width * (2 * column + 1) / 4;
        const int y = kPane.y + kPane.height * (2 * row + 1) / 4;
        return CountNear(screen.Colours(ScreenArea{x, y, 1, 1}), kQuarterColours[row][column]) == 1;
    };
    for (int attempt = 0; attempt < 100 && !quarter(0, 0); ++attempt)
        std::this_thread::sleep_for(100ms);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_TRUE(quarter(row, column)) << "quarter " << row << ", " << column << ErrorText();
    // Its corners too: the picture is stretched over the whole window.
    const ScreenArea corner{kPane.x + kPane.width - 1, kPane.y + kPane.height - 1, 1,
                            1};
    EXPECT_EQ(CountNear(screen.Colours(corner), kQuarterColours[1][1]), 1);
    EXPECT_FALSE(preview->WaitForExit(200ms));

    pane.Destroy();
    EXPECT_EQ(preview->WaitForExit(2s), std::optional<int>(0));
}

// The preview shows nothing and ends at once: without a window number, and without a picture to
// show, in which case the given window never gets a child.
TEST_F(TalveraProgram, PreviewWithoutANumberEndsAtOnce)
{
    auto preview = Start("/p");
    ExpectSilentEnd(*preview);
}

TEST_F(TalveraProgram, PreviewWithoutItsPictureEndsAtOnceWithoutAWindow)
{
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    WriteResources({{"splash.jpg", MakeJpeg(64, 48, [](int, int) { return kSplashColour; })}});
    HostWindow pane(screen, kPane);
    auto preview = Start("/p", pane.window);
    ExpectSilentEnd(*preview);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(screen.display, pane.window, &root, &parent, &children, &count));
    if (children)
        XFree(children);
    EXPECT_EQ(count, 0u);
}

// There is no system password dialog to open on this system.
TEST_F(TalveraProgram, PasswordChangeEndsWithoutDoingAnything)
{
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    HostWindow owner(screen, kPane);
    auto change = Start("/a", owner.window);
    ExpectSilentEnd(*change);
    EXPECT_EQ(screen.Find(kWindowTitle), 0u);
}

} // namespace
