/*
 * Paints the tree crowns, the maps that order their leaves' growth and fall, and the meadow grass.
 * Crowns and grass are each painted on two canvases at once, one per season, from a single random
 * stream, so both seasons share the same shapes and differ mainly in colour. Because that stream
 * is consumed in order, adding, removing or moving a draw changes everything painted after it in
 * the same picture pair.
 */
#include "Foliage.h"

#include "AutumnLakeLayout.h"
#include "Noise.h"
#include "Paint.h"

#include <assetgen/common/Rng.h>

#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

// Each painter adds its own offset to this base, so changing it repaints everything here, while
// changing one offset leaves the other pictures alone.
constexpr std::uint32_t kSeed = 0xF011Au;

// Pads the number to two digits, so 1 gives "01/leaves01.dds"; names beyond 63 characters are cut.
std::string Numbered(const char* prefix, int n, const char* suffix)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d%s", prefix, n, suffix);
    return name;
}

// A grey map in alpha: white pixels whose alpha orders the growth (strong first).
Canvas Map(int size, std::uint32_t seed, float radial, float cx, float cy)
{
    // The unit rectangle makes u and v run from 0 to 1 whatever the size, so the centre (cx, cy)
    // is given as a fraction of the picture.
    Canvas map(size, size, {0, 0, 1, 1});
    map.Fill([&](float u, float v, float* out) {
        // The radial part reaches zero at a distance of 0.75 and goes negative beyond it.
        const float r = std::hypot(u - cx, v - cy) / 0.75f;
        const float blotch = 0.5f + 0.5f * Fbm(u * 6, v * 6, seed, 4);
        const float speck = HashUnit(static_cast<int>(u * 97), static_cast<int>(v * 97), seed) * 0.12f;
        out[0] = out[1] = out[2] = 1;
        // The radial weight trades distance against blotches. With weight 0.55, blotch 0.5 and the
        // speck terms cancelling, the centre has 0.775 and ends near 0.95, while a point 0.75 away
        // has 0.225 and ends near 0.05.
        out[3] = SmoothStep(0.12f, 0.88f, radial * (1 - r) + (1 - radial) * blotch + speck - 0.06f);
    });
    return map;
}

} // namespace

// The clump must be 0 to 8, as it indexes the layout table unchecked; file numbers are one higher.
std::vector<Picture> PaintAutumnLakeFoliage(int clump)
{
    const FoliageClump& c = kAutumnLakeClumps[clump];
    const ScreenRect rect{c.left, c.top, c.right, c.bottom};
    Canvas summer(256, 256, rect, Canvas::kLayer);
    Canvas autumn(256, 256, rect, Canvas::kLayer);
    const float cx = (c.left + c.right) * 0.5f, cy = (c.top + c.bottom) * 0.5f;
    // Radii of 0.4 rather than 0.5 leave a margin for what sticks out. For the first crown rx is
    // 104, so a single leaf centred at 1.12 of it lies about 116 from the middle, inside the half
    // width of 130.
    const float rx = (c.right - c.left) * 0.4f, ry = (c.bottom - c.top) * 0.4f;
    Rng rng(kSeed + static_cast<std::uint64_t>(clump) * 977);
    const Color greens[3] = {Rgb(58, 104, 38), Rgb(74, 122, 44), Rgb(44, 88, 34)};
    const Color autumns[5] = {Rgb(214, 120, 30), Rgb(190, 64, 28), Rgb(226, 172, 46), Rgb(160, 92, 34),
                              Rgb(204, 146, 40)};
    // Leaf clusters, denser toward the crown's middle, drawn back to front: the inner and lower
    // ones in shade, the outer ones toward the upper left in light.
    const int clusters = 230;
    for (int i = 0; i < clusters; ++i) {
        const float a = rng.Uniform(0, 6.2831853f);
        // The square root spreads the cluster centres evenly over the ellipse's area; a plain
        // uniform distance would crowd them in the middle.
        const float d = std::sqrt(rng.Uniform()) * 0.97f;
        const float x = cx + std::cos(a) * rx * d, y = cy + std::sin(a) * ry * d * 0.9f;
        const float size = rng.Uniform(8, 15) * (1.1f - 0.25f * d);
        const float depth = static_cast<float>(i) / clusters;
        // Screen y grows downward, so a negative sine is up. At the upper left with d at 0.97 this
        // is about 0.75, which adds about 0.26 to the light.
        const float toLight = -0.5f * std::cos(a) * d - 0.6f * std::sin(a) * d;  // up and left is +
        const float light = 0.6f + 0.3f * depth + 0.35f * toLight;
        const Color green = Scale(greens[rng.Next() % 3], light);
        const Color turned = Scale(autumns[rng.Next() % 5], light);
        // Drawn once and passed to both blobs, so the two seasons get the same ragged outline.
        const std::uint32_t seed = static_cast<std::uint32_t>(rng.Next());
        FillBlob(summer, x, y, size, size * 0.8f, green, seed, 0.5f, 0.9f);
        FillBlob(autumn, x, y, size, size * 0.8f, turned, seed, 0.5f, 0.9f);
    }
    // Single leaves standing out of the outline.
    for (int i = 0; i < 160; ++i) {
        const float a = rng.Uniform(0, 6.2831853f);
        const float d = rng.Uniform(0.8f, 1.12f);
        const float x = cx + std::cos(a) * rx * d, y = cy + std::sin(a) * ry * d;
        const float angle = rng.Uniform(0, 3.14159f);
        const float len = rng.Uniform(3.5f, 6);
        const Color green = greens[rng.Next() % 3];
        const Color turned = autumns[rng.Next() % 5];
        const float dx = std::cos(angle) * len, dy = std::sin(angle) * len;
        // The stroke widens from 0.6 to 1.8 along its length, giving a leaf shape with a narrow
        // end.
        FillStroke(summer, x - dx, y - dy, 0.6f, x + dx, y + dy, 1.8f, green);
        FillStroke(autumn, x - dx, y - dy, 0.6f, x + dx, y + dy, 1.8f, turned);
    }
    return {AlphaPicture(Numbered("01/leaves", clump + 1, ".dds"), std::move(summer)),
            AlphaPicture(Numbered("01/leaves", clump + 1, "a.dds"), std::move(autumn))};
}

