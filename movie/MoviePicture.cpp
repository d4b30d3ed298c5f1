// Picture clips, decoded from memory.
#include "MoviePicture.h"

#include "MovieCanvas.h"

#include <SDL_image.h>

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
    picture = IMG_Load_RW(source, 1);
    return picture != nullptr;
}

void MoviePicture::Draw(MovieCanvas& canvas) const { canvas.Picture(picture, 0, 0, width, height); }
