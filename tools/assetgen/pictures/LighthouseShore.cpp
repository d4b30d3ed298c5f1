// Scene "03/": a shore with a lighthouse, seen from above over wide open water. The sea runs to
// the horizon under a big sky; a rocky headland with a white lighthouse stands on the right, low
// cliffs lie far off on the left, and dunes with marram grass fill the near left corner.
#include "LakeScene.h"
#include "Noise.h"
#include "Paint.h"
#include "Sky.h"

#include <assetgen/common/Rng.h>

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Left of the headland's tip this one row is horizon, waterline, top of the water and bottom of
// the clouds at once. The headland's own rows, such as 262, are absolute and do not follow when it
// changes.
constexpr float kHorizon = 222;
// Each noise field and random sequence adds its own offset to this seed, so a shape computed twice
// comes out the same. A new detail needs an unused offset, or it repeats another's pattern.
constexpr std::uint32_t kSeed = 0x03A7u;
// The headland: its tip meets the water at kTipX; the lighthouse stands on it at kTowerX.
constexpr float kTipX = 560;
constexpr float kTowerX = 842;

// In winter turf and sand turn near-white themselves instead of being painted over. snow is 1 in
// winter and 0 otherwise: it switches on the snow on boulders and roof and thickens the cover on
// the ledges. It has no initial value, so each case must set it.
struct Palette {
    SkyLook sky;
    Color rock, turf, sand, farLand, marram;
    float snow;
    WaterLook water;
};

Palette PaletteOf(Season season)
{
    Palette p;
    switch (season) {
    case kWinter:
        p.sky = {Rgb(104, 128, 160), Rgb(212, 216, 222), Rgb(255, 232, 200), 300, 190, 0.45f, 0.25f, Rgb(228, 232, 238)};
        p.rock = Rgb(108, 104, 104), p.turf = Rgb(230, 234, 242), p.sand = Rgb(226, 230, 236);
        p.farLand = Rgb(170, 176, 188), p.marram = Rgb(170, 156, 120), p.snow = 1;
        // In the order of WaterLook's fields: the winter sea mirrors 35% at the bottom of the
        // screen and 90% at the shoreline, with ripple 2.2 and waves 1.
        p.water = {Rgb(40, 56, 72), 0.35f, 0.9f, 0.8f, 2.2f, 1.0f};
        break;
    case kSpring:
        p.sky = {Rgb(78, 134, 206), Rgb(204, 222, 236), Rgb(255, 246, 224), 300, 150, 0.35f, 0.12f, Rgb(250, 252, 255)};
        p.rock = Rgb(124, 114, 102), p.turf = Rgb(126, 160, 74), p.sand = Rgb(214, 196, 150);
        p.farLand = Rgb(132, 150, 160), p.marram = Rgb(136, 158, 82), p.snow = 0;
        p.water = {Rgb(26, 64, 86), 0.32f, 0.88f, 0.8f, 2.0f, 0.8f};
        break;
    case kSummer:
        p.sky = {Rgb(44, 108, 200), Rgb(178, 210, 236), Rgb(255, 244, 214), 320, 110, 0.45f, 0.06f, Rgb(250, 252, 255)};
        p.rock = Rgb(132, 118, 100), p.turf = Rgb(96, 140, 58), p.sand = Rgb(222, 204, 158);
        p.farLand = Rgb(122, 146, 158), p.marram = Rgb(112, 150, 70), p.snow = 0;
        p.water = {Rgb(18, 62, 90), 0.3f, 0.88f, 0.82f, 1.8f, 0.7f};
        break;
    case kAutumn:
        p.sky = {Rgb(112, 120, 134), Rgb(206, 198, 188), Rgb(240, 210, 170), 300, 160, 0.4f, 0.35f, Rgb(196, 194, 190)};
        p.rock = Rgb(118, 106, 96), p.turf = Rgb(150, 132, 70), p.sand = Rgb(196, 178, 140);
        p.farLand = Rgb(144, 142, 146), p.marram = Rgb(176, 150, 90), p.snow = 0;
        p.water = {Rgb(36, 54, 64), 0.34f, 0.88f, 0.8f, 2.6f, 1.2f};
        break;
    }
    return p;
}

// 0 keeps the colour and 1 gives the sky at the horizon. The far cliffs take 0.45 and the headland
// 0.1, so distance shows as paleness.
Color Haze(const Palette& p, Color c, float amount) { return Mix(c, p.sky.horizon, amount); }

