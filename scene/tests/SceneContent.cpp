/*
 * Builds the resources tree in code. Painters give the colour of each pixel, the Dds, Jpeg and
 * Text helpers turn pictures and texts into bytes, and all of them end in Writer::File, the one
 * place that creates folders and skips the left-out path. The three scenes get the same pictures
 * and the same timetable, so a test sees the same seasons in each of them; only scene 01 has extra
 * ice, ring and leaf pictures.
 */
#include "SceneContent.h"

#include <audio/tests/OggTestData.h>
#include <testing/TestPictures.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 64;

// Halves each colour channel and makes the result opaque: 0xFFC8D2F0 becomes 0xFF646978.
std::uint32_t Darker(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 16 & 0xFF) / 2, g = (argb >> 8 & 0xFF) / 2, b = (argb & 0xFF) / 2;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The season's water: its sky colour darkened, in bands that show the strip's wobble.
Painter Reflection(std::uint32_t sky)
{
    // Squares of 4 by 4 pixels alternate between half and a quarter of the sky colour: (0,0) gives
    // the quarter, (4,0) the half, (4,4) the quarter again.
    return [sky](int x, int y) { return (x / 4 + y / 4) % 2 ? Darker(sky) : Darker(Darker(sky)); };
}

Painter Solid(std::uint32_t argb)
{
    // The colour is captured by value because the painter is called after this function has
    // returned.
    return [argb](int, int) { return argb; };
}

// A ripple map whose alpha changes across the picture.
std::uint32_t Ripple(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 13) % 64 * 2) << 24 | 0x808080; }

// A white flake or ring: opaque inside a circle, clear outside.
std::uint32_t Round(int x, int y)
{
    const int dx = x - kSide / 2, dy = y - kSide / 2;
    // The limit is 4096 / 5 = 819, a radius of about 28 pixels, so the circle stays clear of the
    // picture's edge at 32. The colour is white on both sides; only the alpha differs.
    return dx * dx + dy * dy < kSide * kSide / 5 ? 0xFFFFFFFFu : 0x00FFFFFFu;
}

const char* const kSeasons[4] = {"winter", "spring", "summer", "autumn"};
const std::uint32_t kSkies[4] = {kWinterSky, kSpringSky, kSummerSky, kAutumnSky};

// Each season's background over the whole screen (layer 0) and its water below row 384
// (layer 1); winter covers the turn of the year in two events.
std::string Events()
{
    // Each span starts where the one before it ends, so no month from 0 to 12 is without a
    // background. A changed boundary has to be changed in both neighbours.
    const float spans[5][2] = {{0, 2.5f}, {2.5f, 5}, {5, 8.5f}, {8.5f, 11}, {11, 12}};
    const int seasonOf[5] = {0, 1, 2, 3, 0};
    std::string text = "<yearcontrol>\n";
    for (int i = 0; i < 5; ++i) {
        const std::string season = kSeasons[seasonOf[i]];
        // std::to_string writes six decimals, so 2.5 becomes "2.500000".
        const std::string span =
            "start=\"" + std::to_string(spans[i][0]) + "\" end=\"" + std::to_string(spans[i][1]) + "\"";
        text += "  <event name=\"quad\" " + span + " layer=\"0\"><texture name=\"bg_" + season +
                "\" /><coords x=\"0\" y=\"0\" width=\"1024\" height=\"768\" /></event>\n";
        // tex1 and tex2 name the same picture, so the cross-fade leaves the colours alone however
        // far the event has run.
        text += "  <event name=\"water\" " + span + " layer=\"1\"><textures tex1=\"water_reflection_" + season +
                "\" tex2=\"water_reflection_" + season +
                "\" tex3=\"water_stencil\" /><coords x=\"0\" y=\"384\" width=\"1024\" height=\"384\" /></event>\n";
    }
    return text + "</yearcontrol>\n";
}

} // namespace

// Defined outside the unnamed namespaces because other files use it; the extern declaration in the
// header gives this const external linkage. The two rotation keys are quaternions with w first: no
// turn at tick 0 and a half turn about the y axis at tick 4800.
const char* const kSwiftModel = R"(xof 0303txt 0032
Frame Swift {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh Body { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
}
AnimationSet fly {
  Animation { {Swift}
    AnimationKey { 0; 2; 0;4;1,0,0,0;;, 4800;4;0,0,1,0;;; }
  }
}
)";

