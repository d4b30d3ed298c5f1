// Scene "02/": a lake under mountains, seen from above and looking down the valley. Snow-capped
// ridges far away, a nearer range under conifers, wooded slopes coming down to both shores, and a
// meadow in the foreground whose grass the events file grows over it.
#include "LakeScene.h"
#include "Noise.h"
#include "Paint.h"
#include "Sky.h"
#include "Tree.h"

#include <assetgen/common/Rng.h>

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kHorizon = 222;
constexpr std::uint32_t kSeed = 0x02A7u;

struct Palette {
    SkyLook sky;
    Color rock, snow, forest, slope, meadow, beach;
    float snowline;     // screen row above which the far ridges are white (smaller is higher)
    float snowOnSlopes; // snow on the nearer range, the slopes and the meadow
    float flowers;
    WaterLook water;
};

Palette PaletteOf(Season season)
{
    Palette p;
    p.snow = Rgb(240, 244, 250);
    switch (season) {
    case kWinter:
        p.sky = {Rgb(112, 138, 172), Rgb(208, 216, 226), Rgb(252, 236, 212), 200, 150, 0.35f, 0.3f, Rgb(230, 234, 240)};
        p.rock = Rgb(112, 116, 130), p.forest = Rgb(40, 58, 58), p.slope = Rgb(206, 214, 226);
        p.meadow = Rgb(226, 232, 240), p.beach = Rgb(214, 220, 230);
        p.snowline = 260, p.snowOnSlopes = 1, p.flowers = 0;
        p.water = {Rgb(52, 66, 84), 0.35f, 0.85f, 0.8f, 0.5f, 0.35f};
        break;
    case kSpring:
        p.sky = {Rgb(84, 140, 210), Rgb(200, 222, 240), Rgb(255, 246, 222), 190, 110, 0.35f, 0.15f, Rgb(250, 252, 255)};
        p.rock = Rgb(118, 112, 110), p.forest = Rgb(40, 76, 48), p.slope = Rgb(120, 158, 68);
        p.meadow = Rgb(128, 170, 64), p.beach = Rgb(150, 140, 108);
        p.snowline = 138, p.snowOnSlopes = 0, p.flowers = 1;
        p.water = {Rgb(30, 70, 86), 0.32f, 0.85f, 0.8f, 0.8f, 0.35f};
        break;
    case kSummer:
        p.sky = {Rgb(48, 112, 204), Rgb(176, 208, 238), Rgb(255, 244, 212), 190, 90, 0.45f, 0.08f, Rgb(250, 252, 255)};
        p.rock = Rgb(120, 108, 96), p.forest = Rgb(26, 62, 34), p.slope = Rgb(68, 116, 44);
        p.meadow = Rgb(78, 132, 44), p.beach = Rgb(156, 144, 110);
        p.snowline = 110, p.snowOnSlopes = 0, p.flowers = 0.6f;
        p.water = {Rgb(22, 64, 78), 0.3f, 0.85f, 0.82f, 0.7f, 0.35f};
        break;
    case kAutumn:
        p.sky = {Rgb(120, 128, 142), Rgb(210, 202, 188), Rgb(244, 214, 170), 210, 140, 0.4f, 0.4f, Rgb(200, 196, 192)};
        p.rock = Rgb(116, 106, 100), p.forest = Rgb(36, 58, 40), p.slope = Rgb(150, 118, 56);
        p.meadow = Rgb(158, 128, 66), p.beach = Rgb(140, 124, 96);
        p.snowline = 126, p.snowOnSlopes = 0, p.flowers = 0;
        p.water = {Rgb(40, 58, 66), 0.34f, 0.85f, 0.8f, 0.9f, 0.35f};
        break;
    }
    return p;
}

Color Haze(const Palette& p, Color c, float amount) { return Mix(c, p.sky.horizon, amount); }

// A ridge line: ridged one-dimensional noise, peaks up.
float Ridge(float sx, std::uint32_t seed, float scale)
{
    float sum = 0, amp = 1, total = 0;
    for (int i = 0; i < 5; ++i) {
        const float n = 1 - std::fabs(Noise(sx * scale, 0.5f + i * 7.3f, seed + i));
        sum += amp * n * n;
        total += amp;
        amp *= 0.5f;
        scale *= 2.1f;
    }
    return sum / total;
}

