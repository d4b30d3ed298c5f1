/*
 * RunPlan opens the content, writes a settings file into a fresh temporary folder and hands
 * control to the engine's Run. The ProcessFrame override then steers the run: it sets clock and
 * frame time, lets the engine draw, and after the last frame at a month reads the back buffer and
 * moves on. The counters it keeps are how RunPlan tells a complete run from one that ended early,
 * and they are not reset, so a runner serves one plan.
 */
#include "SceneRunner.h"

#include <wildlife/CLakePlugin.h>

#include <filesystem>
#include <fstream>

namespace {

// The file's scene numbers for the engine's own: they differ for 1 and 2.
int FileScene(int engineScene) { return engineScene == 1 ? 2 : engineScene == 2 ? 1 : engineScene; }

} // namespace

SceneRunner::SceneRunner(Plan plan) : plan(std::move(plan)) {}

SceneRunner::~SceneRunner()
{
    // The name is set only once mkdtemp has made the folder, so a run that failed earlier removes
    // nothing.
    if (!settingsFolder.empty())
        std::filesystem::remove_all(settingsFolder);
}

bool SceneRunner::RunPlan(std::string& error)
{
    if (!OpenResources(plan.contentFolder.c_str())) {
        error = "cannot open " + plan.contentFolder + "/resources";
        return false;
    }
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/talvera-scene-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "cannot make a settings folder";
        return false;
    }
    settingsFolder = pattern;
    installDir = settingsFolder;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Run starts. The scene number goes through FileScene: a plan for scene 1 writes index
    // 2.
    std::ofstream(settingsFolder + "/settings.xml")
        << "<talvera>\n  <videomode value=\"0\">\n    <mode id=\"0\" width=\"" << plan.width << "\" height=\""
        << plan.height << "\" colordepth=\"32\" />\n  </videomode>\n  <scene>\n"
        << "    <index value=\"" << FileScene(plan.scene) << "\" />\n"
        << "    <winter value=\"60\" /><spring value=\"60\" /><summer value=\"60\" /><autumn value=\"60\" />\n"
        << "    <ducks value=\"4\" /><geese value=\"4\" /><martins value=\"5\" />\n"
        << "    <sound value=\"" << plan.sound << "\" /><music value=\"" << plan.music << "\" />\n"
        << "  </scene>\n</talvera>\n";

    // The lake plug-in is program-wide and keeps its flock: a run after another in this
    // process starts with none, not with the earlier birds and their models of a device gone.
    gLakePlugin.close();
    Run(GetModuleHandleA(nullptr));
    // Success is judged by the pictures taken, so a failed read of the back buffer also ends up
    // here.
    if (picturesTaken < plan.months.size()) {
        error = "the engine ended after " + std::to_string(picturesTaken) + " of " +
                std::to_string(plan.months.size()) + " pictures (last frame result " +
                std::to_string(lastFrameResult) + ", error flag " + std::to_string(errorFlag) + ")";
        return false;
    }
    return true;
}

HRESULT SceneRunner::ProcessFrame()
{
    // Reached at once when the plan has no months; it asks for the end without drawing.
    if (monthIndex >= plan.months.size()) {
        quitRequested = true;
        return 0;
    }
    // Both values must be set before the base class draws, since the frame is made from them.
    yearMonth = plan.months[monthIndex];
    frameTimeMs = plan.frameMs;
    lastFrameResult = CTalveraEngine::ProcessFrame();
    if (afterFrame)
        afterFrame(*this);
    // With 100 frames per month, calls 1 to 99 return here and call 100 goes on to take the
    // picture.
    if (++framesAtMonth < plan.framesPerMonth)
        return lastFrameResult;

    ScenePicture picture;
    picture.month = plan.months[monthIndex];
    // A picture that cannot be read is skipped, not retried: the month still advances, and only
    // picturesTaken falls behind.
    if (ReadBackBuffer(picture)) {
        ++picturesTaken;
        if (onPicture)
            onPicture(*this, std::move(picture));
        else
            pictures.push_back(std::move(picture));
    }
    framesAtMonth = 0;
    if (++monthIndex >= plan.months.size())
        quitRequested = true;
    return lastFrameResult;
}

bool SceneRunner::ReadBackBuffer(ScenePicture& picture)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(DDSURFACEDESC2);
    if (backBuffer->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) < 0)
        return false;
    picture.width = static_cast<int>(desc.dwWidth);
    picture.height = static_cast<int>(desc.dwHeight);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // Rows are stepped by the surface's pitch in bytes, which may be larger than width * 4.
        // Pixels are read as 32-bit values, matching the colour depth in the settings.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(desc.lpSurface) +
                                                                 static_cast<std::ptrdiff_t>(y) * desc.lPitch);
        // The top byte is forced to 255 so that every picture is opaque whatever the surface holds
        // there.
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = row[x] | 0xFF000000u;
    }
    backBuffer->Unlock(nullptr);
    return true;
}
