// Starts the installed screen saver as a user would ("talvera /s" in a copy of the install folder,
// its own registry and runtime folders, SDL's disk audio driver) on the X display it is given,
// and measures what the user sees: the time from the launch to the first scene frame on the
// screen, and the resident memory of the running saver.
//
// The first scene frame is found on the screen itself: the bands along the top and the bottom
// edge lie outside the splash picture (which covers the middle of any mode from 800 x 600 up),
// so they go from the desktop's background to black (the saver's window) and stay black under
// the splash; the scene is there when most of their pixels are neither black nor the background.
// While the saver then runs, /proc gives its resident memory (VmRSS) and its peak (VmHWM).
//
//   saver_start_bench <install folder> [launches] [seconds of running]
#include "BenchFigure.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPoll = 5ms;
constexpr auto kStartLimit = 60s;
constexpr int kBandStep = 4; // every 4th pixel of every 4th row

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The sampled pixels of the top and bottom bands (each a twentieth of the screen's height).
std::optional<std::vector<unsigned long>> Bands(Display* display, int width, int height)
{
    const int band = std::max(1, height / 20);
    std::vector<unsigned long> pixels;
    for (int top : {0, height - band}) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, top, width, band, AllPlanes, ZPixmap);
        if (!image)
            return std::nullopt;
        for (int y = 0; y < band; y += kBandStep)
            for (int x = 0; x < width; x += kBandStep)
                pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    return pixels;
}

// Whether most sampled pixels are neither black nor what the background showed there.
bool SceneShows(const std::vector<unsigned long>& now, const std::vector<unsigned long>& background)
{
    std::size_t scene = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const unsigned long p = now[i];
        const bool black = (p >> 16 & 0xFF) < 12 && (p >> 8 & 0xFF) < 12 && (p & 0xFF) < 12;
        if (!black && p != background[i])
            ++scene;
    }
    return scene * 2 > now.size();
}

// VmRSS and VmHWM of a process in MB, 0 where /proc does not say.
struct Resident {
    double now = 0, peak = 0;
};

Resident ReadResident(pid_t pid)
{
    Resident r;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        double kb = 0;
        if (key == "VmRSS:" && status >> kb)
            r.now = kb / 1024;
        else if (key == "VmHWM:" && status >> kb)
            r.peak = kb / 1024;
        status.ignore(1 << 16, '\n');
    }
    return r;
}

// A copy of the install folder the saver may write its settings into: the program and the
// settings copied, the archive linked.
bool CopyInstall(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!ec)
        fs::copy_file(from / "talvera", to / "talvera", ec);
    if (!ec)
        fs::copy_file(from / "settings.xml", to / "settings.xml", ec);
    if (!ec)
        fs::create_symlink(fs::absolute(from / "resources"), to / "resources", ec);
    if (ec)
        error = ec.message();
    return !ec;
}

// Spawns a program with environ plus the given variables; stderr to errorFile when given.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& variables, const fs::path& errorFile)
{
    std::vector<std::string> environment = variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(variables.begin(), variables.end(),
                         [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; }))
            environment.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Ends the saver as a user would, with a key; kills it when it does not end within 10 s.
