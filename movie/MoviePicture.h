// A picture clip: an image decoded by SDL2_image (JPEG, PNG, BMP) shown over a box; a much
// larger image is averaged down when it is loaded.
#pragma once

#include "MovieClip.h"

#include <SDL.h>

#include <cstddef>

class MoviePicture : public MovieClip {
public:
    MoviePicture(std::string name, double width, double height);
    ~MoviePicture() override;

    double width;
    double height;

    // The longest side of a picture that is decoded.
    static constexpr int kLargestSide = 4096;

    // Decodes the image; false (and no picture) for data that is not one, or for a picture
    // longer than kLargestSide on a side.
    bool Load(const void* data, std::size_t size);
    bool Loaded() const { return picture != nullptr; }

    void Draw(MovieCanvas& canvas) const override;

private:
    SDL_Surface* picture = nullptr;
};
