/*
 * Checks the registry calls against a store kept in text files, followed by a few system queries.
 * The Registry fixture points TALVERA_REGISTRY_DIR at a fresh folder, and tests then either write
 * through the API or place a store file there by hand. Reopening a key and reading it back shows
 * what the store kept. The System tests use no store and check the version, service and screen
 * saver answers.
 */
#include "test_folder.h"

#include <platform/win32.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

const char* ProductKey = "SOFTWARE\\VeskDesign\\Quillmere 1.0";

// Each test gets a store of its own.
class Registry : public ::testing::Test {
protected:
    // The variable applies to the whole process, so it has to be set before the first registry
    // call of a test. The folder is a member and outlives TearDown.
    void SetUp() override { setenv("TALVERA_REGISTRY_DIR", folder.path.c_str(), 1); }
    void TearDown() override { unsetenv("TALVERA_REGISTRY_DIR"); }

    // A failed ASSERT leaves this helper but not the calling test, which then carries on without
    // the value.
    void WriteString(const char* name, const std::string& text)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size of a REG_SZ value includes the closing zero, so "/x" is stored as 3 bytes.
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    TestFolder folder;
};

TEST_F(Registry, ValuesSurviveClosingAndReopening)
{
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    DWORD on = 1;
    ASSERT_EQ(RegSetValueExA(key, "ScreenSaveUsePassword", 0, REG_DWORD, reinterpret_cast<BYTE*>(&on), 4), ERROR_SUCCESS);
    // The zero and 0xFF bytes would be lost or changed if binary data were handled as plain text.
    const BYTE blob[] = {0, 1, 2, 0xFF};
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    RegCloseKey(key);
    // Quotes and a backslash must survive the quoted text form of the store.
    WriteString("InstallPath", "/opt/talvera \"stage\"\\x");

    // The create call also opens: with the key already there it reports REG_OPENED_EXISTING_KEY
    // and leaves the values in place.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "control panel\\desktop", 0, nullptr, 0, KEY_READ, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "key names ignore case";
    DWORD value = 0;
    DWORD type = 0;
    // The size goes in as the room in the buffer and comes out as the bytes of the value, so it is
    // set again before each query.
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key, "screensaveusepassword", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 1u);
    BYTE readBlob[8];
    size = sizeof readBlob;
    ASSERT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, readBlob, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(readBlob, blob, 4), 0);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    char text[1000];
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "/opt/talvera \"stage\"\\x");
    EXPECT_EQ(size, std::strlen(text) + 1);
    RegCloseKey(key);
}

TEST_F(Registry, MissingKeyAndMissingValueAreNotFound)
{
    HKEY key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    // Writing another value creates the key, so the next failure is about the missing value and
    // not the key.
    WriteString("Other", "x");
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    char text[16];
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND)
        << "the hives are apart";
}

TEST_F(Registry, SmallBufferGetsMoreDataAndTheSizeNeeded)
{
    WriteString("InstallPath", "/a/long/install/folder");
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    char text[4];
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_MORE_DATA);
    // The text has 22 characters, and the closing zero makes 23. The needed size is reported even
    // though the data did not fit.
    EXPECT_EQ(size, 23u);
    size = 0;
    // Without a buffer the call is a question about the size, and it succeeds even with a size of
    // 0.
    EXPECT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 23u);
    RegCloseKey(key);
}

TEST_F(Registry, KeyOpenedForReadingCannotBeWritten)
{
    WriteString("InstallPath", "/x");
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD one = 1;
    // The key exists and was just written through another handle, so the refusal comes from the
    // rights this handle was opened with.
    EXPECT_EQ(RegSetValueExA(key, "X", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, WritingLeavesOnlyTheStoreBehind)
{
    WriteString("InstallPath", "/x");
    // The second write replaces an existing store, so a temporary file left by either write would
    // show up in the listing.
    WriteString("InstallPath", "/y");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "HKEY_LOCAL_MACHINE.txt" || name == ".lock") << name;
    }
}

TEST_F(Registry, DamagedStoreReadsAsEmptyKeysWithoutCrashing)
{
    // The first text starts with a zero byte, so its length of 28 is given explicitly; a plain C
    // string would end at once. The others hold an unclosed key name, a value before any key, and
    // broken values under the right key, among them a number too large for 32 bits.
    const std::string stores[] = {
        std::string("\x00\xFF\x13garbage\n[[[\nvalue \"x\" sz\n", 28),
        "key \"SOFTWARE\n",
        "value \"InstallPath\" sz \"/lost\"\n",
        "key \"SOFTWARE\\\\VeskDesign\\\\Quillmere 1.0\"\nvalue \"InstallPath\" dword 99999999999\n"
        "value \"B\" hex 3 0g\nvalue \"C\" hex x 00\nvalue \"D\" sz \"unterminated\n",
    };
    for (const std::string& text : stores) {
        // The stream replaces the previous text and is closed at the end of the statement, before
        // the key is opened.
        std::ofstream(folder.File("HKEY_LOCAL_MACHINE.txt"), std::ios::binary) << text;
        HKEY key;
        // A damaged store may or may not yield the key, and both are accepted. If it opens,
        // InstallPath must be missing: 99999999999 is dropped, not cut down to 32 bits.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
            char buffer[64];
            DWORD size = sizeof buffer;
            EXPECT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
                      ERROR_FILE_NOT_FOUND);
            RegCloseKey(key);
        }
    }
}

TEST_F(Registry, DamagedLinesLeaveTheGoodOnesReadable)
{
    // The "Broken" line has no text after its type. It must be skipped without losing the key it
    // belongs to or the value after it.
    std::ofstream(folder.File("HKEY_LOCAL_MACHINE.txt"))
        << "key \"SOFTWARE\\\\VeskDesign\\\\Quillmere 1.0\"\n"
        << "value \"Broken\" sz\n"
        << "value \"InstallPath\" sz \"/kept\"\n";
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    char buffer[64];
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, "InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "/kept");
    RegCloseKey(key);
}

TEST(System, VersionIsOfTheNtFamily)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // Five 4-byte fields and 128 characters of text make 148 bytes.
    static_assert(sizeof(OSVERSIONINFOA) == 148);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    // The caller states the size of its structure, and one that is too small is refused.
    info.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExA(&info));
}

TEST(System, ServiceManagerKnowsNoServices)
{
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(OpenServiceA(manager, "veskService", SERVICE_QUERY_STATUS), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    SERVICE_STATUS status{};
    EXPECT_FALSE(QueryServiceStatus(nullptr, &status));
    EXPECT_TRUE(CloseServiceHandle(manager));
    // The first close ended the handle, so closing it again must fail.
    EXPECT_FALSE(CloseServiceHandle(manager));
}

TEST(System, ScreenSaverFlagKeepsItsValue)
{
    BOOL active = FALSE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0));
    EXPECT_TRUE(active);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDWININICHANGE));
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    EXPECT_FALSE(active);
    // The flag outlives this test, so it is set back to the value that the first check expects.
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDWININICHANGE);
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    EXPECT_TRUE(active);
}

} // namespace
