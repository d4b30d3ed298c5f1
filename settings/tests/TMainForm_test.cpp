// The settings window's side of the protocol: start-up, the command table and its edge
// cases, on the real document in a folder of its own and a fake movie control.
#include "FakeShockwaveFlash.h"
#include "SettingsFolder.h"

#include <settings/TMainForm.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

// Exercises the settings window's command handling by sending it commands through a fake movie
// control. Start writes settings.xml, then builds the application and the form on that folder;
// flash->Send plays the movie, and the form's replies appear in flash->variables and, in the order
// they were set, in flash->set. What a save did is judged from the file on disk, read through
// SettingsFolder. FolderApplication makes this possible by naming the test's folder as the
// program's own.
class FolderApplication : public TApplication {
public:
    explicit FolderApplication(std::string folder) : folder(std::move(folder)) {}
    std::string ExeFolder() const override { return folder; }

private:
    std::string folder;
};

// Holds one form at a time; Start may be called again within a test to begin anew on another text.
class MainFormTest : public ::testing::Test {
protected:
    // Starts the window on settings.xml holding text.
    void Start(const std::string& text)
    {
        folder.Write("settings.xml", text);
        // The old form was built on the old application, so it has to go before that is replaced.
        form.reset();
        application = std::make_unique<FolderApplication>(folder.path.string());
        form = std::make_unique<TMainForm>(*application, [this](TForm&) {
            auto made = std::make_unique<FakeShockwaveFlash>();
            // The form takes ownership of the control; flash only looks at it and is set anew with
            // each form.
            flash = made.get();
            return made;
        });
    }

    // The default file with one part of its text replaced.
    static std::string Default(const std::string& pattern = {}, const std::string& replacement = {})
    {
        // The pattern is a regular expression and every match is replaced. A pattern that matches
        // nothing gives the default text back without notice.
        return pattern.empty() ? DefaultSettings : std::regex_replace(DefaultSettings, std::regex(pattern), replacement);
    }

    std::string Answer(const std::string& variable) const
    {
        auto found = flash->variables.find(variable);
        // A variable that was never set is kept apart from one set to an empty text, since both
        // occur as expected results.
        return found == flash->variables.end() ? "(no answer)" : found->second;
    }

    SettingsFolder folder;
    // Declared before form, so the form is destroyed first at the end of a test as well.
    std::unique_ptr<FolderApplication> application;
    std::unique_ptr<TMainForm> form;
    FakeShockwaveFlash* flash = nullptr;
};

TEST_F(MainFormTest, StartUpOpensTheDocumentAndSizesWindowAndMovie)
{
    Start(Default());
    EXPECT_TRUE(form->XML.Active());
    EXPECT_EQ(form->ClientWidth(), 500);
    EXPECT_EQ(flash->width, 500);
    EXPECT_FALSE(flash->menu);
    EXPECT_TRUE(flash->handler);
}

TEST_F(MainFormTest, DamagedFileStopsStartUpAtTheStoredSizeWithNoAnswers)
{
    // The first 300 characters end in the middle of a mode element.
    const std::string damaged = Default().substr(0, 300);
    Start(damaged);
    EXPECT_FALSE(form->XML.Active());
    EXPECT_EQ(form->ClientWidth(), 192);
    EXPECT_EQ(flash->width, 192);
    EXPECT_TRUE(flash->menu);
    EXPECT_FALSE(flash->Send("SaveSettings", "1|1|1|11")) << "the movie's commands are never heard";
    EXPECT_EQ(folder.Read("settings.xml"), damaged);
}

TEST_F(MainFormTest, CommandsAreComparedExactly)
{
    Start(Default());
    // Each text is a near miss: other case, a space at either end, a part of a name. None may be
    // trimmed or folded into a match.
    for (const char* command : {"getsettings", "GETSETTINGS", "GetSettings ", " GetSettings", "Get", "quit"})
        flash->Send(command);
    EXPECT_TRUE(flash->set.empty());
    EXPECT_FALSE(application->Terminated());
    flash->Send("GetSettings");
    EXPECT_EQ(Answer("st"), "4|4|2|10");
}

