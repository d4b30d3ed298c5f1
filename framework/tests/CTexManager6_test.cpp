/*
 * Drives CTexManager6 against a fake DirectDraw and a fake device, so surfaces can be inspected
 * without graphics hardware. A test first hands the device a list of pixel formats and initialises
 * the manager, because each later choice of format is made from that list. Pictures are built in
 * memory, go through the manager's checks and the DevIL image library, and are read back pixel by
 * pixel from the fake surface that received them. The fake also keeps the surface requests and a
 * count of live surfaces, which show what was asked for and whether everything was given back.
 * Tables of cases feed the parameterised tests, while single tests cover failures, Z surfaces,
 * restoring and release.
 */
#include <testing/FakeDirectDraw.h>
#include <testing/TestPictures.h>

#include <framework/CTexManager6.h>
#include <framework/FontImage.h>
#include <framework/MipLevels.h>

#include <IL/il.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// Colours here are A8R8G8B8 words: alpha in the top byte, then red, green and blue. Both are
// opaque.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Red above the middle row, blue from it on.
Painter RedOverBlue(int height)
{
    // The height is captured by value because the painter outlives this call. The division is an
    // integer one: for 16 rows, 0 to 7 are red and 8 to 15 blue; a picture of one row is blue
    // throughout, since 1 / 2 is 0.
    return [height](int, int y) { return y < height / 2 ? kRed : kBlue; };
}

// Gives each test a fresh fake DirectDraw, device and manager, so surface counts and request lists
// start anew and no test sees another's textures.
class TexManagerTest : public ::testing::Test {
protected:
    void SetUp() override { StartImageLibrary(); }

    // The list has to be in the device before the manager's Init runs, since that is when the
    // manager takes the formats over. Positions in this list are the indices the format tests
    // expect back.
    void Init(std::vector<DDPIXELFORMAT> offered)
    {
        device.textureFormats = std::move(offered);
        manager.Init(&directDraw, &device);
    }

    // Loads into managed memory and returns the manager's record, or null when the load fails.
    // Loads that leave the name out all share "picture", which matters to a test that loads twice
    // and then looks up by name.
    TextureRecord* Load(const Bytes& file, TexFormatChoice choice, TexFlags flags = 0, const char* name = "picture")
    {
        return manager.LoadFromMemory(name, file.data(), static_cast<std::uint32_t>(file.size()), choice,
                                      TEXMEM_MANAGED, flags);
    }

    // The cast is unchecked. It holds because the manager gets its surfaces from directDraw, which
    // makes FakeSurface objects.
    static FakeSurface* Fake(IDirectDrawSurface4* surface) { return static_cast<FakeSurface*>(surface); }

    // The order of these three matters: members are destroyed in reverse, so the manager goes
    // first and releases its textures while the DirectDraw and device they came from still exist.
    FakeDirectDraw directDraw;
    FakeDevice device;
    CTexManager6 manager;
};

// ---- Format classification and choice ---------------------------------------------------------

TEST(ClassifyPixelFormat, KnowsTheElevenFormatsByTheirExactMasks)
{
    // The array follows the numbering of TexFormat, which starts at 1 because 0 means unknown.
    // Entry 0, kA4R4G4B4, must give 1, and entry 10, kA8B8G8R8, must give 11. Reordering either
    // side breaks the test.
    const DDPIXELFORMAT offered[] = {kA4R4G4B4, kR5G6B5,   kB5G6R5,   kR5G5B5,   kA1R5G5B5, kR8G8B8,
                                     kB8G8R8,   kX8R8G8B8, kX8B8G8R8, kA8R8G8B8, kA8B8G8R8};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(CTexManager6::ClassifyPixelFormat(&offered[i]), i + 1);
    }
}

TEST(ClassifyPixelFormat, CallsEveryOtherLayoutUnknown)
{
    // The colour masks stay those of R5G6B5 and only the flag differs, so a classifier that
    // compared masks alone would wrongly accept this one.
    DDPIXELFORMAT rgb565WithAlphaFlag = kR5G6B5;
    rgb565WithAlphaFlag.dwFlags |= DDPF_ALPHAPIXELS;  // an alpha-carrying format of another layout
    const DDPIXELFORMAT cases[] = {
        PaletteFormat(),
        FourCCFormat(FOURCC_DXT1),
        FourCCFormat(FOURCC_DXT3),
        RgbFormat(8, 0xE0, 0x1C, 0x03),                          // R3G3B2: below 16 bits
        RgbFormat(8, 0xE0, 0x1C, 0x03, 0xFF00),                  // with alpha, below 16 bits
        RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000 >> 1),  // another alpha mask
        RgbFormat(24, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),       // A8R8G8B8 masks in 24 bits
        RgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0x8000),           // A1 with 4-bit colour
        RgbFormat(32, 0x3FF00000, 0xFFC00, 0x3FF),               // 10-bit channels
        RgbFormat(32, 0xF800, 0x07E0, 0x001F),                   // R5G6B5 masks in 32 bits
        rgb565WithAlphaFlag,
    };
    for (const DDPIXELFORMAT& pf : cases) {
        // The red mask is printed in hex to help tell which entry failed, as the entries have no
        // names.
        EXPECT_EQ(CTexManager6::ClassifyPixelFormat(&pf), TEXFMT_UNKNOWN) << std::hex << pf.dwRBitMask;
    }
    EXPECT_EQ(CTexManager6::ClassifyPixelFormat(nullptr), TEXFMT_UNKNOWN);
}

// One question to ChooseFormat and its answer. The choice is either a rule (TEXCHOICE_...) or an
// exact TexFormat value, both passed as the same number type; index is the position in offered, or
// -1 when nothing fits.
struct ChoiceCase {
    const char* what;
    std::vector<DDPIXELFORMAT> offered;
    TexFormatChoice choice;
    std::int32_t index;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output. Without it the struct would be shown as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.what << ", choice " << c.choice; }

class ChooseFormatTest : public TexManagerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChooseFormatTest, PicksTheEarliestFittingEntry)
{
    Init(GetParam().offered);
    EXPECT_EQ(manager.ChooseFormat(GetParam().choice), GetParam().index) << GetParam().what;
}

// Two entries of one TexFormat that the device still tells apart.
const DDPIXELFORMAT kR5G6B5Second = [] {
    // The extra flag leaves the masks alone, so this entry is classified as R5G6B5 too, yet a test
    // can see from dwFlags which of the two was used.
    DDPIXELFORMAT pf = kR5G6B5;
    pf.dwFlags |= DDPF_ALPHAPREMULT;
    return pf;
}();

// Opaque formats of 2, 3 and 4 bytes stand at 0, 1 and 2, those with alpha of 2 and 4 bytes at 3
// and 4. Each size rule therefore has exactly one right answer here.
const std::vector<DDPIXELFORMAT> kMixed = {kR5G6B5, kR8G8B8, kX8R8G8B8, kA4R4G4B4, kA8R8G8B8};
// Ties go to the earliest entry: A8R8G8B8 at 1 and 3 must give 1, and X8R8G8B8 at 4 and 5 must
// give 4.
const std::vector<DDPIXELFORMAT> kDuplicates = {kR5G6B5, kA8R8G8B8, kR5G6B5Second, kA8R8G8B8, kX8R8G8B8, kX8R8G8B8};
const std::vector<DDPIXELFORMAT> kOnlyA1 = {kR5G6B5, kX8R8G8B8, kA1R5G5B5};
// The first three entries classify as unknown and must be passed over, but they still take up
// positions, so R5G6B5 is 3 and not 0. The third has an alpha mask and no colour, and must not
// count as a format with alpha.
const std::vector<DDPIXELFORMAT> kUnknownFirst = {
    PaletteFormat(), FourCCFormat(FOURCC_DXT3), RgbFormat(16, 0, 0, 0, 0xFF00), kR5G6B5, kX8R8G8B8};

