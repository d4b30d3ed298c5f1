/*
 * Carries out the canvas work that is too long for the header: bilinear lookup, box blur and
 * conversion to bytes. All of it works on one row-major array of four floats per pixel. Lookup
 * takes screen positions and goes through the scale set in the constructor, while blur radii and
 * byte output count in pixels. Blur overwrites the stored floats, so it has to run before ToBytes,
 * which only reads them.
 */
#include "Canvas.h"

#include "Noise.h"

#include <cmath>

namespace assetgen {

// Width and height must be positive, as both divide the rectangle: 128 pixels over -1 to 1 give
// 0.015625 units each.
Canvas::Canvas(int width, int height, ScreenRect rect, Kind kind)
    : width(width), height(height), rect(rect), kind(kind), scaleX((rect.right - rect.left) / width),
      scaleY((rect.bottom - rect.top) / height), pixels(static_cast<std::size_t>(width) * height * 4, 0.0f)
{
}

void Canvas::Sample(float sx, float sy, float out[4]) const
{
    // Clamping comes before the cast: the rectangle's left edge maps to -0.5, which becomes pixel
    // 0 with no blend weight.
    const float fx = std::clamp(PixelX(sx), 0.0f, static_cast<float>(width - 1));
    const float fy = std::clamp(PixelY(sy), 0.0f, static_cast<float>(height - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float tx = fx - x0, ty = fy - y0;
    const float* a = At(x0, y0);
    const float* b = At(x1, y0);
    const float* c = At(x0, y1);
    const float* d = At(x1, y1);
    for (int i = 0; i < 4; ++i) {
        const float top = a[i] + (b[i] - a[i]) * tx;
        const float bottom = c[i] + (d[i] - c[i]) * tx;
        out[i] = top + (bottom - top) * ty;
    }
}

namespace {

// One box-blur pass along a line of n values, stride apart, 4 channels each.
void BlurLine(float* line, int n, int stride, int radius, std::vector<float>& scratch)
{
    // Results go to scratch because the running sum still has to subtract original values that an
    // in-place write would have replaced.
    scratch.assign(static_cast<std::size_t>(n) * 4, 0.0f);
    for (int c = 0; c < 4; ++c) {
        float sum = 0;
        int count = 0;
        // Only samples inside the line are counted, so ends don't darken: with radius 1 the first
        // value averages two samples, the second three.
        for (int i = -radius; i <= radius; ++i) {
            if (i >= 0 && i < n) {
                sum += line[static_cast<std::size_t>(i) * stride + c];
                ++count;
            }
        }
        for (int i = 0; i < n; ++i) {
            scratch[static_cast<std::size_t>(i) * 4 + c] = sum / count;
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0) {
                sum -= line[static_cast<std::size_t>(out) * stride + c];
                --count;
            }
            if (in < n) {
                sum += line[static_cast<std::size_t>(in) * stride + c];
                ++count;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            line[static_cast<std::size_t>(i) * stride + c] = scratch[static_cast<std::size_t>(i) * 4 + c];
}

} // namespace

void Canvas::Blur(int radiusX, int radiusY)
{
    std::vector<float> scratch;
    if (radiusX > 0)
        for (int y = 0; y < height; ++y)
            BlurLine(At(0, y), width, 4, radiusX, scratch);
    if (radiusY > 0)
        for (int x = 0; x < width; ++x)
            BlurLine(At(x, 0), height, width * 4, radiusY, scratch);
}

std::vector<std::uint8_t> Canvas::ToBytes(float grain, std::uint32_t seed) const
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float* p = At(x, y);
            // Two hashed values per pixel: a luminance grain and a small chroma part.
            const float g = (HashUnit(x, y, seed) + HashUnit(x, y, seed ^ 0x5bd1e995u) - 1.0f) * grain;
            std::uint8_t* out = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const float dither = HashUnit(x * 3 + c, y, seed + 7) - 0.5f;
                // Grain is shared by the three colours, dither differs per channel and remains at
                // grain 0. Adding 0.5 makes the truncating cast round, and clamping first keeps
                // the value within a byte.
                out[c] = static_cast<std::uint8_t>(std::clamp(p[c] * 255.0f + g + dither + 0.5f, 0.0f, 255.0f));
            }
            out[3] = static_cast<std::uint8_t>(std::clamp(p[3] * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return bytes;
}

} // namespace assetgen
