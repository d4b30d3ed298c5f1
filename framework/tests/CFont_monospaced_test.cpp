/*
 * Checks the monospaced font by what it sends to a fake device that records draws and state
 * changes. A test queues text with AddText, calls Render, then reads the recorded vertices back;
 * the fixture's Draw does this for a single text. The expectations rest on one layout: a draw per
 * row, six vertices per character slot, slots 8 wide and rows 16 apart, so vertex counts show how
 * many slots a row took. Other tests look straight into the font's queue and its table of glyph
 * quads.
 */
#include <testing/FakeDirectDraw.h>

#include <framework/CFont_monospaced.h>
#include <framework/Vertices.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// ARGB values with the alpha in the top byte, all three opaque.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Glyphs 16 high and 8 wide, as the scene sets them up.
class FontTest : public ::testing::Test {
protected:
    FontTest() : font(std::make_unique<CFont_monospaced>(&device, &atlas, 16, 8, 2.0f)) {}

    // Renders one line and gives the draws it made.
    const std::vector<DrawCall>& Draw(const char* text, std::int32_t flags, float left = 10, float top = 20,
                                      float right = 200, float bottom = 300)
    {
        // The text goes through "%s" so that a percent sign in it would not be read as a format.
        font->AddText(left, top, right, bottom, 16, flags, "%s", text);
        font->Render();
        // This is the fake device's own list, which nothing here clears: a second Draw in the same
        // test would find the earlier draws still in front.
        return device.draws;
    }

    // The left and top edges of glyph g of a draw.
    static float Left(const DrawCall& draw, int g) { return draw.Vertices<VertexColorTex>().at(6 * g).x; }
    // A glyph's first vertex, 6 * g, is its top left corner. at() throws when the draw has fewer
    // glyphs, so the test fails instead of reading past the end.
    static float Top(const DrawCall& draw, int g) { return draw.Vertices<VertexColorTex>().at(6 * g).y; }
    static std::uint32_t Color(const DrawCall& draw, int g) { return draw.Vertices<VertexColorTex>().at(6 * g).color; }
    // The atlas cell that glyph g samples, as column and row.
    static std::pair<int, int> Cell(const DrawCall& draw, int g)
    {
        const VertexColorTex& v = draw.Vertices<VertexColorTex>().at(6 * g);
        // Adding 0.5 before the cut to int rounds to the nearest cell, so a u slightly below 2/16
        // still gives column 2.
        return {int(v.u * 16 + 0.5f), int(v.v * 8 + 0.5f)};
    }

    // The device and the atlas stand before the font, which is given their addresses: members are
    // built in this order and destroyed in reverse, so both outlive it.
    FakeDevice device;
    StubTexture2 atlas;
    std::unique_ptr<CFont_monospaced> font;
};

TEST_F(FontTest, DrawsTwoGlyphsSideBySideInOneDraw)
{
    const auto& draws = Draw("AB", 0);
    ASSERT_EQ(draws.size(), 1u);
    const DrawCall& draw = draws[0];
    EXPECT_EQ(draw.type, D3DPT_TRIANGLELIST);
    // D3DFVF_XYZ (0x002), D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100), the layout of
    // VertexColorTex.
    EXPECT_EQ(draw.vertexFormat, 0x142u);
    EXPECT_EQ(draw.flags, 0u);
    ASSERT_EQ(draw.vertexCount, 12u);

    // The first quad spans x 10 to 18 and y 20 to 36, the second x 18 to 26.
    const std::vector<VertexColorTex> vertices = draw.Vertices<VertexColorTex>();
    const VertexColorTex* a = vertices.data();
    // Two triangles with the same winding: top left, top right, bottom left, then top right,
    // bottom right, bottom left. Index 4 is thus the bottom right corner, which the checks of
    // right and bottom edges use.
    const float corners[6][2] = {{10, 20}, {18, 20}, {10, 36}, {18, 20}, {18, 36}, {10, 36}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(a[k].x, corners[k][0]);
        EXPECT_FLOAT_EQ(a[k].y, corners[k][1]);
        EXPECT_FLOAT_EQ(a[k].z, 0);
        EXPECT_EQ(a[k].color, kWhite);
    }
    EXPECT_FLOAT_EQ(Left(draw, 1), 18);
    // Vertex 10 is 6 + 4, the second glyph's bottom right corner.
    EXPECT_FLOAT_EQ(vertices[10].x, 26);

    // 'A' is character 65: glyph 33, column 1 of row 2; 'B' the cell beside it.
    EXPECT_FLOAT_EQ(a[0].u, 1.0f / 16);
    EXPECT_FLOAT_EQ(a[0].v, 2.0f / 8);
    EXPECT_FLOAT_EQ(a[4].u, 2.0f / 16);
    EXPECT_FLOAT_EQ(a[4].v, 3.0f / 8);
    EXPECT_EQ(Cell(draw, 1), std::make_pair(2, 2));
}

