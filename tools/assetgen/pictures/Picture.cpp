/*
 * Packs a painted canvas into a Picture with its format, size, bytes and shown shape. Photo adds
 * grain and leaves the canvas alone, while AlphaPicture runs BleedColour first, which rewrites the
 * colour of nearly transparent pixels but never their alpha.
 */
#include "Picture.h"

#include <cmath>

namespace assetgen {

float AspectOf(const Canvas& canvas)
{
    // Taken from the screen rectangle, not the pixel counts: a square canvas covering 1024 by 768
    // units gives 1.33.
    const ScreenRect& r = canvas.Rect();
    return (r.right - r.left) / (r.bottom - r.top);
}

Picture Photo(const std::string& path, const Canvas& canvas, std::uint32_t seed, float grain)
{
    return {path, Picture::kJpeg, canvas.Width(), canvas.Height(), canvas.ToBytes(grain, seed), AspectOf(canvas)};
}

Picture AlphaPicture(const std::string& path, Canvas canvas)
{
    // The canvas was passed by value, so the bleeding does not touch the caller's copy.
    BleedColour(canvas);
    return {path, Picture::kDds, canvas.Width(), canvas.Height(), canvas.ToBytes(0, 0x0A1FAu), AspectOf(canvas)};
}

void BleedColour(Canvas& canvas)
{
    const int w = canvas.Width(), h = canvas.Height();
    // Pixels at or below this alpha count as unpainted, and their own faint colour is replaced.
    constexpr float kSolid = 0.02f;
    std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* p = canvas.At(x, y);
            known[static_cast<std::size_t>(y) * w + x] = p[3] > kSolid;
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c] * p[3];
            // Weighting by alpha lets solid pixels dominate the mean colour.
            weight += p[3];
        }
    // Grow the known colours outward a ring at a time, each new pixel the mean of its known
    // neighbours; what no ring reaches takes the picture's mean colour.
    for (int pass = 0; pass < 24; ++pass) {
        // New pixels are marked in a copy, so they do not serve as neighbours until the next pass.
        // Marking them in place would smear colour along the scan direction, right and down,
        // within a single pass.
        std::vector<std::uint8_t> next = known;
        bool grew = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<std::size_t>(y) * w + x])
                    continue;
                float c[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[static_cast<std::size_t>(ny) * w + nx])
                            continue;
                        const float* q = canvas.At(nx, ny);
                        c[0] += q[0], c[1] += q[1], c[2] += q[2];
                        ++n;
                    }
                if (n == 0)
                    continue;
                float* p = canvas.At(x, y);
                p[0] = c[0] / n, p[1] = c[1] / n, p[2] = c[2] / n;
                next[static_cast<std::size_t>(y) * w + x] = 1;
                grew = true;
            }
        known.swap(next);
        // Nothing grew: either the canvas is filled, or no pixel was known to begin with.
        if (!grew)
            break;
    }
    // A wholly transparent canvas has zero weight and falls back to white instead of dividing by
    // zero.
    const Color mean = weight > 0 ? Color{float(sum[0] / weight), float(sum[1] / weight), float(sum[2] / weight)}
                                  : Color{1, 1, 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!known[static_cast<std::size_t>(y) * w + x]) {
                float* p = canvas.At(x, y);
                p[0] = mean.r, p[1] = mean.g, p[2] = mean.b;
            }
}

} // namespace assetgen