// Size alone does not decide: X8R8G8B8 and A8R8G8B8 both take 4 bytes, so the first two cases list
// them in the same order and expect 1 for alpha and 0 for opaque. The numbers 105, 150, 204 and
// 300 belong to no rule and no format, and must give -1 instead of falling into a neighbouring
// group.
INSTANTIATE_TEST_SUITE_P(
    Tables, ChooseFormatTest,
    ::testing::Values(
        ChoiceCase{"X8R8G8B8 before A8R8G8B8: largest alpha", {kX8R8G8B8, kA8R8G8B8}, TEXCHOICE_LARGEST_ALPHA, 1},
        ChoiceCase{"X8R8G8B8 before A8R8G8B8: largest opaque", {kX8R8G8B8, kA8R8G8B8}, TEXCHOICE_LARGEST_OPAQUE, 0},
        ChoiceCase{"largest opaque", kMixed, TEXCHOICE_LARGEST_OPAQUE, 2},
        ChoiceCase{"smallest opaque", kMixed, TEXCHOICE_SMALLEST_OPAQUE, 0},
        ChoiceCase{"opaque of 4 bytes", kMixed, TEXCHOICE_OPAQUE_32, 2},
        ChoiceCase{"opaque of 3 bytes", kMixed, TEXCHOICE_OPAQUE_24, 1},
        ChoiceCase{"opaque of 2 bytes", kMixed, TEXCHOICE_OPAQUE_16, 0},
        ChoiceCase{"largest alpha", kMixed, TEXCHOICE_LARGEST_ALPHA, 4},
        ChoiceCase{"smallest alpha", kMixed, TEXCHOICE_SMALLEST_ALPHA, 3},
        ChoiceCase{"alpha of 4 bytes", kMixed, TEXCHOICE_ALPHA_32, 4},
        ChoiceCase{"alpha of 2 bytes", kMixed, TEXCHOICE_ALPHA_16, 3}, ChoiceCase{"exact", kMixed, TEXFMT_A4R4G4B4, 3},
        ChoiceCase{"exact, not offered", kMixed, TEXFMT_B8G8R8, -1},
        ChoiceCase{"duplicates: exact", kDuplicates, TEXFMT_R5G6B5, 0},
        ChoiceCase{"duplicates: largest opaque", kDuplicates, TEXCHOICE_LARGEST_OPAQUE, 4},
        ChoiceCase{"duplicates: smallest opaque", kDuplicates, TEXCHOICE_SMALLEST_OPAQUE, 0},
        ChoiceCase{"duplicates: opaque of 2 bytes", kDuplicates, TEXCHOICE_OPAQUE_16, 0},
        ChoiceCase{"duplicates: largest alpha", kDuplicates, TEXCHOICE_LARGEST_ALPHA, 1},
        ChoiceCase{"duplicates: smallest alpha", kDuplicates, TEXCHOICE_SMALLEST_ALPHA, 1},
        ChoiceCase{"duplicates: alpha of 4 bytes", kDuplicates, TEXCHOICE_ALPHA_32, 1},
        ChoiceCase{"only A1R5G5B5 has alpha: largest", kOnlyA1, TEXCHOICE_LARGEST_ALPHA, 2},
        ChoiceCase{"only A1R5G5B5 has alpha: smallest", kOnlyA1, TEXCHOICE_SMALLEST_ALPHA, 2},
        ChoiceCase{"only A1R5G5B5 has alpha: of 2 bytes", kOnlyA1, TEXCHOICE_ALPHA_16, 2},
        ChoiceCase{"only A1R5G5B5 has alpha: of 4 bytes", kOnlyA1, TEXCHOICE_ALPHA_32, -1},
        ChoiceCase{"only A1R5G5B5 has alpha: opaque of 3 bytes", kOnlyA1, TEXCHOICE_OPAQUE_24, -1},
        ChoiceCase{"unknown entries: smallest opaque", kUnknownFirst, TEXCHOICE_SMALLEST_OPAQUE, 3},
        ChoiceCase{"unknown entries: largest opaque", kUnknownFirst, TEXCHOICE_LARGEST_OPAQUE, 4},
        ChoiceCase{"unknown entries: smallest alpha", kUnknownFirst, TEXCHOICE_SMALLEST_ALPHA, -1},
        ChoiceCase{"unknown entries: largest alpha", kUnknownFirst, TEXCHOICE_LARGEST_ALPHA, -1},
        ChoiceCase{"between the groups", kMixed, 150, -1}, ChoiceCase{"after the opaque sizes", kMixed, 105, -1},
        ChoiceCase{"after the alpha sizes", kMixed, 204, -1}, ChoiceCase{"far out", kMixed, 300, -1},
        ChoiceCase{"no formats", {}, TEXCHOICE_LARGEST_ALPHA, -1}));

TEST_F(TexManagerTest, InitKeepsEveryOfferedFormatInOrderUnknownOnesIncluded)
{
    Init(kUnknownFirst);
    // An ASSERT and not an EXPECT, because the lines below index the vector and must not run if it
    // is shorter.
    ASSERT_EQ(manager.formats.size(), 5u);
    EXPECT_EQ(manager.formats[0].format, TEXFMT_UNKNOWN);
    EXPECT_EQ(manager.formats[1].format, TEXFMT_UNKNOWN);
    EXPECT_EQ(manager.formats[3].format, TEXFMT_R5G6B5);
    EXPECT_EQ(manager.formats[1].pixelFormat.dwFourCC, FOURCC_DXT3);
    EXPECT_TRUE(manager.initialised);
}

// Init first drops the textures of the earlier set-up, then adds the device's list behind the one
// already held, so 5 formats become 10. Choices stay the same because the earliest fitting entry
// wins: the largest alpha format is at 4 and again at 9, and 4 is returned.
TEST_F(TexManagerTest, SecondInitAppendsTheFormatsAgainWithoutChangingAChoice)
{
    Init(kMixed);
    ASSERT_NE(Load(MakeBmp(4, 4, RedOverBlue(4)), TEXCHOICE_LARGEST_ALPHA), nullptr);
    manager.Init(&directDraw, &device);
    EXPECT_EQ(manager.formats.size(), 2 * kMixed.size());
    EXPECT_TRUE(manager.records.empty());  // the textures went with the first set-up
    EXPECT_EQ(directDraw.live, 0);
    EXPECT_EQ(manager.ChooseFormat(TEXCHOICE_LARGEST_ALPHA), 4);
    EXPECT_EQ(manager.ChooseFormat(TEXCHOICE_SMALLEST_OPAQUE), 0);
}

TEST_F(TexManagerTest, InitWithoutADeviceDoesNothing)
{
    // The return value is 0 although nothing was set up, so it is initialised that tells whether
    // the manager can be used.
    EXPECT_EQ(manager.Init(&directDraw, nullptr), 0);
    EXPECT_FALSE(manager.initialised);
    EXPECT_TRUE(manager.formats.empty());
}

// ---- Pixel conversion ----------------------------------------------------------------------------

struct ConversionCase {
    TexFormat format;
    std::uint32_t expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << "to TexFormat " << int(c.format); }

class ConvertPixelTest : public ::testing::TestWithParam<ConversionCase> {};

// Narrowing drops the low bits of a channel without rounding. The source has red 0xFF, green 0 and
// blue 0x80; for R5G6B5 that is 31 << 11 plus 16, or 0xF810, and for B5G6R5 the ends change
// places: 16 << 11 plus 31, or 0x801F. An unknown target converts to 0 bytes, so the word stays 0
// and the whole buffer must be untouched.
TEST_P(ConvertPixelTest, KeepsTheTopBitsOfEachChannelAndWritesOnlyTheFormatsBytes)
{
    const std::uint8_t source[4] = {0x80, 0x00, 0xFF, 0xFF};  // A8R8G8B8 word 0xFFFF0080
    std::uint8_t out[8];
    // The buffer is longer than the widest pixel and filled with a pattern, so a write past the
    // format's bytes shows up in the last loop.
    std::memset(out, 0xAA, sizeof(out));
    const std::int32_t bytes = CTexManager6::ConvertPixel(source, TEXFMT_A8R8G8B8, out, GetParam().format);
    ASSERT_EQ(bytes, CTexManager6::BytesPerPixel(GetParam().format));
    std::uint32_t word = 0;
    for (int i = 0; i < bytes; ++i) {
        word |= std::uint32_t(out[i]) << (8 * i);
    }
    EXPECT_EQ(word, GetParam().expected) << std::hex << word;
    for (int i = bytes; i < 8; ++i) {
        EXPECT_EQ(out[i], 0xAA);
    }
}