namespace {

class Writer {
public:
    Writer(fs::path root, std::string leaveOut) : root(std::move(root)), leaveOut(std::move(leaveOut)) {}

    void File(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        // The comparison is exact and relative to the root, so leaving out "01/events.xml" keeps
        // that of scene 02.
        if (path == leaveOut)
            return;
        // Paths may name subfolders, such as "Sound/", and an ofstream does not create them.
        // Folders that exist already are no error.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Text(const std::string& path, const std::string& text) { File(path, {text.begin(), text.end()}); }
    void Dds(const std::string& path, const Painter& paint) { File(path, MakeDds(kSide, kSide, paint)); }
    void Jpeg(const std::string& path, const Painter& paint) { File(path, MakeJpeg(kSide, kSide, paint)); }

private:
    fs::path root;
    std::string leaveOut;
};

} // namespace

void WriteSceneContent(const fs::path& folder, const std::string& leaveOut)
{
    StartImageLibrary();
    Writer out(folder / "resources", leaveOut);
    for (const char* name : {"empty.dds", "ducktale.dds", "spray.dds"})
        out.Dds(name, Solid(0x00000000));
    out.Dds("leaves_t.dds", Solid(0xFFC06020));
    out.Dds("leaves.dds", Solid(0xFFC06020));
    out.Dds("snowflake.dds", Round);
    out.Dds("water_a.dds", Ripple);
    out.Jpeg("splash.jpg", Solid(0xFF204060));

    // The scene prefixes carry their own slash, since they are joined to the file names as plain
    // text.
    for (const std::string scene : {"01/", "02/", "03/"}) {
        for (int s = 0; s < 4; ++s) {
            out.Jpeg(scene + "bg_" + kSeasons[s] + ".jpg", Solid(kSkies[s]));
            out.Jpeg(scene + "water_reflection_" + kSeasons[s] + ".jpg", Reflection(kSkies[s]));
        }
        // Water everywhere the strip is drawn: the stencil marks no land.
        out.Dds(scene + "water_stencil.dds", Solid(0x00000000));
        for (const char* clouds : {"clouds_spring", "clouds_summer", "clouds_autumn", "clouds_winter",
                                   "clouds_stencil", "ice", "ice_t", "grass_summer", "grass_autumn"})
            out.Dds(scene + clouds + ".dds", Solid(0x80FFFFFF));
        out.Text(scene + "events.xml", Events());
    }
    out.Jpeg("01/ice_completed.jpg", Solid(0xFFE0F0FF));
    // JPEG has no alpha channel, so the shape that Round gives in its alpha is turned into white
    // on black here.
    out.Jpeg("01/ring.jpg", [](int x, int y) { return Round(x, y) >> 24 ? 0xFFFFFFFFu : 0xFF000000u; });
    // The two suffixes give names such as "leaves01.dds" and "leaves01a.dds" in the first loop,
    // "leaves01_.dds" and "leaves01_a.dds" in the second.
    for (const char* suffix : {"", "a"}) {
        for (int i = 1; i <= 9; ++i)
            out.Dds("01/leaves0" + std::to_string(i) + suffix + ".dds", Solid(0xFF806020));
        for (int i = 1; i <= 4; ++i)
            out.Dds("01/leaves0" + std::to_string(i) + "_" + suffix + ".dds", Solid(0xFF806020));
    }

    const std::vector<std::uint8_t> music = MakeOgg(2, 22050, 22050);
    for (const char* season : {"Winter", "Spring", "Summer", "Autumn"})
        out.File(std::string("Muz ") + season + ".ogg", music);
    const std::vector<std::uint8_t> sound = MakeOgg(1, 22050, 11025);
    for (const char* name : {"Autumn loop.ogg", "Spring birds 1.ogg", "Spring birds 2.ogg", "Spring birds 3.ogg",
                             "Spring birds 4.ogg", "Spring Loop.ogg", "Summer Loop.ogg", "Winter loop 2.ogg"})
        out.File(std::string("Sound/") + name, sound);
    out.Text("swift.x", kSwiftModel);
}
