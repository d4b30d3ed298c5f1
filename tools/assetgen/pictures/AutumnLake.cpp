// Scene "01/": an autumn lake seen close and low over the water. A far shore of mixed woods under
// low hills, reed beds in both near corners and two big trees framing the view, whose crowns are
// the foliage pictures that grow, turn and fall over the year.
#include "AutumnLakeLayout.h"
#include "LakeScene.h"
#include "Noise.h"
#include "Paint.h"
#include "Sky.h"
#include "Tree.h"

#include <assetgen/common/Rng.h>

#include <cmath>

namespace assetgen {
namespace {

constexpr float kHorizon = 384;
constexpr std::uint32_t kSeed = 0x01A7u;

struct Palette {
    SkyLook sky;
    Color hills;
    Color crowns[4];     // the far woods' deciduous colours, picked per tree
    Color conifer;
    Color bank;
    Color reedStem, reedTip;
    float snow;          // on the ground, the branches and the conifers
    float blossom;       // white and pink dots in the spring crowns
    float bare;          // deciduous crowns as twigs instead of leaves
    WaterLook water;
};

Palette PaletteOf(Season season)
{
    Palette p;
    switch (season) {
    case kWinter:
        p.sky = {Rgb(122, 140, 164), Rgb(214, 218, 224), Rgb(250, 236, 214), 240, 250, 0.35f, 0.35f, Rgb(226, 230, 238)};
        p.hills = Rgb(170, 180, 196);
        p.crowns[0] = Rgb(92, 84, 88), p.crowns[1] = Rgb(104, 92, 90), p.crowns[2] = Rgb(86, 82, 92),
        p.crowns[3] = Rgb(110, 100, 96);
        p.conifer = Rgb(46, 64, 60);
        p.bank = Rgb(226, 230, 238);
        p.reedStem = Rgb(176, 160, 126), p.reedTip = Rgb(206, 196, 170);
        p.snow = 1, p.blossom = 0, p.bare = 1;
        p.water = {Rgb(60, 72, 86), 0.45f, 0.88f, 0.82f, 0.6f};
        break;
    case kSpring:
        p.sky = {Rgb(92, 146, 212), Rgb(206, 224, 238), Rgb(255, 246, 220), 230, 150, 0.35f, 0.18f, Rgb(250, 252, 255)};
        p.hills = Rgb(132, 156, 176);
        p.crowns[0] = Rgb(150, 186, 80), p.crowns[1] = Rgb(124, 170, 70), p.crowns[2] = Rgb(176, 196, 96),
        p.crowns[3] = Rgb(108, 150, 72);
        p.conifer = Rgb(40, 74, 52);
        p.bank = Rgb(96, 110, 58);
        p.reedStem = Rgb(150, 170, 88), p.reedTip = Rgb(196, 182, 130);
        p.snow = 0, p.blossom = 1, p.bare = 0.25f;
        p.water = {Rgb(40, 66, 72), 0.4f, 0.85f, 0.8f, 1.0f};
        break;
    case kSummer:
        p.sky = {Rgb(58, 118, 206), Rgb(182, 210, 236), Rgb(255, 244, 210), 230, 110, 0.45f, 0.1f, Rgb(250, 252, 255)};
        p.hills = Rgb(108, 138, 164);
        p.crowns[0] = Rgb(52, 102, 40), p.crowns[1] = Rgb(38, 88, 36), p.crowns[2] = Rgb(70, 118, 44),
        p.crowns[3] = Rgb(44, 80, 40);
        p.conifer = Rgb(26, 56, 36);
        p.bank = Rgb(58, 84, 36);
        p.reedStem = Rgb(72, 120, 44), p.reedTip = Rgb(104, 146, 58);
        p.snow = 0, p.blossom = 0, p.bare = 0;
        p.water = {Rgb(28, 52, 58), 0.38f, 0.86f, 0.82f, 0.9f};
        break;
    case kAutumn:
        p.sky = {Rgb(128, 132, 140), Rgb(212, 200, 182), Rgb(246, 214, 168), 250, 170, 0.4f, 0.45f, Rgb(196, 192, 188)};
        p.hills = Rgb(150, 146, 150);
        p.crowns[0] = Rgb(204, 110, 32), p.crowns[1] = Rgb(176, 52, 28), p.crowns[2] = Rgb(218, 164, 42),
        p.crowns[3] = Rgb(120, 112, 42);
        p.conifer = Rgb(38, 60, 42);
        p.bank = Rgb(128, 100, 56);
        p.reedStem = Rgb(170, 140, 80), p.reedTip = Rgb(130, 94, 56);
        p.snow = 0, p.blossom = 0, p.bare = 0.1f;
        p.water = {Rgb(50, 56, 56), 0.42f, 0.86f, 0.8f, 1.1f};
        break;
    }
    return p;
}

// Atmospheric perspective: far things take on the colour of the sky at the horizon.
Color Haze(const Palette& p, Color c, float amount) { return Mix(c, p.sky.horizon, amount); }

class AutumnLake final : public LakeScene {
public:
    std::string Folder() const override { return "01/"; }
    float Waterline(float sx) const override
    {
        return 428 + 5 * Fbm1(sx * 0.006f, kSeed + 1, 3) + 2 * Fbm1(sx * 0.04f, kSeed + 2, 2);
    }
    float WaterTop() const override { return 416; }
    float CloudsBottom() const override { return kHorizon; }
    bool HasIce() const override { return true; }