// Unused bits come out as 0: the top byte of X8R8G8B8 is 0x00 although the source alpha is 0xFF,
// and R5G5B5 gives 0x7C10 where A1R5G5B5, with its alpha bit set, gives 0xFC10.
INSTANTIATE_TEST_SUITE_P(
    FromA8R8G8B8, ConvertPixelTest,
    ::testing::Values(ConversionCase{TEXFMT_A4R4G4B4, 0xFF08}, ConversionCase{TEXFMT_R5G6B5, 0xF810},
                      ConversionCase{TEXFMT_B5G6R5, 0x801F}, ConversionCase{TEXFMT_R5G5B5, 0x7C10},
                      ConversionCase{TEXFMT_A1R5G5B5, 0xFC10}, ConversionCase{TEXFMT_R8G8B8, 0xFF0080},
                      ConversionCase{TEXFMT_B8G8R8, 0x8000FF}, ConversionCase{TEXFMT_X8R8G8B8, 0x00FF0080},
                      ConversionCase{TEXFMT_X8B8G8R8, 0x008000FF}, ConversionCase{TEXFMT_A8R8G8B8, 0xFFFF0080},
                      ConversionCase{TEXFMT_A8B8G8R8, 0xFF8000FF}, ConversionCase{TEXFMT_UNKNOWN, 0}));

TEST(ConvertPixel, SetsTheOneBitAlphaFromHalfOpacityOn)
{
    // Converts a black pixel of the given alpha and returns bit 15, the only alpha bit of
    // A1R5G5B5. It is simply the top bit of the 8-bit alpha: 128 is 0x80 and gives 1, 127 is 0x7F
    // and gives 0.
    const auto alphaBit = [](std::uint8_t alpha) {
        const std::uint8_t source[4] = {0, 0, 0, alpha};
        std::uint16_t out = 0;
        CTexManager6::ConvertPixel(source, TEXFMT_A8R8G8B8, &out, TEXFMT_A1R5G5B5);
        return out >> 15;
    };
    EXPECT_EQ(alphaBit(128), 1);
    EXPECT_EQ(alphaBit(255), 1);
    EXPECT_EQ(alphaBit(127), 0);
}

TEST(ConvertPixel, WidensNarrowChannelsAndLeavesAMissingAlphaAtZero)
{
    const std::uint8_t white565[2] = {0xFF, 0xFF};
    // Starts out non-zero so that the alpha byte of 0 is seen to be written and not left over.
    // Channels are shifted up without filling the low bits: 31 << 3 is 0xF8 and 63 << 2 is 0xFC,
    // so white does not come back as 0xFF.
    std::uint32_t out = 0x12345678;
    EXPECT_EQ(CTexManager6::ConvertPixel(white565, TEXFMT_R5G6B5, &out, TEXFMT_A8R8G8B8), 4);
    EXPECT_EQ(out, 0x00F8FCF8u);
}

// A format's name spells its layout: its channels' widths fill the format's bytes (R5G5B5 leaves
// its top bit unused), and white in that format has exactly the bits of the channels it names
// (all but X) set.
TEST(FormatNames, SpellEachKnownFormatsLayoutAndNothingElse)
{
    std::set<std::string> names;
    for (int value = TEXFMT_A4R4G4B4; value <= TEXFMT_A8B8G8R8; ++value) {
        const auto format = TexFormat(value);
        std::string name;
        ASSERT_TRUE(CTexManager6::GetFormatName(name, format)) << value;
        int bits = 0;
        int colourBits = 0;
        // Reads the name as pairs of a letter and a one-digit width. For X8R8G8B8, bits becomes 32
        // and colourBits 24; alpha does count towards colourBits, as white is opaque and sets
        // those bits too.
        for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
            bits += name[i + 1] - '0';
            colourBits += name[i] == 'X' ? 0 : name[i + 1] - '0';
        }
        EXPECT_LE(bits, 8 * CTexManager6::BytesPerPixel(format)) << name;
        // Together with the line above, this says the channels need the last byte but not more:
        // R5G5B5 has 15 bits, which is at most 16 and more than 8.
        EXPECT_GT(bits, 8 * CTexManager6::BytesPerPixel(format) - 8) << name;
        const std::uint32_t white = 0xFFFFFFFF;
        std::uint32_t converted = 0;
        CTexManager6::ConvertPixel(&white, TEXFMT_A8R8G8B8, &converted, format);
        EXPECT_EQ(std::popcount(converted), colourBits) << name;
        // insert reports false for a name already present, so two formats sharing a name would
        // fail here.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    // The values just outside the known range, and a negative one, must leave the caller's string
    // as it was and take 0 bytes per pixel.
    for (int value : {0, 12, -1}) {
        std::string name = "kept";
        EXPECT_FALSE(CTexManager6::GetFormatName(name, TexFormat(value)));
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(CTexManager6::BytesPerPixel(TexFormat(value)), 0);
    }
}

// ---- Surfaces ------------------------------------------------------------------------------------

TEST(MipLevelCount, HalvesUntilBothSidesAreTwoOrLess)
{
    // A level counts while its larger side is over 2: 256, 128, 64, 32, 16, 8 and 4 make 7. Odd
    // sides round down, so 100, 50, 25, 12, 6 and 3 make 6. A picture of 2 x 2 gives 0, so callers
    // must not take the count to be at least 1.
    EXPECT_EQ(MipLevelCount(256, 256), 7u);
    EXPECT_EQ(MipLevelCount(512, 256), 8u);
    EXPECT_EQ(MipLevelCount(4, 4), 1u);
    EXPECT_EQ(MipLevelCount(2, 2), 0u);
    EXPECT_EQ(MipLevelCount(1, 64), 5u);
    EXPECT_EQ(MipLevelCount(100, 60), 6u);
}

// What a request for a memory kind and flags must turn into. texture tells whether the record also
// gets a texture interface besides its surface.
struct CapsCase {
    TexMemory memory;
    TexFlags flags;
    DWORD caps;
    DWORD caps2;
    bool texture;
};

void PrintTo(const CapsCase& c, std::ostream* out) { *out << "memory " << c.memory << ", flags " << c.flags; }

class SurfaceCapsTest : public TexManagerTest, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(SurfaceCapsTest, AskForTheCapsOfTheMemoryAndFlags)
{
    Init({kR5G6B5, kA8R8G8B8, kR5G6B5Second});
    const CapsCase& c = GetParam();
    TextureRecord* record = manager.CreateTexture("target", 64, 32, TEXFMT_R5G6B5, c.memory, c.flags);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(directDraw.requests.size(), 1u);
    const DDSURFACEDESC2& desc = directDraw.requests[0];
    // DirectDraw recognises the version of the structure by its dwSize, so the field has to hold
    // the size of DDSURFACEDESC2.
    EXPECT_EQ(desc.dwSize, 124u);
    EXPECT_EQ(desc.ddsCaps.dwCaps, c.caps);
    EXPECT_EQ(desc.ddsCaps.dwCaps2, c.caps2);
    EXPECT_EQ(desc.dwWidth, 64u);
    EXPECT_EQ(desc.dwHeight, 32u);
    // kR5G6B5Second differs from this entry in its flags alone, so comparing them is what tells
    // the two apart.
    EXPECT_EQ(desc.ddpfPixelFormat.dwFlags, kR5G6B5.dwFlags);  // the first entry of the format
    const bool chain = (c.caps & DDSCAPS_MIPMAP) != 0;
    // Compared as a whole, so the mip count flag must also be absent when no chain is wanted. With
    // a chain, 64 x 32 gives the levels 64, 32, 16, 8 and 4.
    EXPECT_EQ(desc.dwFlags,
              DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | (chain ? DDSD_MIPMAPCOUNT : 0));
    if (chain) {
        EXPECT_EQ(desc.dwMipMapCount, 5u);
    }
    EXPECT_EQ(record->texture != nullptr, c.texture);
    EXPECT_EQ(record->format, TEXFMT_R5G6B5);
    EXPECT_EQ(manager.GetTexture("target"), record->texture);
    EXPECT_EQ(manager.GetSurface("target"), record->surface);
    EXPECT_EQ(manager.GetWidth("target"), 64);
    EXPECT_EQ(manager.GetHeight("target"), 32);
}