TEST_F(MainFormTest, ShowMessageShowsTheTextAndAnswersNothing)
{
    Start(Default());
    ::testing::internal::CaptureStderr();
    flash->Send("ShowMessage", "Hello from the movie");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Hello from the movie"), std::string::npos);
    EXPECT_TRUE(flash->set.empty());
}

TEST_F(MainFormTest, GetSceneAnswersTheFiveValues)
{
    Start(Default());
    flash->Send("GetScene");
    EXPECT_EQ(Answer("sc"), "120|90|300|30|1");
}

// A videomode element to put in the file, and the res and col answers it should give.
struct ResolutionCase {
    const char* name;
    const char* videomode;
    const char* res;
    const char* col;
};

class GetResolutionsTest : public MainFormTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(GetResolutionsTest, AnswersDistinctLabelsTheCurrentPositionAndTheDepthFlag)
{
    // In this regular expression syntax a dot does not match a line break, so [^]* is used to span
    // the element's lines.
    Start(Default("<videomode value=\"3\">[^]*</videomode>", GetParam().videomode));
    flash->Send("GetResolutions");
    EXPECT_EQ(Answer("res"), GetParam().res);
    EXPECT_EQ(Answer("col"), GetParam().col);
    // The order is checked only when both answers were set; a case without answers has nothing to
    // compare.
    if (flash->set.size() == 2) {
        EXPECT_EQ(flash->set[0].first, "res");
        EXPECT_EQ(flash->set[1].first, "col");
    }
}

