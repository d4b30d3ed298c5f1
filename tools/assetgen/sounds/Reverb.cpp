/*
 * Adds a room tail to a stereo sound in place. Both sides are summed into one quiet mono input,
 * and a Channel for each side sends it through eight combs side by side, then four allpasses in a
 * row. A Channel keeps its delay lines between samples, so samples must be fed in time order.
 */
#include <assetgen/sounds/Reverb.h>

namespace assetgen {
namespace {

class Channel {
public:
    explicit Channel(int spread, const ReverbSettings& s) : settings(s)
    {
        for (int d : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
            combs.push_back({std::vector<float>(d + spread, 0.0f), 0, 0.0f});
        for (int d : {556, 441, 341, 225})
            allpasses.push_back({std::vector<float>(d + spread, 0.0f), 0, 0.0f});
    }
    float Run(float x)
    {
        float sum = 0;
        for (Line& c : combs) {
            const float out = c.buffer[c.at];
            c.filter = out * (1 - settings.damp) + c.filter * settings.damp;
            c.buffer[c.at] = x + c.filter * settings.room;
            if (++c.at == c.buffer.size())
                c.at = 0;
            sum += out;
        }
        for (Line& a : allpasses) {
            const float held = a.buffer[a.at];
            const float out = held - sum;
            a.buffer[a.at] = sum + held * 0.5f;
            if (++a.at == a.buffer.size())
                a.at = 0;
            sum = out;
        }
        return sum;
    }

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t at;
        float filter;
    };
    ReverbSettings settings;
    std::vector<Line> combs, allpasses;
};

} // namespace

void AddReverb(Stereo& sound, const ReverbSettings& settings, bool loop)
{
    Channel left(0, settings), right(23, settings);
    const std::size_t n = sound.Frames();
    // A comb builds up a steady input by 1 / (1 - room), which is 6.25 at room 0.84; eight of them
    // make 50, and this factor brings that down to 0.75.
    constexpr float kInput = 0.015f;
    if (loop) {
        // The output of this pass is dropped and the sound stays unchanged; it just leaves the
        // delay lines filled for the pass below.
        for (std::size_t i = 0; i < n; ++i) {
            const float in = (sound.left[i] + sound.right[i]) * kInput;
            left.Run(in);
            right.Run(in);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float in = (sound.left[i] + sound.right[i]) * kInput;
        sound.left[i] += left.Run(in) * settings.wet;
        sound.right[i] += right.Run(in) * settings.wet;
    }
}

} // namespace assetgen