// A memory value that is not known, such as 7, is handled as managed. TEXFLAG_PLAIN wins over the
// mip and render target flags: the surface is then off-screen plain, has no texture interface, and
// is not texture-managed even when managed memory was asked for.
INSTANTIATE_TEST_SUITE_P(
    MemoryAndFlags, SurfaceCapsTest,
    ::testing::Values(CapsCase{TEXMEM_MANAGED, 0, DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE, true},
                      CapsCase{TEXMEM_VIDEO, 0, DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, 0, true},
                      CapsCase{TEXMEM_SYSTEM, 0, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 0, true},
                      CapsCase{7, 0, DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE, true},
                      CapsCase{TEXMEM_MANAGED, TEXFLAG_MIPMAP,
                               DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, DDSCAPS2_TEXTUREMANAGE, true},
                      CapsCase{TEXMEM_VIDEO, TEXFLAG_RENDERTARGET,
                               DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY, 0, true},
                      CapsCase{TEXMEM_MANAGED, TEXFLAG_PLAIN, DDSCAPS_OFFSCREENPLAIN, 0, false},
                      CapsCase{TEXMEM_SYSTEM, TEXFLAG_PLAIN | TEXFLAG_MIPMAP | TEXFLAG_RENDERTARGET,
                               DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, 0, false}));

TEST_F(TexManagerTest, AskForAMipChainOfTheImagesSize)
{
    Init({kA8R8G8B8});
    ASSERT_NE(Load(MakeBmp(512, 256, RedOverBlue(256)), TEXCHOICE_LARGEST_ALPHA, TEXFLAG_MIPMAP), nullptr);
    EXPECT_EQ(directDraw.requests.at(0).dwMipMapCount, 8u);
    EXPECT_EQ(directDraw.surfaces.at(0)->LevelCount(), 8);
}

// ---- Loading pictures ------------------------------------------------------------------------------

struct RowOrderCase {
    // A kind of picture file, the format it is loaded into, and how far each channel may be off.
    // make is a plain function pointer, so one test body can build every kind of file from the
    // same painter.
    const char* what;
    Bytes (*make)(int width, int height, const Painter& paint);
    TexFormat format;
    int tolerance;  // per channel, for JPEG's losses
};

void PrintTo(const RowOrderCase& c, std::ostream* out) { *out << c.what; }

class RowOrderTest : public TexManagerTest, public ::testing::WithParamInterface<RowOrderCase> {};

// MakeDds can also take a list of mip levels, so its own address does not have the type that
// RowOrderCase::make needs.
Bytes MakeDdsPlain(int width, int height, const Painter& paint) { return MakeDds(width, height, paint); }

// Reads a surface pixel back as A8R8G8B8.
std::uint32_t AsArgb(FakeSurface* surface, TexFormat format, int x, int y)
{
    // Pixel returns a number while ConvertPixel reads bytes. Passing the word's address works for
    // the 2-byte formats too, because on a little-endian machine their bytes come first. Formats
    // without alpha come back with alpha 0.
    const std::uint32_t word = surface->Pixel(x, y);
    std::uint32_t argb = 0;
    CTexManager6::ConvertPixel(&word, format, &argb, TEXFMT_A8R8G8B8);
    return argb;
}

// Compares red, green and blue; alpha has a test of its own.
void ExpectNear(std::uint32_t actual, std::uint32_t expected, int tolerance, const char* where)
{
    // The shifts are 0, 8 and 16; stopping before 24 leaves alpha out, which is 0 after a format
    // without it and would never match an opaque colour.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(actual >> shift & 0xFF);
        const int e = int(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << where << std::hex << ": 0x" << actual << " for 0x" << expected;
    }
}

// File types store their rows in different orders: a BMP with a positive height starts at the
// bottom row, JPEG and DDS at the top. The manager has to even this out, and a missed or doubled
// flip would put blue at row 0. Rows 5 and 10 lie clear of the colour change between 7 and 8,
// where lossy formats may blend.
TEST_P(RowOrderTest, PutsThePicturesTopRowIntoSurfaceRowZero)
{
    Init({kA8R8G8B8, kX8R8G8B8, kR5G6B5, kA1R5G5B5});
    const RowOrderCase& c = GetParam();
    TextureRecord* record = Load(c.make(16, 16, RedOverBlue(16)), c.format);
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_EQ(record->width, 16);
    EXPECT_EQ(record->height, 16);
    EXPECT_EQ(record->format, c.format);
    FakeSurface* surface = Fake(record->surface);
    // A 5-bit channel keeps 0xF8 of 0xFF.
    const int tolerance = std::max(c.tolerance, CTexManager6::BytesPerPixel(c.format) == 2 ? 7 : 0);
    for (int x : {0, 7, 15}) {
        ExpectNear(AsArgb(surface, c.format, x, 0), kRed, tolerance, "top row");
        ExpectNear(AsArgb(surface, c.format, x, 5), kRed, tolerance, "upper half");
        ExpectNear(AsArgb(surface, c.format, x, 10), kBlue, tolerance, "lower half");
        ExpectNear(AsArgb(surface, c.format, x, 15), kBlue, tolerance, "bottom row");
    }
}

// A tolerance of 0 means exact for the 4-byte formats only; for the 2-byte ones the test raises it
// to 7. The larger of the two applies, so a converted JPEG keeps its 12.
INSTANTIATE_TEST_SUITE_P(
    FileTypes, RowOrderTest,
    ::testing::Values(RowOrderCase{"BMP", MakeBmp, TEXFMT_A8R8G8B8, 0},
                      RowOrderCase{"BMP, converted", MakeBmp, TEXFMT_R5G6B5, 0},
                      RowOrderCase{"JPEG", MakeJpeg, TEXFMT_X8R8G8B8, 12},
                      RowOrderCase{"JPEG, converted", MakeJpeg, TEXFMT_R5G6B5, 12},
                      RowOrderCase{"DDS", MakeDdsPlain, TEXFMT_A8R8G8B8, 0},
                      RowOrderCase{"DDS, converted", MakeDdsPlain, TEXFMT_A1R5G5B5, 0},
                      RowOrderCase{"DXT3", MakeDxt3, TEXFMT_A8R8G8B8, 8},
                      RowOrderCase{"DXT3, converted", MakeDxt3, TEXFMT_A1R5G5B5, 8}));

TEST_F(TexManagerTest, KeepsTheAlphaOfAPicture)
{
    Init({kA8R8G8B8, kA4R4G4B4});
    // The right half has alpha 0 but white colour, and must arrive as 0x00FFFFFF: colour under
    // full transparency is kept, not cleared. In A4R4G4B4 the alpha 0x80 keeps its top four bits,
    // which gives 0x8FFF.
    const Bytes file = MakeDds(8, 8, [](int x, int) { return x < 4 ? 0x80FFFFFFu : 0x00FFFFFFu; });
    FakeSurface* surface = Fake(Load(file, TEXFMT_A8R8G8B8)->surface);
    EXPECT_EQ(surface->Pixel(0, 0), 0x80FFFFFFu);
    EXPECT_EQ(surface->Pixel(7, 7), 0x00FFFFFFu);
    FakeSurface* small = Fake(Load(file, TEXFMT_A4R4G4B4, 0, "small")->surface);
    EXPECT_EQ(small->Pixel(0, 0), 0x8FFFu);
}

