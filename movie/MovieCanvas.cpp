// The stage's drawing over SDL2's renderer and SDL2_ttf.
#include "MovieCanvas.h"

#include <SDL_ttf.h>

#include <cmath>

namespace {

// The movie's two font families, from Debian's font packages: a geometric sans for
// "Century Gothic" (fonts-urw-base35) and a metric twin of "Arial" (fonts-liberation).
std::string FontFile(const MovieTextFormat& format)
{
    if (format.font == "Century Gothic") {
        const char* face = format.bold ? (format.italic ? "URWGothic-DemiOblique" : "URWGothic-Demi")
                                       : (format.italic ? "URWGothic-BookOblique" : "URWGothic-Book");
        return std::string("/usr/share/fonts/opentype/urw-base35/") + face + ".otf";
    }
    // A family name other than "Century Gothic" ends up here, so an unknown name still draws, in
    // Liberation Sans. The path returned also serves as the cache key for fonts and texts.
    const char* face = format.bold ? (format.italic ? "LiberationSans-BoldItalic" : "LiberationSans-Bold")
                                   : (format.italic ? "LiberationSans-Italic" : "LiberationSans-Regular");
    return std::string("/usr/share/fonts/truetype/liberation/") + face + ".ttf";
}

// Rendered texts kept between frames; past this many the cache starts again.
constexpr std::size_t TextCacheLimit = 512;

} // namespace

MovieCanvas::MovieCanvas(SDL_Renderer* renderer) : renderer(renderer)
{
    // SDL_ttf is shared by the whole process, so it is started just when nothing else has done so.
    if (!TTF_WasInit())
        TTF_Init();
    // SDL's default draw mode ignores alpha and would paint translucent colours solid. The mode
    // stays set on the renderer and covers fills and lines; textures carry a blend mode of their
    // own.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Frees what the canvas made: text textures, picture textures and fonts. The surfaces that key the
// pictures and the renderer itself are left to their owners. The renderer and SDL_ttf must still
// be alive at this point, since the textures and fonts depend on them.
MovieCanvas::~MovieCanvas()
{
    for (auto& [key, text] : texts)
        SDL_DestroyTexture(text.texture);
    for (auto& [surface, texture] : pictures)
        SDL_DestroyTexture(texture);
    // A font that failed to open is kept as a null entry, hence the test.
    for (auto& [key, font] : fonts)
        if (font)
            TTF_CloseFont(font);
}

void MovieCanvas::SetView(double newScale, double x, double y)
{
    scale = newScale;
    offsetX = x;
    offsetY = y;
}

void MovieCanvas::SetOrigin(double x, double y)
{
    originX = x;
    originY = y;
}

// The origin is added before scaling and the offset after it; sizes are scaled but not shifted.
// With origin 100, scale 2 and offset 10, x = 20 becomes (100 + 20) * 2 + 10 = 250, and a width of
// 30 becomes 60.
SDL_FRect MovieCanvas::Window(double x, double y, double w, double h) const
{
    return SDL_FRect{static_cast<float>((originX + x) * scale + offsetX), static_cast<float>((originY + y) * scale + offsetY),
                     static_cast<float>(w * scale), static_cast<float>(h * scale)};
}

void MovieCanvas::FillRect(double x, double y, double w, double h, MovieColor c)
{
    SDL_FRect rect = Window(x, y, w, h);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &rect);
}

// The scale moves and stretches the outline but does not thicken it: SDL draws it one pixel wide.
void MovieCanvas::FrameRect(double x, double y, double w, double h, MovieColor c)
{
    SDL_FRect rect = Window(x, y, w, h);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawRectF(renderer, &rect);
}

void MovieCanvas::VerticalGradient(double x, double y, double w, double h, MovieColor top, MovieColor bottom)
{
    // One strip for each window row, so the steps are as fine as the window can show: a height of
    // 20 at scale 1.5 gives 30 strips. At least one strip is drawn, which also keeps the divisions
    // by rows valid.
    const int rows = std::max(1, static_cast<int>(std::lround(h * scale)));
    for (int row = 0; row < rows; ++row) {
        // Dividing by rows - 1 lets the first strip have exactly the top colour and the last
        // exactly the bottom one. A single strip would divide by zero, so it takes the top colour.
        const double t = rows > 1 ? static_cast<double>(row) / (rows - 1) : 0.0;
        // The difference is computed as int and may be negative, so a channel can fade downwards:
        // from 200 to 100 at t = 0.25 gives 175.
        auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
        SDL_SetRenderDrawColor(renderer, mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                               mix(top.a, bottom.a));
        SDL_FRect rect = Window(x, y + h * row / rows, w, h / rows);
        SDL_RenderFillRectF(renderer, &rect);
    }
}

void MovieCanvas::Line(double x0, double y0, double x1, double y1, MovieColor c)
{
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLineF(renderer, static_cast<float>((originX + x0) * scale + offsetX),
                        static_cast<float>((originY + y0) * scale + offsetY),
                        static_cast<float>((originX + x1) * scale + offsetX),
                        static_cast<float>((originY + y1) * scale + offsetY));
}

