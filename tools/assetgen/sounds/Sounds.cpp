/*
 * Renders the twelve sounds and writes them as Ogg Vorbis files. WriteSounds lists each one with
 * its path, encoder quality and a function that makes it, turns the list into file jobs and lets
 * RunFileJobs do the work. Nothing is rendered while the list is built, since a sound is made,
 * levelled and encoded inside its own job.
 */
#include <assetgen/sounds/Sounds.h>

#include <assetgen/common/FileJobs.h>
#include <assetgen/common/VorbisEncoder.h>
#include <assetgen/sounds/BirdCalls.h>
#include <assetgen/sounds/Levels.h>
#include <assetgen/sounds/Music.h>
#include <assetgen/sounds/SeasonLoops.h>

#include <functional>
#include <vector>

namespace assetgen {
namespace {

// Music and season loops share one loudness; peaks stay a safe margin below -1 dBFS, as the
// encoder's rounding lets them rise a little.
constexpr float kLoudnessDb = -21.0f;
constexpr float kCeilingDb = -3.5f;
constexpr float kCallPeakDb = -3.0f;

struct Sound {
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
    // Calls are set by their peak alone, without the shared loudness of the music and loops.
    auto call = [](int n) {
        return [n] {
            Stereo out = BirdCall(n);
            NormalisePeak(out, kCallPeakDb);
            return out;
        };
    };
    // The sound tests keep their own list of these paths, so a renamed or added file has to be
    // entered there as well.
    const std::vector<Sound> sounds = {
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
    std::vector<FileJob> jobs;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& sound = sounds[i];
        // The job holds a reference into sounds, so that list must stay alive and unchanged until
        // the jobs have run.
        jobs.push_back({sound.path, [&sound, i] {
                            const Stereo out = sound.make();
                            // The stream serial comes from the position in the list, from 0x7A1E
                            // for the first to 0x7A29 for the last. Inserting or moving an entry
                            // therefore changes the bytes of other files too.
                            return EncodeVorbis({out.left, out.right}, kRate, sound.quality, 0x7A1E + static_cast<int>(i));
                        }});
    }
    return RunFileJobs(outDir, jobs);
}

} // namespace assetgen