TEST_F(TexManagerTest, FillsMipLevelsFromThePicturesOwnLevels)
{
    Init({kA8R8G8B8});
    // The colours are for the levels after the first, each unlike the others, so a level filled
    // from the wrong source is noticed. The surface has sides 32, 16, 8 and 4 only, so the last
    // colour, meant for a side of 2, is not used.
    const std::vector<std::uint32_t> levels = {0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
    TextureRecord* record = Load(MakeDds(
                                     32, 32, [](int, int) { return kRed; }, levels),
                                 TEXCHOICE_LARGEST_ALPHA, TEXFLAG_MIPMAP);
    ASSERT_NE(record, nullptr);
    FakeSurface* surface = Fake(record->surface);
    ASSERT_EQ(surface->LevelCount(), 4);  // 32 down to 4
    EXPECT_EQ(surface->Level(0)->Pixel(0, 0), kRed);
    EXPECT_EQ(surface->Level(1)->Pixel(15, 15), levels[0]);
    EXPECT_EQ(surface->Level(2)->Pixel(7, 0), levels[1]);
    EXPECT_EQ(surface->Level(3)->Pixel(3, 3), levels[2]);
}

// A BMP carries one level, so the other six have to be scaled from it. The picture is one flat
// colour, which any filter leaves as it is; full green is 63 << 5, or 0x07E0, on every level.
// First and last pixels are read to see that each level is filled to its end, down to the 4 x 4
// one.
TEST_F(TexManagerTest, BuildsMissingMipLevelsThroughIlu)
{
    Init({kA8R8G8B8, kR5G6B5});
    const Painter green = [](int, int) { return 0xFF00FF00u; };
    TextureRecord* record = Load(MakeBmp(256, 256, green), TEXFMT_R5G6B5, TEXFLAG_MIPMAP);
    ASSERT_NE(record, nullptr);
    FakeSurface* surface = Fake(record->surface);
    ASSERT_EQ(surface->LevelCount(), 7);
    for (int level = 1; level < 7; ++level) {
        FakeSurface* s = surface->Level(level);
        EXPECT_EQ(s->desc.dwWidth, 256u >> level);
        EXPECT_EQ(s->Pixel(0, 0), 0x07E0u) << "level " << level;
        EXPECT_EQ(s->Pixel(int(s->desc.dwWidth) - 1, int(s->desc.dwHeight) - 1), 0x07E0u) << "level " << level;
    }
    EXPECT_NE(record->texture, nullptr);
}

// Walking a mip chain in DirectDraw adds a reference to each level it hands out, and the loader
// must release it again. One left over would keep a level alive after ReleaseAll, and live would
// not return to 0.
TEST_F(TexManagerTest, HandsBackEveryMipLevelReferenceItTakes)
{
    Init({kA8R8G8B8});
    TextureRecord* record = Load(MakeBmp(64, 64, RedOverBlue(64)), TEXCHOICE_LARGEST_ALPHA, TEXFLAG_MIPMAP);
    ASSERT_NE(record, nullptr);
    FakeSurface* surface = Fake(record->surface);
    for (int level = 1; level < surface->LevelCount(); ++level) {
        EXPECT_EQ(surface->Level(level)->references, 1u) << "level " << level;
    }
    EXPECT_EQ(surface->references, 2u);  // the surface and its texture interface
    manager.ReleaseAll();
    EXPECT_EQ(directDraw.live, 0);
}

TEST_F(TexManagerTest, LoadsTheBuiltInCharacterAtlasWithItsGlyphsUpright)
{
    Init({kX8R8G8B8, kA8R8G8B8});
    TextureRecord* record = manager.LoadFromMemory("font", kFontImage, kFontImageSize, TEXCHOICE_LARGEST_ALPHA, 0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(kFontImageSize, 65664u);
    EXPECT_EQ(record->width, 128);
    EXPECT_EQ(record->height, 128);
    EXPECT_EQ(record->format, TEXFMT_A8R8G8B8);
    FakeSurface* surface = Fake(record->surface);
    // The cell of character 32 + i is column i mod 16, row i div 16, 8 x 16 pixels.
    const auto coverage = [&](char c, int fromRow, int toRow) {
        // 'A' is 65, so i is 33: column 1, row 2, with its pixels at x 8 to 15 and y 32 to 47.
        const int i = c - 32;
        int sum = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < 8; ++x) {
                const std::uint32_t pixel = surface->Pixel((i % 16) * 8 + x, (i / 16) * 16 + y);
                // Each pixel is white and the glyph's shape is in the alpha alone, so summing
                // alpha measures how much of the cell is inked. A sum over 255 needs more than one
                // fully opaque pixel.
                EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
                sum += int(pixel >> 24);
            }
        }
        return sum;
    };
    EXPECT_EQ(coverage(' ', 0, 16), 0);
    // Underscore and caret have ink at opposite ends of their cells, so an atlas loaded upside
    // down, or with a cell row mixed up, fails these checks.
    EXPECT_GT(coverage('_', 12, 16), 255);  // the underscore lies at the bottom of its cell
    EXPECT_EQ(coverage('_', 0, 8), 0);
    EXPECT_GT(coverage('^', 0, 8), 255);  // the caret at its top
    EXPECT_EQ(coverage('^', 10, 16), 0);
    EXPECT_GT(coverage('A', 0, 16), 8 * 255);
}

// ---- Failures ------------------------------------------------------------------------------------

TEST_F(TexManagerTest, UndecodableDataGivesNoTexture)
{
    Init({kA8R8G8B8});
    const Bytes garbage(300, 0x5A);
    Bytes cutBmp = MakeBmp(16, 16, RedOverBlue(16));
    // 60 bytes hold the 54 bytes of headers and only 6 of pixels. The DDS below keeps its 128-byte
    // header and 72 of its 1024 pixel bytes, so both have headers that read well but too little
    // data.
    cutBmp.resize(60);
    Bytes cutDds = MakeDds(16, 16, RedOverBlue(16));
    cutDds.resize(200);
    // The casts give all the pointers one type, which a braced list in a range-based for needs.
    for (const Bytes* file : {&garbage, static_cast<const Bytes*>(&cutBmp), static_cast<const Bytes*>(&cutDds)}) {
        EXPECT_EQ(Load(*file, TEXCHOICE_LARGEST_ALPHA), nullptr);
    }
    EXPECT_EQ(manager.LoadFromMemory("empty", garbage.data(), 0, TEXCHOICE_LARGEST_ALPHA, 0, 0), nullptr);
    EXPECT_EQ(manager.LoadFromMemory("none", nullptr, 100, TEXCHOICE_LARGEST_ALPHA, 0, 0), nullptr);
    // Refused data must be turned away before a surface is asked for, not cleaned up afterwards.
    EXPECT_TRUE(directDraw.requests.empty());
    EXPECT_TRUE(manager.records.empty());
}

