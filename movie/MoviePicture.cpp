// Picture clips, decoded from memory.
#include "MoviePicture.h"

#include "MovieCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {

// A picture far larger than its box is averaged down to twice the box's size, so that the
// renderer's scaling does not sample it sparsely into grain. A side that is already shorter keeps
// its pixels: each pixel is read once, however narrow and tall (or wide and flat) the picture.
SDL_Surface* Reduced(SDL_Surface* picture, double width, double height)
{
    const int boxW = std::max(1, static_cast<int>(std::ceil(width * 2)));
    const int boxH = std::max(1, static_cast<int>(std::ceil(height * 2)));
    if (picture->w <= boxW * 2 && picture->h <= boxH * 2)
        return picture;
    const int targetW = std::min(picture->w, boxW);
    const int targetH = std::min(picture->h, boxH);
    SDL_Surface* source = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* reduced = SDL_CreateRGBSurfaceWithFormat(0, targetW, targetH, 32, SDL_PIXELFORMAT_RGBA32);
    if (source == nullptr || reduced == nullptr) {
        SDL_FreeSurface(source);
        SDL_FreeSurface(reduced);
        return picture;
    }
    for (int y = 0; y < targetH; ++y) {
        const int y0 = y * source->h / targetH;
        const int y1 = std::max(y0 + 1, (y + 1) * source->h / targetH);
        for (int x = 0; x < targetW; ++x) {
            const int x0 = x * source->w / targetW;
            const int x1 = std::max(x0 + 1, (x + 1) * source->w / targetW);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const auto* row = static_cast<const Uint8*>(source->pixels) + sy * source->pitch;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[sx * 4 + c];
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            auto* out = static_cast<Uint8*>(reduced->pixels) + y * reduced->pitch + x * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<Uint8>(sum[c] / count);
        }
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(picture);
    return reduced;
}

// Whether every chunk of a PNG lies inside the data, up to its end chunk. SDL_image's reader does
// not stop at the end of the data: a damaged chunk length sends the PNG library through gigabytes
// of checksums over nothing.
bool PngChunksFit(const Uint8* data, std::size_t size)
{
    if (size < 8)
        return false;
    std::size_t at = 8; // the signature
    while (size - at >= 12) {
        const std::size_t length = std::size_t{data[at]} << 24 | std::size_t{data[at + 1]} << 16 |
                                   std::size_t{data[at + 2]} << 8 | data[at + 3];
        if (length > size - at - 12)
            return false;
        if (std::equal(data + at + 4, data + at + 8, "IEND"))
            return true;
        at += length + 12;
    }
    return false;
}

} // namespace

MoviePicture::MoviePicture(std::string name, double width, double height)
    : MovieClip(std::move(name)), width(width), height(height)
{
}

MoviePicture::~MoviePicture()
{
    if (picture)
        SDL_FreeSurface(picture);
}

bool MoviePicture::Load(const void* data, std::size_t size)
{
    if (picture) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr)
        return false;
    // Only the kinds the movie's pictures come in: SDL_image's readers of the other kinds (SVG,
    // TGA, XCF and more) are not handed the archive's data.
    const bool png = IMG_isPNG(source);
    if ((!IMG_isJPG(source) && !png && !IMG_isBMP(source)) ||
        (png && !PngChunksFit(static_cast<const Uint8*>(data), size))) {
        SDL_RWclose(source);
        return false;
    }
    picture = IMG_Load_RW(source, 1);
    if (picture == nullptr)
        return false;
    // A few damaged header bytes can state a picture of hundreds of millions of pixels, which
    // SDL fills and the reduction would then read for seconds; no movie picture is that large.
    if (picture->w > kLargestSide || picture->h > kLargestSide) {
        SDL_FreeSurface(picture);
        picture = nullptr;
        return false;
    }
    picture = Reduced(picture, width, height);
    return true;
}

void MoviePicture::Draw(MovieCanvas& canvas) const { canvas.Picture(picture, 0, 0, width, height); }
