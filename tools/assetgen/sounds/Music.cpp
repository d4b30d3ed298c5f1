#include <assetgen/sounds/Music.h>

#include <assetgen/sounds/Reverb.h>
#include <assetgen/sounds/Voices.h>

#include <algorithm>

namespace assetgen {
namespace {

enum class Accompaniment { Plucked, Tines };

struct Piece {
    int bpm;
    int tonic;                       // MIDI note of the key's tonic (octave of the melody)
    std::vector<int> scale;          // semitones above the tonic
    std::vector<std::vector<int>> chords; // per chord: scale degrees (0-based) of root, third, fifth, added
    int cycles;                      // times through the progression
    Accompaniment accompaniment;
    bool melodyPlucked;
    float arpeggioRate;              // notes per beat
    std::uint64_t seed;
};

Piece PieceOf(Season season)
{
    const std::vector<int> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10}, dorian{0, 2, 3, 5, 7, 9, 10};
    switch (season) {
    case Season::Winter: // D dorian, slow tines over a cold pad
        return {60, 62, dorian, {{0, 2, 4, 6}, {5, 0, 2, 4}, {2, 4, 6, 1}, {6, 1, 3, 5}}, 3, Accompaniment::Tines, false, 1, 0x5171ull};
    case Season::Spring: // G major, plucked arpeggios
        return {84, 67, major, {{0, 2, 4, 1}, {5, 0, 2, 4}, {3, 5, 0, 2}, {4, 6, 1, 3}}, 4, Accompaniment::Plucked, false, 2, 0x59121ull};
    case Season::Summer: // F major, warm and unhurried
        return {72, 65, major, {{0, 2, 4, 6}, {5, 0, 2, 4}, {3, 5, 0, 2}, {4, 6, 1, 3}}, 4, Accompaniment::Tines, true, 1, 0x5033ull};
    case Season::Autumn: // A minor, plucked strings, falling lines
        return {70, 69, minor, {{0, 2, 4, 6}, {5, 0, 2, 4}, {2, 4, 6, 1}, {6, 1, 3, 5}}, 4, Accompaniment::Plucked, false, 1, 0xA07ull};
    }
    return {};
}

int Pitch(const Piece& p, int degree, int octave)
{
    const int n = static_cast<int>(p.scale.size());
    const int wrapped = ((degree % n) + n) % n;
    const int octaves = (degree - wrapped) / n;
    return p.tonic + 12 * (octave + octaves) + p.scale[wrapped];
}

} // namespace

Stereo ComposeMusic(Season season)
{
    const Piece p = PieceOf(season);
    Rng rng(kContentSeed ^ p.seed);
    const long beat = 60L * kRate / p.bpm;
    constexpr int kBeatsPerChord = 8; // two bars of four
    const int chordsPerCycle = static_cast<int>(p.chords.size());
    const long frames = beat * kBeatsPerChord * chordsPerCycle * p.cycles;
    Stereo out(static_cast<std::size_t>(frames));
    const float beatSeconds = float(beat) / kRate;

    int melodyDegree = 4;
    for (int cycle = 0; cycle < p.cycles; ++cycle) {
        for (int c = 0; c < chordsPerCycle; ++c) {
            const std::vector<int>& chord = p.chords[c];
            const long start = beat * kBeatsPerChord * (cycle * chordsPerCycle + c);
            // Pad: the chord held for its two bars, the root an octave lower for warmth.
            for (int k = 0; k < 4; ++k) {
                const int octave = k == 0 ? -2 : -1;
                const auto note = Pad(NoteHz(Pitch(p, chord[k], octave)), beatSeconds * kBeatsPerChord, 2.5f, 5.0f + k);
                AddPanned(out, note, start, -0.5f + k * 0.33f, k == 0 ? 0.2f : 0.13f, true);
            }
            // Accompaniment: the chord broken into a gentle rising and falling figure.
            const int steps = static_cast<int>(kBeatsPerChord * p.arpeggioRate);
            // Every other time through, the figure turns the other way and climbs an octave at its top.
            const int rising[] = {0, 1, 2, 3, 2, 1, 2, 1}, turning[] = {0, 2, 1, 3, 1, 2, 3, 2};
            const int* figure = cycle % 2 == 0 ? rising : turning;
            for (int s = 0; s < steps; ++s) {
                if (cycle == 0 && c == 0 && s < 2)
                    continue; // the first notes come in after the pad
                const int degree = chord[figure[s % 8]] + (cycle % 2 == 1 && s % 8 == 3 ? 7 : 0);
                const int midi = Pitch(p, degree, p.accompaniment == Accompaniment::Plucked ? -1 : 0);
                const long at = start + static_cast<long>(s * beat / p.arpeggioRate);
                const float pan = 0.35f * std::sin(s * 0.9f + c);
                if (p.accompaniment == Accompaniment::Plucked)
                    AddPanned(out, Pluck(NoteHz(midi), 2.5f, 0.45f, rng), at, pan, 0.34f, true);
                else
                    AddPanned(out, Tine(NoteHz(midi), 2.8f), at, pan, 0.26f, true);
            }
            // Melody: from the second time through, a slow line of scale steps leaning on the
            // chord tones, resting now and then.
            if (cycle == 0)
                continue;
            long at = start;
            const long end = start + beat * kBeatsPerChord;
            while (at < end) {
                const int lengths[] = {2, 2, 3, 4, 1, 2};
                const long length = beat * lengths[rng.Next() % 6];
                const bool rest = rng.Uniform() < 0.18f;
                if (!rest) {
                    const int move = static_cast<int>(rng.Next() % 5) - 2;
                    melodyDegree = std::clamp(melodyDegree + move, 0, 9);
                    // On the first beat of the chord, settle on the nearest chord tone.
                    if (at == start) {
                        int best = melodyDegree, bestDistance = 99;
                        for (int tone : chord) {
                            for (int o = -7; o <= 14; o += 7) {
                                const int d = std::abs(tone + o - melodyDegree);
                                if (d < bestDistance && tone + o >= 0 && tone + o <= 9) {
                                    bestDistance = d;
                                    best = tone + o;
                                }
                            }
                        }
                        melodyDegree = best;
                    }
                    const float hz = NoteHz(Pitch(p, melodyDegree, 0));
                    const float seconds = float(length) / kRate + 1.5f;
                    if (p.melodyPlucked || season == Season::Autumn)
                        AddPanned(out, Pluck(hz, seconds + 1.0f, 0.6f, rng), at, 0.1f, 0.42f, true);
                    else
                        AddPanned(out, Tine(hz, seconds + 1.0f), at, 0.1f, 0.42f, true);
                }
                at += length;
            }
        }
    }
    ReverbSettings reverb;
    reverb.room = season == Season::Winter ? 0.88f : 0.84f;
    reverb.wet = 0.32f;
    AddReverb(out, reverb, true);
    return out;
}

} // namespace assetgen
