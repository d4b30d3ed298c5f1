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
// Each noise field and generator adds its own offset to this, which keeps the patterns unrelated
// yet the same on every run. Changing the base redraws the whole scene.
constexpr std::uint32_t kSeed = 0x01A7u;

// Holds what changes with the season. The painters rarely ask which season it is: they react to
// the amounts of snow, blossom and bare twigs, so a new look can often be had by changing numbers
// alone.
struct Palette {
    SkyLook sky;
    Color hills;
    Color crowns[4];     // the far woods' deciduous colours, picked per tree
    Color conifer;
    Color bank;
    Color reedStem, reedTip;
    float snow;          // on the ground, the branches and the conifers
    float blossom;       // white and pink dots in the spring crowns
    // Above 0.5 the crowns are drawn as twigs only. Between 0 and 0.5 they keep their leaves and
    // get twigs laid over them at this opacity; at 0 there are none.
    float bare;          // deciduous crowns as twigs instead of leaves
    WaterLook water;
};

// Snow, blossom and bare have no default values, so each case has to set all three along with the
// colours.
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
        // Winter alone has snow, and it alone passes the 0.5 that turns crowns, and the bushes
        // below them, into thin twigs.
        p.snow = 1, p.blossom = 0, p.bare = 1;
        p.water = {Rgb(60, 72, 86), 0.45f, 0.88f, 0.82f, 0.6f, 0.35f};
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
        p.water = {Rgb(40, 66, 72), 0.4f, 0.85f, 0.8f, 1.0f, 0.35f};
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
        p.water = {Rgb(28, 52, 58), 0.38f, 0.86f, 0.82f, 0.9f, 0.35f};
        break;
    case kAutumn:
        p.sky = {Rgb(128, 132, 140), Rgb(212, 200, 182), Rgb(246, 214, 168), 250, 170, 0.4f, 0.45f, Rgb(196, 192, 188)};
        p.hills = Rgb(150, 146, 150);
        p.crowns[0] = Rgb(190, 112, 44), p.crowns[1] = Rgb(160, 70, 40), p.crowns[2] = Rgb(200, 158, 62),
        p.crowns[3] = Rgb(112, 110, 52);
        p.conifer = Rgb(38, 60, 42);
        p.bank = Rgb(128, 100, 56);
        p.reedStem = Rgb(170, 140, 80), p.reedTip = Rgb(130, 94, 56);
        p.snow = 0, p.blossom = 0, p.bare = 0.1f;
        p.water = {Rgb(50, 56, 56), 0.42f, 0.86f, 0.8f, 1.1f, 0.35f};
        break;
    }
    return p;
}

// Atmospheric perspective: far things take on the colour of the sky at the horizon.
Color Haze(const Palette& p, Color c, float amount) { return Mix(c, p.sky.horizon, amount); }

// Paints the scene in layers from far to near. Coordinates are those of the screen, with y growing
// downward, and are turned from canvas pixels where a painter works pixel by pixel. No state is
// kept between calls; the shape of the land comes from the fixed seeds and the colours from the
// season's palette.
class AutumnLake final : public LakeScene {
public:
    std::string Folder() const override { return "01/"; }
    float Waterline(float sx) const override
    {
        // A slow swell and a finer ripple around 428. With noise between -1 and 1 the line stays
        // within 421 to 435, below WaterTop and inside the rows that PaintBank visits, so a wider
        // swing would need those limits moved too. Woods, bank and hills all take their footing
        // from this line.
        return 428 + 5 * Fbm1(sx * 0.006f, kSeed + 1, 3) + 2 * Fbm1(sx * 0.04f, kSeed + 2, 2);
    }
    float Horizon() const override { return kHorizon; }
    float WaterTop() const override { return 416; }
    float CloudsBottom() const override { return kHorizon; }
    bool HasIce() const override { return true; }

    void PaintDistant(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        // The sky goes first, because the hills blend their soft ridge into what is already there.
        PaintSky(canvas, p.sky, kHorizon, kSeed + 3);
        PaintHills(canvas, p);
    }
    // The hills rise from the land right behind the woods.
    float DistantBase(float sx) const override { return Waterline(sx) - 8; }
    void PaintShore(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        // The bank comes after the woods so that it covers the feet of the trunks, which start a
        // few units above the waterline.
        PaintWoods(canvas, p);
        PaintBank(canvas, p);
    }

