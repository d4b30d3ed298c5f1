// The installed resource archive holds every picture the scene and the settings window open by
// name, and timetables the year control can play: known kinds, loaded textures, every month of
// the background, water and clouds covered, and vegetation that comes and goes without a cut.
#include "ArchiveReader.h"
#include "EventsFile.h"
#include "SceneTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

TEST(ResourceArchive, HoldsEveryPictureTheScenesLoad)
{
    InstalledArchive archive;
    // Stops here if the archive did not open, instead of reporting each picture as a failure of
    // its own.
    ASSERT_TRUE(archive.Opened());
    for (int scene = 1; scene <= 3; ++scene)
        for (const TextureLoad& load : SceneTextures(scene)) {
            std::vector<std::uint8_t> bytes;
            EXPECT_TRUE(archive.Read(load.path, bytes)) << load.path;
        }
}

TEST(ResourceArchive, HoldsTheSplashAndTheSettingsWindowsScenePictures)
{
    InstalledArchive archive;
    for (const std::string& path : OtherPictures()) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(archive.Read(path, bytes)) << path;
    }
}

TEST(ResourceArchive, StaysWithinItsBudget)
{
    std::error_code error;
    // With an error code file_size does not throw: for a missing file it returns the largest
    // possible number, which is over the budget, so the test fails as it should.
    EXPECT_LE(std::filesystem::file_size(TALVERA_STAGE_DIR "/resources", error), 25u * 1024 * 1024);
}

TEST(ResourceArchive, KeepsThePicturesWithinTheirShare)
{
    InstalledArchive archive;
    // A set, so that a picture used by more than one scene counts once towards the share.
    std::set<std::string> paths;
    for (int scene = 1; scene <= 3; ++scene)
        for (const TextureLoad& load : SceneTextures(scene))
            paths.insert(load.path);
    for (const std::string& path : OtherPictures())
        paths.insert(path);
    std::uintmax_t stored = 0;
    for (const std::string& path : paths) {
        // Starts from 0 for each path, so that no size is carried over from the entry before.
        DWORD size = 0;
        archive.Archive().FindEntry(path.c_str(), size);
        stored += size;
    }
    EXPECT_LE(stored, 16u * 1024 * 1024);
}

// The months in [0, 12] that no event of the filter covers, sampled finely.
std::vector<float> Uncovered(const std::vector<Event>& events, bool (*filter)(const Event&))
{
    std::vector<float> gaps;
    // Counting in whole numbers gives exactly 1201 points, with 0 and 12 among them, and avoids
    // the error that adding 0.01 again and again would build up.
    for (int i = 0; i <= 1200; ++i) {
        const float month = i * 0.01f;
        const bool covered = std::any_of(events.begin(), events.end(), [&](const Event& e) {
            // Both ends count as covered, with a small tolerance for the rounding of i * 0.01f:
            // where one event ends at month 3 and the next starts there, month 3 is not a gap.
            return filter(e) && e.start <= month + 1e-4f && month - 1e-4f <= e.end;
        });
        if (!covered)
            gaps.push_back(month);
    }
    return gaps;
}

// The parameter is the number of the scene, which selects both its events and the textures it
// loads.
class EventsFile : public ::testing::TestWithParam<int> {};

