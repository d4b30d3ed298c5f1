// The OLE picture object: loading from a stream, its HIMETRIC size, failures on data it cannot
// decode, and drawing into a real window under the test run's X server (pixels read back).
#include <testing/TestPictures.h>

#include <platform/ole.h>
#include <platform/win32.h>
#include <platform/win32_sdl.h>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string>

// After the test framework, whose names the X11 macros would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A 32 x 24 picture with a colour of its own in each quarter.
constexpr std::uint32_t kQuarters[2][2] = {{0xC02020, 0x20C040}, {0x2040C0, 0xC0C020}};
// Integer division picks the quarter: pixel (20, 5) gives row 5 / 12 = 0 and column 20 / 16 = 1,
// so 0x20C040. The 0xFF000000 makes each pixel opaque.
Bytes QuarterPicture()
{
    return MakeJpeg(32, 24, [](int x, int y) { return 0xFF000000 | kQuarters[y / 12][x / 16]; });
}

// Copies the bytes into a global block, wraps it in a stream and loads from that. On success the
// caller owns one reference to the picture.
HRESULT LoadPicture(const Bytes& bytes, IPicture** picture, REFIID riid = IID_IPicture)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty())
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, so releasing the stream below frees it and no GlobalFree
    // is needed here.
    CreateStreamOnHGlobal(block, TRUE, &stream);
    const HRESULT result =
        OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, riid, reinterpret_cast<void**>(picture));
    // Released before the picture is used, so these tests also show that a loaded picture does not
    // depend on the caller keeping the stream.
    stream->Release();
    return result;
}

// Keeps OLE initialised on the test's thread, which OleLoadPicture requires, and balances it
// afterwards so that each test starts without it.
class OlePicture : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override { OleUninitialize(); }
};

// A plain TEST rather than the fixture, because it needs a thread on which OLE has not been
// started.
TEST(OleStart, PicturesNeedOleOnTheThread)
{
    IPicture* picture = nullptr;
    EXPECT_EQ(LoadPicture(QuarterPicture(), &picture), CO_E_NOTINITIALIZED);
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // A repeated start reports S_FALSE but still counts, so one OleUninitialize leaves OLE running
    // and the load after it succeeds. The second one ends it.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
    EXPECT_EQ(LoadPicture(QuarterPicture(), &picture), S_OK);
    picture->Release();
    OleUninitialize();
    EXPECT_EQ(LoadPicture(QuarterPicture(), &picture), CO_E_NOTINITIALIZED);
}

// 96 pixels per inch and 2540 HIMETRIC units per inch.
TEST_F(OlePicture, ReportsItsSizeInHimetric)
{
    IPicture* picture = nullptr;
    ASSERT_EQ(LoadPicture(MakeJpeg(96, 48, [](int, int) { return 0xFF808080u; }), &picture), S_OK);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    EXPECT_EQ(picture->get_Width(&width), S_OK);
    EXPECT_EQ(picture->get_Height(&height), S_OK);
    // 96 pixels are one inch, hence 2540; 48 pixels are half of that, 1270.
    EXPECT_EQ(width, 2540);
    EXPECT_EQ(height, 1270);
    EXPECT_EQ(picture->Release(), 0u);
}

TEST_F(OlePicture, GivesOnlyThePictureInterface)
{
    // A non-null start value shows that the failed load clears the pointer.
    IPicture* picture = reinterpret_cast<IPicture*>(1);
    EXPECT_EQ(LoadPicture(QuarterPicture(), &picture, IID_IUnknown), E_NOINTERFACE);
    EXPECT_EQ(picture, nullptr);
}

