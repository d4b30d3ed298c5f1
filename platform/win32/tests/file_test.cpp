/*
 * Opens, sizes and reads real files through the Win32 file calls and checks how Windows-style
 * names, the file position and failures behave on the host. OpenForReading gives most tests one
 * set of open arguments, so the name or the state of the file is what varies. Files are written
 * into a TempFolder that belongs to the running test. Failures are read from the last-error value,
 * which must be fetched before another call can change it.
 */
#include <platform/win32.h>

#include "temp_folder.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

HANDLE OpenForReading(const std::string& name)
{
    return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

std::string WithBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(Files, EitherSeparatorAndAnyDrivePrefixReachTheSameFile)
{
    TempFolder folder;
    std::string file = folder.Write("sub/data.bin", "abc");
    // The file's path starts with a slash, so for /t/sub/data.bin the last entry becomes
    // C:t/sub/data.bin and must still reach the same file.
    const std::string names[] = {
        file,
        WithBackslashes(file),
        "C:" + WithBackslashes(file),
        "d:" + file,
        "C:" + file.substr(1), // a drive without a separator still starts at the root
    };
    for (const std::string& name : names) {
        HANDLE h = OpenForReading(name);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetFileSize(h, nullptr), 3u) << name;
        CloseHandle(h);
    }
}

TEST(Files, ShortReadSucceedsWithTheCountAndLeavesEndOfFile)
{
    TempFolder folder;
    HANDLE h = OpenForReading(folder.Write("data.bin", "abc"));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buffer[10] = {};
    // A ten-byte read cannot yield 99, so finding 3 afterwards proves that the call wrote the
    // count.
    DWORD read = 99;
    // Clearing the code first shows that ReadFile itself sets ERROR_HANDLE_EOF, although it
    // returns TRUE.
    SetLastError(ERROR_SUCCESS);
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
    // ERROR_HANDLE_EOF is 38, or 0x26, which lands in the low half of the result under the failure
    // bit and facility 7.
    EXPECT_EQ(static_cast<DWORD>(HRESULT_FROM_WIN32(GetLastError())), 0x80070026u);

    // A read that starts at the end still succeeds. The count of 0 is what tells the caller to
    // stop.
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    CloseHandle(h);
}

TEST(Files, ReadsContinueAtTheFilePosition)
{
    TempFolder folder;
    HANDLE h = OpenForReading(folder.Write("data.bin", "abcdef"));
    char buffer[4] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(h, buffer, 4, &read, nullptr));
    // The first read took "abcd" and left the position at 4, so this one gets "ef" without any
    // seek.
    ASSERT_TRUE(ReadFile(h, buffer, 2, &read, nullptr));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    CloseHandle(h);
}

TEST(Files, OpenFailuresGiveThePlatformCodes)
{
    TempFolder folder;
    folder.Write("sub/file.txt", "x");
    std::string fifo = (folder.path / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string name;
        DWORD error;
    };
    // A missing last part gives ERROR_FILE_NOT_FOUND, while a file used as a folder gives
    // ERROR_PATH_NOT_FOUND. The long name is a slash plus 260 letters, 261 characters in all.
    const Case cases[] = {
        {(folder.path / "missing.txt").string(), ERROR_FILE_NOT_FOUND},
        {(folder.path / "sub").string(), ERROR_ACCESS_DENIED},          // a directory is no file
        {WithBackslashes((folder.path / "sub").string()) + "\\", ERROR_ACCESS_DENIED},
        {fifo, ERROR_ACCESS_DENIED},                                   // nor is a pipe, and it must not block
        {(folder.path / "sub/file.txt/more").string(), ERROR_PATH_NOT_FOUND},
        {"/" + std::string(MAX_PATH, 'a'), ERROR_FILENAME_EXCED_RANGE},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Without this reset, a code left by the previous case could satisfy the next one.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(OpenForReading(c.name), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST(Files, OnlyReadingExistingFilesIsSupported)
{
    TempFolder folder;
    std::string file = folder.Write("data.bin", "abc");
    EXPECT_EQ(CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, 2 /* CREATE_ALWAYS */, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(Files, UnreadableFileIsAccessDenied)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    TempFolder folder;
    std::string file = folder.Write("secret.bin", "abc");
    chmod(file.c_str(), 0);
    EXPECT_EQ(OpenForReading(file), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Files, CallsOnAClosedHandleFailWithInvalidHandle)
{
    TempFolder folder;
    HANDLE h = OpenForReading(folder.Write("data.bin", "abc"));
    CloseHandle(h);
    char buffer[4];
    // The count starts at 7 to show that a failing read still sets it to 0.
    DWORD read = 7;
    EXPECT_FALSE(ReadFile(h, buffer, 4, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