TEST_P(EventsFile, ParsesAndUsesKnownKindsAndLoadedTextures)
{
    InstalledArchive archive;
    std::string problem;
    const std::vector<Event> events = ReadEvents(archive, GetParam(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_FALSE(events.empty());
    // Events refer to textures by their short name, so this collects the names and not the archive
    // paths.
    std::set<std::string> loaded;
    for (const TextureLoad& load : SceneTextures(GetParam()))
        loaded.insert(load.name);
    const std::set<std::string> kinds = {"quad2quad", "quad", "icequad", "invicequad", "quadgrowing",
                                         "invquadgrowing", "water", "clouds", "quadex"};
    for (const Event& e : events) {
        EXPECT_TRUE(kinds.count(e.kind)) << e.kind;
        // Strictly less, so an event of no length fails as well as a reversed one.
        EXPECT_LT(e.start, e.end) << e.kind << " " << e.start;
        EXPECT_GE(e.start, 0.0f);
        EXPECT_LE(e.end, 12.0f);
        EXPECT_TRUE(e.layer >= 0 && e.layer <= 4) << e.layer;
        // Water and clouds take three textures, the third being the stencil checked below; a plain
        // quad takes one and the other kinds take two, such as the pair a quad2quad is given.
        EXPECT_EQ(e.textures.size(), e.kind == "water" || e.kind == "clouds" ? 3u : e.kind == "quad" ? 1u : 2u) << e.kind;
        for (const std::string& texture : e.textures)
            EXPECT_TRUE(loaded.count(texture)) << texture << " is not loaded by scene " << GetParam();
        if (e.kind == "water") {
            EXPECT_EQ(e.textures[2], "water_stencil");
        }
        if (e.kind == "clouds") {
            EXPECT_EQ(e.textures[2], "clouds_stencil");
        }
    }
}

TEST_P(EventsFile, CoversEveryMonthWithBackgroundWaterAndClouds)
{
    InstalledArchive archive;
    std::string problem;
    const std::vector<Event> events = ReadEvents(archive, GetParam(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    // The lambdas capture nothing, which lets them convert to the plain function pointers that
    // Uncovered takes.
    const std::pair<const char*, bool (*)(const Event&)> layers[] = {
        {"background", [](const Event& e) { return e.kind == "quad2quad" && e.layer == 0; }},
        {"water", [](const Event& e) { return e.kind == "water"; }},
        {"clouds", [](const Event& e) { return e.kind == "clouds"; }},
    };
    for (const auto& [what, filter] : layers) {
        const std::vector<float> gaps = Uncovered(events, filter);
        // The message is built just when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(gaps.empty()) << what << " leaves month " << gaps.front() << " empty";
    }
}

// Objects in one place (a layer and a rectangle) follow each other without a gap, the year read
// as a circle; where an object is absent for part of the year it appears by growing and leaves by
// fading away, never with a cut.
TEST_P(EventsFile, ChangesEveryObjectWithoutACut)
{
    InstalledArchive archive;
    std::string problem;
    std::vector<Event> events = ReadEvents(archive, GetParam(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    // The key joins the layer and the text of the rectangle, so events belong to one place when
    // both are written the same.
    std::map<std::string, std::vector<Event>> places;
    for (const Event& e : events)
        if (e.layer != 0 && e.kind != "water" && e.kind != "clouds")
            places[std::to_string(e.layer) + " " + e.rect].push_back(e);
    for (auto& [place, chain] : places) {
        std::sort(chain.begin(), chain.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
        std::vector<std::size_t> gaps;  // the event after which the object is absent
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const bool last = i + 1 == chain.size();
            // The last event joins the first when they meet at the turn of the year, 12 and 0. The
            // comparison is exact, so neighbouring events must give the very same month. For 0-3,
            // 3-5 and 9-12 the one gap is after the second event.
            const bool joined = last ? chain[i].end == 12 && chain.front().start == 0 : chain[i + 1].start == chain[i].end;
            if (!joined)
                gaps.push_back(i);
        }
        // One absence a year is allowed, which is why the lines below look at the first gap alone.
        ASSERT_LE(gaps.size(), 1u) << place << " comes and goes more than once";
        if (gaps.empty())
            continue;
        const std::string leaves = chain[gaps[0]].kind;
        // The event after the gap is the one that brings the object back, and the modulo wraps
        // from the last to the first. A lone event, say 4-9, is its own successor and cannot have
        // both an appearing and a leaving kind, so an object that is absent for a while needs at
        // least two events.
        const std::string appears = chain[(gaps[0] + 1) % chain.size()].kind;
        EXPECT_TRUE(appears == "quadgrowing" || appears == "icequad") << place << " appears with " << appears;
        EXPECT_TRUE(leaves == "invquadgrowing" || leaves == "invicequad") << place << " leaves with " << leaves;
    }
}

// The scene numbers match the loops from 1 to 3 in the archive tests above, so a new scene has to
// be added in both.
INSTANTIATE_TEST_SUITE_P(Scenes, EventsFile, ::testing::Values(1, 2, 3));

} // namespace
