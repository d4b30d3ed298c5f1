// The stage: the order in which a press reaches clips and buttons, button looks, visibility,
// enter-frame order, variables, and the movie's ways out.
#include <movie/MovieButton.h>
#include <movie/MoviePicture.h>
#include <movie/MovieStage.h>
#include <movie/MovieTextField.h>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Writes the events it receives into a log shared with the other clips and the button handlers, so
// a test can compare the order across all of them.
class Recorder : public MovieClip {
public:
    Recorder(std::string name, std::vector<std::string>& log) : MovieClip(std::move(name)), log(log) {}
    void OnEnterFrame() override { log.push_back(Name() + " frame"); }
    void OnMouseDown() override { log.push_back(Name() + " down"); }
    void OnMouseUp() override { log.push_back(Name() + " up"); }

private:
    std::vector<std::string>& log;
};

class MovieStageTest : public ::testing::Test {
protected:
    // Builds a root holding a page at (100, 50) with two overlapping buttons. In stage coordinates
    // lower covers x 100 to 140 and upper x 120 to 160, both y 50 to 70. Upper is added last,
    // which puts it on top where they overlap.
    MovieStageTest()
    {
        auto root = std::make_unique<Recorder>("root", log);
        page = root->Add<Recorder>("page", log);
        page->x = 100;
        page->y = 50;
        lower = page->Add<MovieButton>("lower", 40, 20);
        upper = page->Add<MovieButton>("upper", 40, 20);
        upper->x = 20;
        for (MovieButton* button : {lower, upper}) {
            button->onPress = [this, button] { log.push_back(button->Name() + " press"); };
            button->onRelease = [this, button] { log.push_back(button->Name() + " release"); };
            for (auto look : {MovieButton::Look::Normal, MovieButton::Look::Over, MovieButton::Look::Pressed})
                button->SetLook<MovieClip>(look);
        }
        stage = std::make_unique<MovieStage>(std::move(root));
    }

    // Declared before the stage, so it is destroyed after it; the recorders in the stage hold
    // references to this vector.
    std::vector<std::string> log;
    // These three point into the clip tree that the stage owns. Moving the root into the stage
    // moves its unique_ptr and not the clips, so the pointers stay valid as long as the stage
    // lives.
    Recorder* page;
    MovieButton* lower;
    MovieButton* upper;
    std::unique_ptr<MovieStage> stage;
};

TEST_F(MovieStageTest, PressReachesEveryClipThenTheTopmostButton)
{
    // Page coordinates (30, 5) lie in both buttons, yet upper alone is pressed. The clips' own
    // handlers run first, parents before children.
    stage->MouseDown(130, 55);
    stage->MouseUp(130, 55);
    EXPECT_EQ(log, (std::vector<std::string>{"root down", "page down", "upper press", "root up", "page up", "upper release"}));
}

TEST_F(MovieStageTest, ReleaseAwayFromThePressedButtonIsNoRelease)
{
    // The press at page coordinates (5, 5) hits lower alone. The release hits nothing, so the log
    // ends with the page's own event and has no "lower release".
    stage->MouseDown(105, 55);
    stage->MouseUp(300, 300);
    EXPECT_EQ(log.back(), "page up");
}

TEST_F(MovieStageTest, HiddenClipsHoldNoButtonsButStillHearTheMouse)
{
    // The point is the one that presses upper in the first test, so the missing "upper press"
    // comes from the hidden page.
    page->visible = false;
    stage->MouseDown(130, 55);
    EXPECT_EQ(log, (std::vector<std::string>{"root down", "page down"}));
}

TEST_F(MovieStageTest, LooksFollowThePointer)
{
    stage->MouseMove(105, 55);
    EXPECT_EQ(lower->CurrentLook(), MovieButton::Look::Over);
    stage->MouseDown(105, 55);
    EXPECT_EQ(lower->CurrentLook(), MovieButton::Look::Pressed);
    stage->MouseMove(300, 300);
    EXPECT_EQ(lower->CurrentLook(), MovieButton::Look::Normal);
    // The pointer left the button before the release, so letting go must not bring back the Over
    // look.
    stage->MouseUp(300, 300);
    EXPECT_EQ(lower->CurrentLook(), MovieButton::Look::Normal);
    // The looks are child clips of the button, and switching works by visibility: one of them must
    // be shown at a time.
    int shown = 0;
    for (const auto& look : lower->Children())
        shown += look->visible;
    EXPECT_EQ(shown, 1);
}

TEST_F(MovieStageTest, FramesReachParentsBeforeChildren)
{
    stage->AdvanceFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"root frame", "page frame"}));
}

TEST_F(MovieStageTest, ClipPointerIsInTheClipsOwnCoordinates)
{
    // For x, 130 less the page's 100 and the button's 20 is 10; for y, 75 less 50 is 25. That is
    // below the 20 high button, so the pointer is reported outside the clip as well.
    stage->MouseMove(130, 75);
    EXPECT_EQ(upper->MouseX(), 10);
    EXPECT_EQ(upper->MouseY(), 25);
}

