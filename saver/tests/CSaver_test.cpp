// The saver towards the operating system: the password check and the system's screen-saver
// switch, on the real stand-ins (the X server of the test run holds the switch).
#include <saver/CSaver.h>
#include <saver/CSaverEngine.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct Saver : CSaver {
    explicit Saver(SaverMode saverMode) { mode = saverMode; }
};

BOOL SystemSaverActive()
{
    BOOL active = FALSE;
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0));
    return active;
}

void SetSystemSaver(BOOL active)
{
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, active, nullptr, SPIF_SENDWININICHANGE);
}

struct SwitchCase {
    const char* name;
    SaverMode mode;
    BOOL activeBefore;
    BOOL activeWhileRunning;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SystemSaverSwitch : public testing::TestWithParam<SwitchCase> {
protected:
    void TearDown() override { SetSystemSaver(TRUE); }
};

// Run mode switches the system's screen saver off and puts back what it found; other modes
// leave the setting alone but still mark the switch.
TEST_P(SystemSaverSwitch, IsOffWhileRunningAndAsBeforeAfterwards)
{
    const SwitchCase& c = GetParam();
    SetSystemSaver(c.activeBefore);
    Saver saver(c.mode);
    saver.DisableSystemSaver();
    EXPECT_TRUE(saver.saverSwitchedOff);
    EXPECT_EQ(SystemSaverActive(), c.activeWhileRunning);
    saver.RestoreSystemSaver();
    EXPECT_FALSE(saver.saverSwitchedOff);
    EXPECT_EQ(SystemSaverActive(), c.activeBefore);
}

INSTANTIATE_TEST_SUITE_P(Modes, SystemSaverSwitch,
                         testing::Values(SwitchCase{"RunWithSaverOn", SAVER_RUN, TRUE, FALSE},
                                         SwitchCase{"RunWithSaverOff", SAVER_RUN, FALSE, FALSE},
                                         SwitchCase{"PreviewWithSaverOn", SAVER_PREVIEW, TRUE, TRUE},
                                         SwitchCase{"PreviewWithSaverOff", SAVER_PREVIEW, FALSE, FALSE}),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST(SystemSaverSwitchAlone, RestoreWithoutDisableChangesNothing)
{
    SetSystemSaver(FALSE);
    Saver saver(SAVER_RUN);
    saver.RestoreSystemSaver();
    EXPECT_FALSE(SystemSaverActive());
    SetSystemSaver(TRUE);
}

// A password set in the user's settings does not bring in the Windows 9x checker on this
// system: it guards its own screen lock, and the saver ends on the first input.
TEST(Password, NoCheckAppliesOnThisSystem)
{
    char pattern[] = "/tmp/talvera-password-XXXXXX";
    const fs::path registry = mkdtemp(pattern);
    setenv("TALVERA_REGISTRY_DIR", registry.c_str(), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::int32_t on = 1;
    RegSetValueExA(key, "ScreenSaveUsePassword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    RegCloseKey(key);

    Saver saver(SAVER_RUN);
    EXPECT_EQ(saver.InitPassword(), 0);
    EXPECT_FALSE(saver.isWin9x);
    EXPECT_EQ(saver.passwordLibrary, nullptr);
    EXPECT_TRUE(saver.VerifyPassword());
    saver.ChangePassword(); // no "MPR.DLL": nothing happens
    unsetenv("TALVERA_REGISTRY_DIR");
    fs::remove_all(registry);
}

// A Windows 9x checker, as "PASSWORD.CPL" would give it: it answers from the queue of answers
// and hands the engine an ending key press while its dialog runs, as its message loop would.
struct Checker {
    static BOOL WINAPI Verify(HWND owner)
    {
        ++calls;
        lastOwner = owner;
        engine->MsgProc(engine->hWnd, WM_KEYDOWN, 'Q', 0);
        return answer;
    }
    static inline CSaverEngine* engine = nullptr;
    static inline BOOL answer = FALSE;
    static inline int calls = 0;
    static inline HWND lastOwner = nullptr;
};

struct Engine : CSaverEngine {
    void OnTimer(int, int) override {}
};

TEST(Password, AWrongPasswordKeepsTheSaverRunningAndTheRightOneEndsIt)
{
    Engine engine;
    engine.mode = SAVER_RUN;
    engine.isWin9x = TRUE;
    engine.verifyScreenSavePwd = &Checker::Verify;
    engine.hWnd = reinterpret_cast<HWND>(0x4321);
    Checker::engine = &engine;
    Checker::calls = 0;

    Checker::answer = FALSE;
    engine.MsgProc(engine.hWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Checker::calls, 1) << "input during the dialog started a second check";
    EXPECT_EQ(Checker::lastOwner, engine.hWnd);
    EXPECT_FALSE(engine.quitRequested);
    EXPECT_FALSE(engine.checkingPassword);
    // Input inside the dialog applies no end rule at all, so its key is not recorded either.
    EXPECT_EQ(engine.keyState['Q'], 0);

    Checker::answer = TRUE;
    engine.MsgProc(engine.hWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Checker::calls, 2);
    EXPECT_TRUE(engine.quitRequested);
    engine.verifyScreenSavePwd = nullptr;
}

} // namespace