TEST_F(TexManagerTest, APictureLargerThanAnyTextureDamagedInItsHeaderOrOfAnotherKindIsNotDecoded)
{
    Init({kA8R8G8B8});
    const Painter grey = [](int, int) { return 0xFF808080u; };
    Bytes claimsMillionsOfRows = MakeBmp(16, 8, grey);
    // A BMP keeps its height in bytes 22 to 25, lowest first, so 0x40 in byte 24 adds 0x400000 to
    // the 8 rows. The data stays tiny; only the claim is huge.
    claimsMillionsOfRows[24] = 0x40;  // height 0x400008
    Bytes claimsHugeDds = MakeDds(16, 8, grey);
    claimsHugeDds[18] = 0x01;  // width 0x10010
    Bytes claimsHugeJpeg = MakeJpeg(16, 8, grey);
    // Looks for the baseline frame header, marker FF C0. After it come two bytes of length, one of
    // precision and then the height, high byte first, so the byte at i + 5 turns 0x0008 into
    // 0xFF08.
    for (std::size_t i = 2; i + 8 < claimsHugeJpeg.size(); ++i) {
        if (claimsHugeJpeg[i] == 0xFF && claimsHugeJpeg[i + 1] == 0xC0) {
            claimsHugeJpeg[i + 5] = 0xFF;  // height 0xFF08
        }
    }
    Bytes jpegCutInItsHeader = MakeJpeg(16, 8, grey);
    jpegCutInItsHeader.resize(40);
    Bytes otherDdsKind = MakeDxt3(16, 8, grey);
    otherDdsKind[87] = '2';  // "DXT2", which the system never stores
    Bytes targa(18 + 4 * 4, 0);  // a 2 x 2 true-colour TGA, which the system never stores
    targa[2] = 2;
    targa[12] = targa[14] = 2;
    targa[16] = 32;
    const Bytes* files[] = {&claimsMillionsOfRows, &claimsHugeDds, &claimsHugeJpeg,
                            &jpegCutInItsHeader, &otherDdsKind, &targa};
    for (const Bytes* file : files) {
        EXPECT_EQ(Load(*file, TEXCHOICE_LARGEST_ALPHA), nullptr);
    }
    // The largest side accepted is 4096 and the limit is inclusive. Together with the refusals,
    // this leaves exactly one surface request for the whole test.
    EXPECT_NE(Load(MakeBmp(4096, 1, grey), TEXCHOICE_LARGEST_ALPHA), nullptr);
    EXPECT_EQ(Load(MakeBmp(4097, 1, grey), TEXCHOICE_LARGEST_ALPHA), nullptr);
    EXPECT_EQ(directDraw.requests.size(), 1u);
}

// ---- Pictures the checks let through to DevIL -----------------------------------------------------

struct AcceptedCase {
    // The files are built when the table is, and kept whole in the case. Output shows what and not
    // the bytes.
    const char* what;
    Bytes file;
};

void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.what; }

class AcceptedPictureTest : public TexManagerTest, public ::testing::WithParamInterface<AcceptedCase> {};

// Red above blue, in every picture below.
TEST_P(AcceptedPictureTest, DecodesWithItsColoursInPlace)
{
    Init({kA8R8G8B8});
    TextureRecord* record = Load(GetParam().file, TEXFMT_A8R8G8B8);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 16);
    EXPECT_EQ(record->height, 16);
    FakeSurface* surface = Fake(record->surface);
    ExpectNear(surface->Pixel(3, 2), kRed, 8, "top");
    ExpectNear(surface->Pixel(12, 13), kBlue, 8, "bottom");
}

// The change is at row 8 whatever the picture's height, so a 16 x 8 picture made with this is
// colour 0 throughout.
int RedOverBlueIndex(int, int y) { return y < 8 ? 0 : 1; }

