/*
 * Tests listing and extraction on a small archive built in memory. SetUp fills bytes, a test may
 * patch directory entries there through Entry, and Open then writes the bytes to a temporary file
 * and loads it. Patches must come before Open, because the file is a snapshot of bytes.
 */
#include <ArchiveListing.h>
#include <ArchiveWriter.h>
#include <platform/win32/tests/temp_folder.h>

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KVeskEntry;
using VeskVFS::KVeskVFS;

// An archive without filter, so that a test can damage its directory in place.
class ListingTest : public ::testing::Test {
protected:
    // Gives four entries in this order: the root, sub, top.txt and inner.txt.
    void SetUp() override
    {
        ArchiveWriter writer(ArchiveFilter::None, {});
        std::string error;
        writer.AddFile("sub/inner.txt", {'i'}, error);
        writer.AddFile("top.txt", {'t'}, error);
        writer.Build(bytes, error);
    }

    // Finds a directory entry by its own name, not its path, and returns a pointer into bytes, so
    // that writing through it changes the archive. Null when no entry has the name.
    KVeskEntry* Entry(const char* name)
    {
        DWORD offset = 0, size = 0;
        // The header holds the directory's offset at byte 8 and its size at byte 12.
        std::memcpy(&offset, &bytes[8], 4);
        std::memcpy(&size, &bytes[12], 4);
        for (DWORD at = offset; at + sizeof(KVeskEntry) <= offset + size; at += sizeof(KVeskEntry)) {
            auto* entry = reinterpret_cast<KVeskEntry*>(&bytes[at]);
            if (std::strcmp(entry->entryName, name) == 0)
                return entry;
        }
        return nullptr;
    }

    void Open(KVeskVFS& archive)
    {
        std::string path = folder.Write("resources", std::string(bytes.begin(), bytes.end()));
        // ASSERT leaves only this helper on failure, not the test that called it.
        ASSERT_EQ(archive.Open(path.c_str()), S_OK);
    }

    std::vector<std::uint8_t> bytes;
    TempFolder folder;
};

TEST_F(ListingTest, ListsSizesAndPaths)
{
    KVeskVFS archive;
    Open(archive);
    std::ostringstream out, errors;
    EXPECT_TRUE(PrintListing(archive, out, errors));
    // Breadth-first order puts top.txt before sub/inner.txt. Without a filter the two size columns
    // agree.
    EXPECT_EQ(out.str(), "           -           -  sub/\n"
                         "           1           1  top.txt\n"
                         "           1           1  sub/inner.txt\n");
    EXPECT_EQ(errors.str(), "");
}

TEST_F(ListingTest, FolderThatContainsItselfIsListedOnce)
{
    KVeskEntry* sub = Entry("sub");
    // Entry 1 is sub and entry 2 is top.txt. Entry 3, inner.txt, then belongs to no folder and
    // drops out of the listing.
    sub->offset = 1; // its children are itself and top.txt
    sub->size = 2;
    KVeskVFS archive;
    Open(archive);
    std::vector<ListedEntry> listed = ListEntries(archive);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path, "sub");
    EXPECT_EQ(listed[1].path, "top.txt");
}

TEST_F(ListingTest, ExtractWritesNothingOutsideTheTarget)
{
    // With this name inner.txt would land one level above the target, in out. The target is nested
    // so that such a file would still fall inside the temporary folder, where the last check looks
    // for it.
    std::strcpy(Entry("sub")->entryName, "..");
    KVeskVFS archive;
    Open(archive);
    std::ostringstream errors;
    std::filesystem::path target = folder.path / "out/inside";
    EXPECT_FALSE(ExtractArchive(archive, target, errors));
    EXPECT_NE(errors.str().find("..: name cannot be written"), std::string::npos) << errors.str();
    // The bad name makes the result false, yet the other members are still extracted.
    EXPECT_TRUE(std::filesystem::exists(target / "top.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out/inner.txt"));
}

TEST_F(ListingTest, ExtractDoesNotOverwriteFiles)
{
    KVeskVFS archive;
    Open(archive);
    folder.Write("out/top.txt", "mine");
    std::ostringstream errors;
    EXPECT_FALSE(ExtractArchive(archive, folder.path / "out", errors));
    EXPECT_NE(errors.str().find("already exists"), std::string::npos);
    std::ifstream in(folder.path / "out/top.txt");
    std::string kept;
    in >> kept;
    // The file already there keeps its content, while sub/inner.txt is extracted all the same.
    EXPECT_EQ(kept, "mine");
    EXPECT_TRUE(std::filesystem::exists(folder.path / "out/sub/inner.txt"));
}

} // namespace
