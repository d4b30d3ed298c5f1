/*
 * Starts the saver as a child program and turns its screen, sound file and error output into
 * values that tests can compare. WaitForScene has to succeed before Watch, because the moment it
 * finds the scene is the zero from which Watch works out the month of each look. The season
 * helpers measure distance round a twelve-month circle, and the per-season means use only looks
 * near a season's middle. EndWithKey notes the end time, so the running time means something only
 * after it.
 */
#include "SaverRun.h"

#include <testing/DiskCapture.h>
#include <testing/Xdotool.h>

#include <tinyxml.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kWindowTitle = "DirectX6 Application";
// The year starts at the beginning of summer; each season is three months.
constexpr double kFirstMonth = 5.0;
constexpr const char* kSeasonNames[4] = {"winter", "spring", "summer", "autumn"};
// Indexed by the Season enum, so both tables must keep its order. Middles three months apart make
// winter run from 11 to 2 and summer from 5 to 8.
constexpr double kSeasonMiddles[4] = {0.5, 3.5, 6.5, 9.5};

// How far the month is from the middle of the season, in months round the year.
double FromMiddle(double month, Season season)
{
    // The shorter way round the year counts: month 11.8 is 11.3 from winter's 0.5 directly, but 12
    // - 11.3 = 0.7 across the new year.
    const double distance = std::fabs(std::fmod(month, 12.0) - kSeasonMiddles[int(season)]);
    return std::min(distance, 12.0 - distance);
}

double Now()
{
    // A steady clock, so setting the system time during a run does not shift the months. Only
    // differences between two values mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TiXmlElement* SceneElement(TiXmlDocument& document, const char* name)
{
    // The handle passes a missing node down the chain, so a gap at any level ends as a null
    // pointer.
    return TiXmlHandle(&document).FirstChild("talvera").FirstChild("scene").FirstChild(name).ToElement();
}

// Water is bluer than it is red or green in every season and light, ice and snow included;
// a bird's plumage, its bill and its wake are not.
bool OddForWater(std::uint32_t p)
{
    // With blue at 70, red may reach 78 and green 94 before the pixel counts as odd.
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > b + 8 || g > b + 24;
}

} // namespace

bool WriteSceneSettings(const InstallFolder& folder, const SceneSettings& settings)
{
    TiXmlDocument document(folder.File("settings.xml").c_str());
    if (!document.LoadFile())
        return false;
    for (const char* season : {"winter", "spring", "summer", "autumn"})
        if (TiXmlElement* element = SceneElement(document, season))
            element->SetAttribute("value", settings.seasonSeconds);
    // Only `value` is set; the element's `last` attribute stays for the saver's rotation.
    if (TiXmlElement* index = SceneElement(document, "index"))
        index->SetAttribute("value", settings.index);
    return document.SaveFile();
}

std::string SceneAttribute(const InstallFolder& folder, const char* element, const char* attribute)
{
    TiXmlDocument document(folder.File("settings.xml").c_str());
    const TiXmlElement* found = document.LoadFile() ? SceneElement(document, element) : nullptr;
    const char* value = found ? found->Attribute(attribute) : nullptr;
    // The text belongs to the document, which goes away on return, so it is handed back as a
    // string of its own.
    return value ? value : "";
}

std::vector<ScreenArea> OpenWater(const std::string& sceneFolder)
{
    // The 1024 by 768 scene fills the screen's width, between black bars of 32 rows.
    if (sceneFolder == "01/") // below the far shore's reflection, between the trees and the reeds
        return {{110, 700, 1060, 40}, {440, 740, 460, 210}};
    if (sceneFolder == "02/") // the middle of the lake, below the mountains' reflection
        return {{400, 620, 480, 240}};
    return {{250, 560, 500, 220}}; // the open sea left of the headland
}

ScreenArea WinterArea(const std::string& sceneFolder)
{
    // Takes the last area in OpenWater's list, so the order there matters: for "01/" it is the
    // second one.
    return sceneFolder == "03/" ? ScreenArea{0, 880, 200, 100} : OpenWater(sceneFolder).back();
}

Season SeasonOf(double month)
{
    Season nearest = Season::Winter;
    // A tie keeps the earlier candidate, since the comparison is strict: month 5.0 is 1.5 from
    // both spring and summer and comes out as spring.
    for (Season season : {Season::Spring, Season::Summer, Season::Autumn})
        if (FromMiddle(month, season) < FromMiddle(month, nearest))
            nearest = season;
    return nearest;
}

std::optional<Season> MiddleOfSeason(double month)
{
    const Season season = SeasonOf(month);
    // 0.75 months either side is half of a three-month season: summer counts from 5.75 to 7.25,
    // half a second when seasons last one second.
    return FromMiddle(month, season) <= 0.75 ? std::optional<Season>(season) : std::nullopt;
}

