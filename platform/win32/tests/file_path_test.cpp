/*
 * Checks how GetFullPathNameA turns Windows names into absolute paths with forward slashes, and
 * how _splitpath cuts a path into four parts. FullPathOf wraps the first call for tests that look
 * at the path or its length, while the small-buffer test calls it directly with its own buffer.
 * The two table tests print the input with each mismatch, so a failing row can be found.
 */
#include <platform/win32.h>

#include "temp_folder.h"

#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct FullPath {
    DWORD result;
    std::string path;
    std::string filePart; // "(null)" when there is none
};

FullPath FullPathOf(const std::string& name)
{
    char buffer[MAX_PATH];
    // Starts out non-null, so "(null)" appears only when the call itself has cleared it.
    char* filePart = buffer;
    FullPath full;
    full.result = GetFullPathNameA(name.c_str(), MAX_PATH, buffer, &filePart);
    // A result of 0 or of MAX_PATH and more means no path was delivered, so both texts stay empty
    // and the buffer is not read.
    if (full.result != 0 && full.result < MAX_PATH) {
        full.path = buffer;
        full.filePart = filePart ? filePart : "(null)";
    }
    return full;
}

TEST(FullPathName, SeparatorsDrivePrefixesAndDotsResolveByName)
{
    struct Case {
        std::string name;
        std::string path;
        std::string filePart;
    };
    // Drive prefixes vanish, repeated separators become one, `..` stops at the root, and a path
    // that ends in a slash has no file part.
    const Case cases[] = {
        {"C:\\Program Files\\Quill\\resources", "/Program Files/Quill/resources", "resources"},
        {"c:/a/b", "/a/b", "b"},
        {"\\01/events.xml", "/01/events.xml", "events.xml"},
        {"/a/./b/../c", "/a/c", "c"},
        {"/a/b/", "/a/b/", "(null)"},
        {"/../..", "/", "(null)"},
        {"C:", "/", "(null)"},
        {"C:\\", "/", "(null)"},
        {"//a\\\\b", "/a/b", "b"},
    };
    for (const Case& c : cases) {
        FullPath full = FullPathOf(c.name);
        // On success the result counts the characters without the NUL.
        EXPECT_EQ(full.result, c.path.size()) << c.name;
        EXPECT_EQ(full.path, c.path) << c.name;
        EXPECT_EQ(full.filePart, c.filePart) << c.name;
    }
}

TEST(FullPathName, RelativeNamesStartAtTheCurrentFolder)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string expected = std::string(cwd) + "/x/y.txt";
    // A path this long would make the call fail by its own limit, whatever it does with relative
    // names.
    if (expected.size() >= static_cast<std::size_t>(MAX_PATH))
        GTEST_SKIP() << "the current folder is too deep for the platform's limit";
    EXPECT_EQ(FullPathOf("x\\y.txt").path, expected);
    EXPECT_EQ(FullPathOf(".\\x/z/..\\y.txt").path, expected);
}

TEST(FullPathName, SmallBufferGetsTheSizeNeeded)
{
    char buffer[4] = {'k', 'e', 'e', 'p'};
    // C:\ab\cd becomes /ab/cd. Unlike the result of a success, this one includes the NUL, so it is
    // the buffer size a second call needs.
    EXPECT_EQ(GetFullPathNameA("C:\\ab\\cd", sizeof buffer, buffer, nullptr), 7u) << "six characters and the NUL";
    EXPECT_EQ(buffer[0], 'k');
    EXPECT_EQ(GetFullPathNameA("C:\\ab\\cd", 0, nullptr, nullptr), 7u);
}

TEST(FullPathName, FullPathsOfMaxPathCharactersFail)
{
    std::string longest = "/" + std::string(MAX_PATH - 2, 'a'); // 259 characters
    // 259 characters and the NUL just fill MAX_PATH; one more fails outright instead of reporting
    // a size.
    EXPECT_EQ(FullPathOf(longest).result, static_cast<DWORD>(MAX_PATH - 1));
    EXPECT_EQ(FullPathOf(longest + "b").result, 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    // The limit applies to the result too: a short relative name in a deep folder.
    std::string deep = "/" + std::string(200, 'd') + "/" + std::string(40, 'e') + "/../" + std::string(20, 'f');
    // The name has 266 characters as written and would shrink to 222 once `..` is resolved; 0 is
    // expected all the same.
    EXPECT_EQ(FullPathOf(deep).result, 0u);
    EXPECT_EQ(GetFullPathNameA(nullptr, MAX_PATH, nullptr, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SplitPath, SplitsDriveFolderNameAndExtension)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // The four parts joined give the path again. The extension starts at the last dot after the
    // last separator, so the dot in folder.d is passed over and archive.tar.gz gives .gz.
    const Case cases[] = {
        {"C:\\Windows\\System\\saver.scr", "C:", "\\Windows\\System\\", "saver", ".scr"},
        {"/opt/talvera/talvera", "", "/opt/talvera/", "talvera", ""},
        {"d:relative.txt", "d:", "", "relative", ".txt"},
        {"folder.d/archive.tar.gz", "", "folder.d/", "archive.tar", ".gz"},
        {"mixed\\sep/name.", "", "mixed\\sep/", "name", "."},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(SplitPath, OutputsMayBeLeftOutAndAreCutToTheirSize)
{
    std::string longFolder = "/" + std::string(400, 'f') + "/";
    char dir[_MAX_DIR];
    char ext[_MAX_EXT];
    _splitpath((longFolder + "x.y").c_str(), nullptr, dir, nullptr, ext);
    // The folder has 402 characters and is cut to leave room for the NUL; the extension must still
    // come out whole.
    EXPECT_EQ(std::string(dir), longFolder.substr(0, _MAX_DIR - 1));
    EXPECT_STREQ(ext, ".y");
}

} // namespace
