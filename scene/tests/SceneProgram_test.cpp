// The installed screen saver run as Windows would start it, with the install folder's content
// (the test content where the build has not installed any), under the test run's X server and
// SDL's disk audio driver: a year of one-second seasons on the screen, music and loops in the
// audio file, a key to end it, and the settings file changed only in `last`.
#include "SceneContent.h"

#include <testing/ChildProgram.h>
#include <testing/DiskCapture.h>
#include <testing/Xdotool.h>
#include <testing/XScreen.h>

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
    XScreen screen;
    ASSERT_NE(screen.display, nullptr) << "no X display";
    const std::string before = CanonicalSettings(installDir / "settings.xml", "2");
    const fs::path audioFile = installDir / "audio.raw";
    ChildProgram saver({(installDir / "talvera").string(), "/s"},
                       {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile.string(), "TALVERA_MESSAGE_BOX=stderr"},
                       installDir / "stderr.txt");
    ASSERT_TRUE(saver.Started());

    // Two years of four seconds each, sampled every quarter second once the scene is up.
    std::this_thread::sleep_for(3s);
    std::vector<MeanColour> shots;
    for (int shot = 0; shot < 32; ++shot) {
        if (const auto picture = screen.Grab(screen.Whole()))
            shots.push_back(picture->Mean({0, 0, picture->width, picture->height}, 4));
        std::this_thread::sleep_for(250ms);
    }
    ASSERT_FALSE(saver.WaitForExit(0ms)) << "the saver ended before any input";

    ASSERT_TRUE(Xdotool("key space"));
    const auto exitCode = saver.WaitForExit(20s);
    std::stringstream errors;
    errors << std::ifstream(installDir / "stderr.txt").rdbuf();
    ASSERT_TRUE(exitCode) << errors.str();
    EXPECT_EQ(exitCode, 0) << errors.str();

    // The seasons come round: winter's snow makes some picture clearly brighter than summer's,
    // and autumn's makes one clearly warmer than winter's.
    ASSERT_EQ(shots.size(), 32u);
    const auto warmth = [](const MeanColour& c) { return c.Warmth(); };
    const MeanColour brightest = *std::max_element(shots.begin(), shots.end(), [](const auto& a, const auto& b) {
        return a.Brightness() < b.Brightness();
    });
    const MeanColour darkest = *std::min_element(shots.begin(), shots.end(), [](const auto& a, const auto& b) {
        return a.Brightness() < b.Brightness();
    });
    const MeanColour warmest = *std::max_element(
        shots.begin(), shots.end(), [&](const auto& a, const auto& b) { return warmth(a) < warmth(b); });
    EXPECT_GT(brightest.Brightness(), darkest.Brightness() + 15);
    EXPECT_GT(warmth(warmest), warmth(brightest) + 15);

    // The mix (stereo floats at 44.1 kHz) holds sound all through once it starts: most tenths of
    // a second are well above silence.
    const std::vector<float> samples = ReadDiskAudio(audioFile);
    constexpr std::size_t kTenth = 4410 * 2;
    ASSERT_GT(samples.size() - FirstSound(samples), kTenth * 40) << "less than 4 s of sound";
    const Loudness loudness = LoudTenths(samples, 0.003);
    EXPECT_GT(loudness.loud, loudness.tenths * 3 / 4) << loudness.loud << " of " << loudness.tenths;

    // The rotation moved on from the first scene to the second; nothing else changed.
    EXPECT_EQ(CanonicalSettings(installDir / "settings.xml", nullptr), before);
}

} // namespace