    void PaintFar(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        PaintSky(canvas, p.sky, kHorizon, kSeed + 3);
        PaintHills(canvas, p);
        PaintWoods(canvas, p);
        PaintBank(canvas, p);
    }

    void PaintNear(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        PaintReeds(canvas, p, 0, 330, 560, 710, kSeed + 40);
        PaintReeds(canvas, p, 740, 1024, 700, 590, kSeed + 41);
        PaintTrees(canvas, p);
    }

    WaterLook Water(Season season) const override { return PaletteOf(season).water; }

private:
    void PaintHills(Canvas& canvas, const Palette& p) const
    {
        for (int py = 0; py < canvas.Height(); ++py) {
            const float sy = canvas.ScreenY(py);
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                const float ridge = 352 + 20 * Fbm1(sx * 0.0025f, kSeed + 4, 4) + 6 * Fbm1(sx * 0.02f, kSeed + 5, 2);
                const float cover = Clamp01((sy - ridge) / canvas.ScaleY() + 0.5f);
                if (cover <= 0)
                    continue;
                const float shade = 0.06f * Fbm(sx * 0.01f, sy * 0.03f, kSeed + 6, 3);
                canvas.Blend(px, py, Haze(p, Scale(p.hills, 1 + shade), 0.35f + 0.2f * SmoothStep(ridge, 420, sy)),
                             cover);
            }
        }
    }

    // The far shore's woods: a row of crowns standing on the waterline, taller in groups.
    void PaintWoods(Canvas& canvas, const Palette& p) const
    {
        Rng rng(kSeed + 7);
        const Color snow{0.9f, 0.92f, 0.97f};
        for (int layer = 0; layer < 2; ++layer) {
            for (float x = -20; x < 1044; x += rng.Uniform(7, 13)) {
                const float group = 0.5f + 0.5f * Fbm1(x * 0.005f, kSeed + 8 + layer, 3);
                const float base = Waterline(x) - 4 - layer * 3;
                const float height = (layer == 0 ? 42 : 30) + 58 * group * rng.Uniform(0.6f, 1.1f);
                const bool conifer = rng.Uniform() < 0.2f;
                const std::uint32_t seed = static_cast<std::uint32_t>(rng.Next());
                const float haze = layer == 0 ? 0.32f : 0.18f;
                if (conifer) {
                    ConiferLook look{Haze(p, p.conifer, haze), Haze(p, Rgb(50, 40, 34), haze), p.snow * 0.8f, 0.6f};
                    DrawConifer(canvas, x, base + 2, height * 1.15f, height * 0.22f, look, seed);
                    continue;
                }
                const Color crown = Haze(p, p.crowns[rng.Next() % 4], haze);
                const float rx = height * rng.Uniform(0.28f, 0.4f), ry = height * 0.5f;
                if (p.bare > 0.5f) {
                    // A bare crown: a haze of twigs, its trunk showing, snow on the upper twigs.
                    FillStroke(canvas, x, base, 1.4f, x, base - height * 0.55f, 0.8f, Haze(p, Rgb(70, 60, 58), haze));
                    FillBlob(canvas, x, base - ry, rx, ry * 0.95f, crown, seed, 0.35f, 0.3f, 0.55f);
                    FillBlob(canvas, x - rx * 0.2f, base - ry * 1.35f, rx * 0.7f, ry * 0.45f, snow, seed + 1, 0.6f, 0.2f,
                             0.35f * p.snow);
                } else {
                    FillBlob(canvas, x, base - ry * 0.95f, rx, ry, crown, seed, 0.28f, 0.7f);
                    if (p.bare > 0)
                        FillBlob(canvas, x, base - ry, rx * 0.9f, ry * 0.9f, Haze(p, Rgb(96, 88, 80), haze), seed + 2,
                                 0.4f, 0.2f, p.bare);
                }
                if (p.blossom > 0 && rng.Uniform() < 0.35f) {
                    const Color petal = rng.Uniform() < 0.5f ? Rgb(250, 246, 240) : Rgb(246, 206, 220);
                    for (int i = 0; i < 14; ++i)
                        FillEllipse(canvas, x + rng.Uniform(-rx, rx) * 0.8f, base - ry + rng.Uniform(-ry, ry) * 0.8f,
                                    1.3f, 1.1f, Haze(p, petal, haze * 0.6f), p.blossom * 0.9f);
                }
            }
        }
    }

