// A small but complete install folder for the scene's tests: every picture, sound, model and
// timetable the engine reads, in plain colours chosen so that pictures can be told apart, as
// loose files under "resources".
#pragma once

#include <testing/TempFolder.h>

#include <cstdint>
#include <filesystem>
#include <string>

// The backgrounds: winter cold and bright, spring fresh, summer deep green, autumn warm.
constexpr std::uint32_t kWinterSky = 0xFFC8D2F0;
constexpr std::uint32_t kSpringSky = 0xFF78B45A;
constexpr std::uint32_t kSummerSky = 0xFF287828;
constexpr std::uint32_t kAutumnSky = 0xFFBE6E28;

// "swift.x": one triangle flapping through the animation set "fly".
extern const char* const kSwiftModel;

// Writes the content into folder/resources; the events of each scene show the season's
// background over the whole screen and its water below screen row 384. A path given as
// leaveOut is not written.
void WriteSceneContent(const std::filesystem::path& folder, const std::string& leaveOut = "");
