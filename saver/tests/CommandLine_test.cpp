/*
 * Hands ParseCommandLine whole command lines, program path included, and checks the mode it
 * returns and the window number it leaves in the saver. Each table row is one line with both
 * expected results.
 */
#include <saver/CSaver.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Saver : CSaver {};

struct LineCase {
    const char* name;
    const char* line;
    SaverMode mode;
    // 0 where the line has no number or its switch takes none.
    std::int32_t windowNumber;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }


class CommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, GivesModeAndWindowNumber)
{
    Saver saver;
    // No row expects 99, so a parser that left the old number in place would fail even on lines
    // without one.
    saver.windowNumber = 99;
    EXPECT_EQ(saver.ParseCommandLine(GetParam().line), GetParam().mode);
    EXPECT_EQ(saver.windowNumber, GetParam().windowNumber);
}

// A quoted path is skipped up to its closing quote, so the dash in my-saver is no switch. Outside
// quotes the first slash or dash decides: foo-bar gives the unknown letter b, hence SAVER_RUN, and
// the later /c is not looked at. The letter must follow directly, and -77 reads as 77 because only
// digits count.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLine,
    testing::Values(
        LineCase{"QuotedPathWithBlanksThenPreview", "\"C:\\Program Files\\My Saver\\saver.scr\" /p 1234",
                 SAVER_PREVIEW, 1234},
        LineCase{"PreviewWithColon", "saver.scr /P:1234", SAVER_PREVIEW, 1234},
        LineCase{"PathWithoutBlank", "C:\\Windows\\saver.scr", SAVER_RUN, 0},
        LineCase{"PathThenS", "saver.scr /s", SAVER_RUN, 0},
        LineCase{"DashC", "saver.scr -c", SAVER_CONFIGURE, 0},
        LineCase{"ConfigureWithNumber", "saver.scr /c:5", SAVER_CONFIGURE, 5},
        LineCase{"UnknownLetter", "saver.scr /x", SAVER_RUN, 0},
        LineCase{"BlankAfterSlash", "saver.scr / p 12", SAVER_RUN, 0},
        LineCase{"SignIsSkipped", "saver.scr /p -77", SAVER_PREVIEW, 77},
        LineCase{"DashInsideAWordIsTheSwitch", "saver.scr foo-bar /c", SAVER_RUN, 0},
        LineCase{"QuotedPathWithDashThenT", "\"C:\\my-saver.scr\"/t", SAVER_T, 0},
        LineCase{"QuotedPathWithoutClosingQuote", "\"C:\\my saver.scr /p 5", SAVER_RUN, 0},
        LineCase{"PasswordChange", "saver.scr /a 4711", SAVER_CHANGE_PASSWORD, 4711},
        LineCase{"LetterM", "saver.scr -M", SAVER_M, 0},
        LineCase{"PreviewWithoutNumber", "saver.scr /p", SAVER_PREVIEW, 0},
        LineCase{"NumberOnlyForItsLetters", "saver.scr /t 55", SAVER_T, 0},
        LineCase{"EmptyLine", "", SAVER_RUN, 0}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
