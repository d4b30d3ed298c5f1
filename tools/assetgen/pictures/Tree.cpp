/*
 * Paints trees straight onto the canvas by two separate methods. Branches come from a recursion
 * that strokes a limb, lays snow on it and then starts smaller limbs from its end, with one random
 * generator passed through the whole tree. Conifers have no recursion: each pixel in a bounding
 * box is tested against a tiered outline, shaded and blended by its coverage.
 */
#include "Tree.h"

#include "Noise.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Draws one limb and then its children, depth first. All limbs share rng, so an added or removed
// draw changes everything grown after it.
void Grow(Canvas& canvas, float x, float y, float angle, float length, float radius, int depth, Rng& rng,
          const BranchLook& look)
{
    // A slight bend: the branch is two strokes with a kink toward the light.
    const float bend = rng.Uniform(-0.18f, 0.18f);
    const float midX = x + std::sin(angle) * length * 0.5f, midY = y - std::cos(angle) * length * 0.5f;
    const float endAngle = angle + bend;
    const float endX = midX + std::sin(endAngle) * length * 0.5f, endY = midY - std::cos(endAngle) * length * 0.5f;
    const float endRadius = radius * 0.7f;
    const float midRadius = (radius + endRadius) * 0.5f;
    FillStroke(canvas, x, y, radius, midX, midY, midRadius, look.bark);
    FillStroke(canvas, midX, midY, midRadius, endX, endY, endRadius, look.bark);
    // Nothing in this block draws from rng, so the amount of snow cannot alter the branches that
    // follow.
    if (look.snowAmount > 0) {
        // Snow rests on branches that lie flat, on their upper side.
        const float flat = std::fabs(std::sin(endAngle));
        // Limbs within about 20 degrees of vertical get no snow; from about 64 degrees they get
        // the full amount.
        const float lying = look.snowAmount * SmoothStep(0.35f, 0.9f, flat);
        if (lying > 0.02f) {
            const float r = std::max(0.6f, endRadius * 0.55f);
            FillStroke(canvas, midX, midY - midRadius * 0.6f, r, endX, endY - endRadius * 0.6f, r * 0.8f, look.snow,
                       lying);
        }
    }
    // The limb is already painted when this stops the growth. A child keeps 43 to 55 percent of
    // its parent's radius, so from radius 8 the sixth generation at the latest falls below 0.25,
    // whatever depth is left.
    if (depth <= 0 || radius < 0.25f)
        return;
    const int children = rng.Uniform() < 0.35f ? 3 : 2;
    for (int i = 0; i < children; ++i) {
        // Two children take sides -1 and 1; three take -1, 0 and 1, so the middle one runs nearly
        // straight on.
        const float side = children == 2 ? (i == 0 ? -1.0f : 1.0f) : (i - 1.0f);
        const float spread = rng.Uniform(0.3f, 0.62f);
        // Gravity pulls long, low branches outward and down a little.
        const float childAngle = endAngle + side * spread + rng.Uniform(-0.12f, 0.12f);
        Grow(canvas, endX, endY, childAngle, length * rng.Uniform(0.62f, 0.8f), endRadius * rng.Uniform(0.62f, 0.78f),
             depth - 1, rng, look);
    }
}

} // namespace

void DrawBranches(Canvas& canvas, float x, float y, float angle, float length, float radius, int depth,
                  std::uint64_t seed, const BranchLook& look)
{
    Rng rng(seed);
    Grow(canvas, x, y, angle, length, radius, depth, rng, look);
}

void DrawConifer(Canvas& canvas, float x, float baseY, float height, float halfWidth, const ConiferLook& look,
                 std::uint32_t seed)
{
    const float pixel = std::max(canvas.ScaleX(), canvas.ScaleY());
    // The trunk goes first so that the needles cover it; it stays visible near the ground, where
    // the needle rows end.
    FillStroke(canvas, x, baseY, std::max(0.5f, halfWidth * 0.08f), x, baseY - height * 0.3f,
               std::max(0.4f, halfWidth * 0.05f), look.trunk);
    const float top = baseY - height;
    // The box is wider than halfWidth to leave room for the wobble of the outline, and is clipped
    // to the canvas.
    const int x0 = std::max(0, static_cast<int>(canvas.PixelX(x - halfWidth * 1.3f)));
    const int x1 = std::min(canvas.Width() - 1, static_cast<int>(canvas.PixelX(x + halfWidth * 1.3f)) + 1);
    const int y0 = std::max(0, static_cast<int>(canvas.PixelY(top)) - 1);
    const int y1 = std::min(canvas.Height() - 1, static_cast<int>(canvas.PixelY(baseY - height * 0.08f)) + 1);
    const float tiers = 5.0f + static_cast<float>(Hash(static_cast<int>(x), 3, seed) % 4);
    const Color snow{0.92f, 0.95f, 1.0f};
    for (int py = y0; py <= y1; ++py) {
        const float sy = canvas.ScreenY(py);
        const float h = Clamp01((baseY - sy) / height);  // 0 at the foot, 1 at the tip
        const float along = (1 - h) * tiers;             // tiers counted from the tip
        const float inTier = along - std::floor(along);  // 0 at a tier's top, 1 at its drooping edge
        // Reach grows within a tier and snaps back to 55 percent at the next, which makes the
        // saw-toothed outline. With 6 tiers and h at 0.75, along is 1.5, inTier 0.5 and reach
        // about 0.18 of halfWidth.
        const float reach = halfWidth * std::pow(1 - h, 1.05f) * (0.55f + 0.45f * inTier);
        for (int px = x0; px <= x1; ++px) {
            const float sx = canvas.ScreenX(px);
            const float wobble = 0.22f * halfWidth * Fbm(sx * 0.5f / std::max(halfWidth, 1.0f) * 3, sy * 0.15f, seed, 3);
            const float d = std::fabs(sx - x) - (reach + wobble * (1 - h));
            // Coverage is a half on the outline and reaches 1 or 0 half a pixel to either side,
            // which smooths the edge.
            const float cover = Clamp01(0.5f - d / pixel);
            // At the tip reach and wobble are both 0, yet the centre column would still get half
            // coverage, so h of 1 is left out.
            if (cover <= 0 || h >= 1)
                continue;
            const float side = (sx - x) / std::max(halfWidth, 1.0f);  // -1 left .. 1 right
            float shade = 1.0f - look.light * 0.45f * side - 0.25f * inTier;
            shade += 0.15f * Fbm(sx * 0.6f, sy * 0.6f, seed + 5, 2);
            Color c = Scale(look.needles, std::max(0.25f, shade));
            if (look.snowAmount > 0) {
                // Snow lies on the top of each tier and thins toward the drooping tips.
                const float lying = look.snowAmount * (1 - SmoothStep(0.15f, 0.65f, inTier)) *
                                    (0.6f + 0.4f * Fbm(sx * 0.4f, sy * 0.9f, seed + 9, 2) + 0.3f);
                c = Mix(c, Scale(snow, 0.85f + 0.2f * (1 - side) * 0.5f), Clamp01(lying));
            }
            canvas.Blend(px, py, c, cover);
        }
    }
}

} // namespace assetgen
