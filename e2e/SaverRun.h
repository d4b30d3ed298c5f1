// The installed screen saver started from a test's copy of the install folder as the system
// starts it (`talvera /s`), with one-second seasons: its sound in a disk audio file, the
// archive members it asks for on the win32 debug channel, and the year watched on the screen.
#pragma once

#include <testing/ChildProgram.h>
#include <testing/InstallFolder.h>
#include <testing/XScreen.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The scene values of settings.xml that a run sets; the rest of the file stays as installed.
struct SceneSettings {
    int index = 0;
    int seasonSeconds = 1;
};
// Writes them into the folder's settings.xml; false when the file cannot be read or written.
bool WriteSceneSettings(const InstallFolder& folder, const SceneSettings& settings);
// The value of an attribute of talvera/scene/<element> in the folder's settings.xml, or "".
std::string SceneAttribute(const InstallFolder& folder, const char* element, const char* attribute);

enum class Season { Winter, Spring, Summer, Autumn };

// One look at the screen: the year's month then, the mean colours of the whole screen and of
// the scene's winter area, and the share of its open water in colours that water never has.
struct Shot {
    double month = 0;
    MeanColour whole;
    MeanColour winterArea;
    double oddShare = 0;
};

// The share of the autumn lake's open water in odd colours above which birds swim there.
constexpr double kBirdsOnTheLake = 0.003;

// Where the scene of an archive folder has open water, on a 1280 by 1024 screen.
std::vector<ScreenArea> OpenWater(const std::string& sceneFolder);
// Where winter whitens the scene: the lakes' ice, the lighthouse shore's snow.
ScreenArea WinterArea(const std::string& sceneFolder);

// The season of a month (0 to 12, winter about the turn of the year).
Season SeasonOf(double month);
// The season whose middle half the month is in, else none: the edges of a season are left
// out, for the time a look at the screen takes and the cross-fades.
std::optional<Season> MiddleOfSeason(double month);

class SaverRun {
public:
    // The seasons of the folder's settings.xml last that many seconds each.
    SaverRun(const InstallFolder& folder, const std::string& sceneFolder, double seasonSeconds = 1);

    // Waits for the saver's window and then for the scene after the loading picture.
    bool WaitForScene();
    // Looks at the screen every so often for that long after the scene came up; the picture
    // nearest the middle of each season seen goes to review/<name>_<season>.png.
    std::vector<Shot> Watch(double seconds, const std::string& name);
    // A real key press; the exit code once the saver ended.
    std::optional<int> EndWithKey();

    // How long the saver ran, from its start to its end after the key press.
    double Seconds() const { return ended - started; }
    // What ended the saver early, if it ended: its exit code.
    std::string Ended();
    std::vector<float> Sound() const;
    std::string Errors() const;
    // The archive members the saver asked for, in order: each one is looked for as a loose
    // file first, and the win32 channel reports that none is there.
    std::vector<std::string> AskedFor() const;

    XScreen screen;

private:
    const InstallFolder& folder;
    const std::string sceneFolder;
    const double monthsPerSecond;
    std::unique_ptr<ChildProgram> saver;
    double sceneStart = 0;
    double started = 0;
    double ended = 0;
};

// The mean of a measure over the shots in the middle of a season.
double SeasonMean(const std::vector<Shot>& shots, Season season, double (*measure)(const Shot&));
int CountInSeason(const std::vector<Shot>& shots, Season season);