TEST_F(FontTest, ColourCodesColourTheGlyphsAfterThemAndTakeNoRoom)
{
    // Centred in a box whose middle is 100: two glyphs 16 wide in all.
    const auto& draws = Draw("\3A\5B", TEXT_CENTER, 0, 0, 200, 100);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertexCount, 12u);
    EXPECT_EQ(Color(draws[0], 0), kRed);
    EXPECT_EQ(Color(draws[0], 1), kBlue);
    // 100 - 16 / 2 = 92. Had the two codes taken slots, the row would be 32 wide and start at 84.
    EXPECT_FLOAT_EQ(Left(draws[0], 0), 92);
}

TEST_F(FontTest, ThePaletteHoldsTheSevenColours)
{
    // The codes are octal escapes, which end at the first character that is not an octal digit.
    // Hexadecimal ones would swallow the letters a to f after them.
    const auto& draws = Draw("\1a\2b\3c\4d\5e\6f\7g", 0);
    const std::uint32_t expected[7] = {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00,
                                       0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF};
    ASSERT_EQ(draws.at(0).vertexCount, 42u);
    // Glyph g follows code g + 1, so expected[3], green, belongs to code 4.
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(Color(draws[0], g), expected[g]);
    }
}

struct AlignCase {
    std::int32_t flags;
    float left;  // of the first glyph of each of the rows "ab" and "abcd"
    float left2;
    float top;  // of the first row
};

// GoogleTest finds this overload by the argument's type and names a failing case by its flags
// instead of dumping its bytes.
void PrintTo(const AlignCase& c, std::ostream* out) { *out << "flags " << c.flags; }

// Only the parameter interface is added, because FontTest already brings ::testing::Test;
// TestWithParam would bring it a second time.
class FontAlignTest : public FontTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(FontAlignTest, PlacesEachRowAndTheBlockOfRows)
{
    // The box runs from x 100 to 300 and y 50 to 250; two rows of 16 high.
    const auto& draws = Draw("ab\nabcd", GetParam().flags, 100, 50, 300, 250);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(Left(draws[0], 0), GetParam().left);
    EXPECT_FLOAT_EQ(Left(draws[1], 0), GetParam().left2);
    EXPECT_FLOAT_EQ(Top(draws[0], 0), GetParam().top);
    EXPECT_FLOAT_EQ(Top(draws[1], 0), GetParam().top + 16);
}

