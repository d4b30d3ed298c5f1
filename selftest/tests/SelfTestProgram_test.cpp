// The installed kivlet.exe started as the settings program starts it, without arguments, on the
// test run's X server: its exit code on the real device and on devices that draw wrongly or
// cannot make its texture (the device stand-in's test fault, ddraw_test.h).
#include <platform/win32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct ProgramCase {
    const char* name;
    const char* fault; // TALVERA_DDRAW_TEST_FAULT, or none
    DWORD exitCode;
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class SelfTestProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(SelfTestProgram, EndsWithItsResultAsExitCode)
{
    const ProgramCase& c = GetParam();
    if (*c.fault)
        setenv("TALVERA_DDRAW_TEST_FAULT", c.fault, 1);
    else
        unsetenv("TALVERA_DDRAW_TEST_FAULT");
    std::string commandLine = std::string("\"") + KIVLET_PROGRAM + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, c.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

const ProgramCase kCases[] = {
    {"RealDevicePasses", "", 0},
    {"DeviceWithoutTexturesMismatches", "no-textures", 1},
    {"DeviceThatDoesNotClearMismatches", "no-clear", 1},
    {"TextureThatCannotBeMadeGivesNoResult", "no-texture-formats", 2},
};

INSTANTIATE_TEST_SUITE_P(Kivlet, SelfTestProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

} // namespace