class MountainLake final : public LakeScene {
public:
    std::string Folder() const override { return "02/"; }
    float Waterline(float sx) const override
    {
        float wl = 292 + 3 * Fbm1(sx * 0.01f, kSeed + 1, 3);
        if (sx < 390)
            wl = std::max(wl, 292 + 0.0837f * std::pow(390 - sx, 1.3f));
        if (sx > 650)
            wl = std::max(wl, 292 + 0.07f * std::pow(sx - 650, 1.3f));
        return wl + 2.5f * Fbm1(sx * 0.05f, kSeed + 2, 2);
    }
    float Horizon() const override { return kHorizon; }
    float WaterTop() const override { return 284; }
    float CloudsBottom() const override { return 250; }
    bool HasIce() const override { return true; }

    void PaintDistant(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        PaintSky(canvas, p.sky, kHorizon, kSeed + 3);
        PaintRange(canvas, p, true);
        PaintRange(canvas, p, false);
    }
    // The valley floor under the ranges, just beyond the end of the lake.
    float DistantBase(float) const override { return 284; }
    void PaintShore(Season season, Canvas& canvas) const override { PaintSlopes(canvas, PaletteOf(season)); }

    void PaintNear(Season season, Canvas& canvas) const override { PaintMeadow(canvas, PaletteOf(season)); }

    WaterLook Water(Season season) const override { return PaletteOf(season).water; }

private:
    float FarTop(float sx) const { return 238 - 175 * Ridge(sx, kSeed + 4, 0.0032f) + 40 * Fbm1(sx * 0.001f, kSeed + 5, 2); }
    float MidTop(float sx) const { return 262 - 95 * Ridge(sx + 300, kSeed + 6, 0.0045f); }
    float LeftSlopeTop(float sx) const { return 214 + 88 * std::pow(std::clamp(sx / 440, 0.0f, 1.0f), 1.6f) + 6 * Fbm1(sx * 0.02f, kSeed + 7, 3); }
    float RightSlopeTop(float sx) const
    {
        return 226 + 76 * std::pow(std::clamp((1024 - sx) / 420, 0.0f, 1.0f), 1.6f) + 6 * Fbm1(sx * 0.02f, kSeed + 8, 3);
    }

