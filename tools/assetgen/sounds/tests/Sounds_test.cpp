// The generated sounds, decoded with vorbisfile as the audio system decodes them.
#include <assetgen/sounds/Sounds.h>

#include "DecodedOgg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Decoded = DecodedOgg;
const auto Decode = DecodeOgg;

// The floor keeps the logarithm finite: silence gives -240 dB.
float Db(double amplitude) { return static_cast<float>(20 * std::log10(std::max(amplitude, 1e-12))); }

// Pools the samples of all channels into one mean, so a quiet side lowers the result but does not
// count on its own. With no samples the divisor is 1 and the result is the floor of Db.
float RmsDb(const Decoded& d)
{
    double sum = 0;
    std::size_t n = 0;
    for (const auto& channel : d.samples) {
        for (float v : channel)
            sum += double(v) * v;
        n += channel.size();
    }
    return Db(std::sqrt(sum / std::max<std::size_t>(n, 1)));
}

const std::string kFolder = TALVERA_SOUNDS_DIR;

struct Sound {
    const char* path;
    bool looping; // music and season loops; the bird calls play once
    friend void PrintTo(const Sound& s, std::ostream* out) { *out << s.path; }
};

// Must match the list in WriteSounds: a file missing here would go untested.
const Sound kSounds[] = {
    {"Muz Winter.ogg", true},          {"Muz Spring.ogg", true},          {"Muz Summer.ogg", true},
    {"Muz Autumn.ogg", true},          {"Sound/Winter loop 2.ogg", true}, {"Sound/Spring Loop.ogg", true},
    {"Sound/Summer Loop.ogg", true},   {"Sound/Autumn loop.ogg", true},   {"Sound/Spring birds 1.ogg", false},
    {"Sound/Spring birds 2.ogg", false}, {"Sound/Spring birds 3.ogg", false}, {"Sound/Spring birds 4.ogg", false},
};

class GeneratedSound : public testing::TestWithParam<Sound> {};

TEST_P(GeneratedSound, IsStereoAt44kWithoutClippingOrDc)
{
    const Decoded d = Decode(kFolder + "/" + GetParam().path);
    // This has to stop the test, because the lines below index the first channel and divide by the
    // rate.
    ASSERT_EQ(d.channels, 2);
    EXPECT_EQ(d.rate, 44100);
    const std::string name = GetParam().path;
    const double seconds = double(d.samples[0].size()) / d.rate;
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the name begins with Muz.
    if (name.rfind("Muz", 0) == 0) {
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);
    } else if (GetParam().looping) {
        EXPECT_GE(seconds, 10.0);
    } else {
        EXPECT_LE(seconds, 5.0);
    }
    for (const auto& channel : d.samples) {
        float peak = 0;
        double sum = 0;
        for (float v : channel) {
            peak = std::max(peak, std::fabs(v));
            sum += v;
        }
        // The levels are set to -3.5 dB for music and loops and -3 dB for calls before encoding,
        // so the lossy encoder may raise a peak by 2 dB or more before this fails.
        EXPECT_LE(Db(peak), -1.0f);
        EXPECT_LT(std::fabs(sum / channel.size()), 0.001);
    }
}

// The step from the last sample back to the first is no larger than the piece's own large steps
// between neighbouring samples: the loop joins without a click.
TEST_P(GeneratedSound, LoopsJoinWithoutAClickAndCallsFadeToSilence)
{
    const Decoded d = Decode(kFolder + "/" + GetParam().path);
    ASSERT_EQ(d.channels, 2);
    for (const auto& channel : d.samples) {
        if (GetParam().looping) {
            std::vector<float> steps(channel.size() - 1);
            for (std::size_t i = 0; i + 1 < channel.size(); ++i)
                steps[i] = std::fabs(channel[i + 1] - channel[i]);
            // Finds the step that 99% of the steps do not exceed, without a full sort: of 1000
            // steps it is the one at index 990. Comparing with the largest step instead would let
            // a single sharp attack in the piece hide a click at the seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const float typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::fabs(channel.front() - channel.back()), typical);
        } else {
            // A call plays once, so it has to start and end near zero, here below 1% of full scale
            // or -40 dB.
            EXPECT_LT(std::fabs(channel.front()), 0.01f);
            EXPECT_LT(std::fabs(channel.back()), 0.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSound, testing::ValuesIn(kSounds), [](const testing::TestParamInfo<Sound>& info) {
    // Test names may hold just letters, digits and underscores, so "Sound/Winter loop 2.ogg"
    // becomes Winter_loop_2. The folder is dropped, so file names must differ between folders as
    // well.
    std::string name = std::filesystem::path(info.param.path).stem().string();
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(GeneratedSounds, MusicAndLoopsShareOneLoudness)
{
    // The starting values lie outside the expected range, so the first loop replaces both.
    float low = 0, high = -200;
    for (const Sound& s : kSounds) {
        if (!s.looping)
            continue;
        const float rms = RmsDb(Decode(kFolder + "/" + s.path));
        low = std::min(low, rms);
        high = std::max(high, rms);
    }
    EXPECT_LE(high - low, 2.0f);
    // The spread alone would also accept files that are all equally faint, so the quietest one has
    // a lower limit too.
    EXPECT_GT(low, -30.0f);
}

TEST(GeneratedSounds, ASecondRunWritesTheSameBytes)
{
    // The process number keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("birdsounds-" + std::to_string(::getpid()));
    ASSERT_TRUE(assetgen::WriteSounds(dir.string()));
    for (const Sound& s : kSounds) {
        auto read = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        const std::string again = read(dir / s.path);
        // A file that cannot be opened reads as empty, and two of those would compare equal below.
        EXPECT_FALSE(again.empty()) << s.path;
        // Compared inside EXPECT_TRUE so that a failure prints the path and not the whole binary
        // content of both files.
        EXPECT_TRUE(again == read(std::filesystem::path(kFolder) / s.path)) << s.path;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
