#include <assetgen/sounds/Sounds.h>

#include <assetgen/sounds/BirdCalls.h>
#include <assetgen/sounds/Levels.h>
#include <assetgen/sounds/Music.h>
#include <assetgen/sounds/OggWriter.h>
#include <assetgen/sounds/SeasonLoops.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace assetgen {
namespace {

// Music and season loops share one loudness; peaks stay a safe margin below -1 dBFS, as the
// encoder's rounding lets them rise a little.
constexpr float kLoudnessDb = -21.0f;
constexpr float kCeilingDb = -3.5f;
constexpr float kCallPeakDb = -3.0f;

struct Job {
    std::string path;
    float quality;
    std::function<Stereo()> make;
};

} // namespace

bool WriteSounds(const std::string& outDir)
{
    auto music = [](Season s) {
        return [s] {
            Stereo out = ComposeMusic(s);
            FinishLevels(out, kLoudnessDb, kCeilingDb);
            return out;
        };
    };
    auto loop = [](Season s) {
        return [s] {
            Stereo out = SeasonLoop(s);
            FinishLevels(out, kLoudnessDb, kCeilingDb);
            return out;
        };
    };
    auto call = [](int n) {
        return [n] {
            Stereo out = BirdCall(n);
            NormalisePeak(out, kCallPeakDb);
            return out;
        };
    };
    const std::vector<Job> jobs = {
        {"Muz Winter.ogg", 0.1f, music(Season::Winter)},
        {"Muz Spring.ogg", 0.1f, music(Season::Spring)},
        {"Muz Summer.ogg", 0.1f, music(Season::Summer)},
        {"Muz Autumn.ogg", 0.1f, music(Season::Autumn)},
        {"Sound/Winter loop 2.ogg", 0.0f, loop(Season::Winter)},
        {"Sound/Spring Loop.ogg", 0.0f, loop(Season::Spring)},
        {"Sound/Summer Loop.ogg", 0.0f, loop(Season::Summer)},
        {"Sound/Autumn loop.ogg", 0.0f, loop(Season::Autumn)},
        {"Sound/Spring birds 1.ogg", 0.2f, call(1)},
        {"Sound/Spring birds 2.ogg", 0.2f, call(2)},
        {"Sound/Spring birds 3.ogg", 0.2f, call(3)},
        {"Sound/Spring birds 4.ogg", 0.2f, call(4)},
    };
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        threads.emplace_back([&outDir, &jobs, &ok, i] {
            const Job& job = jobs[i];
            const std::filesystem::path path = std::filesystem::path(outDir) / job.path;
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            const std::vector<std::uint8_t> bytes = EncodeOgg(job.make(), job.quality, 0x7A1E + static_cast<int>(i));
            std::FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
            const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            if (!file || std::fclose(file) != 0 || !written) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
                ok = false;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    return ok;
}

} // namespace assetgen
