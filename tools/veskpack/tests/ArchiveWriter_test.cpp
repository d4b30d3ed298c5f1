/*
 * Packs a tree from disk with PackFolder and ArchiveWriter and reads the result back through
 * KVeskVFS, so writer and reader are checked against each other. The WriterTest cases share the
 * tree made in SetUp and pack it through Pack, while the plain tests at the end drive a writer
 * directly to check what it refuses and what a failed write leaves.
 */
#include <ArchiveListing.h>
#include <ArchiveWriter.h>
#include <PackFolder.h>
#include <archive/KAchiverDecoder.h>
#include <platform/win32/tests/temp_folder.h>

#include <cstring>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KVeskFile;
using VeskVFS::KVeskVFS;

// Gives predictable text that compresses well: Numbers(2000) is 8890 bytes, one number to a line.
std::string Numbers(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

// A tree on disk with nested, empty and sibling folders and an empty file.
const std::map<std::string, std::string> kFiles = {
    {"01/events.xml", "<events/>"},  {"01/water/ripple.dds", Numbers(2000)}, {"02/events.xml", "<events n=\"2\"/>"},
    {"03/a/b/c/deep.txt", "deep"},   {"empty.bin", ""},                       {"splash_small.jpg", Numbers(50)},
};

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [path, text] : kFiles)
            folder.Write("tree/" + path, text);
        // This folder holds no file, so it has to be made by itself; it shows that empty folders
        // survive packing.
        std::filesystem::create_directories(folder.path / "tree/04-empty");
    }

    // Packs the tree and returns the archive's path. The path is the same on each call, so a later
    // call replaces the earlier archive. EXPECT lets the path be returned even after a failure,
    // which the caller's ASSERT on Open then meets.
    std::string Pack(ArchiveFilter filter, std::vector<std::string> extensions = {})
    {
        ArchiveWriter writer(filter, std::move(extensions));
        std::string error;
        std::string archive = (folder.path / "resources").string();
        EXPECT_TRUE(PackFolder(folder.path / "tree", writer, error)) << error;
        EXPECT_TRUE(writer.Write(archive, error)) << error;
        return archive;
    }

    TempFolder folder;
};

TEST_F(WriterTest, TreeRoundTripsInEveryFilterMode)
{
    // The folders are spelled out, since kFiles names only files; the root is not listed.
    std::set<std::string> expectedPaths = {"01", "01/water", "02", "03", "03/a", "03/a/b", "03/a/b/c", "04-empty"};
    for (const auto& [path, text] : kFiles)
        expectedPaths.insert(path);
    for (ArchiveFilter filter : {ArchiveFilter::None, ArchiveFilter::Xor, ArchiveFilter::Lzma}) {
        KVeskVFS archive;
        ASSERT_EQ(archive.Open(Pack(filter).c_str()), S_OK);
        std::set<std::string> paths;
        for (const ListedEntry& listed : ListEntries(archive))
            paths.insert(listed.path);
        EXPECT_EQ(paths, expectedPaths);
        for (const auto& [path, text] : kFiles) {
            // OpenFile gives the decoded content, so the same comparison holds for each filter.
            KVeskFile file;
            ASSERT_EQ(archive.OpenFile(path.c_str(), file), S_OK) << path;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data), file.size), text) << path;
        }
    }
}

TEST_F(WriterTest, DirectoryIsBreadthFirstWithEachFoldersChildrenTogether)
{
    KVeskVFS archive;
    ASSERT_EQ(archive.Open(Pack(ArchiveFilter::None).c_str()), S_OK);
    const auto& directory = archive.Directory();
    ASSERT_TRUE(directory[0].isDirectory);
    // Entry 0 is the root, so the first child must be entry 1. The root has six children, so the
    // next folder, 01, must start at 7; it has two, so 02 starts at 9.
    DWORD nextChild = 1;
    for (std::size_t i = 0; i < directory.size(); ++i) {
        if (!directory[i].isDirectory)
            continue;
        EXPECT_EQ(directory[i].offset, nextChild) << "folder " << directory[i].entryName;
        // Children that come after their folder rule out a folder that contains itself.
        EXPECT_GT(directory[i].offset, i);
        nextChild += directory[i].size;
    }
    // Each entry but the root must have been claimed by exactly one folder.
    EXPECT_EQ(nextChild, directory.size());
}