// res lists each size once and ends with the position of the current one. In the first case id 3
// is 1024 by 768 at 32 bits, so the position is 1 and the flag 1. Where two modes share the
// current id, the position follows the last of them, yet the flag is 1 although that last mode has
// 16 bits: the 32-bit mode before it is enough.
const ResolutionCase ResolutionCases[] = {
    {"FourModesOfTwoSizes",
     R"(<videomode value="3"><mode id="0" width="800" height="600" colordepth="16"/><mode id="1" width="800" height="600" colordepth="32"/><mode id="2" width="1024" height="768" colordepth="16"/><mode id="3" width="1024" height="768" colordepth="32"/></videomode>)",
     "800 by 600|1024 by 768|1", "1"},
    {"NoChildren", R"(<videomode value="0"/>)", "", "0"},
    {"NoModeIsCurrent",
     R"(<videomode value="7"><mode id="0" width="800" height="600" colordepth="32"/><mode id="1" width="1024" height="768" colordepth="32"/></videomode>)",
     "800 by 600|1024 by 768|", "0"},
    {"CurrentAt16Bits",
     R"(<videomode value="0"><mode id="0" width="800" height="600" colordepth="16"/><mode id="1" width="800" height="600" colordepth="32"/></videomode>)",
     "800 by 600|0", "0"},
    {"SeveralShareTheCurrentIdTheLastCounts",
     R"(<videomode value="1"><mode id="1" width="800" height="600" colordepth="32"/><mode id="1" width="1024" height="768" colordepth="16"/></videomode>)",
     "800 by 600|1024 by 768|1", "1"},
    {"ChildrenOfAnyName",
     R"(<videomode value="1"><mode id="0" width="640" height="480" colordepth="16"/><size id="1" width="800" height="600" colordepth="32"/></videomode>)",
     "640 by 480|800 by 600|1", "1"},
    {"ModeWithoutWidthSendsNoAnswer",
     R"(<videomode value="0"><mode id="0" width="800" height="600" colordepth="32"/><mode id="1" height="768" colordepth="32"/></videomode>)",
     "(no answer)", "(no answer)"},
    {"NoVideoModeAtAll", "", "", "0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, GetResolutionsTest, ::testing::ValuesIn(ResolutionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, MissingValueSendsNoAnswerAndMissingElementIsCreatedEmpty)
{
    // The element is there but has no value, and one missing value holds back the whole answer.
    Start(Default("<martins value=\"2\" />", "<martins />") );
    flash->Send("GetSettings");
    EXPECT_EQ(Answer("st"), "(no answer)");
    Start(Default("<ducks value=\"4\" />", ""));
    flash->Send("GetSettings");
    EXPECT_EQ(Answer("st"), "(no answer)");
    // Saving the video mode writes the whole document, and with it the ducks element that the
    // request before had added.
    flash->Send("SaveVideo", "800 by 600|16");
    EXPECT_EQ(folder.SceneValue("ducks"), "(none)") << "created empty, saved with the document";
    EXPECT_NE(folder.Read("settings.xml").find("<ducks />"), std::string::npos);
}

// A SaveVideo record and the mode id that should be in the file afterwards.
struct SaveVideoCase {
    const char* name;
    const char* record;
    const char* value;
};

class SaveVideoTest : public MainFormTest, public ::testing::WithParamInterface<SaveVideoCase> {};

TEST_P(SaveVideoTest, StoresTheIdOfTheFirstMatchingModeAndSaves)
{
    // Mode 5 becomes a twin of mode 1, so that two modes match 800 by 600 at 32 bits and none
    // matches 1280 by 1024 at 32.
    Start(Default("<mode id=\"5\"[^>]*>", R"(<mode id="5" width="800" height="600" colordepth="32" />)"));
    // The file is emptied after the form has read it, so the value found later can only come from
    // a save, even where no mode matches and the old 3 is kept.
    folder.Write("settings.xml", "");
    flash->Send("SaveVideo", GetParam().record);
    EXPECT_EQ(folder.VideoModeValue(), GetParam().value);
}

const SaveVideoCase SaveVideoCases[] = {
    {"OneMatch", "1280 by 1024|16", "4"},
    {"TwoModesMatchTheFirstCounts", "800 by 600|32", "1"},
    {"NoMatchKeepsTheValue", "1280 by 1024|32", "3"},
    {"WithoutByMatchesNothing", "1024x768|32", "3"},
    {"EmptyRecord", "|", "3"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SaveVideoTest, ::testing::ValuesIn(SaveVideoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, SaveSettingsStoresTheFiveValuesAsText)
{
    Start(Default());
    // Four fields carry five values: the last holds two digits, sound and then music.
    flash->Send("SaveSettings", "2|0|1|10");
    EXPECT_EQ(folder.SceneValue("geese"), "2");
    EXPECT_EQ(folder.SceneValue("ducks"), "0");
    EXPECT_EQ(folder.SceneValue("martins"), "1");
    EXPECT_EQ(folder.SceneValue("sound"), "1");
    EXPECT_EQ(folder.SceneValue("music"), "0");
    EXPECT_FALSE(application->Terminated());
}

TEST_F(MainFormTest, SaveSceneStoresSavesAndEnds)
{
    Start(Default());
    flash->Send("SaveScene", "125|90|300|35|3");
    EXPECT_EQ(folder.SceneValue("summer"), "125");
    EXPECT_EQ(folder.SceneValue("autumn"), "90");
    EXPECT_EQ(folder.SceneValue("winter"), "300");
    EXPECT_EQ(folder.SceneValue("spring"), "35");
    EXPECT_EQ(folder.SceneValue("index"), "3");
    // Saving the scene is what ends the program; saving the settings does not.
    EXPECT_TRUE(application->Terminated());
}

TEST_F(MainFormTest, ShortSceneRecordLeavesFieldsEmptyAndTakesTheIndexFromTheRest)
{
    Start(Default());
    flash->Send("SaveScene", "120|90");
    EXPECT_EQ(folder.SceneValue("summer"), "120");
    EXPECT_EQ(folder.SceneValue("autumn"), "");
    EXPECT_EQ(folder.SceneValue("winter"), "");
    EXPECT_EQ(folder.SceneValue("spring"), "");
    // After summer only 90 is left, with no separator in it. The other three seasons become empty,
    // and the index takes the 9 at the front of that rest.
    EXPECT_EQ(folder.SceneValue("index"), "9");
}

TEST_F(MainFormTest, SavesKeepTheRestOfTheDocument)
{
    Start(Default());
    flash->Send("SaveSettings", "4|4|2|10");
    // Only the layout may differ: the same values written back give the same document.
    std::string written = folder.Read("settings.xml");
    // The comment, the last attribute and the modes are parts no command sets, so they must come
    // through a save as they were.
    EXPECT_NE(written.find("<!-- installed defaults -->"), std::string::npos);
    EXPECT_NE(written.find(R"(<index value="1" last="2" />)"), std::string::npos);
    EXPECT_NE(written.find(R"(<mode id="5" width="1280" height="1024" colordepth="32" />)"), std::string::npos);
}

TEST_F(MainFormTest, QuitAfterSavesFindsBothChangesInTheFile)
{
    Start(Default());
    flash->Send("SaveVideo", "800 by 600|16");
    flash->Send("SaveSettings", "1|2|3|01");
    // Quit does not save by itself, so both changes must already be in the file; the second save
    // must also keep what the first one stored.
    flash->Send("Quit");
    EXPECT_TRUE(application->Terminated());
    EXPECT_EQ(folder.VideoModeValue(), "0");
    EXPECT_EQ(folder.SceneValue("geese"), "1");
    EXPECT_EQ(folder.SceneValue("music"), "1");
}

TEST_F(MainFormTest, QuitSavesNothing)
{
    Start(Default());
    flash->Send("Quit");
    EXPECT_TRUE(application->Terminated());
    // The comparison is of the raw text, so even a save that only changed the layout would be
    // noticed.
    EXPECT_EQ(folder.Read("settings.xml"), Default());
}

TEST_F(MainFormTest, FailedSaveLeavesTheFileWhole)
{
    Start(Default());
    // Without write permission on the folder no file can be created or renamed in it, which makes
    // the save fail.
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    flash->Send("SaveSettings", "9|9|9|11");
    // The permission is given back before the checks, so that the folder can be changed again when
    // the test is over.
    std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
    // Permission bits do not hold root back, so the unchanged text is expected only for other
    // users.
    if (getuid() != 0) {
        EXPECT_EQ(folder.Read("settings.xml"), Default());
    }
    // Root writes anyway; either way no temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_EQ(entry.path().filename(), "settings.xml");
}

TEST_F(MainFormTest, TestRunsTheSelfTestAndReloadsTheFile)
{
    Start(Default());
    // The self-test stand-in changes the file, as another program could while it runs.
    folder.Write("kivlet.exe",
                 "#!/bin/sh\ncd \"$(dirname \"$0\")\" && touch ran && sed -i 's/<geese value=\"4\"/<geese value=\"7\"/' settings.xml\n",
                 true);
    flash->Send("Test");
    EXPECT_TRUE(std::filesystem::exists(folder.File("ran")));
    EXPECT_EQ(Answer("test"), "done");
    flash->Send("GetSettings");
    // The 7 exists only in the file the script changed; a document kept from start-up would still
    // answer 4.
    EXPECT_EQ(Answer("st"), "7|4|2|10");
}

TEST_F(MainFormTest, TestWithoutSelfTestChangesNothing)
{
    Start(Default());
    // The folder holds no kivlet.exe here, so there is nothing to run, and the open document must
    // stay as it is.
    flash->Send("Test");
    EXPECT_EQ(Answer("test"), "(no answer)");
    EXPECT_TRUE(form->XML.Active());
}

TEST_F(MainFormTest, SelfTestThatDamagesTheFileLeavesNothingToSave)
{
    Start(Default());
    // The script replaces the file with a single unclosed element, which cannot be loaded again.
    folder.Write("kivlet.exe", "#!/bin/sh\necho '<talvera>' > \"$(dirname \"$0\")/settings.xml\"\n", true);
    flash->Send("Test");
    EXPECT_EQ(Answer("test"), "(no answer)");
    flash->Send("SaveSettings", "1|1|1|11");
    // The save must not write the old document over the damaged file; the line break comes from
    // echo.
    EXPECT_EQ(folder.Read("settings.xml"), "<talvera>\n");
}

} // namespace
