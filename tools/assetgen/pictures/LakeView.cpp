#include "LakeView.h"

#include "Noise.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr std::uint32_t kRippleSeed = 0x51AB0u;
constexpr std::uint32_t kIceSeed = 0x1CE5u;

// A layer of the scene's foreground over a canvas's rectangle.
Canvas NearLayer(const LakeScene& scene, Season season, const Canvas& like)
{
    Canvas near(like.Width(), like.Height(), like.Rect(), Canvas::kLayer);
    scene.PaintNear(season, near);
    return near;
}

// The colour of the frozen lake at a screen point.
Color IceSurface(const LakeScene& scene, const Canvas& winterFar, float sx, float sy)
{
    const float wl = scene.Waterline(sx);
    const float depth = std::max(0.0f, sy - wl);
    const float t = Clamp01(depth / (768.0f - wl));
    // Grey-blue clear ice, dusted and drifted with snow, lighter toward the viewer.
    Color ice = Mix(Rgb(150, 168, 186), Rgb(196, 210, 224), t);
    const float drift = SmoothStep(-0.15f, 0.45f, Fbm(sx * 0.006f, sy * 0.03f, kIceSeed, 5));
    ice = Mix(ice, Rgb(236, 240, 246), drift * (0.55f + 0.35f * t));
    // Cracks: thin dark lines along the crests of ridged noise.
    const float crack = SmoothStep(0.86f, 0.97f, Ridged(sx * 0.012f, sy * 0.05f, kIceSeed + 3, 4));
    ice = Mix(ice, Rgb(110, 128, 148), crack * 0.55f * (1 - drift));
    // The far shore darkens the ice just below it, softly, as a dull mirror.
    const Color mirrored = winterFar.SampleColor(sx, wl - depth * 0.6f);
    ice = Mix(ice, Mul(ice, Mix(Rgb(255, 255, 255), mirrored, 0.9f)), 0.35f * (1 - SmoothStep(0, 90, depth)));
    return Scale(ice, 0.97f + 0.06f * Fbm(sx * 0.05f, sy * 0.12f, kIceSeed + 9, 3));
}

} // namespace

ScreenRect WaterRect(const LakeScene& scene) { return {0, scene.WaterTop(), 1024, 768}; }
ScreenRect CloudsRect(const LakeScene& scene) { return {0, 0, 1024, scene.CloudsBottom()}; }

float WaterCover(const LakeScene& scene, float sx, float sy, float pixelY)
{
    return Clamp01((sy - scene.Waterline(sx)) / pixelY + 0.5f);
}

Canvas PaintReflection(const LakeScene& scene, Season season, const Canvas& far, int width, int height)
{
    const WaterLook look = scene.Water(season);
    Canvas reflection(width, height, WaterRect(scene));
    reflection.Fill([&](float sx, float sy, float* out) {
        const float wl = scene.Waterline(sx);
        const float depth = std::max(0.0f, sy - wl);
        const float t = Clamp01(depth / (768.0f - wl));
        // Ripples: long horizontal streaks that shift the mirrored row more with distance from
        // the shore, and a sideways wobble.
        const float streak = Fbm(sx * 0.004f, sy * 0.09f, kRippleSeed, 4);
        const float wobble = Fbm(sx * 0.02f, sy * 0.2f, kRippleSeed + 1, 2);
        const float shift = look.ripple * (streak * (2.0f + depth * 0.05f));
        const float srcY = wl - depth - shift;
        const float srcX = sx + look.ripple * wobble * (1.5f + depth * 0.02f);
        const Color mirrored = Scale(far.SampleColor(srcX, srcY), look.darken);
        const float reflect = look.reflectFar + (look.reflectNear - look.reflectFar) * std::sqrt(t);
        Color c = Mix(look.deep, mirrored, reflect);
        // Glints and darker troughs along the streaks.
        c = Scale(c, 1.0f + 0.06f * look.ripple * streak);
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 1;
    });
    reflection.Blur(2, 1);
    return reflection;
}