    // A mountain range from its ridge line down to the lake: rock and snow on the far one, forest
    // on the nearer one, both shaded by the slope of a ridged relief toward the light on the left.
    void PaintRange(Canvas& canvas, const Palette& p, bool far) const
    {
        const float haze = far ? 0.4f : 0.2f;
        const std::uint32_t seed = kSeed + (far ? 10 : 20);
        const float scale = far ? 1.0f : 1.6f;
        auto relief = [&](float x, float y) {
            return Ridged(x * 0.006f * scale, y * 0.0105f * scale, seed, 6) + 0.25f * Fbm(x * 0.03f, y * 0.04f, seed + 3, 3);
        };
        for (int px = 0; px < canvas.Width(); ++px) {
            const float sx = canvas.ScreenX(px);
            const float top = far ? FarTop(sx) : MidTop(sx);
            for (int py = 0; py < canvas.Height(); ++py) {
                const float sy = canvas.ScreenY(py);
                if (sy > 320)
                    break;
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f);
                if (cover <= 0)
                    continue;
                const float h = relief(sx, sy);
                const float dx = relief(sx + 1.5f, sy) - relief(sx - 1.5f, sy);
                const float dy = relief(sx, sy + 1.5f) - relief(sx, sy - 1.5f);
                // Faces turned to the light on the left are bright, those turned away dark.
                const float light = Clamp01(0.55f + 7.0f * dx - 2.5f * dy + 0.2f * (h - 0.5f));
                Color c;
                if (far) {
                    c = Scale(p.rock, 0.6f + 0.65f * light);
                    // Snow above the snow line, lying longest on the ridges' crests and in the light.
                    const float line = p.snowline + 30 * Fbm(sx * 0.01f, sy * 0.01f, seed + 1, 3) + 70 * (h - 0.45f);
                    const float snow = SmoothStep(line + 5, line - 5, sy) * SmoothStep(-0.2f, 0.1f, 0.3f - std::fabs(dx) * 4);
                    c = Mix(c, Scale(p.snow, 0.72f + 0.34f * light), Clamp01(snow));
                } else {
                    // Forest: dark crowns with lighter tips toward the light, rock on the crest.
                    const float trees = Fbm(sx * 0.22f, sy * 0.16f, seed + 2, 3);
                    c = Scale(p.forest, 0.65f + 0.6f * light + 0.3f * trees);
                    if (p.snowOnSlopes > 0)
                        c = Mix(c, Scale(p.snow, 0.7f + 0.35f * light), p.snowOnSlopes * SmoothStep(-0.1f, 0.35f, trees) * 0.75f);
                    const float bare = SmoothStep(top + 22, top + 4, sy) * SmoothStep(0.35f, 0.6f, h);
                    c = Mix(c, Scale(p.rock, 0.6f + 0.5f * light), bare);
                    if (p.snowOnSlopes <= 0 && p.snowline > 130)  // spring: the last snow on the crests
                        c = Mix(c, Scale(p.snow, 0.8f + 0.2f * light), bare * 0.7f);
                }
                const float depthHaze = haze + 0.22f * SmoothStep(top, 300, sy);
                canvas.Blend(px, py, Haze(p, c, depthHaze), cover);
            }
        }
    }

    // The wooded slopes that come down to the two shores, with conifers standing on them.
    void PaintSlopes(Canvas& canvas, const Palette& p) const
    {
        for (int py = 0; py < canvas.Height(); ++py) {
            const float sy = canvas.ScreenY(py);
            if (sy > 520)
                break;
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                const float wl = Waterline(sx);
                float top = 1e9f;
                if (sx < 470)
                    top = LeftSlopeTop(sx);
                if (sx > 600)
                    top = std::min(top, RightSlopeTop(sx));
                // The strip of land at the far end of the lake, under the nearer range.
                top = std::min(top, 286.0f + 2 * Fbm1(sx * 0.03f, kSeed + 9, 2));
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f) * Clamp01((wl - sy) / canvas.ScaleY() + 0.5f);
                if (cover <= 0)
                    continue;
                const float n = Fbm(sx * 0.03f, sy * 0.05f, kSeed + 30, 4);
                Color c = Scale(p.slope, 0.8f + 0.3f * n);
                const float beach = SmoothStep(wl - 5, wl - 1, sy);
                c = Mix(c, p.beach, beach);
                canvas.Blend(px, py, Haze(p, c, 0.12f * (1 - SmoothStep(280, 480, sy))), cover);
            }
        }
        // Conifers on the slopes, back to front, thicker toward the woods above.
        Rng rng(kSeed + 31);
        ConiferLook look{p.forest, Rgb(52, 40, 32), p.snowOnSlopes, 0.6f};
        for (int i = 0; i < 520; ++i) {
            const bool left = i % 2 == 0;
            const float sx = left ? rng.Uniform(-10, 460) : rng.Uniform(610, 1034);
            const float top = left ? LeftSlopeTop(sx) : RightSlopeTop(sx);
            const float wl = Waterline(sx);
            const float sy = rng.Uniform(top + 4, wl - 6);
            if (sy <= top + 2 || sy >= wl - 4)
                continue;
            const float scale = 0.6f + 1.6f * Clamp01((sy - 200) / 300);
            const float height = rng.Uniform(12, 22) * scale;
            const std::uint32_t seed = static_cast<std::uint32_t>(rng.Next());
            ConiferLook tree = look;
            tree.needles = Haze(p, Scale(p.forest, rng.Uniform(0.8f, 1.2f)), 0.15f * (1 - Clamp01((sy - 220) / 200)));
            DrawConifer(canvas, sx, sy, height, height * 0.28f, tree, seed);
        }
    }

    float MeadowTop(float sx) const { return 668 + 16 * Fbm1(sx * 0.004f, kSeed + 40, 3) - 30 * (sx / 1024); }

    void PaintMeadow(Canvas& canvas, const Palette& p) const
    {
        for (int py = 0; py < canvas.Height(); ++py) {
            const float sy = canvas.ScreenY(py);
            if (sy < 600)
                continue;
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                const float top = MeadowTop(sx) + 3 * Fbm1(sx * 0.3f, kSeed + 41, 2);
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f);
                if (cover <= 0)
                    continue;
                const float n = Fbm(sx * 0.02f, sy * 0.04f, kSeed + 42, 4);
                const float blades = Fbm(sx * 0.4f, sy * 0.06f, kSeed + 43, 2) * (1 - 0.85f * p.snowOnSlopes) +
                                     p.snowOnSlopes * 0.6f * Fbm(sx * 0.01f, sy * 0.03f, kSeed + 45, 3);
                Color c = Scale(p.meadow, 0.75f + 0.25f * n + 0.15f * blades + 0.2f * SmoothStep(top + 30, top, sy));
                canvas.Blend(px, py, c, cover);
            }
        }
        Rng rng(kSeed + 44);
        for (int i = 0; i < 260 * static_cast<int>(p.flowers > 0); ++i) {
            const float sx = rng.Uniform(0, 1024);
            const float sy = rng.Uniform(MeadowTop(sx) + 8, 768);
            const Color petal = rng.Uniform() < 0.5f ? Rgb(240, 226, 90) : Rgb(244, 244, 250);
            FillEllipse(canvas, sx, sy, 2.2f, 1.8f, petal, p.flowers);
        }
    }
};

} // namespace

std::unique_ptr<LakeScene> MakeMountainLake() { return std::make_unique<MountainLake>(); }

} // namespace assetgen