// The rows are 16 and 32 wide. Right-aligned they start at 300 - 16 = 284 and 300 - 32 = 268,
// centred at 200 - 8 = 192 and 200 - 16 = 184. Flags 1 and 4 alone place the rows just as 0 does.
INSTANTIATE_TEST_SUITE_P(Flags, FontAlignTest,
                         ::testing::Values(AlignCase{0, 100, 100, 50}, AlignCase{1, 100, 100, 50},
                                           AlignCase{TEXT_RIGHT, 284, 268, 50},
                                           AlignCase{TEXT_CENTER, 192, 184, 50},
                                           AlignCase{4, 100, 100, 50},
                                           // half a row above the vertical middle: 150 - 16 - 8
                                           AlignCase{TEXT_VCENTER, 100, 100, 126},
                                           // one empty row's height above the bottom: 250 - 32 - 16
                                           AlignCase{TEXT_BOTTOM, 100, 100, 202},
                                           AlignCase{TEXT_CENTER | TEXT_VCENTER, 192, 184, 126}));

TEST_F(FontTest, WrapsTwoWordsThatDoNotFitTogether)
{
    // A box 6 glyphs wide.
    const auto& draws = Draw("abcd efgh", TEXT_WORDWRAP, 0, 0, 48, 100);
    ASSERT_EQ(draws.size(), 2u);
    // Four glyphs a row: the blank where the text wraps is drawn on neither.
    EXPECT_EQ(draws[0].vertexCount, 24u);
    EXPECT_EQ(draws[1].vertexCount, 24u);
    EXPECT_FLOAT_EQ(Left(draws[1], 0), 0);
    EXPECT_FLOAT_EQ(Top(draws[1], 0), 16);
    // 101 - 32 = 69 = 4 * 16 + 5, hence column 5 of row 4.
    EXPECT_EQ(Cell(draws[1], 0), std::make_pair(5, 4));  // 'e', character 101
}

TEST_F(FontTest, KeepsAWordTooWideForTheBoxOnOneRow)
{
    const auto& draws = Draw("abcdefghij", TEXT_WORDWRAP, 0, 0, 48, 100);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 60u);
    // Vertex 58 is 6 * 9 + 4, the bottom right corner of the tenth glyph: 10 * 8 = 80.
    EXPECT_FLOAT_EQ(draws[0].Vertices<VertexColorTex>()[58].x, 80);  // past the box's right edge at 48
}

TEST_F(FontTest, WithoutWrappingEverythingStaysOnOneRow)
{
    const auto& draws = Draw("abcd efgh", 0, 0, 0, 48, 100);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 54u);  // the blank between the words is a slot too
}

TEST_F(FontTest, AWordEndingAtALineFeedStaysOnItsRowWhenItFits)
{
    const auto& draws = Draw("ab cd\nef", TEXT_WORDWRAP, 0, 0, 160, 100);
    ASSERT_EQ(draws.size(), 2u);
    // Five slots, the blank included, since it does not end a row here; the box has room for 20.
    EXPECT_EQ(draws[0].vertexCount, 30u);                // "ab cd"
    EXPECT_EQ(draws[1].vertexCount, 12u);                // "ef"
    EXPECT_EQ(Cell(draws[1], 0), std::make_pair(5, 4));  // 'e', character 101
}

TEST_F(FontTest, LineFeedsStartRowsAndAnEmptyRowDrawsNothing)
{
    const auto& draws = Draw("a\n\nb", 0);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].vertexCount, 6u);
    // The empty row still makes a draw, with no vertices, so draw indices match row numbers.
    EXPECT_EQ(draws[1].vertexCount, 0u);
    EXPECT_EQ(draws[2].vertexCount, 6u);
    EXPECT_FLOAT_EQ(Top(draws[2], 0), 20 + 32);
}

TEST_F(FontTest, ConsecutiveBlanksEachTakeASlotButARowsSeparatorIsNotDrawn)
{
    // A box of 2 glyphs: "a" and one blank fill the first row, the second blank ends it.
    const auto& draws = Draw("a  b", TEXT_WORDWRAP, 0, 0, 16, 100);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertexCount, 12u);
    // The blank is character 32, so glyph 0 in the atlas's first cell.
    EXPECT_EQ(Cell(draws[0], 1), std::make_pair(0, 0));  // the blank's glyph
    EXPECT_EQ(draws[1].vertexCount, 6u);
    EXPECT_FLOAT_EQ(Left(draws[1], 0), 0);
}