// The file with its start-of-frame sides (big-endian, after the segment's length and precision)
// replaced.
Bytes WithStatedSides(Bytes jpeg, int width, int height)
{
    // Starts after the two-byte start marker and steps from segment to segment. A stated length
    // counts its own two bytes but not the marker's two, hence the 2 added. The bound keeps the
    // side bytes, up to at + 8, inside the data.
    for (std::size_t at = 2; at + 9 < jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
        if (jpeg[at + 1] == 0xC0) {
            // Height comes before width in the segment. A side of 60000 is 0xEA60, stored as 0xEA
            // and then 0x60.
            jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<std::uint8_t>(height);
            jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// A test name and a function that builds the bytes. A plain function pointer suffices because the
// lambdas capture nothing.
struct DamagedCase {
    const char* name;
    Bytes (*make)();
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class UndecodablePicture : public OlePicture, public testing::WithParamInterface<DamagedCase> {};

TEST_P(UndecodablePicture, IsAnInvalidPicture)
{
    IPicture* picture = reinterpret_cast<IPicture*>(1);
    EXPECT_EQ(LoadPicture(GetParam().make(), &picture), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(picture, nullptr);
}

// The cases fail at different depths: no JPEG at all, a start marker alone, headers cut off at 120
// bytes, a first segment claiming 0xFFF0 bytes in an 8-byte file, and intact data whose header
// states impossible sides. 60000 by 60000 would be 3.6 billion pixels.
INSTANTIATE_TEST_SUITE_P(
    Data, UndecodablePicture,
    testing::Values(
        DamagedCase{"Text", [] { return Bytes{'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}; }},
        DamagedCase{"Bmp", [] { return MakeBmp(8, 8, [](int, int) { return 0xFFFFFFFFu; }); }},
        DamagedCase{"StartOnly", [] { return Bytes{0xFF, 0xD8}; }},
        DamagedCase{"CutBeforeItsPixels", [] { Bytes b = QuarterPicture(); b.resize(120); return b; }},
        DamagedCase{"SegmentRunningPastTheEnd",
                    [] { Bytes b = QuarterPicture(); b.resize(8); b[4] = 0xFF; b[5] = 0xF0; return b; }},
        DamagedCase{"HugeStatedSize", [] { return WithStatedSides(QuarterPicture(), 60000, 60000); }},
        DamagedCase{"NoStatedSize", [] { return WithStatedSides(QuarterPicture(), 0, 24); }}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Data cut short inside its pixels decodes as far as it goes.
TEST_F(OlePicture, APictureCutInItsPixelsStillLoads)
{
    Bytes cut = QuarterPicture();
    // Takes the bytes off the end, where the compressed pixels lie, so the headers stay whole.
    cut.resize(cut.size() - 40);
    IPicture* picture = nullptr;
    ASSERT_EQ(LoadPicture(cut, &picture), S_OK);
    picture->Release();
}

// Leaves each message to the default procedure, so the test's own window code draws nothing over
// the picture.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window on the screen and the pixels of its inside as the X server has them.
class PictureOnScreen : public OlePicture {
protected:
    void SetUp() override
    {
        OlePicture::SetUp();
        // A connection separate from SDL's, so the pixels are read from the server and not from
        // the drawing side's state.
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display";
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.lpszClassName = "OLEPICTURETEST";
        // The result goes unchecked: the fixture is set up once per test, and the class may still
        // be registered from an earlier one.
        RegisterClassA(&windowClass);
        // A popup has no border or caption, so its inside is the full kWidth by kHeight and starts
        // at 0, 0.
        window = CreateWindowExA(0, "OLEPICTURETEST", "picture", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(Win32SdlWindow(window), &info));
        native = info.info.x11.window;
        ASSERT_EQ(LoadPicture(QuarterPicture(), &picture), S_OK);
        picture->get_Width(&himetricWidth);
        picture->get_Height(&himetricHeight);
        // Opened last and kept until TearDown, so each test can render into a live paint DC.
        dc = BeginPaint(window, &paint);
    }
    // GoogleTest runs this even after a fatal failure in SetUp, hence the null checks. The base
    // class goes last so that the picture is released while OLE is still initialised.
    void TearDown() override
    {
        if (window) {
            EndPaint(window, &paint);
            DestroyWindow(window);
        }
        if (picture)
            picture->Release();
        if (display)
            XCloseDisplay(display);
        OlePicture::TearDown();
    }

    // The colour (0xRRGGBB) at x, y of the window's inside.
    std::uint32_t Pixel(int x, int y)
    {
        // Reads a single pixel. Should that fail, the result counts as white in Shows, which is
        // far from the quarters' colours, so the comparison fails too.
        XImage* image = XGetImage(display, native, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        // Drops whatever the server keeps above the 24 colour bits.
        const std::uint32_t pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Whether the colour at x, y is the expected one, within a JPEG's tolerance.
    testing::AssertionResult Shows(int x, int y, std::uint32_t expected)
    {
        const std::uint32_t pixel = Pixel(x, y);
        // Compares blue, green and red in turn. The casts to int keep a negative difference from
        // wrapping; an expected 0xC0 (192) accepts 184 to 200.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 8)
                return testing::AssertionFailure() << std::hex << pixel << " at " << std::dec << x << ", " << y;
        return testing::AssertionSuccess();
    }

    // Unlike the picture's 32 by 24 in both size and proportion, so it is stretched by 3.75 across
    // and about 3.33 down.
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 80;
    Display* display = nullptr;
    HWND window = nullptr;
    unsigned long native = 0;
    IPicture* picture = nullptr;
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    PAINTSTRUCT paint{};
    HDC dc = nullptr;
};

TEST_F(PictureOnScreen, TheWholePictureStretchesUprightOverTheRectangle)
{
    // HIMETRIC heights run upwards, so the source starts at the top edge, himetricHeight (635 for
    // 24 pixels), and has a negative height. That is what draws the picture upright.
    ASSERT_EQ(picture->Render(dc, 0, 0, kWidth, kHeight, 0, himetricHeight, himetricWidth, -himetricHeight, nullptr),
              S_OK);
    XSync(display, False);
    // The four points are the centres of the quarters, such as (30, 20), well away from the edges
    // where JPEG colours blend.
    EXPECT_TRUE(Shows(kWidth / 4, kHeight / 4, kQuarters[0][0]));
    EXPECT_TRUE(Shows(3 * kWidth / 4, kHeight / 4, kQuarters[0][1]));
    EXPECT_TRUE(Shows(kWidth / 4, 3 * kHeight / 4, kQuarters[1][0]));
    EXPECT_TRUE(Shows(3 * kWidth / 4, 3 * kHeight / 4, kQuarters[1][1]));
    // The opposite corners show that the stretch covers the rectangle to its first and last pixel.
    EXPECT_TRUE(Shows(0, 0, kQuarters[0][0]));
    EXPECT_TRUE(Shows(kWidth - 1, kHeight - 1, kQuarters[1][1]));
}

// The source's left half over the window's right half: only the left colours show there.
TEST_F(PictureOnScreen, APartOfThePictureDrawsIntoAPartOfTheWindow)
{
    ASSERT_EQ(picture->Render(dc, kWidth / 2, 0, kWidth / 2, kHeight, 0, himetricHeight, himetricWidth / 2,
                              -himetricHeight, nullptr),
              S_OK);
    XSync(display, False);
    EXPECT_TRUE(Shows(5 * kWidth / 8, kHeight / 4, kQuarters[0][0]));
    // Column 105 would show the right-hand colour if the whole picture had been drawn over the
    // window. Here it maps to source column 12, still left of the divide at 16.
    EXPECT_TRUE(Shows(7 * kWidth / 8, kHeight / 4, kQuarters[0][0]));
    EXPECT_TRUE(Shows(7 * kWidth / 8, 3 * kHeight / 4, kQuarters[1][0]));
}

TEST_F(PictureOnScreen, DrawsOnlyIntoAWindowsPaintDc)
{
    const HDC notADc = reinterpret_cast<HDC>(0x1234);
    EXPECT_EQ(picture->Render(notADc, 0, 0, kWidth, kHeight, 0, himetricHeight, himetricWidth, -himetricHeight, nullptr),
              E_INVALIDARG);
    // The DC is valid here, but the width is zero. Render refuses that, whereas RenderPixels
    // treats an empty rectangle as success.
    EXPECT_EQ(picture->Render(dc, 0, 0, 0, kHeight, 0, himetricHeight, himetricWidth, -himetricHeight, nullptr),
              E_INVALIDARG);
}

} // namespace