TEST_F(MovieStageTest, FieldsShowTheVariableTheyAreBoundTo)
{
    MovieTextField field("field", 50, 20, MovieTextFormat{}, "own");
    EXPECT_EQ(field.Shown(), "own");
    // Bound before the variable is given its value: the field has to read the variable when asked,
    // not copy it at binding. Its own text then no longer shows.
    field.Bind(&stage->Root(), "res");
    stage->SetVariable("res", "800 by 600|0");
    EXPECT_EQ(field.Shown(), "800 by 600|0");
}

TEST_F(MovieStageTest, FSCommandAddressesGoToTheHost)
{
    std::vector<std::string> commands;
    stage->onFSCommand = [&](const std::string& command, const std::string& argument) {
        commands.push_back(command + "(" + argument + ")");
    };
    // The prefix is cut off the command, the second parameter arrives unchanged as the argument,
    // and an empty argument still makes a call.
    stage->GetURL("FSCommand:SaveSettings", "2|0|1|10");
    stage->GetURL("FSCommand:Quit", "");
    EXPECT_EQ(commands, (std::vector<std::string>{"SaveSettings(2|0|1|10)", "Quit()"}));
}

TEST_F(MovieStageTest, OtherAddressesOpenWithTheDesktopOpenerAsOneArgument)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("movie-open-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path record = folder / "opened";
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
    stage->base = "/install folder";
    // The spaces and the semicolon would split the address if it went through a shell unquoted. A
    // count of 1 and the whole path prove that it did not, and that base was put in front.
    stage->GetURL("READ ME.md;rm -rf x", "_blank");
    setenv("PATH", path.c_str(), 1);
    std::string count;
    std::string argument;
    // The opener runs as a process of its own, so its record is awaited for up to 200 times 10 ms,
    // about two seconds. Waiting for the second line avoids taking a half-written record.
    for (int i = 0; i < 200 && argument.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::getline(in, count);
        std::getline(in, argument);
    }
    fs::remove_all(folder);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, "/install folder/READ ME.md;rm -rf x");
}

TEST(MoviePicture, DecodesPicturesAndRefusesOtherData)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    std::vector<Uint8> bmp(4096);
    SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0);
    // The position after saving is the file's length, as the buffer is larger than the file. It
    // has to be read before the stream is closed.
    const auto size = static_cast<std::size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);

    MoviePicture picture("picture", 16, 8);
    EXPECT_TRUE(picture.Load(bmp.data(), size));
    EXPECT_TRUE(picture.Loaded());
    // 40 bytes end inside the BMP headers, which take at least 54. The failed load must also drop
    // the picture loaded before it.
    EXPECT_FALSE(picture.Load(bmp.data(), 40)) << "a cut picture";
    EXPECT_FALSE(picture.Loaded());
    const char noise[] = "this is no picture";
    EXPECT_FALSE(picture.Load(noise, sizeof noise));
    EXPECT_FALSE(picture.Load(nullptr, 0));
    // The limit holds for each side separately: the largest side itself loads, one pixel more is
    // refused in width and in height.
    for (const auto& [w, h, loads] : {std::tuple{MoviePicture::kLargestSide, 2, true},
                                      std::tuple{MoviePicture::kLargestSide + 1, 2, false},
                                      std::tuple{2, MoviePicture::kLargestSide + 1, false}}) {
        SDL_Surface* side = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        // BMP rows are padded to a multiple of four bytes: 2 pixels take 6 bytes, and (6 + 3) / 4
        // * 4 gives 8. The extra 4096 leave room for the headers.
        std::vector<Uint8> file(static_cast<std::size_t>((w * 3 + 3) / 4 * 4) * h + 4096);
        SDL_RWops* into = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
        ASSERT_EQ(SDL_SaveBMP_RW(side, into, 0), 0);
        const auto written = static_cast<std::size_t>(SDL_RWtell(into));
        SDL_RWclose(into);
        SDL_FreeSurface(side);
        EXPECT_EQ(picture.Load(file.data(), written), loads) << w << " by " << h;
    }
    // A PNG whose chunks fit decodes; one whose chunk states more bytes than follow is refused
    // (the PNG library would otherwise checksum gigabytes past the end).
    surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    std::vector<Uint8> png(4096);
    out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    ASSERT_EQ(IMG_SavePNG_RW(surface, out, 0), 0);
    png.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(picture.Load(png.data(), png.size()));
    std::vector<Uint8> overlong = png;
    // The 8-byte signature and the 25-byte header chunk end at 33. Chunk lengths are big-endian,
    // so 0xFF in this first byte states over four billion bytes.
    overlong[33] = 0xFF; // the length of the chunk after the 25-byte header chunk
    EXPECT_FALSE(picture.Load(overlong.data(), overlong.size()));
    // The end chunk has no data and takes 12 bytes: length, type and checksum, four each.
    EXPECT_FALSE(picture.Load(png.data(), png.size() - 12)) << "no end chunk";
    // A picture SDL_image reads, but of a kind the movie's pictures never are.
    const char svg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
    EXPECT_FALSE(picture.Load(svg, sizeof svg - 1));
}

} // namespace
