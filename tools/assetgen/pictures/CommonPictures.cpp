#include "CommonPictures.h"

#include "Noise.h"
#include "Paint.h"

#include <assetgen/common/Rng.h>

#include <cmath>

namespace assetgen {
namespace {

constexpr std::uint32_t kSeed = 0xC0440Du;

Canvas Empty()
{
    Canvas empty(8, 8, {0, 0, 1, 1});
    empty.Fill([](float, float, float* out) { out[0] = out[1] = out[2] = 1, out[3] = 0; });
    return empty;
}

// Growth map of the grass: the blades' feet first, their tips last, in tufts.
Canvas GrassGrowth()
{
    Canvas map(256, 256, {0, 0, 1, 1});
    map.Fill([](float u, float v, float* out) {
        const float tufts = 0.5f + 0.5f * Fbm(u * 10, v * 2.5f, kSeed, 4);
        out[0] = out[1] = out[2] = 1;
        out[3] = Clamp01(0.62f * v + 0.5f * tufts - 0.08f);
    });
    return map;
}

// Four leaves in the quarters of the picture: maple, birch, oak and aspen, in autumn colours.
Canvas FallingLeaves()
{
    Canvas leaves(256, 256, {0, 0, 256, 256}, Canvas::kLayer);
    const Color colours[4] = {Rgb(212, 96, 28), Rgb(226, 182, 48), Rgb(150, 92, 40), Rgb(192, 54, 30)};
    for (int q = 0; q < 4; ++q) {
        const float cx = (q & 1) * 128 + 64, cy = (q >> 1) * 128 + 64;
        for (int py = 0; py < 128; ++py)
            for (int px = 0; px < 128; ++px) {
                const int x = (q & 1) * 128 + px, y = (q >> 1) * 128 + py;
                const float dx = (leaves.ScreenX(x) - cx) / 52, dy = (leaves.ScreenY(y) - cy) / 52;
                const float r = std::hypot(dx, dy), a = std::atan2(dx, -dy);
                float edge;
                switch (q) {
                case 0:  // maple: five pointed lobes
                    edge = 0.72f + 0.25f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f) - 0.15f * std::fabs(a) / 3.14f;
                    break;
                case 1:  // birch: an oval with a point
                    edge = 0.85f / std::sqrt(1 + 1.6f * std::sin(a) * std::sin(a)) * (1 - 0.1f * std::cos(a));
                    break;
                case 2:  // oak: rounded lobes along the sides
                    edge = (0.62f + 0.12f * std::cos(a * 7)) / std::sqrt(1 + 0.9f * std::sin(a) * std::sin(a));
                    break;
                default:  // aspen: round with a short tip
                    edge = 0.78f + 0.08f * std::cos(a);
                    break;
                }
                const float cover = Clamp01((edge - r) * 52 + 0.5f);
                const bool stalk = std::fabs(dx) < 0.035f && dy > 0.5f && dy < 1.0f;
                if (cover <= 0 && !stalk)
                    continue;
                const float vein = std::fabs(dx) < 0.02f ? 0.8f : 1.0f;
                const float tint = 0.85f + 0.25f * Fbm(dx * 4, dy * 4, kSeed + q, 3);
                leaves.Blend(x, y, Scale(colours[q], tint * vein * (1.05f - 0.2f * dy)), stalk ? 1 : cover);
            }
    }
    return leaves;
}

Canvas Snowflake()
{
    Canvas flake(64, 64, {-1, -1, 1, 1});
    flake.Fill([](float x, float y, float* out) {
        const float r = std::hypot(x, y);
        const float a = std::atan2(y, x);
        const float star = 0.25f * std::pow(std::fabs(std::cos(a * 3)), 8.0f);
        out[0] = out[1] = out[2] = 1;
        out[3] = Clamp01(1 - SmoothStep(0.2f, 0.85f + star, r));
    });
    return flake;
}

// The ripple pattern: two copies of it are added every frame, so each holds at most half the
// alpha range; it tiles, as it drifts.
Canvas Ripples()
{
    Canvas ripples(256, 256, {0, 0, 1, 1});
    ripples.Fill([](float u, float v, float* out) {
        const float n = 0.5f + 0.5f * Fbm(u * 8, v * 8, kSeed + 10, 4, 0.55f, 8, 8);
        const float crest = 1 - std::fabs(Noise(u * 6, v * 12, kSeed + 11, 6, 12));
        const float a = Clamp01(0.1f + 0.28f * n + 0.14f * crest * crest);
        out[0] = 0.6f + a * 0.8f, out[1] = 0.7f + a * 0.6f, out[2] = 0.8f + a * 0.4f;
        out[3] = a;
    });
    return ripples;
}

// The wake: foam along both edges of the trail (u across it), the same in every row.
Canvas Wake()
{
    Canvas wake(64, 64, {0, 0, 1, 1});
    wake.Fill([](float u, float, float* out) {
        const float edge = std::exp(-std::pow((std::fabs(u - 0.5f) - 0.4f) / 0.07f, 2.0f));
        const float middle = 0.25f * std::exp(-std::pow((u - 0.5f) / 0.22f, 2.0f));
        out[0] = out[1] = out[2] = 1;
        out[3] = Clamp01(0.85f * edge + middle) * SmoothStep(0.0f, 0.06f, u) * SmoothStep(1.0f, 0.94f, u);
    });
    return wake;
}

// Spray thrown up where waves break on rock: a plume of mist rising from the bottom middle.
Canvas Spray()
{
    Canvas spray(256, 256, {0, 0, 256, 256}, Canvas::kLayer);
    Rng rng(kSeed + 20);
    for (int i = 0; i < 70; ++i) {
        const float height = rng.Uniform();
        const float x = 128 + rng.Uniform(-1, 1) * (30 + 70 * height);
        const float y = 240 - height * 200;
        const float r = rng.Uniform(12, 30) * (0.6f + height * 0.7f);
        FillBlob(spray, x, y, r, r * 0.8f, Rgb(246, 250, 255), static_cast<std::uint32_t>(rng.Next()), 0.5f, 0.3f,
                 0.22f * (1.1f - height));
    }
    for (int i = 0; i < 220; ++i) {
        const float height = rng.Uniform();
        FillEllipse(spray, 128 + rng.Uniform(-1, 1) * (20 + 90 * height), 244 - height * 215, 1.4f, 1.4f,
                    Rgb(255, 255, 255), 0.8f * (1 - height));
    }
    return spray;
}

} // namespace

std::vector<Picture> PaintCommonPictures()
{
    return {
        AlphaPicture("empty.dds", Empty()),
        AlphaPicture("leaves_t.dds", GrassGrowth()),
        AlphaPicture("leaves.dds", FallingLeaves()),
        AlphaPicture("snowflake.dds", Snowflake()),
        AlphaPicture("water_a.dds", Ripples()),
        AlphaPicture("ducktale.dds", Wake()),
        AlphaPicture("spray.dds", Spray()),
    };
}

Picture PaintRing()
{
    Canvas ring(128, 128, {-1, -1, 1, 1});
    ring.Fill([](float x, float y, float* out) {
        const float r = std::hypot(x, y);
        const float band = std::exp(-std::pow((r - 0.8f) / 0.06f, 2.0f)) + 0.35f * std::exp(-std::pow((r - 0.62f) / 0.05f, 2.0f));
        const float v = Clamp01(band);
        out[0] = v * 0.85f, out[1] = v * 0.92f, out[2] = v, out[3] = 1;
    });
    return Photo("01/ring.jpg", ring, kSeed + 30, 0.5f);
}

} // namespace assetgen