// The box holds three slots: "ab" and the blank fill them, and "cd" has to wrap. A code counted as
// a slot would shift the second row from x 0.
TEST_F(FontTest, ColourCodesBeforeARowsSeparatorKeepTheRowsInPlace)
{
    // "ab" then red: the code closes the first row's word and colours the second row.
    const auto& draws = Draw("ab\3 cd", TEXT_WORDWRAP, 0, 0, 24, 100);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertexCount, 12u);
    EXPECT_EQ(Color(draws[0], 1), kWhite);
    ASSERT_EQ(draws[1].vertexCount, 12u);
    EXPECT_FLOAT_EQ(Left(draws[1], 0), 0);
    EXPECT_EQ(Color(draws[1], 0), kRed);
    EXPECT_EQ(Cell(draws[1], 1), std::make_pair(4, 4));  // 'd', character 100
}

// The box holds exactly the four slots of the first word. The tab (9) lies below character 32, and
// so does 0xE9 where char is signed, as it is negative there. The space after \xE9 also ends the
// escape, which would otherwise take in "cd".
TEST_F(FontTest, CharactersWithoutAGlyphTakeTheirSlotAsABlank)
{
    // A tab and a character above 127 each count once in the layout and fill one slot.
    const auto& draws = Draw("a\tb\xE9 cd", TEXT_WORDWRAP, 0, 0, 32, 100);
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_EQ(draws[0].vertexCount, 24u);
    EXPECT_EQ(Cell(draws[0], 1), std::make_pair(0, 0));
    EXPECT_EQ(Cell(draws[0], 3), std::make_pair(0, 0));
    EXPECT_FLOAT_EQ(Left(draws[0], 3), 24);
    ASSERT_EQ(draws[1].vertexCount, 12u);
    EXPECT_EQ(Cell(draws[1], 0), std::make_pair(3, 4));  // 'c', character 99
}

TEST_F(FontTest, TheColourCarriesAcrossRowsAndStartsWhiteOnTheNextLine)
{
    font->AddText(0, 0, 200, 100, 16, 0, "\3a\nb");
    font->AddText(0, 50, 200, 100, 16, 0, "c");
    font->Render();
    // The first text makes two draws, one per row, so draws[2] is the second text, whose colour
    // starts afresh.
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(Color(device.draws[1], 0), kRed);
    EXPECT_EQ(Color(device.draws[2], 0), kWhite);
}