// The disc is stacked from horizontal lines one window pixel apart. Radius and centre are
// converted first, so a larger scale gives more lines instead of gaps between them.
void MovieCanvas::FillCircle(double cx, double cy, double radius, MovieColor c)
{
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const double r = radius * scale;
    const double centreX = (originX + cx) * scale + offsetX;
    const double centreY = (originY + cy) * scale + offsetY;
    for (int dy = static_cast<int>(-std::ceil(r)); dy <= static_cast<int>(std::ceil(r)); ++dy) {
        // Half the chord at this height, by Pythagoras: radius 5 at dy = 3 gives 4. Rounding the
        // range up can step past the edge, as with radius 4.5 at dy = 5, where the root's argument
        // would be negative; it is held at 0 and the line is skipped.
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        if (half <= 0)
            continue;
        SDL_RenderDrawLineF(renderer, static_cast<float>(centreX - half), static_cast<float>(centreY + dy),
                            static_cast<float>(centreX + half), static_cast<float>(centreY + dy));
    }
}

_TTF_Font* MovieCanvas::Font(const MovieTextFormat& format, int pixels)
{
    const std::string file = FontFile(format);
    auto key = std::make_pair(file, pixels);
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    // Stored even when opening failed, so a missing file is tried once per size and later calls
    // get the null straight from the cache.
    fonts[key] = font;
    return font;
}

// Returns the cached rendering or makes one. The texture belongs to the cache, so the caller must
// not destroy it. On failure the result is null and w and h are left as they were.
SDL_Texture* MovieCanvas::TextTexture(const std::string& text, const MovieTextFormat& format, int pixels, int& w,
                                      int& h)
{
    // The colour is baked into the texture and so has to be part of the key: red 255, green 128,
    // blue 0, alpha 255 packs to 0xFF8000FF. Alignment is not in the key because it only affects
    // where Text places the result.
    const Uint32 colour = Uint32(format.color.r) << 24 | Uint32(format.color.g) << 16 | Uint32(format.color.b) << 8 |
                          format.color.a;
    auto key = std::make_tuple(text, FontFile(format), pixels, colour);
    auto found = texts.find(key);
    if (found != texts.end()) {
        w = found->second.w;
        h = found->second.h;
        return found->second.texture;
    }
    TTF_Font* font = Font(format, pixels);
    if (font == nullptr)
        return nullptr;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{format.color.r, format.color.g, format.color.b, format.color.a});
    if (surface == nullptr)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr)
        return nullptr;
    // The old textures go before the new one is stored, so the one returned survives. One returned
    // by an earlier call may not, which is why Text draws its texture before asking for another.
    if (texts.size() >= TextCacheLimit) {
        for (auto& [oldKey, old] : texts)
            SDL_DestroyTexture(old.texture);
        texts.clear();
    }
    texts[key] = CachedText{texture, w, h};
    return texture;
}

void MovieCanvas::Text(const std::string& text, const MovieTextFormat& format, double x, double y, double w, double h)
{
    if (text.empty())
        return;
    // Rendered at the window's own size, so scaled text stays sharp.
    const int pixels = std::max(1, static_cast<int>(std::lround(format.size * scale)));
    int textW = 0;
    int textH = 0;
    SDL_Texture* texture = TextTexture(text, format, pixels, textW, textH);
    if (texture == nullptr)
        return;
    const SDL_FRect box = Window(x, y, w, h);
    // The 2-pixel margin applies at the top and at the side the text is aligned to; centred text
    // ignores it across the width. At scale 1, text 50 wide in a box 200 wide at 0 starts at 2, 75
    // or 148 for left, centre and right.
    const float gutter = static_cast<float>(2 * scale);
    float left = box.x + gutter;
    if (format.align == MovieTextFormat::Align::Center)
        left = box.x + (box.w - textW) / 2;
    else if (format.align == MovieTextFormat::Align::Right)
        left = box.x + box.w - gutter - textW;
    SDL_FRect target{left, box.y + gutter, static_cast<float>(textW), static_cast<float>(textH)};
    // Cut at the box, as a text field shows only what lies inside it.
    SDL_Rect clip{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                  static_cast<int>(std::ceil(box.w)) + 1, static_cast<int>(std::ceil(box.h)) + 1};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_RenderCopyF(renderer, texture, nullptr, &target);
    // The clip rectangle stays on the renderer until it is changed; left in place it would cut
    // whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void MovieCanvas::Picture(SDL_Surface* picture, double x, double y, double w, double h)
{
    if (picture == nullptr)
        return;
    // A reference into the map: a new surface gets a null entry, which the upload fills in place.
    // Later draws reuse that texture, while a failed upload stays null and is tried again on the
    // next draw.
    SDL_Texture*& texture = pictures[picture];
    if (texture == nullptr)
        texture = SDL_CreateTextureFromSurface(renderer, picture);
    if (texture == nullptr)
        return;
    SDL_FRect target = Window(x, y, w, h);
    SDL_RenderCopyF(renderer, texture, nullptr, &target);
}
