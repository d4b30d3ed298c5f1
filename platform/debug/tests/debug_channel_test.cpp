// The debug channels: off by default, switched on by name or all at once, one line per report.
#include <platform/debug_channel.h>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::DebugChannel;
using platform::DebugCall;

namespace {

// Reports one success and one failure under the given setting and returns what reached stderr. A
// null setting removes the variable, which differs from setting it to an empty string.
std::string ReportWith(const char* setting)
{
    if (setting)
        setenv("TALVERA_DEBUG", setting, 1);
    else
        unsetenv("TALVERA_DEBUG");
    testing::internal::CaptureStderr();
    const DebugCall call(DebugChannel::dsound, "IDirectSound::SetSpeakerConfig", 7u, -3, "a");
    EXPECT_EQ(call.Result(0), 0); // a success says nothing
    EXPECT_EQ(call.Failed(-2005401550), -2005401550); // a failure goes back unchanged
    // Cleared again so that the setting does not leak into the next test.
    unsetenv("TALVERA_DEBUG");
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(DebugChannel, PrintsNothingUnlessSwitchedOn) { EXPECT_EQ(ReportWith(nullptr), ""); }

TEST(DebugChannel, PrintsOnlyTheChannelsNamed)
{
    struct Case {
        const char* setting;
        bool prints;
    };
    // "dsoundx" checks that a name must match whole and not just by its start.
    for (const Case& c : {Case{"dsound", true}, Case{"ddraw,dsound", true}, Case{"all", true},
                          Case{"ddraw", false}, Case{"dsoundx", false}, Case{"", false}})
        EXPECT_EQ(!ReportWith(c.setting).empty(), c.prints) << c.setting;
}

TEST(DebugChannel, ALineNamesTheCallItsArgumentsAndItsResult)
{
    // The unsigned 7 prints in hexadecimal and the signed -3 in decimal. The result -2005401550 is
    // 0x88780032 as 32 bits, and the success reported before it adds no line.
    EXPECT_EQ(ReportWith("dsound"), "dsound: IDirectSound::SetSpeakerConfig(0x7, -3, \"a\") -> 0x88780032\n");
}

TEST(DebugChannel, AnUnimplementedPathSaysSo)
{
    setenv("TALVERA_DEBUG", "win32", 1);
    testing::internal::CaptureStderr();
    // The result 0 would be silent through Result, but an unimplemented call is printed whatever
    // it returns.
    EXPECT_EQ(DebugCall(DebugChannel::win32, "GetDC", nullptr).Unimplemented(0), 0);
    unsetenv("TALVERA_DEBUG");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "win32: GetDC((nil)) -> 0: not implemented\n");
}