// The folder is held by reference and must outlive the run. The season length is not read from
// settings.xml, so it has to match what was written there; one second gives 3 months per second.
SaverRun::SaverRun(const InstallFolder& folder, const std::string& sceneFolder, double seasonSeconds)
    : folder(folder), sceneFolder(sceneFolder), monthsPerSecond(3.0 / seasonSeconds)
{
    std::vector<std::string> environment = folder.Environment();
    environment.push_back("SDL_AUDIODRIVER=disk");
    environment.push_back("SDL_DISKAUDIOFILE=" + folder.File("sound.raw").string());
    environment.push_back("TALVERA_MESSAGE_BOX=stderr");
    // AskedFor depends on this channel, whose lines it picks out of stderr.txt.
    environment.push_back("TALVERA_DEBUG=win32");
    // Taken before the program starts, so that Seconds covers its whole life.
    started = Now();
    saver = std::make_unique<ChildProgram>(std::vector<std::string>{folder.File("talvera").string(), "/s"},
                                           environment, folder.File("stderr.txt"));
}

bool SaverRun::WaitForScene()
{
    if (!saver->Started() || !screen.WaitFor(kWindowTitle, 20s))
        return false;
    // The loading picture stands in the middle of the screen on black; the scene reaches the
    // screen's left edge.
    const ScreenArea edge{0, 300, 16, 400};
    const double until = Now() + 30;
    while (Now() < until && saver->Running()) {
        const double before = Now();
        const auto picture = screen.Grab(edge);
        // The picture holds only the grabbed strip, so its own coordinates start at 0, 0.
        if (picture && picture->Mean({0, 0, edge.width, edge.height}).Brightness() > 8) {
            // A grab takes time, so the middle between its start and end stands for the moment
            // seen. Watch dates its looks the same way.
            sceneStart = (before + Now()) / 2;
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::vector<Shot> SaverRun::Watch(double seconds, const std::string& name)
{
    std::vector<Shot> shots;
    std::optional<ScreenPicture> review[4];
    // No distance round the year exceeds 6, so the first look in a season is always kept.
    double reviewDistance[4] = {12, 12, 12, 12};
    while (Now() < sceneStart + seconds) {
        const double before = Now();
        auto picture = screen.Grab(screen.Whole());
        if (!picture)
            break;
        Shot shot;
        // With one-second seasons, 2.5 s after the scene came up gives 5 + 7.5 = 12.5, which wraps
        // to 0.5, the middle of winter.
        shot.month = std::fmod(kFirstMonth + monthsPerSecond * ((before + Now()) / 2 - sceneStart), 12.0);
        shot.whole = picture->Mean({0, 0, picture->width, picture->height}, 4);
        shot.winterArea = picture->Mean(WinterArea(sceneFolder), 2);
        // Samples every second pixel of every second row. All areas share one count, so a larger
        // area weighs more.
        long odd = 0, all = 0;
        for (const ScreenArea& water : OpenWater(sceneFolder))
            for (int y = water.y; y < water.y + water.height; y += 2)
                for (int x = water.x; x < water.x + water.width; x += 2, ++all)
                    odd += OddForWater(picture->At(x, y));
        shot.oddShare = double(odd) / all;
        shots.push_back(shot);
        const int season = int(SeasonOf(shot.month));
        if (FromMiddle(shot.month, Season(season)) < reviewDistance[season]) {
            reviewDistance[season] = FromMiddle(shot.month, Season(season));
            // The picture is moved away here, so everything measured from it has to come earlier.
            review[season] = std::move(picture);
        }
        std::this_thread::sleep_for(50ms);
    }
    fs::create_directories("review");
    for (int season = 0; season < 4; ++season)
        if (review[season])
            review[season]->SavePng("review/" + name + "_" + kSeasonNames[season] + ".png");
    return shots;
}

std::optional<int> SaverRun::EndWithKey()
{
    if (!Xdotool("key space"))
        return std::nullopt;
    const auto exitCode = saver->WaitForExit(20s);
    ended = Now();
    return exitCode;
}

std::string SaverRun::Ended()
{
    // A zero wait only asks whether the program has ended.
    const auto exitCode = saver->WaitForExit(0ms);
    return exitCode ? "the saver ended with " + std::to_string(*exitCode) + "\n" : "";
}

std::vector<float> SaverRun::Sound() const { return ReadDiskAudio(folder.File("sound.raw")); }

std::string SaverRun::Errors() const { return folder.Read("stderr.txt"); }

std::vector<std::string> SaverRun::AskedFor() const
{
    std::vector<std::string> members;
    std::istringstream lines(Errors());
    const std::string lookup = "win32: CreateFileA(\"\\";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(lookup, 0) == 0)
            members.push_back(line.substr(lookup.size(), line.find('"', lookup.size()) - lookup.size()));
    return members;
}

double SeasonMean(const std::vector<Shot>& shots, Season season, double (*measure)(const Shot&))
{
    double sum = 0;
    int count = 0;
    for (const Shot& shot : shots)
        if (MiddleOfSeason(shot.month) == season) {
            sum += measure(shot);
            ++count;
        }
    // Returns 0 when no shot fell in the season, which looks like a measured 0; check
    // CountInSeason first.
    return count ? sum / count : 0;
}

int CountInSeason(const std::vector<Shot>& shots, Season season)
{
    int count = 0;
    for (const Shot& shot : shots)
        count += MiddleOfSeason(shot.month) == season;
    return count;
}
