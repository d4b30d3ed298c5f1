// A float RGBA picture that covers a rectangle of the saver's 1024 x 768 screen space, so that
// every picture of a scene (background, reflection, stencil, ice) is painted from the same
// screen-space geometry at its own resolution.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0;
};

inline Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// The screen rectangle a canvas covers.
struct ScreenRect {
    float left = 0, top = 0, right = 1024, bottom = 768;
};

class Canvas {
public:
    // A layer starts transparent and composites what is painted on it over what it holds; an
    // opaque canvas keeps its colours and counts in alpha how much has been painted (the far view
    // marks land so, against the sky's 0).
    enum Kind { kOpaque, kLayer };
    Canvas(int width, int height, ScreenRect rect = {}, Kind kind = kOpaque);

    int Width() const { return width; }
    int Height() const { return height; }
    const ScreenRect& Rect() const { return rect; }

    // Screen position of a pixel's centre, and the pixel under a screen position.
    float ScreenX(int px) const { return rect.left + (px + 0.5f) * scaleX; }
    float ScreenY(int py) const { return rect.top + (py + 0.5f) * scaleY; }
    float PixelX(float sx) const { return (sx - rect.left) / scaleX - 0.5f; }
    float PixelY(float sy) const { return (sy - rect.top) / scaleY - 0.5f; }
    // Screen units per pixel.
    float ScaleX() const { return scaleX; }
    float ScaleY() const { return scaleY; }

    float* At(int px, int py) { return &pixels[(static_cast<std::size_t>(py) * width + px) * 4]; }
    const float* At(int px, int py) const { return &pixels[(static_cast<std::size_t>(py) * width + px) * 4]; }
    Color ColorAt(int px, int py) const
    {
        const float* p = At(px, py);
        return {p[0], p[1], p[2]};
    }
    void Set(int px, int py, Color c, float a = 1.0f)
    {
        float* p = At(px, py);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
    }
    // Paints c over the pixel with coverage a: the colour mixes toward c (on a layer, in
    // proportion to what the pixel already holds, so edges get no dark fringe), the alpha grows
    // toward 1.
    void Blend(int px, int py, Color c, float a)
    {
        float* p = At(px, py);
        float t = a;
        if (kind == kLayer) {
            const float total = a + p[3] * (1 - a);
            t = total > 0 ? a / total : 1.0f;
        }
        p[0] += (c.r - p[0]) * t;
        p[1] += (c.g - p[1]) * t;
        p[2] += (c.b - p[2]) * t;
        p[3] += (1 - p[3]) * a;
    }
    // Bilinear sample at a screen position, clamped to the edges; all four channels.
    void Sample(float sx, float sy, float out[4]) const;
    Color SampleColor(float sx, float sy) const
    {
        float v[4];
        Sample(sx, sy, v);
        return {v[0], v[1], v[2]};
    }
    float SampleAlpha(float sx, float sy) const
    {
        float v[4];
        Sample(sx, sy, v);
        return v[3];
    }

    // Every pixel from a function of its screen position (sx, sy) writing RGBA into out[4].
    template <class F>
    void Fill(F&& paint)
    {
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
                paint(ScreenX(px), ScreenY(py), At(px, py));
    }

    // Box blur of the given radius in pixels, along x and along y.
    void Blur(int radiusX, int radiusY);

    // The picture as 8-bit RGBA, with a dither of film grain of the given strength (in 8-bit
    // steps) from a seed, so that gradients never band.
    std::vector<std::uint8_t> ToBytes(float grain, std::uint32_t seed) const;

private:
    int width, height;
    ScreenRect rect;
    Kind kind;
    float scaleX, scaleY;
    std::vector<float> pixels;
};

} // namespace assetgen
