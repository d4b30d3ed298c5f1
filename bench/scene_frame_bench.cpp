// The scene's frame on the real engine and device, in-process and off-screen, with the real
// content: each scene at four months and two screen sizes, 300 frames each. Prints the frames
// per second, the CPU time per frame, the share of it that the scene's own updates take (year
// clock, sound requests, particles; measured by running them again at zero frame time, which
// costs the same and changes nothing), and the peak resident memory. Each scene and size runs
// in a process of its own, as the saver runs one scene: the lake's flock is one per process.
//
//   scene_frame_bench <install folder>
#include "BenchFigure.h"
#include "SceneRunner.h"

#include <scene/CLeaves.h>
#include <scene/CRain.h>
#include <scene/CSnow.h>
#include <scene/CWaterRings.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr float kMonths[] = {0.5f, 4.25f, 6.0f, 9.75f};
constexpr int kFrames = 300;
constexpr struct {
    unsigned width, height;
} kSizes[] = {{800, 600}, {1024, 768}};

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The scene's updates of one frame, run again at zero frame time.
void RepeatUpdates(CTalveraEngine& engine)
{
    const double frameTime = engine.frameTimeMs;
    engine.frameTimeMs = 0.0;
    engine.UpdateSeasonMark(engine.AdvanceYearClock());
    engine.UpdateMusic();
    if (engine.snow) {
        engine.snow->rate = CTalveraEngine::SnowRate(engine.yearMonth);
        engine.snow->Update(0.0);
    }
    float alpha = 0.0f;
    if (engine.rain && CTalveraEngine::RainAlpha(engine.yearMonth, alpha)) {
        engine.rain->Update(0.0, engine.waterRings);
        if (engine.waterRings)
            engine.waterRings->Update(0.0);
    }
    for (CLeaves* leaves : engine.leaves) {
        leaves->rate = CTalveraEngine::LeavesRate(engine.yearMonth);
        leaves->Update(0.0);
    }
    engine.frameTimeMs = frameTime;
}

// What one scene at one size gives back to the parent process.
struct CaseResult {
    bool ok = false;
    double slowestFps = 1e9;
    double largestShare = 0;
    double peakMb = 0;
};

struct Measure {
    int frames = 0;
    double wallMs = 0;
    double cpuMs = 0;
    double updateMs = 0;
};

// Runs one scene at one size and prints its rows.
CaseResult RunCase(const char* folder, int scene, unsigned width, unsigned height)
{
    SceneRunner::Plan plan;
    plan.contentFolder = folder;
    plan.scene = scene;
    plan.width = width;
    plan.height = height;
    plan.sound = true;
    plan.music = true;
    plan.months.assign(std::begin(kMonths), std::end(kMonths));
    plan.framesPerMonth = kFrames;
    plan.frameMs = 1000.0 / 60;
    SceneRunner runner(plan);
    CaseResult result;
    Measure measure;
    double lastWall = 0;
    double lastCpu = 0;
    runner.afterFrame = [&](SceneRunner& engine) {
        const double wall = WallMs();
        const double cpu = ProcessCpuMs();
        // The first frame at a month only starts its clock.
        if (engine.framesAtMonth > 0) {
            ++measure.frames;
            measure.wallMs += wall - lastWall;
            measure.cpuMs += cpu - lastCpu;
        }
        const double before = ProcessCpuMs();
        RepeatUpdates(engine);
        const double after = ProcessCpuMs();
        if (engine.framesAtMonth > 0)
            measure.updateMs += after - before;
        lastWall = WallMs();
        lastCpu = ProcessCpuMs();
    };
    runner.onPicture = [&](SceneRunner& engine, ScenePicture&&) {
        const float month = engine.plan.months[engine.monthIndex];
        const double fps = measure.frames * 1000.0 / measure.wallMs;
        const double share = 100.0 * measure.updateMs / measure.cpuMs;
        result.slowestFps = std::min(result.slowestFps, fps);
        result.largestShare = std::max(result.largestShare, share);
        std::printf("%-6d %4ux%-4u %6.2f %8.1f %12.2f %12.2f\n", scene, width, height, month, fps,
                    measure.cpuMs / measure.frames, share);
        std::fflush(stdout);
        measure = Measure{};
    };
    std::string error;
    result.ok = runner.RunPlan(error);
    if (!result.ok)
        std::fprintf(stderr, "scene %d: %s\n", scene, error.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    result.peakMb = usage.ru_maxrss / 1024.0;
    return result;
}

// RunCase in a child process; a child that fails or crashes gives a result that is not ok.
CaseResult RunCaseApart(const char* folder, int scene, unsigned width, unsigned height)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        const CaseResult result = RunCase(folder, scene, width, height);
        const bool written = write(channel[1], &result, sizeof result) == sizeof result;
        std::fflush(stdout);
        _exit(result.ok && written ? 0 : 1);
    }
    close(channel[1]);
    CaseResult result;
    if (pid < 0 || read(channel[0], &result, sizeof result) != sizeof result)
        result = {};
    close(channel[0]);
    int status = 0;
    if (pid > 0 && (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        std::fprintf(stderr, "scene %d at %ux%u: the run ended with status %d\n", scene, width, height, status);
        result.ok = false;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_frame_bench <install folder>\n");
        return 2;
    }
    std::printf("%-6s %-9s %-6s %8s %12s %12s\n", "scene", "size", "month", "fps", "cpu ms/frame", "updates %");
    int failures = 0;
    double slowest800 = 1e9; // the lowest frame rate at 800 x 600
    double largestShare = 0; // the largest update share of any case
    double peakMb = 0;       // the largest peak of any case
    for (int scene = 1; scene <= 3; ++scene) {
        for (const auto& size : kSizes) {
            const CaseResult result = RunCaseApart(argv[1], scene, size.width, size.height);
            if (!result.ok) {
                ++failures;
                continue;
            }
            if (size.width == 800)
                slowest800 = std::min(slowest800, result.slowestFps);
            largestShare = std::max(largestShare, result.largestShare);
            peakMb = std::max(peakMb, result.peakMb);
        }
    }
    std::printf("peak resident memory: %.1f MB (the largest of the runs)\n", peakMb);
    if (failures == 0) {
        PrintFigure("scene frame rate at 800 x 600, slowest case", ">= 60 fps", slowest800 >= 60, "%.1f fps",
                    slowest800);
        PrintFigure("scene's own update share of a frame, largest case", "<= 5 %", largestShare <= 5, "%.2f %%",
                    largestShare);
        PrintFigure("scene bench peak resident memory", "<= 200 MB", peakMb <= 200, "%.0f MB", peakMb);
    }
    return failures == 0 ? 0 : 1;
}
