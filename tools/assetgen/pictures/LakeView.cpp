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

FarView PaintFarView(const LakeScene& scene, Season season, int width, int height, ScreenRect rect)
{
    FarView view{Canvas(width, height, rect), Canvas(width, height, rect, Canvas::kLayer), Canvas(width, height, rect)};
    scene.PaintDistant(season, view.distant);
    scene.PaintShore(season, view.shore);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float* d = view.distant.At(px, py);
            const float* s = view.shore.At(px, py);
            view.combined.Set(px, py, Mix({d[0], d[1], d[2]}, {s[0], s[1], s[2]}, s[3]), std::max(d[3], s[3]));
        }
    return view;
}

ScreenRect WaterRect(const LakeScene& scene) { return {0, scene.WaterTop(), 1024, 768}; }
ScreenRect CloudsRect(const LakeScene& scene) { return {0, 0, 1024, scene.CloudsBottom()}; }

float WaterCover(const LakeScene& scene, const Canvas& far, float sx, float sy, float pixelY)
{
    const float below = Clamp01((sy - scene.Waterline(sx)) / pixelY + 0.5f);
    if (below >= 1 || sy <= scene.Horizon())
        return below;
    return std::max(below, 1 - far.SampleAlpha(sx, sy));
}

Canvas PaintReflection(const LakeScene& scene, Season season, const FarView& far, int width, int height)
{
    const WaterLook look = scene.Water(season);
    const float horizon = scene.Horizon();
    // Mirrored rows above the top of the view take the mean colour of the view's top row, so the
    // mirror of the zenith does not smear its top row's details down the water.
    Color zenith;
    for (int px = 0; px < far.distant.Width(); ++px)
        zenith = Add(zenith, Scale(far.distant.ColorAt(px, 0), 1.0f / far.distant.Width()));
    Canvas reflection(width, height, WaterRect(scene));
    reflection.Fill([&](float sx, float sy, float* out) {
        const float wl = scene.Waterline(sx);
        // Water above the waterline lies beyond the land of its column: it mirrors the sky only,
        // and lies as far as the water at the horizon's side of the land.
        const bool beyond = sy < wl;
        const float line = beyond ? horizon : wl;
        const float depth = std::max(0.0f, sy - line);
        const float t = Clamp01(depth / (768.0f - line));
        // Ripples: long horizontal streaks that shift the mirrored row more with distance from
        // the shore, and a sideways wobble.
        const float streak = Fbm(sx * 0.004f, sy * 0.09f, kRippleSeed, 4);
        const float wobble = Fbm(sx * 0.02f, sy * 0.2f, kRippleSeed + 1, 2);
        const float shift = look.ripple * (streak * (2.0f + depth * 0.05f));
        const float srcX = sx + look.ripple * wobble * (1.5f + depth * 0.02f);
        // The land mirrors about its waterline, the sky beyond it about the horizon; the mirror
        // blurs sideways with distance.
        const float spread = 0.6f + depth * 0.004f * (0.5f + look.ripple);
        const float base = scene.DistantBase(sx);
        float shore[4] = {0, 0, 0, 0}, distant[4] = {0, 0, 0, 0}, sky[4] = {0, 0, 0, 0};
        for (int tap = -2; tap <= 2; ++tap) {
            float v[4];
            const float x = srcX + tap * spread;
            far.shore.Sample(x, wl - depth - shift, v);
            for (int i = 0; i < 4; ++i)
                shore[i] += v[i] * 0.2f;
            far.distant.Sample(x, 2 * base - sy - shift, v);
            for (int i = 0; i < 4; ++i)
                distant[i] += v[i] * 0.2f;
            far.distant.Sample(x, 2 * horizon - sy - shift, v);
            for (int i = 0; i < 4; ++i)
                sky[i] += v[i] * 0.2f;
        }
        const float aboveTop = Clamp01((0 - (2 * horizon - sy - shift)) / 120.0f);
        const Color skyColour = Mix({sky[0], sky[1], sky[2]}, zenith, aboveTop);
        const Color beyondShore = Mix(skyColour, {distant[0], distant[1], distant[2]}, Clamp01(distant[3]));
        const Color mirrored =
            Scale(Mix(beyondShore, {shore[0], shore[1], shore[2]}, beyond ? 0.0f : Clamp01(shore[3])), look.darken);
        const float reflect = look.reflectFar + (look.reflectNear - look.reflectFar) * std::sqrt(t);
        Color c = Mix(look.deep, mirrored, reflect);
        // Glints and darker troughs along the streaks, and wave bands that crowd toward the horizon.
        float light = 1.0f + 0.06f * look.ripple * streak;
        if (look.waves > 0) {
            const float z = 1.0f / (sy - horizon + 12.0f);
            const float band = Fbm(sx * z * 3.0f, 900.0f * z, kRippleSeed + 2, 4);
            const float crest = SmoothStep(0.35f, 0.75f, Fbm(sx * z * 5.0f, 1400.0f * z, kRippleSeed + 3, 3));
            light += look.waves * (0.12f * band + 0.1f * crest);
        }
        c = Scale(c, light);
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 1;
    });
    reflection.Blur(1, 1);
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
            const float water = WaterCover(scene, far, sx, sy, bg.ScaleY());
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
    const Canvas far = PaintFarView(scene, kSummer, width, height, WaterRect(scene)).combined;
    const Canvas near = NearLayer(scene, kSummer, stencil);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float water = WaterCover(scene, far, stencil.ScreenX(px), stencil.ScreenY(py), stencil.ScaleY());
            stencil.Set(px, py, {1, 1, 1}, 1 - water * (1 - near.At(px, py)[3]));
        }
    return stencil;
}

Canvas PaintCloudsStencil(const LakeScene& scene, int width, int height)
{
    Canvas mask(width, height, CloudsRect(scene));
    const Canvas far = PaintFarView(scene, kSummer, width, height, CloudsRect(scene)).combined;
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
            const float water = WaterCover(scene, winterFar, sx, sy, ice.ScaleY()) * (1 - near.At(px, py)[3]);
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

Canvas PaintFrozenLake(const LakeScene& scene, const Canvas& winterFar, int width, int height)
{
    // The ice picture itself over the far view, with the foreground over both: so the frozen lake
    // matches the grown ice exactly.
    const Canvas ice = PaintIce(scene, winterFar, width, height);
    Canvas frozen(width, height, WaterRect(scene));
    const Canvas near = NearLayer(scene, kWinter, frozen);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float* i = ice.At(px, py);
            const float* n = near.At(px, py);
            const Color c = Mix(winterFar.SampleColor(frozen.ScreenX(px), frozen.ScreenY(py)), {i[0], i[1], i[2]}, i[3]);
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
