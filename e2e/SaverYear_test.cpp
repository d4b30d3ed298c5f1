// A year of the installed screen saver in each scene and in the rotation, as a user would see
// and hear it: started as the system starts it with one-second seasons, the screen looked at
// through the year, the sound read back from the disk audio driver, and a key press to end it.
#include "SaverRun.h"

#include <testing/DiskCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

struct YearCase {
    const char* name;
    int index;             // the scene of settings.xml: 0 rotates
    const char* folder;    // the archive folder of the scene that shows
    bool brighterWinter;   // whether winter makes the whole screen brighter than summer
    const char* lastAfter; // `last` of the index once the run started
};

void PrintTo(const YearCase& c, std::ostream* out) { *out << c.name; }

// The rotation's installed `last` is 1, so it shows scene 2 and notes that.
const YearCase kYears[] = {
    {"MountainLake", 1, "02/", true, "1"},
    {"AutumnLake", 2, "01/", true, "1"},
    {"LighthouseShore", 3, "03/", false, "1"},
    {"Rotation", 0, "01/", true, "2"},
};

double Brightness(const Shot& s) { return s.whole.Brightness(); }
double Warmth(const Shot& s) { return s.whole.Warmth(); }
// Ice and snow are light in all three colours; water, grass and sand are not.
double AreaWhiteness(const Shot& s) { return std::min({s.winterArea.r, s.winterArea.g, s.winterArea.b}); }
double OddShare(const Shot& s) { return s.oddShare; }

class SaverYear : public testing::TestWithParam<YearCase> {};

TEST_P(SaverYear, SeasonsShowAsTheTimetableSaysWithSoundUntilAKeyEndsIt)
{
    const YearCase& c = GetParam();
    InstallFolder folder(TALVERA_STAGE_DIR);
    ASSERT_TRUE(WriteSceneSettings(folder, {c.index, 1}));
    SaverRun run(folder, c.folder);
    ASSERT_NE(run.screen.display, nullptr) << "no X display";
    ASSERT_TRUE(run.WaitForScene()) << run.Ended() << run.Errors();
    const std::vector<Shot> shots = run.Watch(4.0, std::string("year_") + c.name);
    EXPECT_EQ(run.EndWithKey(), 0) << run.Errors();

    for (Season season : {Season::Winter, Season::Spring, Season::Summer, Season::Autumn})
        ASSERT_GE(CountInSeason(shots, season), 2) << "season " << int(season) << " was hardly seen";
    const auto mean = [&](Season season, double (*measure)(const Shot&)) { return SeasonMean(shots, season, measure); };
    std::string measured;
    for (Season season : {Season::Winter, Season::Spring, Season::Summer, Season::Autumn})
        measured += "season " + std::to_string(int(season)) + ": brightness " +
                    std::to_string(mean(season, Brightness)) + ", warmth " + std::to_string(mean(season, Warmth)) +
                    ", winter area's whiteness " + std::to_string(mean(season, AreaWhiteness)) + ", odd share " +
                    std::to_string(mean(season, OddShare)) + "\n";
    SCOPED_TRACE(measured);

    // Autumn's leaves and light make it warmer than summer and winter, winter bluer.
    EXPECT_GT(mean(Season::Autumn, Warmth), mean(Season::Summer, Warmth) + 10);
    EXPECT_GT(mean(Season::Autumn, Warmth), mean(Season::Winter, Warmth) + 10);
    if (c.brighterWinter) {
        EXPECT_GT(mean(Season::Winter, Brightness), mean(Season::Summer, Brightness) + 10);
    }
    // The ice or the snow lies in winter only: its area is whiter then than in spring and summer.
    for (Season season : {Season::Spring, Season::Summer})
        EXPECT_GT(mean(Season::Winter, AreaWhiteness), mean(season, AreaWhiteness) + 30) << int(season);
    // The lake's birds swim in summer, where they show on the open water of the autumn lake.
    if (std::string(c.folder) == "01/") {
        EXPECT_GT(mean(Season::Summer, OddShare), kBirdsOnTheLake);
    }

    // The scene of the settings, and no other, with the four music pieces and the loops.
    const std::vector<std::string> asked = run.AskedFor();
    const auto askedFor = [&](const std::string& member) {
        return std::find(asked.begin(), asked.end(), member) != asked.end();
    };
    EXPECT_TRUE(askedFor(std::string(c.folder) + "events.xml"));
    for (const char* other : {"01/", "02/", "03/"})
        if (std::string(other) != c.folder) {
            EXPECT_TRUE(std::none_of(asked.begin(), asked.end(),
                                     [&](const std::string& member) { return member.rfind(other, 0) == 0; }))
                << other;
        }
    for (const char* music : {"Muz Winter.ogg", "Muz Spring.ogg", "Muz Summer.ogg", "Muz Autumn.ogg"})
        EXPECT_TRUE(askedFor(music)) << music;
    EXPECT_EQ(SceneAttribute(folder, "index", "last"), c.lastAfter);

    // The mix, stereo floats at 44.1 kHz played out in real time, lasts as long as the saver
    // ran at most and holds sound all through the year.
    const std::vector<float> sound = run.Sound();
    EXPECT_LT(sound.size() / (2 * 44100.0), run.Seconds() + 0.5);
    ASSERT_GT(sound.size() - FirstSound(sound), 4410u * 2 * 40) << "less than 4 s of sound";
    const Loudness loudness = LoudTenths(sound, 0.003);
    EXPECT_GT(loudness.loud, loudness.tenths * 9 / 10) << loudness.loud << " of " << loudness.tenths;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SaverYear, testing::ValuesIn(kYears),
                         [](const testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

} // namespace
