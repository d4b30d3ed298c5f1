// The settings movie's logic on the stage, without a window: a host that answers as the
// settings window would, frames stepped one by one and presses at the controls' places.
#include <settings/movie/AboutPage.h>
#include <settings/movie/MovieDecoration.h>
#include <settings/movie/MovieDropDown.h>
#include <settings/movie/ScenePage.h>
#include <settings/movie/SettingsMovie.h>
#include <settings/movie/SettingsPage.h>
#include <settings/movie/VideoPage.h>

#include <movie/MovieStage.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Runs the settings movie on a bare stage and plays the host for it. A command from the movie
// reaches onFSCommand, which notes it in sent and at once sets the root variables listed for it in
// answers; the movie uses them in the frames that follow. Tests therefore change answers before
// the first Frames call, then step frames, press controls through stage coordinates, and check the
// pages or the lines in sent. Most of them clear sent after start-up, so that only the commands of
// the step under test remain.
class SettingsMovieTest : public ::testing::Test {
protected:
    SettingsMovieTest()
    {
        // The pointer is taken before the stage becomes the owner; movie is valid only as long as
        // stage lives.
        auto made = std::make_unique<SettingsMovie>();
        movie = made.get();
        stage = std::make_unique<MovieStage>(std::move(made));
        stage->onFSCommand = [this](const std::string& command, const std::string& argument) {
            // A command without an argument is noted bare, as "Quit"; one with an argument gets a
            // single space between, as "SaveVideo |".
            sent.push_back(argument.empty() ? command : command + " " + argument);
            // The lookup happens when the command arrives, so a test may change an answer midway.
            // For a command with no entry, operator[] adds an empty list and no variable is set.
            for (const auto& [variable, value] : answers[command])
                stage->SetVariable(variable, value);
        };
        // The last part of res is the zero-based position of the current size, so 1 means 1024 by
        // 768; col 1 means 32 bits.
        answers["GetResolutions"] = {{"res", "800 by 600|1024 by 768|1280 by 1024|1"}, {"col", "1"}};
        answers["GetSettings"] = {{"st", "4|4|2|10"}};
        answers["GetScene"] = {{"sc", "120|90|300|30|1"}};
        answers["Test"] = {{"test", "done"}};
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            stage->AdvanceFrame();
    }
    // A press and release at a stage point, with no frame between them.
    void Click(double x, double y)
    {
        stage->MouseDown(x, y);
        stage->MouseUp(x, y);
    }
    void Click(const MovieButton& button) { Click(button.StageX() + button.width / 2, button.StageY() + button.height / 2); }
    void Show(int page)
    {
        // The frame after the press gives the newly shown page a step before the test looks at it.
        Click(movie->Tab(page));
        Frames(1);
    }
    bool WasSent(const std::string& line) const { return std::find(sent.begin(), sent.end(), line) != sent.end(); }
    int CountSent(const std::string& line) const { return static_cast<int>(std::count(sent.begin(), sent.end(), line)); }

    SettingsMovie* movie;
    std::unique_ptr<MovieStage> stage;
    // Maps a command to the root variables it sets, as pairs of name and value, applied in list
    // order.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> answers;
    std::vector<std::string> sent;
};

TEST_F(SettingsMovieTest, EveryPageAsksOnceAtItsFirstFrameEvenWhileHidden)
{
    // Three frames pass but each request may appear once, so a page that asked again in its second
    // frame would fail here.
    Frames(3);
    EXPECT_EQ(sent, (std::vector<std::string>{"GetResolutions", "GetSettings", "GetScene"}));
    EXPECT_TRUE(movie->About().visible);
    EXPECT_FALSE(movie->Video().visible);
}