// A DDS file changed at a 32-bit field of its header.
Bytes WithField(Bytes file, std::size_t offset, std::uint32_t value)
{
    // Writes the value lowest byte first, as DDS and BMP headers store it; the offset counts from
    // the start of the file. The file is taken by value, so the caller's copy stays intact and
    // calls can be nested. It must be at least offset + 4 bytes long.
    for (int i = 0; i < 4; ++i) {
        file[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return file;
}

// A DDS file whose pixels are given again for each of its six cube faces.
Bytes CubeMap(const Bytes& face)
{
    // 0xFE00 is the cube map bit 0x200 with the six face bits 0x400 to 0x8000. The file already
    // holds one face, so the loop adds five copies of what follows the 128-byte header: 16 x 16
    // pixels of 4 bytes grow from 1152 to 6272 bytes.
    Bytes file = WithField(WithField(face, 108, 0x1008), 112, 0xFE00);  // complex; every face
    for (int i = 1; i < 6; ++i) {
        file.insert(file.end(), face.begin() + 128, face.end());
    }
    return file;
}

// Offsets from the start of the file, so they include the four bytes of "DDS " in front of the
// header.
constexpr std::uint32_t kDdsFlags = 8, kDdsDepth = 24, kDdsFormatFlags = 80, kDdsFourCC = 84;
constexpr std::uint32_t kDdsdDepth = 0x800000;

// A volume DDS of the slices, each holding the pixels of the flat file.
Bytes Volume(const Bytes& flat, std::uint32_t slices)
{
    // 0x200000 marks a volume. 0x100F says that caps, height, width, pitch and pixel format are
    // given, and the depth flag is added because the depth field counts only with it. As with the
    // cube map, the first slice is there already and the loop adds the others.
    Bytes file =
        WithField(WithField(WithField(flat, 112, 0x200000), kDdsDepth, slices), kDdsFlags, 0x100F | kDdsdDepth);
    for (std::uint32_t i = 1; i < slices; ++i) {
        file.insert(file.end(), flat.begin() + 128, flat.end());
    }
    return file;
}

// These are unusual but valid files that must not be refused by checks that are too strict. The
// second case uses palette entries 0 and 2, so a mix-up with the green entry between them would
// show. The flags 0x1006 name height, width and pixel format only, leaving out pitch and caps.
INSTANTIATE_TEST_SUITE_P(
    DevILReadsThem, AcceptedPictureTest,
    ::testing::Values(
        AcceptedCase{"8-bit BMP with 2 of 256 colours", MakePalettedBmp(16, 16, 8, {kRed, kBlue}, RedOverBlueIndex)},
        AcceptedCase{"4-bit BMP with 3 of 16 colours",
                     MakePalettedBmp(16, 16, 4, {kRed, 0xFF00FF00u, kBlue}, [](int, int y) { return y < 8 ? 0 : 2; })},
        AcceptedCase{"8-bit BMP with the 12-byte header",
                     MakePalettedBmp(16, 16, 8, {kRed, kBlue}, RedOverBlueIndex, true)},
        AcceptedCase{"4-bit BMP with the 12-byte header",
                     MakePalettedBmp(16, 16, 4, {kRed, kBlue}, RedOverBlueIndex, true)},
        AcceptedCase{"24-bit BMP with the 12-byte header", MakeCoreBmp(16, 16, RedOverBlue(16))},
        AcceptedCase{
            "DDS stating its depth",
            WithField(WithField(MakeDds(16, 16, RedOverBlue(16)), kDdsFlags, 0x100F | kDdsdDepth), kDdsDepth, 1)},
        AcceptedCase{"DDS with only its size and pixel format flags",
                     WithField(MakeDds(16, 16, RedOverBlue(16)), kDdsFlags, 0x1006)},
        AcceptedCase{"cube map DDS", CubeMap(MakeDds(16, 16, RedOverBlue(16)))},
        AcceptedCase{"volume DDS of two slices", Volume(MakeDds(16, 16, RedOverBlue(16)), 2)}));

// Each accepted kind damaged where its header states what it holds is still refused.
TEST_F(TexManagerTest, DamagedPicturesOfTheAcceptedKindsAreNotDecoded)
{
    Init({kA8R8G8B8});
    const Bytes shortPalette = MakePalettedBmp(16, 16, 8, {kRed, kBlue}, RedOverBlueIndex);
    Bytes cubeMissingAFace = CubeMap(MakeDds(16, 16, RedOverBlue(16)));
    // Takes off exactly one face of 16 x 16 pixels at 4 bytes, while the header still promises
    // six.
    cubeMissingAFace.resize(cubeMissingAFace.size() - 16 * 16 * 4);
    Bytes volumeMissingASlice = Volume(MakeDds(16, 16, RedOverBlue(16)), 2);
    // The data holds two slices and the header now claims three.
    volumeMissingASlice = WithField(volumeMissingASlice, kDdsDepth, 3);
    const Bytes files[] = {
        WithField(shortPalette, 10, std::uint32_t(shortPalette.size() + 1)),  // pixels beyond the end
        WithField(shortPalette, 46, 300),                                     // more colours than 8 bits index
        [] {
            Bytes cut = MakePalettedBmp(16, 16, 4, {kRed, kBlue}, RedOverBlueIndex, true);
            cut.resize(cut.size() - 8);  // rows cut short
            return cut;
        }(),
        cubeMissingAFace,
        WithField(CubeMap(MakeDds(16, 16, RedOverBlue(16))), 112, 0xBE00),  // five faces named
        WithField(CubeMap(MakeDds(16, 16, RedOverBlue(16))), 112, 0x2200),  // one face, not the first: DevIL crashed
        volumeMissingASlice,
        WithField(MakeDds(16, 16, RedOverBlue(16)), kDdsDepth, 2),  // depth without being a volume
        WithField(WithField(MakeDxt3(16, 16, RedOverBlue(16)), kDdsFlags, 0x81007), 20, 16 * 16 * 4 + 16),
        // a linear size that does not hold the top level
        WithField(WithField(MakeDds(16, 16, RedOverBlue(16)), kDdsFlags, 0x81007), 20, 16 * 4),
        // blocks without their linear size: DevIL sizes them by the bit count, here at gigabytes,
        WithField(WithField(MakeDxt3(16, 16, RedOverBlue(16)), kDdsFlags, 0x1007), 88, 0x49000000),
        // and here at nothing, and then decodes the blocks from beyond that
        WithField(MakeDxt3(16, 16, RedOverBlue(16)), kDdsFlags, 0x1007),
    };
    for (const Bytes& file : files) {
        EXPECT_EQ(Load(file, TEXFMT_A8R8G8B8), nullptr);
    }
    EXPECT_TRUE(directDraw.requests.empty());
}

// DevIL's reader of 4-bit run-length rows looks up pixels that the rows skip in a palette of 16,
// whatever byte its memory held for them: such a BMP is not decoded. A palettized BMP whose colour
// count is left 0 is decoded.
TEST_F(TexManagerTest, A4BitRunLengthBmpIsNotDecodedAnUnstatedColourCountIs)
{
    Init({kA8R8G8B8});
    // Built with 8 bits per pixel and then relabelled: byte 28 is the bit count and byte 30 the
    // compression, where 2 means 4-bit run-length coding.
    Bytes file = MakePalettedBmp(16, 8, 8, {kRed, kBlue}, RedOverBlueIndex);
    file[28] = 4;  // 4 bits,
    file[30] = 2;  // run-length coded
    EXPECT_EQ(Load(file, TEXFMT_A8R8G8B8), nullptr);
    file = MakePalettedBmp(16, 8, 4, {kRed, kBlue}, RedOverBlueIndex);
    // The count is small enough to lie in this one byte, so the whole field becomes 0. In a BMP
    // that stands for the full palette, 16 colours at 4 bits.
    file[46] = 0;
    TextureRecord* record = Load(file, TEXFMT_A8R8G8B8);
    ASSERT_NE(record, nullptr);
    ExpectNear(Fake(record->surface)->Pixel(3, 2), kRed, 0, "top");
}

TEST_F(TexManagerTest, DecodesALuminanceDdsAsGrey)
{
    Init({kA8R8G8B8});
    Bytes file = MakeDds(16, 16, RedOverBlue(16));
    // Keeps the header and drops the 4-byte pixels; the header is then changed to match the
    // one-byte pixels appended below.
    file.resize(128);
    file = WithField(WithField(WithField(file, kDdsFormatFlags, DDPF_LUMINANCE), 88, 8), 20, 16);  // 8 bits, pitch 16
    // The four channel masks follow one another from 92. Luminance uses the first, for all 8 bits,
    // and the others are cleared, the alpha mask among them.
    for (std::size_t mask = 92; mask <= 104; mask += 4) {
        file = WithField(file, mask, mask == 92 ? 0xFF : 0);
    }
    for (int i = 0; i < 16 * 16; ++i) {
        file.push_back(i < 16 * 8 ? 200 : 50);
    }
    TextureRecord* record = Load(file, TEXFMT_A8R8G8B8);
    ASSERT_NE(record, nullptr);
    // 200 is 0xC8 and 50 is 0x32. The one value is copied to red, green and blue, and the missing
    // alpha becomes opaque.
    EXPECT_EQ(Fake(record->surface)->Pixel(3, 2), 0xFFC8C8C8u);
    EXPECT_EQ(Fake(record->surface)->Pixel(3, 13), 0xFF323232u);
}

// 3Dc holds two channels of a normal map; DevIL decodes it.
TEST_F(TexManagerTest, DecodesA3DcDds)
{
    Init({kA8R8G8B8});
    // Relabelling a DXT3 file works because both kinds store 4 x 4 pixels in 16 bytes, so the
    // sizes still agree. The blocks were not written as 3Dc, so only the success of the load is
    // checked and not its colours.
    EXPECT_NE(
        Load(WithField(MakeDxt3(16, 16, RedOverBlue(16)), kDdsFourCC, MAKEFOURCC('A', 'T', 'I', '2')), TEXFMT_A8R8G8B8),
        nullptr);
}

TEST_F(TexManagerTest, AChoiceNoFormatFitsDecodesAndMakesNothing)
{
    Init({kR5G6B5, kX8R8G8B8});
    const Bytes file = MakeBmp(8, 8, RedOverBlue(8));
    // A rule that finds no format, two numbers without meaning and an exact format the device
    // lacks must all end the same way, in loading as in CreateTexture. The int cast gives the list
    // a single element type.
    for (TexFormatChoice choice : {TEXCHOICE_LARGEST_ALPHA, 150, 300, int(TEXFMT_A8R8G8B8)}) {
        EXPECT_EQ(Load(file, choice), nullptr) << choice;
        EXPECT_EQ(manager.CreateTexture("target", 8, 8, choice, 0, 0), nullptr) << choice;
    }
    EXPECT_TRUE(directDraw.requests.empty());
    EXPECT_TRUE(manager.records.empty());
}

TEST_F(TexManagerTest, AnOldImageLibraryErrorDoesNotFailTheNextLoad)
{
    Init({kA8R8G8B8});
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // DevIL keeps an error until it is read, and deleting the image does not clear it. A load that
    // asked for errors without first emptying them would take this one for its own.
    ilActiveMipmap(5);  // fails, leaving an error behind
    ilDeleteImages(1, &image);
    EXPECT_NE(Load(MakeBmp(8, 8, RedOverBlue(8)), TEXCHOICE_LARGEST_ALPHA), nullptr);
}

TEST_F(TexManagerTest, AFailedSurfaceLeavesNothingBehind)
{
    Init({kA8R8G8B8});
    directDraw.createResult = DDERR_OUTOFVIDEOMEMORY;
    EXPECT_EQ(Load(MakeBmp(8, 8, RedOverBlue(8)), TEXCHOICE_LARGEST_ALPHA), nullptr);
    EXPECT_EQ(manager.CreateTexture("target", 8, 8, TEXCHOICE_LARGEST_ALPHA, 0, 0), nullptr);
    directDraw.createResult = 0;
    // Creating works again, so the failure now comes later, when the load already holds a surface.
    // An 8 x 8 picture with mip levels has two of them, 8 and 4, and all must be given back on
    // this path as well.
    directDraw.failLockOfSurface = 1;
    EXPECT_EQ(Load(MakeBmp(8, 8, RedOverBlue(8)), TEXCHOICE_LARGEST_ALPHA, TEXFLAG_MIPMAP), nullptr);
    EXPECT_TRUE(manager.records.empty());
    EXPECT_EQ(directDraw.live, 0);
}

// With the tex channel on, each load that gives nothing says why on standard error.
TEST_F(TexManagerTest, TheDebugChannelSaysWhyALoadGivesNothing)
{
    Init({kA8R8G8B8});
    const Bytes garbage(300, 0x5A);
    // Set after Init, so the manager has to look at the variable later than its set-up. It is
    // removed again before the checks, to keep the channel off for the tests that follow.
    setenv("TALVERA_DEBUG", "tex", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(garbage, TEXCHOICE_LARGEST_ALPHA, 0, "sky"), nullptr);
    // The data is as bad as for "sky", but the reason given is the format: no opaque one is
    // offered, and the choice is settled before the picture is checked.
    EXPECT_EQ(Load(garbage, TEXCHOICE_LARGEST_OPAQUE, 0, "ground"), nullptr);
    unsetenv("TALVERA_DEBUG");
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find("tex: CTexManager6::LoadFromMemory(\"sky\", "), std::string::npos) << lines;
    EXPECT_NE(lines.find("-> 0: the picture checks refuse the data\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("tex: CTexManager6::LoadFromMemory(\"ground\", "), std::string::npos) << lines;
    EXPECT_NE(lines.find("-> 0: the device offers no format of this choice\n"), std::string::npos) << lines;
}

TEST_F(TexManagerTest, UnknownNamesGiveNothing)
{
    Init({kA8R8G8B8});
    ASSERT_NE(manager.CreateTexture("Known", 8, 8, TEXCHOICE_LARGEST_ALPHA, 0, 0), nullptr);
    EXPECT_EQ(manager.Find("known"), nullptr);  // names compare exactly
    EXPECT_EQ(manager.GetTexture("missing"), nullptr);
    EXPECT_EQ(manager.GetSurface("missing"), nullptr);
    EXPECT_EQ(manager.GetWidth("missing"), 0);
    EXPECT_EQ(manager.GetHeight("missing"), 0);
    EXPECT_EQ(manager.Find(nullptr), nullptr);
    // The template remains the test's own, also when the call fails, so the test has to release
    // it.
    FakeSurface* zTemplate = new FakeSurface(directDraw, DDSURFACEDESC2{}, 1);
    EXPECT_EQ(manager.AttachZBuffer("missing", zTemplate), E_FAIL);
    zTemplate->Release();
}

// A load does not replace an earlier texture of its name. Lookups return the first, here 8 wide
// and not 4, and the second is out of reach by name. Both records are also read after the second
// was added, so adding one must not move the others.
TEST_F(TexManagerTest, ASecondLoadOfANameKeepsBothAndFindsTheFirst)
{
    Init({kA8R8G8B8});
    TextureRecord* first = Load(MakeBmp(8, 8, RedOverBlue(8)), TEXCHOICE_LARGEST_ALPHA, 0, "twice");
    TextureRecord* second = Load(MakeBmp(4, 4, RedOverBlue(4)), TEXCHOICE_LARGEST_ALPHA, 0, "twice");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager.records.size(), 2u);
    EXPECT_EQ(manager.GetTexture("twice"), first->texture);
    EXPECT_EQ(manager.GetWidth("twice"), 8);
}

// ---- Z surfaces, restoring and releasing ---------------------------------------------------------

TEST_F(TexManagerTest, AttachesAZSurfaceOfTheTexturesSizeInTheTemplatesFormat)
{
    Init({kA8R8G8B8});
    TextureRecord* record =
        manager.CreateTexture("target", 64, 32, TEXCHOICE_LARGEST_ALPHA, TEXMEM_VIDEO, TEXFLAG_RENDERTARGET);
    ASSERT_NE(record, nullptr);
    // Only the pixel format is to be taken from the template. Its 640 x 480 differs from the
    // texture's 64 x 32 on purpose, as a Z surface copied with the template's size would go
    // unnoticed if the two were equal.
    DDSURFACEDESC2 templateDesc{};
    templateDesc.dwWidth = 640;
    templateDesc.dwHeight = 480;
    templateDesc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    templateDesc.ddpfPixelFormat.dwZBufferBitDepth = 16;
    templateDesc.ddpfPixelFormat.dwZBitMask = 0xFFFF;
    auto* zTemplate = new FakeSurface(directDraw, templateDesc, 1);

    ASSERT_EQ(manager.AttachZBuffer("target", zTemplate), 0);
    const DDSURFACEDESC2& desc = directDraw.requests.back();
    EXPECT_EQ(desc.ddsCaps.dwCaps, DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY);
    EXPECT_EQ(desc.dwWidth, 64u);
    EXPECT_EQ(desc.dwHeight, 32u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwZBitMask, 0xFFFFu);
    FakeSurface* surface = Fake(record->surface);
    ASSERT_EQ(surface->attached.size(), 1u);
    EXPECT_EQ(surface->attached[0], record->zSurface);

    // A second Z surface takes the place of the first.
    IDirectDrawSurface4* first = record->zSurface;
    ASSERT_EQ(manager.AttachZBuffer("target", zTemplate), 0);
    ASSERT_EQ(surface->attached.size(), 1u);
    EXPECT_NE(surface->attached[0], first);
    EXPECT_EQ(surface->attached[0], record->zSurface);

    // Gives back the test's own reference. That live then falls to 0 shows that the manager kept
    // none to the template and released both Z surfaces it made.
    zTemplate->Release();
    manager.ReleaseAll();
    EXPECT_EQ(directDraw.live, 0);
}

TEST_F(TexManagerTest, RestoresOnlyLostSurfacesWithoutReloadingThem)
{
    Init({kA8R8G8B8});
    FakeSurface* lost = Fake(Load(MakeBmp(8, 8, RedOverBlue(8)), TEXCHOICE_LARGEST_ALPHA, 0, "lost")->surface);
    FakeSurface* kept = Fake(Load(MakeBmp(8, 8, RedOverBlue(8)), TEXCHOICE_LARGEST_ALPHA, 0, "kept")->surface);
    lost->lost = true;
    // Stands in for the contents a lost surface no longer has. They are still 0 at the end, so
    // restoring brings back the memory but not the picture, and whoever needs the picture must
    // load it again.
    std::fill(lost->pixels.begin(), lost->pixels.end(), 0);
    EXPECT_EQ(manager.RestoreSurfaces(&device), 0);
    EXPECT_FALSE(lost->lost);
    EXPECT_EQ(lost->restores, 1);
    EXPECT_EQ(kept->restores, 0);
    EXPECT_EQ(lost->Pixel(0, 0), 0u);
}

TEST_F(TexManagerTest, ReleaseAllLetsGoOfEverySurfaceAndKeepsTheFormats)
{
    Init({kA8R8G8B8, kR5G6B5});
    Load(MakeBmp(32, 32, RedOverBlue(32)), TEXCHOICE_LARGEST_ALPHA, TEXFLAG_MIPMAP, "mipped");
    Load(MakeBmp(8, 8, RedOverBlue(8)), TEXFMT_R5G6B5, TEXFLAG_PLAIN, "plain");
    manager.CreateTexture("target", 16, 16, TEXCHOICE_LARGEST_ALPHA, 0, TEXFLAG_RENDERTARGET);
    // Three textures were made, so a count over 3 shows that the mip levels below the first are
    // counted as well, and that the 0 after ReleaseAll covers them.
    EXPECT_GT(directDraw.live, 3);
    EXPECT_EQ(manager.ReleaseAll(), 0);
    EXPECT_EQ(directDraw.live, 0);
    EXPECT_TRUE(manager.records.empty());
    // The formats stay so that textures can be made again without another Init.
    EXPECT_EQ(manager.formats.size(), 2u);
    EXPECT_TRUE(manager.initialised);
    EXPECT_EQ(manager.GetTexture("target"), nullptr);
}

// Does without the fixture because the manager must be destroyed while directDraw is still there
// to be asked. The inner block ends its life early, and the image library is started here by hand.
TEST(TexManager, DestroyingTheManagerReleasesItsTextures)
{
    StartImageLibrary();
    FakeDirectDraw directDraw;
    FakeDevice device;
    device.textureFormats = {kA8R8G8B8};
    {
        CTexManager6 manager;
        manager.Init(&directDraw, &device);
        ASSERT_NE(manager.CreateTexture("target", 16, 16, TEXCHOICE_LARGEST_ALPHA, 0, TEXFLAG_MIPMAP), nullptr);
        EXPECT_GT(directDraw.live, 0);
    }
    EXPECT_EQ(directDraw.live, 0);
}

}  // namespace
