// Drawing of the stage: filled and framed shapes, lines, text in the movie's fonts and
// pictures, in stage pixels, scaled onto the control's window by an SDL renderer.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

struct _TTF_Font;

struct MovieColor {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 255;
};

struct MovieTextFormat {
    enum class Align { Left, Center, Right };
    std::string font = "Arial"; // "Century Gothic" or "Arial"
    int size = 12;              // pixels
    MovieColor color{};
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
};

class MovieCanvas {
public:
    explicit MovieCanvas(SDL_Renderer* renderer);
    ~MovieCanvas();
    MovieCanvas(const MovieCanvas&) = delete;
    MovieCanvas& operator=(const MovieCanvas&) = delete;

    // Stage pixels to window pixels: x * scale + offsetX.
    void SetView(double scale, double offsetX, double offsetY);
    // Where the current clip's origin is on the stage; drawing positions are relative to it.
    void SetOrigin(double x, double y);

    void FillRect(double x, double y, double w, double h, MovieColor color);
    void FrameRect(double x, double y, double w, double h, MovieColor color);
    void VerticalGradient(double x, double y, double w, double h, MovieColor top, MovieColor bottom);
    void Line(double x0, double y0, double x1, double y1, MovieColor color);
    void FillCircle(double cx, double cy, double radius, MovieColor color);
    // The text in a box: aligned across its width, 2 pixels below its top, cut at its edges.
    void Text(const std::string& text, const MovieTextFormat& format, double x, double y, double w, double h);
    // A picture stretched over the box.
    void Picture(SDL_Surface* picture, double x, double y, double w, double h);

private:
    _TTF_Font* Font(const MovieTextFormat& format, int pixels);
    SDL_Texture* TextTexture(const std::string& text, const MovieTextFormat& format, int pixels, int& w, int& h);
    SDL_FRect Window(double x, double y, double w, double h) const;

    SDL_Renderer* renderer;
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    double originX = 0;
    double originY = 0;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts;
    struct CachedText {
        SDL_Texture* texture;
        int w;
        int h;
    };
    std::map<std::tuple<std::string, std::string, int, Uint32>, CachedText> texts;
    std::map<SDL_Surface*, SDL_Texture*> pictures;
};