// Returns its exit status, or -1 when it had to be killed.
int EndSaver(pid_t pid)
{
    const pid_t key = Spawn({"xdotool", "key", "space"}, {}, {});
    if (key > 0)
        waitpid(key, nullptr, 0);
    int status = 0;
    for (auto waited = 0ms; waited < 10s; waited += 50ms) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

struct Launch {
    double startSeconds = -1; // launch to the first scene frame; -1 when it never came
    double steadyMb = 0;      // the mean resident memory while it ran
    double peakMb = 0;        // VmHWM just before it ended
    int exitStatus = -1;
};

std::optional<Launch> RunOnce(Display* display, const fs::path& install, double runSeconds, const fs::path& work,
                              std::string& error)
{
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    const auto background = Bands(display, root.width, root.height);
    if (!background) {
        error = "cannot read the screen";
        return std::nullopt;
    }
    const fs::path folder = work / "install";
    if (!CopyInstall(install, folder, error))
        return std::nullopt;
    fs::create_directories(work / "registry");
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    const Clock::time_point launched = Clock::now();
    const pid_t pid = Spawn({(folder / "talvera").string(), "/s"},
                            {"TALVERA_REGISTRY_DIR=" + (work / "registry").string(),
                             "XDG_RUNTIME_DIR=" + (work / "runtime").string(), "SDL_AUDIODRIVER=disk",
                             "SDL_DISKAUDIOFILE=/dev/null", "TALVERA_MESSAGE_BOX=stderr"},
                            work / "stderr.txt");
    if (pid < 0) {
        error = "cannot start " + (folder / "talvera").string();
        return std::nullopt;
    }
    Launch launch;
    int status = 0;
    while (Clock::now() - launched < kStartLimit) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            error = "the saver ended before its first scene frame (see " + (work / "stderr.txt").string() + ")";
            return std::nullopt;
        }
        const auto bands = Bands(display, root.width, root.height);
        if (bands && SceneShows(*bands, *background)) {
            launch.startSeconds = Seconds(Clock::now() - launched);
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    if (launch.startSeconds >= 0) {
        double sum = 0;
        int samples = 0;
        const Clock::time_point running = Clock::now();
        while (Seconds(Clock::now() - running) < runSeconds) {
            std::this_thread::sleep_for(100ms);
            const Resident r = ReadResident(pid);
            sum += r.now;
            ++samples;
        }
        launch.steadyMb = samples ? sum / samples : 0;
        launch.peakMb = ReadResident(pid).peak;
    } else {
        error = "no scene frame within 60 s";
    }
    launch.exitStatus = EndSaver(pid);
    return launch;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: saver_start_bench <install folder> [launches] [seconds of running]\n");
        return 2;
    }
    const fs::path install = argv[1];
    const int launches = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const double runSeconds = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 10.0;
    if (!fs::exists(install / "talvera") || !fs::exists(install / "resources")) {
        std::fprintf(stderr, "saver_start_bench: %s holds no installed saver\n", install.c_str());
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "saver_start_bench: no X display\n");
        return 1;
    }
    std::vector<double> starts;
    double steady = 0, peak = 0;
    bool failed = false;
    for (int i = 0; i < launches && !failed; ++i) {
        char name[] = "/tmp/talvera-start-XXXXXX";
        if (!mkdtemp(name)) {
            std::perror("mkdtemp");
            return 1;
        }
        std::string error;
        const auto launch = RunOnce(display, install, runSeconds, name, error);
        if (!launch || launch->startSeconds < 0) {
            std::fprintf(stderr, "saver_start_bench: %s\n", error.c_str());
            failed = true;
        } else {
            std::printf("launch %d: first scene frame after %.3f s; resident %.1f MB while running %.0f s, peak "
                        "%.1f MB; exit status %d\n",
                        i + 1, launch->startSeconds, launch->steadyMb, runSeconds, launch->peakMb,
                        launch->exitStatus);
            starts.push_back(launch->startSeconds);
            steady = std::max(steady, launch->steadyMb);
            peak = std::max(peak, launch->peakMb);
            fs::remove_all(name);
        }
        // The desktop's background comes back before the next launch reads it.
        std::this_thread::sleep_for(500ms);
    }
    XCloseDisplay(display);
    if (failed)
        return 1;
    std::sort(starts.begin(), starts.end());
    const double median = starts[starts.size() / 2];
    std::printf("start-up: median %.3f s of %d launches (fastest %.3f s)\n", median, launches, starts.front());
    PrintFigure("start-up, launch to the first scene frame (median)", "<= 1.5 s", median <= 1.5, "%.2f s", median);
    PrintFigure("resident memory of the running saver (peak VmHWM; steady VmRSS)", "<= 200 MB", peak <= 200,
                "%.0f MB; %.0f MB", peak, steady);
    return 0;
}
