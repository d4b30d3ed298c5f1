// Text drawn from a texture atlas of one glyph per cell of a regular grid (every glyph the same
// width). Lines are queued with a box, a glyph size, alignment and wrapping flags and a formatted
// text with inline colour codes; Render draws the queue and empties it, once per frame.
#pragma once

#include <framework/Vertices.h>

#include <cstdint>
#include <string>
#include <vector>

// TextLine::flags.
constexpr std::int32_t TEXT_CENTER = 3;  // bits 0-1: 3 centre, 2 right, 0 or 1 left
constexpr std::int32_t TEXT_RIGHT = 2;
constexpr std::int32_t TEXT_VCENTER = 12;  // bits 2-3: 12 centre, 8 bottom, 0 or 4 top
constexpr std::int32_t TEXT_BOTTOM = 8;
constexpr std::int32_t TEXT_WORDWRAP = 16;

struct TextLine {
    std::string text;  // with colour codes: the characters 1-7 pick a palette colour
    float left, right;
    float top, bottom;  // y grows downwards
    float size;         // glyph height; the glyph width is size / sizeDivisor
    std::int32_t flags;
};

// About 1.5 MB: made on the heap.
class CFont_monospaced final {
public:
    CFont_monospaced(IDirect3DDevice3* device, IDirect3DTexture2* atlas, std::uint32_t columns, std::uint32_t rows,
                     float sizeDivisor);
    CFont_monospaced(const CFont_monospaced&) = delete;
    CFont_monospaced& operator=(const CFont_monospaced&) = delete;

    virtual void AddText(float left, float top, float right, float bottom, float size, std::int32_t flags,
                         const char* format, ...) __attribute__((format(printf, 8, 9)));
    virtual void Render();

    static constexpr std::size_t kMaxGlyphs = 10240;

    std::vector<TextLine> queue;
    IDirect3DDevice3* device;
    IDirect3DTexture2* atlas;
    VertexColorTex glyphQuads[96][6];
    VertexColorTex vertexBuffer[kMaxGlyphs][6];
    float sizeDivisor;
    std::uint32_t palette[7];

private:
    // One laid-out row: where it starts in the text and its length, which counts its glyph slots
    // plus one for the separator that ends it.
    struct Row {
        std::size_t start;
        std::size_t length;
    };

    void SetOverlayStates();
    std::vector<Row> LayOut(const TextLine& line) const;
    void DrawRow(const TextLine& line, const Row& row, float top, D3DCOLOR& color);
};