Canvas ComposeBackground(const LakeScene& scene, const Canvas& far, const Canvas& reflection, const Canvas& near)
{
    Canvas bg(far.Width(), far.Height(), far.Rect());
    for (int py = 0; py < bg.Height(); ++py) {
        const float sy = bg.ScreenY(py);
        for (int px = 0; px < bg.Width(); ++px) {
            const float sx = bg.ScreenX(px);
            Color c = far.ColorAt(px, py);
            const float water = WaterCover(scene, sx, sy, bg.ScaleY());
            if (water > 0)
                c = Mix(c, reflection.SampleColor(sx, sy), water);
            const float* n = near.At(px, py);
            c = Mix(c, {n[0], n[1], n[2]}, n[3]);
            bg.Set(px, py, c, 1);
        }
    }
    return bg;
}

Canvas PaintWaterStencil(const LakeScene& scene, int width, int height)
{
    Canvas stencil(width, height, WaterRect(scene));
    const Canvas near = NearLayer(scene, kSummer, stencil);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float water = WaterCover(scene, stencil.ScreenX(px), stencil.ScreenY(py), stencil.ScaleY());
            stencil.Set(px, py, {1, 1, 1}, 1 - water * (1 - near.At(px, py)[3]));
        }
    return stencil;
}

Canvas PaintCloudsStencil(const LakeScene& scene, int width, int height)
{
    Canvas mask(width, height, CloudsRect(scene));
    Canvas far(width, height, CloudsRect(scene));
    scene.PaintFar(kSummer, far);
    const Canvas near = NearLayer(scene, kSummer, mask);
    const float bottom = scene.CloudsBottom();
    for (int py = 0; py < height; ++py) {
        const float sy = mask.ScreenY(py);
        // Clouds thin out toward the horizon, where they would be far and flat.
        const float fade = 1 - SmoothStep(bottom * 0.55f, bottom, sy);
        for (int px = 0; px < width; ++px) {
            const float sky = (1 - far.At(px, py)[3]) * (1 - near.At(px, py)[3]);
            mask.Set(px, py, {1, 1, 1}, sky * fade);
        }
    }
    return mask;
}

Canvas PaintIce(const LakeScene& scene, const Canvas& winterFar, int width, int height)
{
    Canvas ice(width, height, WaterRect(scene));
    const Canvas near = NearLayer(scene, kWinter, ice);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float sx = ice.ScreenX(px), sy = ice.ScreenY(py);
            const float water = WaterCover(scene, sx, sy, ice.ScaleY()) * (1 - near.At(px, py)[3]);
            ice.Set(px, py, IceSurface(scene, winterFar, sx, sy), water);
        }
    return ice;
}

Canvas PaintIceGrowth(const LakeScene& scene, int width, int height)
{
    Canvas land = PaintWaterStencil(scene, width, height);
    // Spread the land outward: the blurred stencil is high near every shore.
    Canvas spread = land;
    spread.Blur(width / 24, height / 10);
    spread.Blur(width / 24, height / 10);
    Canvas growth(width, height, WaterRect(scene));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float sx = growth.ScreenX(px), sy = growth.ScreenY(py);
            const float nearShore = Clamp01(spread.At(px, py)[3] * 1.8f);
            const float n = Fbm(sx * 0.01f, sy * 0.03f, kIceSeed + 21, 5);
            const float fine = Fbm(sx * 0.06f, sy * 0.15f, kIceSeed + 22, 3);
            const float value = Clamp01(0.08f + nearShore * 0.7f + 0.35f * n + 0.12f * fine);
            growth.Set(px, py, {1, 1, 1}, value);
        }
    return growth;
}

Canvas PaintFrozenLake(const LakeScene& scene, const Canvas& winterFar, const Canvas& winterReflection,
                       int width, int height)
{
    Canvas frozen(width, height, WaterRect(scene));
    const Canvas near = NearLayer(scene, kWinter, frozen);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float sx = frozen.ScreenX(px), sy = frozen.ScreenY(py);
            Color c = winterFar.SampleColor(sx, sy);
            const float water = WaterCover(scene, sx, sy, frozen.ScaleY());
            if (water > 0) {
                const Color open = winterReflection.SampleColor(sx, sy);
                c = Mix(c, Mix(open, IceSurface(scene, winterFar, sx, sy), 1.0f), water);
            }
            const float* n = near.At(px, py);
            frozen.Set(px, py, Mix(c, {n[0], n[1], n[2]}, n[3]), 1);
        }
    return frozen;
}

const char* SeasonName(Season season)
{
    switch (season) {
    case kWinter:
        return "winter";
    case kSpring:
        return "spring";
    case kSummer:
        return "summer";
    case kAutumn:
        return "autumn";
    }
    return "";
}

} // namespace assetgen