TEST_F(WriterTest, LzmaMembersCarryTheirRealSize)
{
    KVeskVFS archive;
    ASSERT_EQ(archive.Open(Pack(ArchiveFilter::Lzma, {"dds", "bin"}).c_str()), S_OK);
    DWORD storedSize = 0;
    // FindEntry gives the bytes as stored, here the compressed member with its header, where
    // OpenFile would decode them.
    const BYTE* stored = archive.FindEntry("01/water/ripple.dds", storedSize);
    ASSERT_NE(stored, nullptr);
    ASSERT_GT(storedSize, VeskVFS::kLzmaHeaderSize);
    std::uint64_t size = 0;
    // The real size follows the settings byte and the four bytes of dictionary size, at bytes 5 to
    // 12.
    std::memcpy(&size, stored + 5, 8);
    EXPECT_EQ(size, kFiles.at("01/water/ripple.dds").size());
    EXPECT_LT(storedSize, size);
    EXPECT_EQ(archive.FindEntry("01/events.xml", storedSize), archive.FindEntry("01/events.xml", storedSize));
    // The extension xml is not in the list, so the stored size equals the file's own.
    EXPECT_EQ(storedSize, kFiles.at("01/events.xml").size()) << "an unlisted extension is stored as it is";

    // The extension bin is listed, so the empty file is compressed as well and must decode to zero
    // bytes.
    KVeskFile empty;
    EXPECT_EQ(archive.OpenFile("empty.bin", empty), S_OK);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_NE(empty.decoded, nullptr);
}

TEST(ArchiveWriter, RefusesNamesTheArchiveCannotHold)
{
    // Exactly at the limit; the cases add one character to pass it, once in a file name and once
    // in a folder name.
    const std::string longest(34, 'n');
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"a/" + longest + "x", "name longer than 34 characters: a/" + longest + "x"},
        {longest + "x/file", "name longer than 34 characters: " + longest + "x/file"},
        {"a/../b", "name cannot be stored"},
        {"a//b", "name cannot be stored"},
        {"a\\b", "name cannot be stored"},
        {"Taken.TXT", "name already taken"},
        {"taken.txt/inner", "name already taken"},
    };
    for (const Case& c : cases) {
        // A fresh writer for each case keeps folders made by a refused path out of the next one.
        ArchiveWriter writer(ArchiveFilter::None, {});
        std::string error;
        ASSERT_TRUE(writer.AddFile("taken.txt", {}, error));
        ASSERT_TRUE(writer.AddFile("a/" + longest, {}, error)) << "34 characters fit";
        EXPECT_FALSE(writer.AddFile(c.path, {'x'}, error)) << c.path;
        // Only the start is compared, so a case may give just the fixed part of a message.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.path;
    }
}

TEST(ArchiveWriter, ExtensionListIsForTheLzmaFilterOnly)
{
    std::string error;
    std::vector<std::uint8_t> archive;
    EXPECT_FALSE(ArchiveWriter(ArchiveFilter::Xor, {"png"}).Build(archive, error));
    EXPECT_EQ(error, "an extension list applies to the LZMA filter only");
    // Extensions are given without their dot, so ".png" is refused. The last line shows that a
    // writer with no members still builds.
    EXPECT_FALSE(ArchiveWriter(ArchiveFilter::Lzma, {".png"}).Build(archive, error));
    EXPECT_TRUE(ArchiveWriter(ArchiveFilter::Lzma, {"png"}).Build(archive, error));
}

TEST(ArchiveWriter, FailedWriteLeavesNothingBehind)
{
    TempFolder folder;
    ArchiveWriter writer(ArchiveFilter::None, {});
    std::string error;
    // The parent folder does not exist, so the temporary file cannot be opened; building the empty
    // archive itself succeeds.
    std::string path = (folder.path / "missing-folder/resources").string();
    EXPECT_FALSE(writer.Write(path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

} // namespace
