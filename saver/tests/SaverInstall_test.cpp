/*
 * Checks where the saver looks for its install folder: first the InstallPath value in the
 * registry, then, if that reads as empty, the folder of the running program. The fixture points
 * the registry at a fresh temporary folder before a test writes or reads a value. The last test
 * covers the companion service and needs no registry.
 */
#include <saver/SaverInstall.h>

#include <platform/win32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Has to be the key that ReadRegistryString opens, or the values written here would not be found.
constexpr const char* kProductKey = "SOFTWARE\\VeskDesign\\Quillmere 1.0";

// Each test reads and writes a registry store of its own.
class SaverInstall : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/saver-registry-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("TALVERA_REGISTRY_DIR", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // The variable belongs to the whole process and would otherwise outlive the deleted
        // folder.
        unsetenv("TALVERA_REGISTRY_DIR");
        std::filesystem::remove_all(folder);
    }

    // Stores exactly the bytes of data and adds no NUL, so each test decides how its text ends.
    void SetValue(const char* name, DWORD type, const std::string& data)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    static std::string ProgramFolder()
    {
        // On Linux this link leads to the running executable, whatever the working directory is.
        return std::filesystem::canonical("/proc/self/exe").parent_path().string();
    }

    std::string folder;
};

TEST_F(SaverInstall, RegistryValueIsTheInstallFolderUnchanged)
{
    SetValue("InstallPath", REG_SZ, std::string("C:\\Games\\Lake\\") + '\0');
    EXPECT_EQ(GetInstallDir(), "C:\\Games\\Lake\\");
}

TEST_F(SaverInstall, MissingKeyGivesTheProgramsOwnFolder)
{
    EXPECT_EQ(ReadRegistryString("InstallPath"), "");
    EXPECT_EQ(GetInstallDir(), ProgramFolder());
}

TEST_F(SaverInstall, EmptyValueBehavesLikeAMissingOne)
{
    SetValue("InstallPath", REG_SZ, std::string(1, '\0'));
    EXPECT_EQ(GetInstallDir(), ProgramFolder());
}

TEST_F(SaverInstall, ValueThatIsNoStringReadsAsEmpty)
{
    // The length is given because the text constructor would stop at the first zero byte and store
    // one byte instead of four.
    SetValue("InstallPath", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(ReadRegistryString("InstallPath"), "");
    EXPECT_EQ(GetInstallDir(), ProgramFolder());
}

TEST_F(SaverInstall, TextEndsAtItsFirstNul)
{
    // 14 bytes: 9 of path, the NUL and 4 behind it, which must not show up in the result.
    SetValue("InstallPath", REG_SZ, std::string("/opt/lake\0rest", 14));
    EXPECT_EQ(ReadRegistryString("InstallPath"), "/opt/lake");
}

TEST_F(SaverInstall, TextWithoutNulIsCutToTheBuffer)
{
    // With no NUL to stop at, the end must come from the stored size, and all 1000 characters come
    // back.
    SetValue("InstallPath", REG_SZ, std::string(1000, 'x'));
    EXPECT_EQ(ReadRegistryString("InstallPath"), std::string(1000, 'x'));
}

TEST(CompanionService, IsNeverFoundRunningAndItsMissingProgramIsNoError)
{
    EXPECT_FALSE(IsServiceRunning());
    char pattern[] = "/tmp/saver-install-XXXXXX";
    const std::string installDir = mkdtemp(pattern);
    // The folder is empty, so there is no program to start; the call must still return and leave
    // nothing behind.
    StartServiceProgram(installDir);
    EXPECT_TRUE(std::filesystem::is_empty(installDir));
    std::filesystem::remove_all(installDir);
}

} // namespace