class LighthouseShore final : public LakeScene {
public:
    std::string Folder() const override { return "03/"; }
    // The line jumps at the tip: the open sea begins at row 222, while the headland's foot starts
    // near 262 and sinks 0.34 rows per column, about 358 at the tower before noise. Rock,
    // boulders, surf and mirror line up because they all take their row from here and the result
    // depends on sx alone.
    float Waterline(float sx) const override
    {
        if (sx < kTipX)
            return kHorizon;
        return 262 + (sx - kTipX) * 0.34f + 5 * Fbm1(sx * 0.02f, kSeed + 1, 3) + 6 * Fbm1(sx * 0.006f, kSeed + 12, 2);
    }
    float Horizon() const override { return kHorizon; }
    // The open sea has the smallest waterline, as the headland's foot starts some 40 rows lower,
    // so the water rectangle can begin at the horizon.
    float WaterTop() const override { return kHorizon; }
    float CloudsBottom() const override { return kHorizon; }
    bool HasIce() const override { return false; }

    void PaintDistant(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        PaintSky(canvas, p.sky, kHorizon, kSeed + 2);
        PaintFarCliffs(canvas, p);
    }
    // The far cliffs end at the horizon, so they mirror about the same row as the sky: before
    // ripples, water at row 232 shows row 212.
    float DistantBase(float) const override { return kHorizon; }
    // The tower goes on after the headland because its foot is sunk 4 rows into the turf and has
    // to cover it.
    void PaintShore(Season season, Canvas& canvas) const override
    {
        const Palette p = PaletteOf(season);
        PaintHeadland(canvas, p);
        PaintLighthouse(canvas, p);
    }

    void PaintNear(Season season, Canvas& canvas) const override { PaintDunes(canvas, PaletteOf(season)); }

    WaterLook Water(Season season) const override { return PaletteOf(season).water; }

private:
    // The top of the headland: a grassy slope rising from its tip, then rolling ground that climbs
    // a little toward the viewer.
    float HeadlandTop(float sx) const
    {
        // The slope reaches its full 78 rows at sx 710. The noise is multiplied by rise so that
        // the tip stays at exactly 262, near the waterline. At the tower the top is 262 - 78 - 22
        // * 142 / 324, about 174 before noise.
        const float rise = SmoothStep(kTipX, kTipX + 150, sx);
        return 262 - rise * 78 - 22 * Clamp01((sx - 700) / 324) + 7 * Fbm1(sx * 0.008f, kSeed + 3, 3) * rise;
    }
    // Where the steep rock face begins under the turf of the top.
    float CliffEdge(float sx) const { return HeadlandTop(sx) + 10 + 8 * (1 + Fbm1(sx * 0.03f, kSeed + 10, 3)); }