TEST_F(SettingsMovieTest, TabsShowTheirPagesAndHighlights)
{
    // The order starts away from the About page, which is the one shown at first, and ends on it,
    // so each press has to change the page.
    const std::pair<int, MovieClip*> pages[] = {
        {1, &movie->Video()}, {3, &movie->Scene()}, {2, &movie->Settings()}, {0, &movie->About()}};
    for (const auto& [number, page] : pages) {
        Show(number);
        EXPECT_EQ(movie->selected, number);
        EXPECT_TRUE(page->visible);
        int shown = 0;
        // Adding up the visible flags catches an old page that stays on screen beside the new one.
        for (MovieClip* other : {static_cast<MovieClip*>(&movie->About()), static_cast<MovieClip*>(&movie->Video()),
                                 static_cast<MovieClip*>(&movie->Settings()), static_cast<MovieClip*>(&movie->Scene())})
            shown += other->visible;
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(SettingsMovieTest, AnswersFillEveryPage)
{
    Frames(2);
    EXPECT_EQ(movie->Video().GetVariable("txtRes"), "1024 by 768");
    EXPECT_EQ(movie->Video().GetVariable("txtCol"), "32");
    EXPECT_EQ(movie->Settings().Geese().Val(), "4");
    EXPECT_EQ(movie->Settings().Martins().Val(), "2");
    EXPECT_TRUE(movie->Settings().Sound().Checked());
    EXPECT_FALSE(movie->Settings().Music().Checked());
    // Seasons arrive in seconds and show as minutes and seconds: 120 gives 2:00 and 90 gives 1:30.
    EXPECT_EQ(movie->Scene().Season(0).Val(), "2:00");
    EXPECT_EQ(movie->Scene().Season(1).Val(), "1:30");
    EXPECT_EQ(movie->Scene().Season(2).Val(), "5:00");
    EXPECT_EQ(movie->Scene().Season(3).Val(), "0:30");
    EXPECT_TRUE(movie->Scene().SceneBox(0).Checked());
    EXPECT_EQ(stage->Root().GetVariable("st"), "") << "cleared once used";
    EXPECT_EQ(stage->Root().GetVariable("sc"), "");
}

TEST_F(SettingsMovieTest, OkSendsTheThreeRecordsInOrderAndCancelOnlyQuits)
{
    Frames(2);
    sent.clear();
    Click(movie->Ok());
    // The three records repeat the answers unchanged, apart from the video record, which carries
    // the chosen texts in place of the list and its position.
    EXPECT_EQ(sent, (std::vector<std::string>{"SaveVideo 1024 by 768|32", "SaveSettings 4|4|2|10",
                                              "SaveScene 120|90|300|30|1"}));
    sent.clear();
    Click(movie->Cancel());
    EXPECT_EQ(sent, (std::vector<std::string>{"Quit"}));
}

TEST_F(SettingsMovieTest, WithoutAnswersTheDefaultsAndEmptyRecordsAreSent)
{
    // This has to come before the first frame, because the pages ask for their values there and do
    // not ask again by themselves.
    answers.clear();
    Frames(2);
    EXPECT_EQ(movie->Settings().Geese().Val(), "3");
    EXPECT_EQ(movie->Scene().Season(0).Val(), "") << "counters stay empty and inert";
    sent.clear();
    Click(movie->Ok());
    EXPECT_EQ(sent, (std::vector<std::string>{"SaveVideo |", "SaveSettings 3|3|1|00", "SaveScene ||||"}));
}

TEST_F(SettingsMovieTest, HoldingPlusRaisesASeasonBy60SecondsPerSecondAndStopsAt300)
{
    answers["GetScene"] = {{"sc", "30|90|300|30|1"}};
    Frames(1);
    Show(3);
    MovieCounter& summer = movie->Scene().Season(0);
    stage->MouseDown(summer.Inc().StageX() + 5, summer.Inc().StageY() + 5);
    // One second of frames takes 30 to 90. The four seconds after the release would add 240 and
    // reach 330, so it is the limit that stops the count at 300.
    Frames(MovieStage::FrameRate);
    EXPECT_EQ(summer.cnt, "90");
    EXPECT_EQ(summer.Val(), "1:30");
    // Let go away from the button: it keeps stepping until the limit.
    stage->MouseUp(5, 5);
    Frames(4 * MovieStage::FrameRate);
    EXPECT_EQ(summer.cnt, "300");
    EXPECT_EQ(summer.Val(), "5:00");
    // A fresh press at the limit must not push the value over it either.
    Click(summer.Inc());
    Frames(1);
    EXPECT_EQ(summer.cnt, "300");
}

TEST_F(SettingsMovieTest, OffGridValueCannotGoBelowTheMinimumAndStopsBelowTheMaximum)
{
    // Each field tries another kind of input: 33 lies off the grid, 400 is above the maximum,
    // 12abc is no number, and 125 is in range but no round half minute.
    answers["GetScene"] = {{"sc", "33|400|12abc|125|2"}};
    Frames(1);
    Show(3);
    MovieCounter& summer = movie->Scene().Season(0);
    EXPECT_EQ(movie->Scene().Season(1).Val(), "5:00") << "above the maximum shows as the maximum";
    EXPECT_EQ(movie->Scene().Season(3).Val(), "2:05");
    stage->MouseDown(summer.Dec().StageX() + 5, summer.Dec().StageY() + 5);
    Frames(3);
    stage->MouseUp(summer.Dec().StageX() + 5, summer.Dec().StageY() + 5);
    // A step of 5 down would give 28, under the minimum of 30, so the value stays where it is and
    // is not pulled to 30.
    EXPECT_EQ(summer.cnt, "33");
    stage->MouseDown(summer.Inc().StageX() + 5, summer.Inc().StageY() + 5);
    Frames(60);
    // From 33, 53 steps of 5 give 298. One more would be 303, over the maximum, so the counter
    // stops short and does not snap to 300.
    EXPECT_EQ(summer.cnt, "298");
    MovieCounter& winter = movie->Scene().Season(2);
    EXPECT_EQ(winter.cnt, "12abc") << "a text that is no number stays as it came";
}

TEST_F(SettingsMovieTest, BirdCountersGoFromZeroToTen)
{
    // 12 is over the maximum of ten and 0 is already the minimum. The flags 01 mean sound off and
    // music on.
    answers["GetSettings"] = {{"st", "12|0|2|01"}};
    Frames(1);
    Show(2);
    SettingsPage& page = movie->Settings();
    EXPECT_EQ(page.Geese().Val(), "10");
    stage->MouseDown(page.Ducks().Dec().StageX() + 5, page.Ducks().Dec().StageY() + 5);
    Frames(3);
    stage->MouseUp(page.Ducks().Dec().StageX() + 5, page.Ducks().Dec().StageY() + 5);
    EXPECT_EQ(page.Ducks().cnt, "0");
    // Pressing both boxes turns 01 into 10, which shows in the record that sound comes first and
    // music second.
    Click(page.Sound());
    Click(page.Music());
    sent.clear();
    // Saving the page directly, without OK, sends its record alone.
    page.Save();
    EXPECT_EQ(sent, (std::vector<std::string>{"SaveSettings 10|0|2|10"}));
}

TEST_F(SettingsMovieTest, OneSceneBoxIsTickedAndStandsForItsIndex)
{
    answers["GetScene"] = {{"sc", "120|90|300|30|0"}};
    Frames(1);
    Show(3);
    ScenePage& page = movie->Scene();
    EXPECT_TRUE(page.SceneBox(3).Checked()) << "0 is rotation";
    // Boxes are numbered from 0, but the first three stand for indices 1 to 3 and the last for
    // index 0.
    const char indices[] = {'1', '2', '3', '0'};
    for (int box = 0; box < 4; ++box) {
        Click(page.SceneBox(box));
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(page.SceneBox(other).Checked(), other == box);
        EXPECT_EQ(page.SceneIndex(), std::string(1, indices[box]));
    }
}

TEST_F(SettingsMovieTest, PressOnAnOpenListChoosesTheRowAndPressesNothingUnderIt)
{
    // Four sizes make the list long enough to reach down over the colour-depth button.
    answers["GetResolutions"] = {{"res", "640 by 480|800 by 600|1024 by 768|1280 by 1024|2"}, {"col", "1"}};
    Frames(1);
    Show(1);
    VideoPage& page = movie->Video();
    MovieDropDown& list = page.ResList();
    Click(page.ResButton());
    ASSERT_TRUE(list.visible);
    // The press below counts on four rows; with fewer it would miss the list's last row and prove
    // nothing.
    ASSERT_EQ(list.Rows().size(), 4u);
    // The last row lies over the colour-depth button.
    sent.clear();
    Click(page.ColButton());
    EXPECT_FALSE(list.visible);
    EXPECT_FALSE(page.ColList().visible) << "the button under the list was not pressed";
    EXPECT_EQ(page.GetVariable("txtRes"), "1280 by 1024");
    // The index counts the choices from 0, so the fourth size is 3.
    EXPECT_EQ(list.index, 3);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(movie->processed) << "the release clears it";
}

TEST_F(SettingsMovieTest, PressOverOkWhileAListIsOpenOnlyChoosesOrCloses)
{
    Frames(1);
    Show(1);
    VideoPage& page = movie->Video();
    Click(page.ColButton());
    sent.clear();
    // The button would normally send three records; an open list has to take the press first.
    Click(movie->Ok());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(page.ColList().visible);
}

// One press on the open resolution list and the resolution text expected afterwards.
struct ListPress {
    const char* name;
    double row; // in rows of the list from its top; the top row lies over the button
    double x;   // from the list's left
    const char* txtRes;
};

class ListPressTest : public SettingsMovieTest, public ::testing::WithParamInterface<ListPress> {};

TEST_P(ListPressTest, OnlyTheHeightOfThePressCounts)
{
    Frames(1);
    Show(1);
    VideoPage& page = movie->Video();
    MovieDropDown& list = page.ResList();
    Click(page.ResButton());
    // Multiplying by the row height ih turns rows into stage units, so 1.5 is the middle of the
    // row below the top one.
    Click(list.StageX() + GetParam().x, list.StageY() + GetParam().row * list.ih);
    EXPECT_FALSE(list.visible);
    EXPECT_EQ(page.GetVariable("txtRes"), GetParam().txtRes);
}

const ListPress ListPresses[] = {
    {"FirstRow", 1.5, 40, "800 by 600"},
    {"LastRow", 3.9, 40, "1280 by 1024"},
    {"TopRowOverTheButtonOnlyCloses", 0.5, 40, "1024 by 768"},
    {"AboveTheListOnlyCloses", -1.5, 40, "1024 by 768"},
    {"BelowTheRowsOnlyCloses", 4.5, 40, "1024 by 768"},
    {"BesideTheListAtARowChoosesIt", 1.5, -300, "800 by 600"},
};
// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListPressTest, ::testing::ValuesIn(ListPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs a col answer with the depth text it should give: 1 is the 32-bit row, 0 the 16-bit row,
// and a value that names no row leaves the text empty.
class DepthFlagTest : public SettingsMovieTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(DepthFlagTest, ChoosesTheDepthRow)
{
    answers["GetResolutions"] = {{"res", "800 by 600|0"}, {"col", GetParam().first}};
    Frames(1);
    EXPECT_EQ(movie->Video().GetVariable("txtCol"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Cases, DepthFlagTest,
                         ::testing::Values(std::pair{"1", "32"}, std::pair{"0", "16"}, std::pair{"x", ""},
                                           // beyond what an int holds
                                           std::pair{"12806500000", ""}, std::pair{"1e300", ""}),
                         [](const auto& info) { return std::string("col_") + info.param.first; });

TEST_F(SettingsMovieTest, NoCurrentPositionLeavesTheResolutionEmpty)
{
    // The text ends in a separator, so the position is empty; the two sizes before it must still
    // become rows.
    answers["GetResolutions"] = {{"res", "800 by 600|1024 by 768|"}, {"col", "0"}};
    Frames(1);
    EXPECT_EQ(movie->Video().GetVariable("txtRes"), "");
    EXPECT_EQ(movie->Video().ResList().Rows().size(), 2u);
}

TEST_F(SettingsMovieTest, AfterTheTestTheListsAreRebuiltFromTheStoredMode)
{
    Frames(1);
    Show(1);
    VideoPage& page = movie->Video();
    Click(page.ResButton());
    // Only the height of a press on an open list counts, so any x will do; 1.5 rows down is the
    // first choice.
    Click(40, page.ResList().StageY() + 1.5 * page.ResList().ih);
    ASSERT_EQ(page.GetVariable("txtRes"), "800 by 600");
    // The stored mode changed while the self-test ran.
    answers["GetResolutions"] = {{"res", "800 by 600|1024 by 768|1280 by 1024|2"}, {"col", "0"}};
    Click(page.TestButton());
    EXPECT_TRUE(WasSent("Test"));
    // The page sees the test variable in these frames, asks for the resolutions a second time and
    // clears the variable.
    Frames(3);
    EXPECT_EQ(CountSent("GetResolutions"), 2);
    EXPECT_EQ(page.GetVariable("txtRes"), "1280 by 1024");
    EXPECT_EQ(page.GetVariable("txtCol"), "16");
    EXPECT_EQ(stage->Root().GetVariable("test"), "");
    EXPECT_EQ(movie->Settings().Geese().Val(), "4") << "the other pages keep their values";
}

TEST_F(SettingsMovieTest, FailedTestStartChangesNothing)
{
    // With no entry for Test the variable is never set, which is how the movie learns that the
    // self-test did not run.
    answers.erase("Test");
    Frames(1);
    Show(1);
    Click(movie->Video().TestButton());
    Frames(3);
    EXPECT_EQ(CountSent("GetResolutions"), 1);
}

TEST_F(SettingsMovieTest, DecorationParticlesStayInTheirArea)
{
    // The decoration is the root's first child. The cast to a reference below throws if another
    // clip takes that place, and so fails the test.
    const MovieClip& decoration = *stage->Root().Children().front();
    Frames(600);
    const auto& particles = dynamic_cast<const MovieDecoration&>(decoration).Particles();
    // A fixed count keeps the loop from passing over an empty list.
    ASSERT_EQ(particles.size(), 55u);
    for (const auto& p : particles) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, MovieDecoration::AreaWidth);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, MovieDecoration::AreaHeight);
    }
}

} // namespace