    void PaintNear(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        // Both beds are highest at the picture's edge and sink toward the middle, leaving the
        // water open. The trees follow, so their trunks stand in front of the reeds.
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
                // Turns the distance to the ridge into pixels for a smooth edge. At a scale of 2,
                // a point 1 unit below the ridge is fully covered, one on it is half covered, and
                // one 1 unit above it is left out.
                const float cover = Clamp01((sy - ridge) / canvas.ScaleY() + 0.5f);
                if (cover <= 0)
                    continue;
                const float shade = 0.06f * Fbm(sx * 0.01f, sy * 0.03f, kSeed + 6, 3);
                // Haze grows from 0.35 at the ridge to 0.55 at y 420, so the hills fade toward
                // their feet as if mist lay there.
                canvas.Blend(px, py, Haze(p, Scale(p.hills, 1 + shade), 0.35f + 0.2f * SmoothStep(ridge, 420, sy)),
                             cover);
            }
        }
    }

    // The far shore's woods: two rows of trees standing on the waterline, taller in groups; each
    // deciduous crown is a cluster of lobes, a few conifers stand among them.
    void PaintWoods(Canvas& canvas, const Palette& p) const
    {
        // One generator serves both rows, so adding, dropping or reordering a draw changes the
        // trees that come after it.
        Rng rng(kSeed + 7);
        const Color snow{0.9f, 0.92f, 0.97f};
        // The back row is painted first and with twice the haze or more, so the front row overlaps
        // it and stands out.
        for (int row = 0; row < 2; ++row) {
            const float haze = row == 0 ? 0.34f : 0.16f;
            if (row == 1) {
                // Undergrowth along the bank, under the front row's crowns.
                for (float x = -10; x < 1034; x += rng.Uniform(5, 9)) {
                    const float r = rng.Uniform(6, 11);
                    // Bushes are darker than the crowns, as if in their shade; bare ones are less
                    // dark and let the back row show through.
                    const Color bush = Haze(p, Scale(p.crowns[rng.Next() % 4], p.bare > 0.5f ? 0.8f : 0.62f), haze);
                    FillBlob(canvas, x, Waterline(x) - 4 - r * 0.5f, r * 1.3f, r, bush, static_cast<std::uint32_t>(rng.Next()),
                             0.35f, 0.5f, p.bare > 0.5f ? 0.6f : 1.0f);
                }
            }
            // Starts and ends 20 units outside the picture, so crowns are cut by its edges instead
            // of stopping short of them. The front row stands 1.3 times as far apart.
            for (float x = -20; x < 1044; x += rng.Uniform(9, 17) * (row == 0 ? 1.0f : 1.3f)) {
                // Slow noise gives neighbours a similar value, which makes the trees rise and fall
                // in groups while the random factor below still varies each one.
                const float group = 0.5f + 0.5f * Fbm1(x * 0.004f, kSeed + 8 + row, 3);
                const float base = Waterline(x) - 5 - (row == 0 ? 3 : 0);
                // The back row gets more height so that it shows over the front one: with a group
                // of 0.5 and a factor of 1 it reaches 79 against 57.
                const float height = (row == 0 ? 48 : 26) + 62 * group * rng.Uniform(0.55f, 1.1f);
                const bool conifer = rng.Uniform() < 0.18f;
                const std::uint32_t seed = static_cast<std::uint32_t>(rng.Next());
                const Color pick = p.crowns[rng.Next() % 4];
                const float tone = rng.Uniform(0.82f, 1.1f);
                if (conifer) {
                    ConiferLook look{Haze(p, p.conifer, haze), Haze(p, Rgb(50, 40, 34), haze), p.snow * 0.8f, 0.6f};
                    DrawConifer(canvas, x, base + 3, height * 1.2f, height * 0.2f, look, seed);
                    continue;
                }
                const float rx = height * rng.Uniform(0.3f, 0.45f), ry = height * 0.5f;
                const Color crown = Haze(p, Scale(pick, tone), haze);
                // Drawn before the lobes, which then hide its upper end; it reaches up to half the
                // tree's height.
                FillStroke(canvas, x, base + 2, 1.6f, x + rng.Uniform(-2, 2), base - height * 0.5f, 0.9f,
                           Haze(p, Rgb(64, 54, 50), haze));
                // The lobes draw from a generator of their own, seeded per tree. A crown of 4
                // lobes and one of 7 therefore take equally many numbers from the main one.
                Rng lobes(seed);
                const int count = 4 + static_cast<int>(lobes.Next() % 4);
                for (int i = 0; i < count; ++i) {
                    const float lx = x + lobes.Uniform(-0.55f, 0.55f) * rx;
                    // Lobes reach further up than down from the crown's middle: for a height of 80
                    // their centres lie 26 to 62 above the base.
                    const float ly = base - ry - lobes.Uniform(-0.35f, 0.55f) * ry;
                    const float lr = rx * lobes.Uniform(0.5f, 0.8f);
                    const Color lobe = Scale(crown, lobes.Uniform(0.9f, 1.08f));
                    if (p.bare > 0.5f) {
                        // A bare crown: a haze of twigs, snow on its upper twigs.
                        FillBlob(canvas, lx, ly, lr, lr * 1.1f, lobe, seed + i, 0.45f, 0.3f, 0.42f);
                        FillBlob(canvas, lx, ly - lr * 0.5f, lr * 0.7f, lr * 0.35f, snow, seed + 40 + i, 0.6f, 0.2f,
                                 0.3f * p.snow);
                    } else {
                        FillBlob(canvas, lx, ly, lr, lr * 1.05f, lobe, seed + i, 0.3f, 0.75f);
                        if (p.bare > 0)
                            FillBlob(canvas, lx, ly, lr * 0.9f, lr * 0.9f, Haze(p, Rgb(96, 88, 80), haze), seed + 9 + i,
                                     0.45f, 0.2f, p.bare);
                    }
                }
                // Blossom is tested first, so seasons without it draw no number here. In spring
                // about three crowns in ten flower, each in white or in pink.
                if (p.blossom > 0 && rng.Uniform() < 0.3f) {
                    const Color petal = rng.Uniform() < 0.5f ? Rgb(250, 246, 240) : Rgb(246, 206, 220);
                    for (int i = 0; i < 16; ++i)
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
            // The bank never leaves these rows, so the others are passed over before any noise is
            // worked out.
            if (sy < 400 || sy > 440)
                continue;
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                const float wl = Waterline(sx);
                // The upper edge wanders between 3 and 8 units above the waterline when the noise
                // runs from 1 below 0 to 1 above.
                const float top = wl - 3 - 2.5f * (1 + Fbm1(sx * 0.03f, kSeed + 9, 3));
                // The product of two soft edges: full inside the strip, fading out at the top and
                // again at the waterline, where half the cover remains.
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
        // The snow has the same seed as the mud and is slightly smaller, so its outline follows
        // the mound and leaves a dark rim.
        if (p.snow > 0)
            FillBlob(canvas, left ? x0 - 40 : x1 + 40, 796, (x1 - x0) * 0.72f, 86, Rgb(232, 236, 244), seed + 1, 0.18f,
                     0.3f, p.snow);
        // Nine stems for every 10 units of width: the right bed, 284 wide, gets 255.
        const int count = static_cast<int>((x1 - x0) * 0.9f);
        for (int i = 0; i < count; ++i) {
            const float x = rng.Uniform(x0, x1);
            const float t = (x - x0) / (x1 - x0);
            const float top = yLeft + (yRight - yLeft) * t + rng.Uniform(-40, 40);
            const float footY = 780;
            // The added 0.06 tips each bed toward the middle of the picture, though single stems
            // may still lean the other way.
            const float lean = rng.Uniform(-0.12f, 0.12f) + (left ? 0.06f : -0.06f);
            const float h = footY - top;
            // Two strokes make the stem bend: with a height of 100 and a lean of 0.1 the joint is
            // 4 aside at 55 up, and the tip 11 aside at the top. A straight stem would be about 6
            // aside at the joint.
            const float midX = x + lean * h * 0.4f, midY = footY - h * 0.55f;
            const float tipX = x + lean * h * 1.1f, tipY = top;
            const float shade = rng.Uniform(0.75f, 1.15f);
            const Color stem = Scale(Mix(p.reedStem, p.reedTip, rng.Uniform(0, 0.4f)), shade);
            const float r = rng.Uniform(1.1f, 2.0f);
            FillStroke(canvas, x, footY, r, midX, midY, r * 0.8f, stem);
            // Starts with the width the lower stroke ended with, so no step shows at the joint,
            // and thins out to a point.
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
        // The trunks and clumps come from the layout header; the loops here count on 2 trunks and
        // 9 clumps there.
        for (int t = 0; t < 2; ++t) {
            const Trunk& trunk = kAutumnLakeTrunks[t];
            // The trunk rises in segments that lean and bend a little, thinning upward; its lit
            // side faces the upper left and its bark runs in dark furrows.
            constexpr int kSegments = 10;
            float x = trunk.footX, y = trunk.footY, r = trunk.radius;
            for (int i = 1; i <= kSegments; ++i) {
                const float f = static_cast<float>(i) / kSegments;
                // The bend is noise added to the straight line from foot to top. Both trunks
                // sample it with a seed of their own, so they do not bend alike.
                const float nx = trunk.footX + (trunk.topX - trunk.footX) * f + 16 * Fbm1(f * 2.5f, kSeed + 60 + t, 2);
                const float ny = trunk.footY + (trunk.topY - trunk.footY) * f;
                // The radius shrinks evenly to 45 percent at the top; one of 20 ends at 9.
                const float nr = trunk.radius * (1 - 0.55f * f);
                FillStroke(canvas, x, y, r, nx, ny, nr, bark.bark);
                // Opaque stripes of mixed colour, so the joints of the segments do not show.
                FillStroke(canvas, x - r * 0.4f, y, r * 0.4f, nx - nr * 0.4f, ny, nr * 0.4f, Mix(bark.bark, Scale(bark.bark, 1.3f), 0.35f));
                FillStroke(canvas, x + r * 0.45f, y, r * 0.35f, nx + nr * 0.45f, ny, nr * 0.35f, Mix(bark.bark, Scale(bark.bark, 0.75f), 0.4f));
                for (int k = 0; k < 4; ++k) {
                    // Four furrows at -0.6, -0.2, 0.2 and 0.6 of the radius, each wandering a
                    // little. As shares of the radius they draw together while the trunk thins and
                    // stay within its sides.
                    const float off = -0.6f + 0.4f * k + 0.15f * Fbm1(f * 7 + k, kSeed + 70 + t, 2);
                    FillStroke(canvas, x + r * off, y, 0.8f, nx + nr * off, ny, 0.6f, Mix(bark.bark, Scale(bark.bark, 0.65f), 0.25f));
                }
                if (p.snow > 0)
                    FillStroke(canvas, x - r * 0.7f, y, r * 0.18f, nx - nr * 0.7f, ny, nr * 0.18f, Mix(bark.bark, bark.snow, 0.3f * p.snow));
                // The next segment begins where this one ended and with the same width, which
                // keeps the trunk unbroken.
                x = nx, y = ny, r = nr;
            }
        }
        for (int i = 0; i < 9; ++i) {
            const FoliageClump& c = kAutumnLakeClumps[i];
            const float cx = (c.left + c.right) * 0.5f, cy = (c.top + c.bottom) * 0.5f;
            // An angle of 0 points straight up and positive ones lean right, as y grows downward:
            // a clump whose middle is 30 right of and 30 above its pivot gives 45 degrees.
            const float angle = std::atan2(cx - c.pivotX, c.pivotY - cy);
            const float length = std::hypot(cx - c.pivotX, cy - c.pivotY);
            // Branches grow from the clump's pivot toward its middle, so the foliage picture laid
            // there has wood behind it. Their length follows the distance, and larger clumps set
            // further out get longer ones.
            DrawBranches(canvas, c.pivotX, c.pivotY, angle, length * 0.42f, 8.5f, 5, kSeed + 100 + i, bark);
        }
    }
};

} // namespace

// The class is private to this file, so the scene is created through this function and used
// through LakeScene.
std::unique_ptr<LakeScene> MakeAutumnLake() { return std::make_unique<AutumnLake>(); }

} // namespace assetgen
