// Paints the built-in character atlas: the glyphs of the characters 32 to 127 of a monospaced
// TrueType font in a grid of 16 columns by 8 rows of 8 x 16 pixel cells (character 32 + i in
// column i mod 16, row i div 16), white with the glyph's coverage in alpha, and writes it as an
// uncompressed A8R8G8B8 DDS picture of 128 x 128 pixels (65,664 bytes).
//
// The build runs it on DejaVu Sans Mono from Debian's fonts-dejavu-core. That font is under the
// Bitstream Vera license (DejaVu's own changes are in the public domain), a free license that
// allows reproducing and modifying the glyphs; its copyright notice is in
// /usr/share/doc/fonts-dejavu-core/copyright.
//
// Usage: fontgen <font.ttf> <out.dds>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kColumns = 16;
constexpr int kRows = 8;
constexpr int kWidth = kCellWidth * kColumns;
constexpr int kHeight = kCellHeight * kRows;
// At 13 points DejaVu Sans Mono advances 8 pixels and is 16 pixels high: one glyph per cell.
constexpr int kPointSize = 13;

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The 128-byte DDS header of an uncompressed 32-bit picture with alpha.
void PutHeader(std::vector<std::uint8_t>& out)
{
    PutWord(out, 0x20534444);  // "DDS "
    PutWord(out, 124);
    PutWord(out, 0x100F);  // caps, height, width, pitch, pixel format
    PutWord(out, kHeight);
    PutWord(out, kWidth);
    PutWord(out, kWidth * 4);
    PutWord(out, 0);  // depth
    PutWord(out, 0);  // mip levels
    for (int i = 0; i < 11; ++i) {
        PutWord(out, 0);
    }
    PutWord(out, 32);
    PutWord(out, 0x41);  // RGB with alpha
    PutWord(out, 0);
    PutWord(out, 32);
    PutWord(out, 0x00FF0000);
    PutWord(out, 0x0000FF00);
    PutWord(out, 0x000000FF);
    PutWord(out, 0xFF000000);
    PutWord(out, 0x1000);  // texture
    for (int i = 0; i < 4; ++i) {
        PutWord(out, 0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontgen <font.ttf> <out.dds>\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "fontgen: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], kPointSize);
    if (font == nullptr) {
        std::fprintf(stderr, "fontgen: %s\n", TTF_GetError());
        return 1;
    }

    std::vector<std::uint8_t> coverage(kWidth * kHeight, 0);
    for (int i = 0; i < 96; ++i) {
        const Uint16 character = static_cast<Uint16>(32 + i);
        if (!TTF_GlyphIsProvided(font, character)) {
            continue;
        }
        SDL_Surface* glyph = TTF_RenderGlyph_Blended(font, character, SDL_Color{255, 255, 255, 255});
        if (glyph == nullptr) {
            continue;  // a blank such as the space has nothing to paint
        }
        const int cellX = (i % kColumns) * kCellWidth;
        const int cellY = (i / kColumns) * kCellHeight;
        for (int y = 0; y < glyph->h && y < kCellHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyph->pixels) +
                                                                     y * glyph->pitch);
            for (int x = 0; x < glyph->w && x < kCellWidth; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], glyph->format, &r, &g, &b, &a);
                coverage[(cellY + y) * kWidth + cellX + x] = a;
            }
        }
        SDL_FreeSurface(glyph);
    }
    TTF_CloseFont(font);
    TTF_Quit();

    std::vector<std::uint8_t> dds;
    PutHeader(dds);
    for (std::uint8_t a : coverage) {
        PutWord(dds, 0x00FFFFFFu | (std::uint32_t(a) << 24));
    }

    FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr || std::fwrite(dds.data(), 1, dds.size(), file) != dds.size()) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
        if (file != nullptr) {
            std::fclose(file);
        }
        return 1;
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
