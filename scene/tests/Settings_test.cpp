// The scene engine reading "settings.xml" and writing it back: the rotation of the scene and the
// renumbering of the scenes, the display mode, the values read as sscanf reads them, the bird
// counts held in bounds, and the file left whole when it is missing, damaged or cannot be replaced.
#include "SceneContent.h"

#include <scene/CTalveraEngine.h>

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and engine, since the test framework builds a new fixture object
// for every test. A test writes settings.xml, calls ReadSettings, then checks both the engine's
// fields and the file, because the one call reads the settings and also writes the rotation back.
class Settings : public testing::Test {
protected:
    void SetUp() override { engine.installDir = folder.string(); }

    // A file with the three modes 640 x 480 x 16, 800 x 600 x 32, 1024 x 768 x 32 and the scene
    // values of the text given (the elements under scene).
    void Write(const std::string& videoValue, const std::string& scene)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine opens it.
        std::ofstream(folder / "settings.xml")
            << "<?xml version=\"1.0\" ?>\n<talvera>\n"
            << "  <videomode value=\"" << videoValue << "\">\n"
            << "    <mode id=\"0\" width=\"640\" height=\"480\" colordepth=\"16\" />\n"
            << "    <mode id=\"1\" width=\"800\" height=\"600\" colordepth=\"32\" />\n"
            << "    <mode id=\"2\" width=\"1024\" height=\"768\" colordepth=\"32\" />\n"
            << "  </videomode>\n  <scene>\n"
            << scene << "  </scene>\n</talvera>\n";
    }
    void WriteScene(const std::string& scene) { Write("1", scene); }

    std::string FileText() const
    {
        // The text comes back unparsed, so even a damaged file can be compared byte for byte. A
        // file that cannot be opened gives an empty text.
        std::ifstream in(folder / "settings.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The `last` of the file's index element, or "" when it has none.
    std::string Last() const
    {
        // Parsing instead of searching the text keeps the result independent of how the file is
        // laid out after saving. An unparsable file gives a marker that no expected value equals.
        TiXmlDocument document((folder / "settings.xml").c_str());
        if (!document.LoadFile())
            return "<unreadable>";
        // The handle carries a null through the chain, so a missing talvera, scene or index ends
        // as a null element and not as a crash.
        const TiXmlElement* index =
            TiXmlHandle(&document).FirstChild("talvera").FirstChild("scene").FirstChild("index").ToElement();
        // The pointer belongs to the document, so the text is copied into the returned string
        // before the document goes.
        const char* last = index ? index->Attribute("last") : nullptr;
        return last ? last : "";
    }

    TempFolder temp;
    // Refers into temp, so temp has to stay declared before it: members are initialised in the
    // order of declaration.
    const fs::path& folder = temp.path;
    CTalveraEngine engine;
};

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct RotationCase {
    const char* name;
    const char* index;  // the index element
    int scene;          // sceneIndex afterwards
    const char* last;   // the file's last afterwards
};

class Rotation : public Settings, public testing::WithParamInterface<RotationCase> {};

TEST_P(Rotation, PicksTheSceneAndWritesLast)
{
    WriteScene(std::string("    ") + GetParam().index + "\n");
    engine.ReadSettings();
    EXPECT_EQ(engine.sceneIndex, GetParam().scene);
    EXPECT_EQ(Last(), GetParam().last);
}

// With index 0 or one out of range, the scene after last is taken, from 1 to 3 and round again,
// and written as the new last. The engine numbers the first two scenes the other way round: last 3
// gives file scene 1, which is sceneIndex 2, while last 2 gives 3 in both. A fixed index goes
// through the same renumbering but leaves last alone.
INSTANTIATE_TEST_SUITE_P(
    Scenes, Rotation,
    testing::Values(RotationCase{"AfterTheThirdComesTheFirst", "<index value=\"0\" last=\"3\" />", 2, "1"},
                    RotationCase{"WithoutLastTheFirst", "<index value=\"0\" />", 2, "1"},
                    RotationCase{"LastTooHighStartsAgain", "<index value=\"0\" last=\"7\" />", 2, "1"},
                    RotationCase{"LastNegativeStartsAgain", "<index value=\"0\" last=\"-5\" />", 2, "1"},
                    RotationCase{"AfterTheFirstTheSecond", "<index value=\"0\" last=\"1\" />", 1, "2"},
                    RotationCase{"AfterTheSecondTheThird", "<index value=\"0\" last=\"2\" />", 3, "3"},
                    RotationCase{"IndexOutsideTheRangeRotates", "<index value=\"9\" last=\"1\" />", 1, "2"},
                    RotationCase{"FixedFirstIsTheEnginesSecond", "<index value=\"1\" last=\"1\" />", 2, "1"},
                    RotationCase{"FixedSecondIsTheEnginesFirst", "<index value=\"2\" />", 1, ""},
                    RotationCase{"FixedThirdStays", "<index value=\"3\" last=\"2\" />", 3, "2"}),
    [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST_F(Settings, SuccessiveStartsShowTheScenesInTurn)
{
    WriteScene("    <index value=\"0\" last=\"1\" />\n");
    std::string lasts;
    std::string scenes;
    // A new engine for each start means that only the file carries the rotation on. From last 1
    // the starts write 2, 3, 1, which the engine shows as scenes 1, 3, 2.
    for (int start = 0; start < 3; ++start) {
        CTalveraEngine next;
        next.installDir = folder.string();
        next.ReadSettings();
        lasts += Last();
        scenes += std::to_string(next.sceneIndex);
    }
    EXPECT_EQ(lasts, "231");
    EXPECT_EQ(scenes, "132");
}

struct ModeCase {
    const char* name;
    const char* value;
    unsigned width, height, bits;
};

class DisplayMode : public Settings, public testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayMode, IsTheModeAtThatPosition)
{
    Write(GetParam().value, "");
    engine.ReadSettings();
    EXPECT_EQ(engine.width, GetParam().width);
    EXPECT_EQ(engine.height, GetParam().height);
    EXPECT_EQ(engine.bitsPerPixel, GetParam().bits);
}

// The value counts positions in the list from 0. One past the end, below zero or without a number
// must end in 800 x 600 x 32.
INSTANTIATE_TEST_SUITE_P(
    Modes, DisplayMode,
    testing::Values(ModeCase{"Third", "2", 1024, 768, 32}, ModeCase{"First", "0", 640, 480, 16},
                    ModeCase{"BeyondTheList", "3", 800, 600, 32}, ModeCase{"Negative", "-1", 800, 600, 32},
                    ModeCase{"NotANumber", "x", 800, 600, 32}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(Settings, AModeWithoutColourDepthKeeps32Bits)
{
    std::ofstream(folder / "settings.xml") << "<talvera><videomode value=\"0\">"
                                              "<mode id=\"0\" width=\"640\" height=\"480\" /></videomode></talvera>";
    // Set beforehand so that the check fails if the absent attribute overwrites the field. The
    // width of 640 shows that the mode itself was taken.
    engine.bitsPerPixel = 32;
    engine.ReadSettings();
    EXPECT_EQ(engine.width, 640u);
    EXPECT_EQ(engine.bitsPerPixel, 32u);
}

struct ValueCase {
    const char* text;
    int expected;  // the ducks afterwards; the constructor's value is 4
};

class ValueText : public Settings, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueText, ReadsTheLeadingInteger)
{
    WriteScene(std::string("    <ducks value=\"") + GetParam().text + "\" />\n");
    engine.ReadSettings();
    EXPECT_EQ(engine.duckCount, GetParam().expected);
}

// Reading stops at the first character that cannot belong to an integer, so 3.9 gives 3, and text
// without a leading number keeps the 4. The -2 passes through: the bound on the bird counts is an
// upper one.
INSTANTIATE_TEST_SUITE_P(Texts, ValueText,
                         testing::Values(ValueCase{"12abc", 12}, ValueCase{"3.9", 3}, ValueCase{"  7", 7},
                                         ValueCase{"-2", -2}, ValueCase{"abc", 4}, ValueCase{"", 4}));

TEST_F(Settings, EveryValueReachesItsField)
{
    // The file lists summer first, but seasonLength starts with winter, then spring, summer and
    // autumn. The four lengths all differ, as do the three bird counts, so a swapped pair would
    // show.
    WriteScene("    <summer value=\"45\" /><autumn value=\"50\" /><winter value=\"35\" /><spring value=\"40\" />\n"
               "    <index value=\"3\" /><geese value=\"2\" /><ducks value=\"5\" /><martins value=\"7\" />\n"
               "    <sound value=\"1\" /><music value=\"0\" />\n");
    engine.ReadSettings();
    EXPECT_EQ(engine.seasonLength[0], 35);
    EXPECT_EQ(engine.seasonLength[1], 40);
    EXPECT_EQ(engine.seasonLength[2], 45);
    EXPECT_EQ(engine.seasonLength[3], 50);
    EXPECT_EQ(engine.gooseCount, 2);
    EXPECT_EQ(engine.duckCount, 5);
    EXPECT_EQ(engine.martinCount, 7);
    EXPECT_EQ(engine.soundEnabled, 1);
    EXPECT_EQ(engine.musicEnabled, 0);
}

TEST_F(Settings, BirdCountsPastTwiceTheOfferAreHeldAtTwenty)
{
    // 21 is the first value past the bound, and 2147483647 the largest a 32-bit int holds.
    WriteScene("    <geese value=\"2147483647\" /><ducks value=\"21\" /><martins value=\"1000000\" />\n");
    engine.ReadSettings();
    EXPECT_EQ(engine.gooseCount, 20);
    EXPECT_EQ(engine.duckCount, 20);
    EXPECT_EQ(engine.martinCount, 20);
}

TEST_F(Settings, SeasonsOfNoLengthLastThirtySeconds)
{
    // Zero and negative lengths are replaced, while 1, the shortest valid length, is kept.
    WriteScene("    <winter value=\"0\" /><spring value=\"-10\" /><summer value=\"1\" />\n");
    engine.ReadSettings();
    EXPECT_EQ(engine.seasonLength[0], 30);
    EXPECT_EQ(engine.seasonLength[1], 30);
    EXPECT_EQ(engine.seasonLength[2], 1);
}

TEST_F(Settings, TheFileWrittenBackDiffersOnlyInLast)
{
    WriteScene("    <summer value=\"45\" /><index value=\"0\" last=\"2\" /><music value=\"1\" />\n");
    std::string before = FileText();
    engine.ReadSettings();
    const std::string after = FileText();
    const std::size_t at = before.find("last=\"2\"");
    // Replacing at npos would throw, so the test stops here if the text is not found. The 8 below
    // is the length of the replaced attribute, quotes included.
    ASSERT_NE(at, std::string::npos);
    before.replace(at, 8, "last=\"3\"");
    // Both texts go through the same parser and printer, so differences in spacing do not count,
    // but any changed element, attribute or order does.
    TiXmlDocument expected;
    expected.Parse(before.c_str());
    TiXmlDocument written;
    written.Parse(after.c_str());
    TiXmlPrinter expectedText;
    TiXmlPrinter writtenText;
    expected.Accept(&expectedText);
    written.Accept(&writtenText);
    EXPECT_EQ(std::string(writtenText.CStr()), std::string(expectedText.CStr()));
}

TEST_F(Settings, TheReplacedFileKeepsItsPermissionsAndLeavesNoTemporaryFile)
{
    // Index 0 makes the engine write the file; with a fixed scene last would not change.
    WriteScene("    <index value=\"0\" last=\"1\" />\n");
    fs::permissions(folder / "settings.xml", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    engine.ReadSettings();
    EXPECT_EQ(fs::status(folder / "settings.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The folder held only settings.xml, so a count above one means that something was left beside
    // it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(Settings, AMissingFileLeavesTheFieldsAndIsNotCreated)
{
    engine.ReadSettings();
    // These are the values the constructor gives.
    EXPECT_EQ(engine.sceneIndex, 3);
    EXPECT_EQ(engine.duckCount, 4);
    EXPECT_EQ(engine.width, 800u);
    EXPECT_FALSE(fs::exists(folder / "settings.xml"));
}

TEST_F(Settings, ADamagedFileLeavesTheFieldsAndIsNotWritten)
{
    // The text breaks off inside the ducks element, after a complete index. Had the readable part
    // been used, the rotation would give sceneIndex 1 and the ducks would be 9.
    const std::string damaged = "<talvera><scene><index value=\"0\" last=\"1\" /><ducks value=\"9\"";
    std::ofstream(folder / "settings.xml") << damaged;
    engine.ReadSettings();
    EXPECT_EQ(engine.duckCount, 4);
    EXPECT_EQ(engine.sceneIndex, 3);
    EXPECT_EQ(FileText(), damaged);
}

} // namespace