    // The far bank under the woods, and its snow in winter.
    void PaintBank(Canvas& canvas, const Palette& p) const
    {
        for (int py = 0; py < canvas.Height(); ++py) {
            const float sy = canvas.ScreenY(py);
            if (sy < 400 || sy > 440)
                continue;
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                const float wl = Waterline(sx);
                const float top = wl - 3 - 2.5f * (1 + Fbm1(sx * 0.03f, kSeed + 9, 3));
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f) * Clamp01((wl - sy) / canvas.ScaleY() + 0.5f);
                if (cover > 0)
                    canvas.Blend(px, py, Haze(p, Scale(p.bank, 0.9f + 0.2f * Fbm(sx * 0.1f, sy, kSeed + 10, 2)), 0.2f),
                                 cover);
            }
        }
    }

    // A reed bed in a near corner, its top rising from yLeft at x0 to yRight at x1.
    void PaintReeds(Canvas& canvas, const Palette& p, float x0, float x1, float yLeft, float yRight,
                    std::uint32_t seed) const
    {
        Rng rng(seed);
        // The muddy bank the reeds stand in.
        const bool left = x0 <= 0;
        FillBlob(canvas, left ? x0 - 40 : x1 + 40, 800, (x1 - x0) * 0.75f, 95, Scale(p.bank, 0.7f), seed + 1, 0.15f,
                 0.3f);
        if (p.snow > 0)
            FillBlob(canvas, left ? x0 - 40 : x1 + 40, 796, (x1 - x0) * 0.72f, 86, Rgb(232, 236, 244), seed + 1, 0.18f,
                     0.3f, p.snow);
        const int count = static_cast<int>((x1 - x0) * 0.9f);
        for (int i = 0; i < count; ++i) {
            const float x = rng.Uniform(x0, x1);
            const float t = (x - x0) / (x1 - x0);
            const float top = yLeft + (yRight - yLeft) * t + rng.Uniform(-40, 40);
            const float footY = 780;
            const float lean = rng.Uniform(-0.12f, 0.12f) + (left ? 0.06f : -0.06f);
            const float h = footY - top;
            const float midX = x + lean * h * 0.4f, midY = footY - h * 0.55f;
            const float tipX = x + lean * h * 1.1f, tipY = top;
            const float shade = rng.Uniform(0.75f, 1.15f);
            const Color stem = Scale(Mix(p.reedStem, p.reedTip, rng.Uniform(0, 0.4f)), shade);
            const float r = rng.Uniform(1.1f, 2.0f);
            FillStroke(canvas, x, footY, r, midX, midY, r * 0.8f, stem);
            FillStroke(canvas, midX, midY, r * 0.8f, tipX, tipY, 0.3f, Scale(Mix(stem, p.reedTip, 0.5f), 1.0f));
            if (rng.Uniform() < 0.12f) {
                // A cattail head, dark brown, capped with snow in winter.
                const float hx = midX + (tipX - midX) * 0.55f, hy = midY + (tipY - midY) * 0.55f;
                FillEllipse(canvas, hx, hy, 3.2f, 11, Scale(Rgb(84, 56, 36), shade), 1.0f);
                if (p.snow > 0)
                    FillEllipse(canvas, hx - 0.5f, hy - 9, 3, 3.5f, Rgb(236, 240, 248), p.snow);
            }
        }
    }

    void PaintTrees(Canvas& canvas, const Palette& p) const
    {
        BranchLook bark{p.snow > 0 ? Rgb(58, 52, 50) : Rgb(64, 54, 46), Rgb(236, 240, 248), p.snow};
        for (int t = 0; t < 2; ++t) {
            const Trunk& trunk = kAutumnLakeTrunks[t];
            const float midX = (trunk.footX + trunk.topX) * 0.5f + (t == 0 ? 10 : -8);
            const float midY = (trunk.footY + trunk.topY) * 0.5f;
            FillStroke(canvas, trunk.footX, trunk.footY, trunk.radius, midX, midY, trunk.radius * 0.72f, bark.bark);
            FillStroke(canvas, midX, midY, trunk.radius * 0.72f, trunk.topX, trunk.topY, trunk.radius * 0.45f,
                       bark.bark);
            // The light side of the bark, toward the upper left.
            FillStroke(canvas, trunk.footX - trunk.radius * 0.45f, trunk.footY, trunk.radius * 0.35f,
                       midX - trunk.radius * 0.35f, midY, trunk.radius * 0.25f, Scale(bark.bark, 1.5f), 0.5f);
            if (p.snow > 0)
                FillStroke(canvas, trunk.footX - trunk.radius * 0.6f, trunk.footY, trunk.radius * 0.25f,
                           midX - trunk.radius * 0.5f, midY, trunk.radius * 0.15f, bark.snow, 0.5f * p.snow);
        }
        for (int i = 0; i < 9; ++i) {
            const FoliageClump& c = kAutumnLakeClumps[i];
            const float cx = (c.left + c.right) * 0.5f, cy = (c.top + c.bottom) * 0.5f;
            const float angle = std::atan2(cx - c.pivotX, c.pivotY - cy);
            const float length = std::hypot(cx - c.pivotX, cy - c.pivotY);
            DrawBranches(canvas, c.pivotX, c.pivotY, angle, length * 0.55f, 8.5f, 5, kSeed + 100 + i, bark);
        }
    }
};

} // namespace

std::unique_ptr<LakeScene> MakeAutumnLake() { return std::make_unique<AutumnLake>(); }

} // namespace assetgen
