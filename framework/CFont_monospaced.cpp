#include <framework/CFont_monospaced.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Two triangles over the unit square; texture coordinates follow the corners.
constexpr VertexColorTex kUnitQuad[6] = {
    {0, 0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 1, 0, 0xFFFFFFFF, 0, 1},
    {1, 0, 0, 0xFFFFFFFF, 1, 0}, {1, 1, 0, 0xFFFFFFFF, 1, 1}, {0, 1, 0, 0xFFFFFFFF, 0, 1},
};

constexpr std::uint32_t kPalette[7] = {
    0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF,
};

bool IsColourCode(char c) { return c >= 1 && c <= 7; }

// A word runs from a position up to the next blank, line feed or the end of the text; its
// length counts every character but the colour codes.
struct Word {
    std::size_t end;
    std::size_t length;
    bool endsAtLineFeed;
};

Word Measure(const std::string& text, std::size_t position)
{
    Word word{position, 0, false};
    while (word.end < text.size() && text[word.end] != ' ' && text[word.end] != '\n') {
        if (!IsColourCode(text[word.end])) {
            ++word.length;
        }
        ++word.end;
    }
    word.endsAtLineFeed = word.end < text.size() && text[word.end] == '\n';
    return word;
}

}  // namespace

CFont_monospaced::CFont_monospaced(IDirect3DDevice3* newDevice, IDirect3DTexture2* newAtlas, std::uint32_t columns,
                                   std::uint32_t rows, float newSizeDivisor)
    : device(newDevice), atlas(newAtlas), sizeDivisor(newSizeDivisor)
{
    for (std::uint32_t i = 0; i < 96; ++i) {
        const float column = float(i % columns);
        const float row = float(i / columns);
        for (int k = 0; k < 6; ++k) {
            VertexColorTex vertex = kUnitQuad[k];
            vertex.x /= sizeDivisor;
            vertex.u = (column + vertex.u) / float(columns);
            vertex.v = (row + vertex.v) / float(rows);
            glyphQuads[i][k] = vertex;
        }
    }
    std::memset(vertexBuffer, 0, sizeof(vertexBuffer));
    std::memcpy(palette, kPalette, sizeof(palette));
}

void CFont_monospaced::AddText(float left, float top, float right, float bottom, float size, std::int32_t flags,
                               const char* format, ...)
{
    char buffer[kMaxGlyphs] = {};
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    queue.push_back({buffer, left, right, top, bottom, size, flags});
}

void CFont_monospaced::Render()
{
    if (device == nullptr || atlas == nullptr) {
        return;
    }
    SetOverlayStates();
    device->SetTexture(0, atlas);

    for (const TextLine& line : queue) {
        if (line.text.empty()) {
            continue;
        }
        D3DCOLOR color = palette[0];
        const std::vector<Row> rows = LayOut(line);
        const float h = line.size;
        const float n = float(rows.size());
        float t = line.top;
        if ((line.flags & TEXT_VCENTER) == TEXT_VCENTER) {
            t = (line.top + line.bottom) / 2 - n * h / 2 - h / 2;
        } else if ((line.flags & TEXT_BOTTOM) != 0) {
            t = line.bottom - n * h - h;
        }
        for (const Row& row : rows) {
            DrawRow(line, row, t, color);
            t += h;
        }
    }
    queue.clear();
}

void CFont_monospaced::SetOverlayStates()
{
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);

    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    for (DWORD stage = 1; stage <= 3; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
}

// Splits a line into rows. Every character of a word except the colour codes takes one glyph
// slot, and so does every blank that is not a row's separator; the drawing fills slots by the
// same rule, so rows and glyphs always agree.
std::vector<CFont_monospaced::Row> CFont_monospaced::LayOut(const TextLine& line) const
{
    const std::string& text = line.text;
    const float glyphWidth = line.size / sizeDivisor;
    const float boxWidth = line.right - line.left;
    const bool wrap = (line.flags & TEXT_WORDWRAP) != 0;

    std::vector<Row> rows;
    std::size_t position = 0;
    Row row{0, 0};
    for (;;) {
        const Word word = Measure(text, position);
        if (word.end == position && position >= text.size()) {
            if (row.length > 0) {
                rows.push_back(row);
            }
            return rows;
        }
        const std::size_t m = row.length + word.length;
        if (wrap && float(m) * glyphWidth > boxWidth) {
            if (row.length > 0) {
                rows.push_back(row);
                row = {position, 0};
                continue;
            }
            // Too wide even alone: the word keeps a row of its own and runs past the box.
            rows.push_back({row.start, m + 1});
            position = std::min(word.end + 1, text.size());
            row = {position, 0};
            continue;
        }
        if (word.endsAtLineFeed) {
            // A word that fits stays on its row, and the line feed ends that row.
            rows.push_back({row.start, m + 1});
            position = word.end + 1;
            row = {position, 0};
            continue;
        }
        row.length = m + 1;
        position = std::min(word.end + 1, text.size());
    }
}

void CFont_monospaced::DrawRow(const TextLine& line, const Row& row, float top, D3DCOLOR& color)
{
    const std::string& text = line.text;
    const float glyphWidth = line.size / sizeDivisor;
    const std::size_t slots = row.length - 1;

    float pen = line.left;
    if ((line.flags & TEXT_CENTER) == TEXT_CENTER) {
        pen = (line.left + line.right) / 2 - float(slots) * glyphWidth / 2;
    } else if ((line.flags & TEXT_RIGHT) != 0) {
        pen = line.right - float(slots) * glyphWidth;
    }

    std::size_t i = row.start;
    std::size_t filled = 0;
    while (filled < slots && filled < kMaxGlyphs && i < text.size()) {
        const char c = text[i++];
        if (IsColourCode(c)) {
            color = palette[c - 1];
            continue;
        }
        // A character without a glyph (tab, control character, above 127) takes its slot as a blank.
        const auto code = static_cast<unsigned char>(c);
        const int glyph = code >= 32 && code <= 127 ? code - 32 : 0;
        for (int k = 0; k < 6; ++k) {
            VertexColorTex vertex = glyphQuads[glyph][k];
            vertex.x = vertex.x * line.size + pen;
            vertex.y = vertex.y * line.size + top;
            vertex.color = color;
            vertexBuffer[filled][k] = vertex;
        }
        pen += glyphWidth;
        ++filled;
    }
    // Colour codes that close the row's last word still take effect for the rows after it.
    while (i < text.size() && IsColourCode(text[i])) {
        color = palette[text[i++] - 1];
    }

    device->DrawPrimitive(D3DPT_TRIANGLELIST, kVertexColorTexFVF, vertexBuffer, DWORD(6 * filled), 0);
}