    void PaintFarCliffs(Canvas& canvas, const Palette& p) const
    {
        for (int px = 0; px < canvas.Width(); ++px) {
            const float sx = canvas.ScreenX(px);
            // The top sinks to the right, from 15 rows above the horizon at the left edge to about
            // 2 at sx 420, before noise.
            const float top = 207 + 0.03f * sx + 5 * Fbm1(sx * 0.01f, kSeed + 4, 3);
            for (int py = 0; py < canvas.Height(); ++py) {
                const float sy = canvas.ScreenY(py);
                if (sy > kHorizon + 1)
                    break;
                // Three factors: a soft top edge, a soft foot at the horizon, and a fade from full
                // at sx 260 to nothing at 420, so the cliffs dissolve into the distance without an
                // end face.
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f) *
                                    Clamp01((kHorizon - sy) / canvas.ScaleY() + 0.5f) * SmoothStep(420, 260, sx);
                if (cover > 0)
                    canvas.Blend(px, py, Haze(p, Scale(p.farLand, 0.9f + 0.15f * Fbm(sx * 0.05f, sy * 0.2f, kSeed + 5, 2)), 0.45f),
                                 cover);
            }
        }
    }

    // Fills each column from HeadlandTop down to Waterline. Rows between the horizon and the top
    // stay transparent, and WaterCover turns them into sea beyond the headland: at sx 580 the top
    // is near 258, so the rows from 222 down to it show water.
    void PaintHeadland(Canvas& canvas, const Palette& p) const
    {
        for (int px = 0; px < canvas.Width(); ++px) {
            const float sx = canvas.ScreenX(px);
            if (sx < kTipX - 4)
                continue;
            const float top = HeadlandTop(sx);
            const float edge = CliffEdge(sx);
            const float wl = Waterline(sx);
            for (int py = 0; py < canvas.Height(); ++py) {
                const float sy = canvas.ScreenY(py);
                if (sy < top - 2)
                    continue;
                // Rows run downward, so nothing below can belong to the land. The 2-row margins
                // here and at the top leave room for the half-covered edge pixels.
                if (sy > wl + 2)
                    break;
                // Adding 0.5 to the distance in pixels gives half cover to a pixel whose centre
                // lies exactly on the edge, and full cover half a pixel further in.
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f) * Clamp01((wl - sy) / canvas.ScaleY() + 0.5f) *
                                    SmoothStep(kTipX - 3, kTipX + 2, sx);
                if (cover <= 0)
                    continue;
                // The rock face: ridged blocks broken by fractures, lit from the left; dark and wet
                // at its foot.
                // Blocky rock, warped so its ledges wander, lit from the left, streaked by gullies.
                const float warp = 18 * Fbm(sx * 0.008f, sy * 0.012f, kSeed + 13, 3);
                auto rock = [&](float x) { return Ridged((x + warp) * 0.011f, sy * 0.022f, kSeed + 6, 5); };
                const float here = rock(sx);
                // The ridge value is read as height: where it rises to the right, the surface
                // faces left and is lit. The difference spans 3 screen columns, which keeps finer
                // noise from flickering in the light.
                const float slope = rock(sx + 1.5f) - rock(sx - 1.5f);
                // The frequency across is 7.5 times the one down, which draws the noise out into
                // vertical streaks.
                const float gully = Fbm(sx * 0.045f, sy * 0.006f, kSeed + 7, 3);
                const float grain = Fbm(sx * 0.09f, sy * 0.09f, kSeed + 11, 3);
                const float blocks = here;
                // Flat rock of middling height without gully or grain gets 0.55, which scales the
                // rock colour by 0.45 + 0.85 * 0.55, about 0.92. The clamp keeps that factor
                // between 0.45 and 1.3.
                const float light = Clamp01(0.55f + 6.0f * slope + 0.35f * (here - 0.5f) - 0.25f * SmoothStep(0.1f, 0.5f, gully) +
                                            0.12f * grain);
                Color c = Scale(p.rock, 0.45f + 0.85f * light);
                // The lowest 18 rows darken toward the water, before the turf goes on, so that the
                // wet tone belongs to the rock and not to what lies on it.
                c = Mix(c, Scale(p.rock, 0.4f), SmoothStep(wl - 18, wl, sy) * 0.8f);
                // Turf (or snow) over the top down to the cliff edge, and lying on ledges.
                const float ledges = SmoothStep(0.7f, 0.82f, blocks) * (p.snow > 0 ? 0.9f : 0.45f) *
                                     SmoothStep(0, 1, (wl - sy) / 20);
                // Full above the cliff edge and gone 2 rows below it, plus the ledges, where the
                // ridge value passes 0.7. Ledge cover fades out over the last 20 rows, so the foot
                // stays bare even in winter; the clamp matters where both add up.
                const float turf = Clamp01(SmoothStep(edge + 2, edge - 2, sy) + ledges);
                const Color ground = Scale(p.turf, 0.82f + 0.28f * Fbm(sx * 0.05f, sy * 0.1f, kSeed + 8, 3) -
                                                      0.12f * SmoothStep(top, edge, sy));
                c = Mix(c, ground, turf);
                canvas.Blend(px, py, Haze(p, c, 0.1f), cover);
            }
        }
        // Boulders in groups at the foot of the headland, and surf along the rocks.
        Rng rng(kSeed + 9);
        for (int group = 0; group < 5; ++group) {
            // Group centres start at sx 590 and lie 90 apart, each moved by up to 30 either way so
            // the spacing does not look regular.
            const float gx = kTipX + 30 + group * 90 + rng.Uniform(-30, 30);
            for (int i = 0; i < 4; ++i) {
                const float sx = gx + rng.Uniform(-28, 28);
                const float wl = Waterline(sx);
                // Boulders grow to the right, where the shore comes nearer to the viewer: the
                // factor is 0.7 at the tip and about 1.26 below the tower.
                const float r = rng.Uniform(5, 12) * (0.7f + (sx - kTipX) / 500);
                // The centre sits a little above the waterline, so the lower part reaches below
                // it. ComposeBackground lays the water over everything there, which makes the
                // boulder look half sunk.
                FillBlob(canvas, sx, wl - r * 0.2f, r * rng.Uniform(1.2f, 1.8f), r, Scale(p.rock, rng.Uniform(0.6f, 0.85f)),
                         static_cast<std::uint32_t>(rng.Next()), 0.35f, 0.9f);
                if (p.snow > 0)
                    FillBlob(canvas, sx - r * 0.2f, wl - r * 0.85f, r * 1.0f, r * 0.3f, Rgb(232, 236, 244),
                             static_cast<std::uint32_t>(rng.Next()), 0.35f, 0.3f, p.snow * 0.85f);
            }
        }
        // A second pass over the columns, after the boulders, so that the foam also washes over
        // their feet.
        for (int px = 0; px < canvas.Width(); ++px) {
            const float sx = canvas.ScreenX(px);
            // Left of the tip the waterline is the horizon, and foam would run along it.
            if (sx < kTipX)
                continue;
            const float wl = Waterline(sx);
            for (int py = 0; py < canvas.Height(); ++py) {
                const float sy = canvas.ScreenY(py);
                if (sy < wl - 5 || sy > wl + 0.5f)
                    continue;
                // The noise breaks the surf into patches, and the second factor lets it swell from
                // nothing 5 rows above the water to full strength 1 row above it.
                const float foam = SmoothStep(0.0f, 0.5f, Fbm(sx * 0.08f, sy * 0.3f, kSeed + 14, 3)) * SmoothStep(wl - 5, wl - 1, sy);
                if (foam > 0)
                    canvas.Blend(px, py, Rgb(236, 242, 246), foam * 0.85f);
            }
        }
    }

    void PaintLighthouse(Canvas& canvas, const Palette& p) const
    {
        // Sunk 4 rows below the turf line so that no gap shows under the foot where the ground is
        // uneven. The tower then spans about 108 rows, up to its fixed top at row 70.
        const float base = HeadlandTop(kTowerX) + 4;
        const float top = 70;
        const Color white = p.snow > 0 ? Rgb(238, 238, 236) : Rgb(244, 242, 236);
        // The shaded side leans toward the sky's zenith colour, so it follows the season without a
        // palette entry of its own.
        const Color shade = Mix(white, p.sky.zenith, 0.45f);
        // The keeper's house beside the tower.
        const float houseLeft = kTowerX + 24, houseRight = kTowerX + 88, houseTop = base - 30;
        for (int py = 0; py < canvas.Height(); ++py) {
            const float sy = canvas.ScreenY(py);
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                // The tower: a tapering white column, lit from the left, with one dark band.
                const float h = (base - sy) / (base - top);
                if (h >= -0.02f && h <= 1.0f) {
                    // h runs from 0 at the foot to 1 at the top, so the tower narrows from 30
                    // columns to 20.
                    const float half = 15 - 5 * h;
                    const float d = std::fabs(sx - kTowerX) - half;
                    const float cover = Clamp01(0.5f - d / canvas.ScaleX()) * Clamp01((base - sy) / canvas.ScaleY() + 0.5f);
                    if (cover > 0) {
                        const float side = (sx - kTowerX) / half;
                        Color c = Mix(white, shade, SmoothStep(-0.6f, 1.0f, side));
                        // With the foot near row 178, the band covers roughly rows 100 to 111. It
                        // uses the same left-to-right shading as the white, which keeps the column
                        // looking round.
                        if (h > 0.62f && h < 0.72f)
                            c = Mix(Rgb(168, 40, 36), Rgb(96, 26, 26), SmoothStep(-0.6f, 1.0f, side));
                        canvas.Blend(px, py, c, cover);
                    }
                }
                // The gallery, the lantern and its cap.
                const float ly = sy - top;
                if (ly > -30 && ly < 2) {
                    // ly is negative above the tower's top. The gallery is 14 to each side, wider
                    // than the tower's 10, and hides its cut-off end; the lantern is 8; the cap
                    // starts at 9 and loses 0.9 per row, reaching a point 30 rows up.
                    float half = ly > -4 ? 14.0f : (ly > -20 ? 8.0f : 9.0f - (-20 - ly) * 0.9f);
                    const float d = std::fabs(sx - kTowerX) - half;
                    const float cover = Clamp01(0.5f - d / canvas.ScaleX());
                    if (cover > 0) {
                        Color c = ly > -4 ? Rgb(40, 40, 44) : (ly > -20 ? Rgb(255, 236, 170) : Rgb(42, 42, 48));
                        canvas.Blend(px, py, c, cover);
                    }
                }
                // The house: white walls, a red roof with snow on it in winter.
                if (sx > houseLeft - 2 && sx < houseRight + 2 && sy > houseTop - 22 && sy < base + 2) {
                    const float wall = Clamp01((sx - houseLeft) / canvas.ScaleX() + 0.5f) *
                                       Clamp01((houseRight - sx) / canvas.ScaleX() + 0.5f) *
                                       Clamp01((sy - houseTop) / canvas.ScaleY() + 0.5f);
                    // The leftmost 20 columns are the lit end wall and the rest lies in shade,
                    // matching the light on the tower.
                    if (wall > 0)
                        canvas.Blend(px, py, sx < houseLeft + 20 ? white : shade, wall);
                    // The roof line peaks 18 rows above the walls in the middle and would reach
                    // them 38 columns out. The walls end at 32, so the roof is still about 3 rows
                    // high at their corners.
                    const float roofY = houseTop - 18 * (1 - std::fabs((sx - (houseLeft + houseRight) / 2) / ((houseRight - houseLeft) / 2 + 6)));
                    const float roof = Clamp01((sy - roofY) / canvas.ScaleY() + 0.5f) * Clamp01((houseTop - sy) / canvas.ScaleY() + 0.5f) *
                                       Clamp01((houseRight + 6 - std::fabs(sx - (houseLeft + houseRight) / 2) * 0 - sx) / canvas.ScaleX());
                    if (roof > 0)
                        canvas.Blend(px, py, p.snow > 0 ? Rgb(226, 230, 240) : Rgb(150, 52, 40), roof);
                }
            }
        }
    }

    // The slope leaves the bottom of the screen, row 768, near sx 424, which confines the dunes to
    // the left corner.
    float DuneTop(float sx) const { return 590 + 0.42f * sx + 14 * Fbm1(sx * 0.006f, kSeed + 20, 3); }

    void PaintDunes(Canvas& canvas, const Palette& p) const
    {
        for (int py = 0; py < canvas.Height(); ++py) {
            const float sy = canvas.ScreenY(py);
            if (sy < 560)
                continue;
            for (int px = 0; px < canvas.Width(); ++px) {
                const float sx = canvas.ScreenX(px);
                // By here the dune's top lies near row 800, below the screen, so the cut leaves no
                // visible edge. The row limit of 560 above works the same way, as the highest
                // crest is near 590.
                if (sx > 500)
                    break;
                const float top = DuneTop(sx);
                const float cover = Clamp01((sy - top) / canvas.ScaleY() + 0.5f);
                if (cover <= 0)
                    continue;
                const float ripples = Fbm(sx * 0.02f, sy * 0.08f, kSeed + 21, 4);
                // The crest is brightest and loses that extra 0.15 over the 40 rows below it,
                // which sets the dune off from the water behind.
                const float lit = 0.85f + 0.2f * ripples + 0.15f * SmoothStep(top + 40, top, sy);
                canvas.Blend(px, py, Scale(p.sand, lit), cover);
            }
        }
        // None of the draws below depend on the palette, so the blades stand in the same places in
        // every season and only their colour changes. Adding or reordering a draw moves all the
        // blades after it.
        Rng rng(kSeed + 22);
        for (int i = 0; i < 420; ++i) {
            const float x = rng.Uniform(-10, 470);
            const float foot = DuneTop(x) + rng.Uniform(4, 120);
            // Roots may lie up to 22 rows below the screen, because even the shortest blade there
            // is about 33 rows tall and its tip still shows.
            if (foot > 790)
                continue;
            // Blades rooted lower are nearer and taller: the factor is 0.7 at row 600 and 1.3 at
            // row 780.
            const float height = rng.Uniform(25, 70) * (0.7f + (foot - 600) / 300);
            const float lean = rng.Uniform(-0.6f, 0.4f);
            const float tipX = x + lean * height, tipY = foot - height;
            const Color c = Scale(p.marram, rng.Uniform(0.75f, 1.15f));
            // Two strokes that share their joint make one bent blade, thinning from 1.4 to 1 to
            // 0.25. The joint is pushed past the midpoint by 4 times the lean: a blade 50 high
            // with lean 0.4 has its tip 20 to the right and its joint at 11.6 instead of 10.
            FillStroke(canvas, x, foot, 1.4f, (x + tipX) / 2 + lean * 4, (foot + tipY) / 2, 1.0f, c);
            FillStroke(canvas, (x + tipX) / 2 + lean * 4, (foot + tipY) / 2, 1.0f, tipX, tipY, 0.25f, c);
        }
    }
};

} // namespace

std::unique_ptr<LakeScene> MakeLighthouseShore() { return std::make_unique<LighthouseShore>(); }

} // namespace assetgen