TEST_F(FontTest, RenderSetsTheOverlayStatesAndTheAtlasAndEmptiesTheQueue)
{
    font->Render();
    // In a StateCall, stage -1 marks a render state, while state -1 with a stage marks the texture
    // set there.
    const auto rs = [](D3DRENDERSTATETYPE state, DWORD value) { return StateCall{-1, int(state), value}; };
    const auto ts = [](int stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
        return StateCall{stage, int(state), value};
    };
    // The comparison is exact, order included, so reordering the state calls in Render fails here.
    // The states are set even though nothing is queued.
    const std::vector<StateCall> expected = {
        rs(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE),
        rs(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE),
        rs(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA),
        rs(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA),
        ts(0, D3DTSS_MINFILTER, D3DTFN_LINEAR),
        ts(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR),
        ts(0, D3DTSS_MIPFILTER, D3DTFP_NONE),
        ts(0, D3DTSS_COLOROP, D3DTOP_MODULATE),
        ts(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE),
        ts(0, D3DTSS_COLORARG2, D3DTA_TEXTURE),
        ts(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE),
        ts(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE),
        ts(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE),
        ts(1, D3DTSS_COLOROP, D3DTOP_DISABLE),
        ts(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
        ts(2, D3DTSS_COLOROP, D3DTOP_DISABLE),
        ts(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
        ts(3, D3DTSS_COLOROP, D3DTOP_DISABLE),
        ts(3, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
        rs(D3DRENDERSTATE_ZWRITEENABLE, FALSE),
        rs(D3DRENDERSTATE_ZENABLE, FALSE),
        StateCall{0, -1, reinterpret_cast<std::uintptr_t>(static_cast<IDirect3DTexture2*>(&atlas))},
    };
    EXPECT_EQ(device.states, expected);
    EXPECT_TRUE(device.draws.empty());

    font->AddText(0, 0, 100, 100, 16, 0, "x");
    font->Render();
    font->Render();
    // The second Render adds no draw, as the first one emptied the queue.
    EXPECT_EQ(device.draws.size(), 1u);
    EXPECT_TRUE(font->queue.empty());
}

TEST_F(FontTest, AnEmptyTextIsSkippedWithoutADraw)
{
    EXPECT_TRUE(Draw("", 0).empty());
}

TEST_F(FontTest, WithoutADeviceOrAtlasRenderKeepsTheQueue)
{
    auto withoutAtlas = std::make_unique<CFont_monospaced>(&device, nullptr, 16, 8, 2.0f);
    withoutAtlas->AddText(0, 0, 100, 100, 16, 0, "x");
    withoutAtlas->Render();
    EXPECT_EQ(withoutAtlas->queue.size(), 1u);

    auto withoutDevice = std::make_unique<CFont_monospaced>(nullptr, &atlas, 16, 8, 2.0f);
    withoutDevice->AddText(0, 0, 100, 100, 16, 0, "x");
    withoutDevice->Render();
    EXPECT_EQ(withoutDevice->queue.size(), 1u);
    // The font without an atlas shares this device, so Render must give up before setting any
    // state.
    EXPECT_TRUE(device.states.empty());
}

TEST_F(FontTest, AddTextFormatsAndKeepsTheBoxAndCutsLongText)
{
    // Six different numbers, so that two swapped fields would show.
    font->AddText(1, 2, 3, 4, 5, 6, "%d-%s", 42, "x");
    ASSERT_EQ(font->queue.size(), 1u);
    const TextLine& line = font->queue[0];
    EXPECT_EQ(line.text, "42-x");
    EXPECT_EQ(line.left, 1);
    EXPECT_EQ(line.top, 2);
    EXPECT_EQ(line.right, 3);
    EXPECT_EQ(line.bottom, 4);
    EXPECT_EQ(line.size, 5);
    EXPECT_EQ(line.flags, 6);

    const std::string huge(20000, 'w');
    font->AddText(0, 0, 100, 100, 16, 0, "%s", huge.c_str());
    // The 20000 letters are cut to 10239. The line is at index 1 because the first text is still
    // queued.
    EXPECT_EQ(font->queue[1].text.size(), 10239u);
    font->Render();
    ASSERT_EQ(device.draws.size(), 2u);
    // The cut text still goes out as one draw, of 61434 vertices.
    EXPECT_EQ(device.draws[1].vertexCount, 6u * 10239);
}

TEST_F(FontTest, GlyphQuadsSampleTheirOwnCells)
{
    // Character 32 + i sits in column i mod 16 and row i div 16; the quad is 1/2 wide and 1 high.
    const VertexColorTex* tilde = font->glyphQuads['~' - 32];
    EXPECT_FLOAT_EQ(tilde[0].u, 14.0f / 16);
    EXPECT_FLOAT_EQ(tilde[0].v, 5.0f / 8);
    EXPECT_FLOAT_EQ(tilde[4].x, 0.5f);
    EXPECT_FLOAT_EQ(tilde[4].y, 1.0f);
    EXPECT_FLOAT_EQ(tilde[4].u, 15.0f / 16);
    EXPECT_FLOAT_EQ(tilde[4].v, 6.0f / 8);
}

}  // namespace
