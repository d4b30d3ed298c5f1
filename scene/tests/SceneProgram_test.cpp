// The installed screen saver run as Windows would start it, with the install folder's content
// (the test content where the build has not installed any), under the test run's X server and
// SDL's disk audio driver: a year of one-second seasons on the screen, music and loops in the
// audio file, a key to end it, and the settings file changed only in `last`.
#include "SceneContent.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The mean colour of the whole X screen.
struct ScreenColour {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3; }
};

std::optional<ScreenColour> ScreenMean(Display* display)
{
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    ScreenColour mean;
    long count = 0;
    for (int y = 0; y < root.height; y += 4)
        for (int x = 0; x < root.width; x += 4) {
            const unsigned long p = XGetPixel(image, x, y);
            mean.r += p >> 16 & 0xFF;
            mean.g += p >> 8 & 0xFF;
            mean.b += p & 0xFF;
            ++count;
        }
    XDestroyImage(image);
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
    return mean;
}

// The settings document as canonical text, with `last` of its index element set to last when
// given.
std::string CanonicalSettings(const fs::path& file, const char* last)
{
    TiXmlDocument document(file.c_str());
    if (!document.LoadFile())
        return "<unreadable>";
    TiXmlElement* index =
        TiXmlHandle(&document).FirstChild("talvera").FirstChild("scene").FirstChild("index").ToElement();
    if (index && last)
        index->SetAttribute("last", last);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

class SceneProgram : public testing::Test {
protected:
    void SetUp() override
    {
        // No registry value: the saver is installed in its own folder.
        fs::create_directory(installDir / "registry");
        setenv("TALVERA_REGISTRY_DIR", (installDir / "registry").c_str(), 1);
        fs::copy_file(TALVERA_PROGRAM, installDir / "talvera");

        const fs::path stage = TALVERA_STAGE_DIR;
        if (fs::exists(stage / "resources"))
            fs::create_symlink(stage / "resources", installDir / "resources");
        else
            WriteSceneContent(installDir);
        WriteSettings(stage / "settings.xml");
    }
    void TearDown() override { unsetenv("TALVERA_REGISTRY_DIR"); }

    // The installed settings (or a file of the same tree) with one-second seasons, sound and
    // music on, and the rotating scene after the first.
    void WriteSettings(const fs::path& installed)
    {
        TiXmlDocument document(installed.c_str());
        if (!fs::exists(installed) || !document.LoadFile()) {
            document.Clear();
            document.Parse("<talvera><videomode value=\"0\"><mode id=\"0\" width=\"800\" height=\"600\" "
                           "colordepth=\"32\" /></videomode><scene><summer value=\"30\" /><autumn value=\"30\" />"
                           "<winter value=\"30\" /><spring value=\"30\" /><index value=\"0\" last=\"1\" />"
                           "<geese value=\"4\" /><ducks value=\"4\" /><martins value=\"3\" /><sound value=\"1\" />"
                           "<music value=\"1\" /></scene></talvera>");
        }
        TiXmlHandle scene = TiXmlHandle(&document).FirstChild("talvera").FirstChild("scene");
        for (const char* season : {"winter", "spring", "summer", "autumn"})
            if (TiXmlElement* element = scene.FirstChild(season).ToElement())
                element->SetAttribute("value", 1);
        for (const char* on : {"sound", "music"})
            if (TiXmlElement* element = scene.FirstChild(on).ToElement())
                element->SetAttribute("value", 1);
        if (TiXmlElement* index = scene.FirstChild("index").ToElement()) {
            index->SetAttribute("value", 0);
            index->SetAttribute("last", 1);
        }
        ASSERT_TRUE(document.SaveFile((installDir / "settings.xml").c_str()));
    }

    TempFolder temp;
    const fs::path& installDir = temp.path;
};

TEST_F(SceneProgram, AYearOfOneSecondSeasonsWithSoundEndsOnAKeyAndChangesOnlyLast)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const std::string before = CanonicalSettings(installDir / "settings.xml", "2");
    const fs::path audioFile = installDir / "audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    setenv("TALVERA_MESSAGE_BOX", "stderr", 1);

    const std::string program = (installDir / "talvera").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("/s"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (installDir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("SDL_DISKAUDIOFILE");

    // Two years of four seconds each, sampled every quarter second once the scene is up.
    std::this_thread::sleep_for(3s);
    std::vector<ScreenColour> shots;
    for (int shot = 0; shot < 32; ++shot) {
        if (const auto mean = ScreenMean(display))
            shots.push_back(*mean);
        std::this_thread::sleep_for(250ms);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the saver ended before any input";

    ASSERT_EQ(std::system("xdotool key space"), 0);
    bool ended = false;
    for (int wait = 0; wait < 400 && !ended; ++wait) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            std::this_thread::sleep_for(50ms);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(display);
    std::stringstream errors;
    errors << std::ifstream(installDir / "stderr.txt").rdbuf();
    ASSERT_TRUE(ended) << errors.str();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors.str();

    // The seasons come round: winter's snow makes some picture clearly brighter than summer's,
    // and autumn's makes one clearly warmer than winter's.
    ASSERT_EQ(shots.size(), 32u);
    const auto warmth = [](const ScreenColour& c) { return c.r - c.b; };
    const ScreenColour brightest = *std::max_element(shots.begin(), shots.end(), [](const auto& a, const auto& b) {
        return a.Brightness() < b.Brightness();
    });
    const ScreenColour darkest = *std::min_element(shots.begin(), shots.end(), [](const auto& a, const auto& b) {
        return a.Brightness() < b.Brightness();
    });
    const ScreenColour warmest = *std::max_element(
        shots.begin(), shots.end(), [&](const auto& a, const auto& b) { return warmth(a) < warmth(b); });
    EXPECT_GT(brightest.Brightness(), darkest.Brightness() + 15);
    EXPECT_GT(warmth(warmest), warmth(brightest) + 15);

    // The mix (stereo floats at 44.1 kHz) holds sound all through once it starts: most tenths of
    // a second are well above silence.
    std::ifstream audio(audioFile, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (audio.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0.0f)
        ++first;
    constexpr std::size_t kTenth = 4410 * 2;
    ASSERT_GT(samples.size() - first, kTenth * 40) << "less than 4 s of sound";
    std::size_t loud = 0;
    std::size_t tenths = 0;
    for (std::size_t start = first; start + kTenth <= samples.size(); start += kTenth, ++tenths) {
        double energy = 0;
        for (std::size_t i = start; i < start + kTenth; ++i)
            energy += double(samples[i]) * samples[i];
        loud += std::sqrt(energy / kTenth) > 0.003;
    }
    EXPECT_GT(loud, tenths * 3 / 4) << loud << " of " << tenths;

    // The rotation moved on from the first scene to the second; nothing else changed.
    EXPECT_EQ(CanonicalSettings(installDir / "settings.xml", nullptr), before);
}

} // namespace