std::vector<Picture> PaintAutumnLakeLeafMaps()
{
    std::vector<Picture> maps;
    // Even maps centre their growth on the left and odd ones on the right, so the set serves limbs
    // from either side.
    for (int i = 0; i < 4; ++i) {
        // Leaves open first near the limb (toward the trunk, low) and spread outward.
        maps.push_back(AlphaPicture(Numbered("01/leaves", i + 1, "_.dds"),
                                    Map(128, kSeed + 300 + i, 0.55f, i % 2 ? 0.75f : 0.25f, 0.7f)));
        // They fall first from the outside; the middle of the crown holds on longest.
        maps.push_back(AlphaPicture(Numbered("01/leaves", i + 1, "_a.dds"), Map(128, kSeed + 400 + i, 0.5f, 0.5f, 0.45f)));
    }
    return maps;
}

std::vector<Picture> PaintMeadowGrass()
{
    // One grass quad covers 320 x 200 screen units; blades rise from its bottom edge.
    const ScreenRect rect{0, 0, 320, 200};
    Canvas summer(512, 256, rect, Canvas::kLayer);
    Canvas autumn(512, 256, rect, Canvas::kLayer);
    Rng rng(kSeed + 500);
    const Color greens[3] = {Rgb(70, 124, 40), Rgb(96, 146, 48), Rgb(52, 100, 34)};
    const Color browns[3] = {Rgb(168, 132, 70), Rgb(140, 100, 54), Rgb(190, 160, 96)};
    // Feet start up to 10 units outside both sides, so the blades don't thin out at the quad's
    // edges.
    for (int i = 0; i < 900; ++i) {
        const float x = rng.Uniform(-10, 330);
        const float depth = rng.Uniform();  // 0 at the back, 1 in front
        // Ranges from 36 to 185, so the tallest tip is at y 17, leaving room for a flower or seed
        // head below the top edge.
        const float height = rng.Uniform(60, 185) * (0.6f + 0.4f * depth);
        const float lean = rng.Uniform(-0.5f, 0.5f);
        const float footY = 202;
        // Two strokes bend the blade: at height 100 and lean 0.4 it shifts 10 units over the lower
        // 55, then 20 more over the upper 45.
        const float midX = x + lean * height * 0.25f, midY = footY - height * 0.55f;
        const float tipX = x + lean * height * 0.75f, tipY = footY - height;
        const float r = rng.Uniform(1.0f, 2.0f);
        const float light = 0.65f + 0.45f * depth;
        const Color g = Scale(greens[rng.Next() % 3], light);
        const Color b = Scale(browns[rng.Next() % 3], light);
        FillStroke(summer, x, footY, r, midX, midY, r * 0.75f, g);
        FillStroke(summer, midX, midY, r * 0.75f, tipX, tipY, 0.25f, Scale(g, 1.08f));
        FillStroke(autumn, x, footY, r, midX, midY, r * 0.75f, b);
        FillStroke(autumn, midX, midY, r * 0.75f, tipX, tipY, 0.25f, Scale(b, 1.08f));
        // One draw decides for both seasons, so a summer flower and its autumn seed head share a
        // tip; about 45 of the 900 blades get one.
        if (rng.Uniform() < 0.05f) {
            // A flower in summer, a dry seed head in autumn.
            const Color petal = rng.Uniform() < 0.5f ? Rgb(236, 222, 90) : Rgb(240, 240, 246);
            FillEllipse(summer, tipX, tipY, 3.2f, 3.2f, petal);
            FillEllipse(autumn, tipX, tipY, 2.2f, 4.5f, Rgb(120, 86, 50));
        }
    }
    return {AlphaPicture("02/grass_summer.dds", std::move(summer)),
            AlphaPicture("02/grass_autumn.dds", std::move(autumn))};
}

} // namespace assetgen
