/*
 * Runs the archive reader against real files in a temporary folder, both as a plain folder of
 * loose files and as an archive without a filter, with the cipher or with LZMA. Tests mostly build
 * an archive image with MakeArchive, sometimes damage chosen fields with Poke, then go through
 * Open and OpenFile. OpenFile returns 1 for a loose file and S_OK for an archive member, so the
 * tests compare exact codes. A record's decoded pointer tells whether the member has a buffer of
 * its own or points at stored bytes.
 */
#include <archive/KVeskVFS.h>

#include "TestArchive.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KVeskFile;
using VeskVFS::KVeskVFS;

// Expected when the file ends before the header, the filter record or its parameters are complete;
// a directory out of range gives E_INVALIDARG instead.
constexpr HRESULT kEndOfFile = static_cast<HRESULT>(0x80070026u);
constexpr HRESULT kEmptyFileMapping = static_cast<HRESULT>(0x800703EEu);

// The tree repeats events.xml in two folders to catch lookups that ignore the folder, nests a
// folder inside another, and includes an empty member, which must open like the others.
const FileList kTree = {
    {"01/events.xml", "<events season=\"1\"/>"},
    {"01/ice.png", "PNG pixels of ice"},
    {"01/deep/notes.txt", SampleText(3000)},
    {"02/events.xml", "<events season=\"2\"/>"},
    {"splash_small.jpg", "JFIF splash"},
    {"empty.txt", ""},
};

class VeskVFSTest : public ::testing::Test {
protected:
    // Opens archive bytes written to a new file of the temporary folder (rewriting a file
    // that was just mapped can wait for the disk).
    HRESULT OpenBytes(KVeskVFS& vfs, const Bytes& bytes)
    {
        return vfs.Open(WriteBytes(folder, "resources-" + std::to_string(written++), bytes).c_str());
    }

    // Every member of the tree opens as an archive member with its own text.
    void ExpectTree(KVeskVFS& vfs, bool decoded)
    {
        // With a filter, even empty.txt must come back with a decoded pointer that is not null,
        // although its size is 0.
        for (const auto& [path, text] : kTree) {
            KVeskFile file;
            ASSERT_EQ(vfs.OpenFile(path.c_str(), file), S_OK) << path;
            EXPECT_TRUE(TextOf(file) == text) << path;
            EXPECT_EQ(file.decoded != nullptr, decoded) << path;
        }
    }

    TempFolder folder;
    // Numbers the files of one test, resources-0, resources-1 and so on, so that an archive still
    // open is not overwritten by the next.
    int written = 0;
};

TEST_F(VeskVFSTest, MissingArchiveServesAsAnEmptyFolder)
{
    KVeskVFS vfs;
    // A path that does not exist is no error at this point: the object falls back to looking for
    // loose files below it, and failures show up in OpenFile.
    EXPECT_EQ(vfs.Open((folder.path / "missing").string().c_str()), S_OK);
    KVeskFile file;
    EXPECT_EQ(vfs.OpenFile("01/events.xml", file), E_FAIL);
    EXPECT_EQ(file.data, nullptr);
    EXPECT_TRUE(vfs.Directory().empty());
}

TEST_F(VeskVFSTest, FolderModeFindsLooseFilesWithOrWithoutTrailingSeparator)
{
    folder.Write("res/01/events.xml", "loose events");
    std::string base = (folder.path / "res").string();
    for (const std::string& path : {base, base + "/", base + "\\"}) {
        KVeskVFS vfs;
        ASSERT_EQ(vfs.Open(path.c_str()), S_OK) << path;
        for (const char* request : {"01/events.xml", "01\\events.xml"}) {
            KVeskFile file;
            // The result 1 marks a loose file. It is a success code like S_OK, so callers that
            // test for S_OK alone would take it for a failure.
            EXPECT_EQ(vfs.OpenFile(request, file), 1) << path << " " << request;
            EXPECT_EQ(TextOf(file), "loose events");
        }
        KVeskFile missing;
        EXPECT_EQ(vfs.OpenFile("01/other.xml", missing), E_FAIL);
    }
}

TEST_F(VeskVFSTest, NullAndOverlongPathsAreInvalid)
{
    KVeskVFS vfs;
    EXPECT_EQ(vfs.Open(nullptr), E_INVALIDARG);
    // The length has to be checked first: a path that is merely missing would open with S_OK as an
    // empty folder.
    EXPECT_EQ(vfs.Open(("/" + std::string(300, 'x')).c_str()), E_INVALIDARG);
    KVeskFile file;
    EXPECT_EQ(vfs.OpenFile(nullptr, file), E_INVALIDARG);
}

TEST_F(VeskVFSTest, ArchiveWithoutFilterHandsOutStoredBytes)
{
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::None, kTree)), S_OK);
    ExpectTree(vfs, false);
}

TEST_F(VeskVFSTest, LookupIgnoresCaseAndSeparatorKindAndStopsAtAFile)
{
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::None, kTree)), S_OK);
    KVeskFile first;
    ASSERT_EQ(vfs.OpenFile("01/events.xml", first), S_OK);
    for (const char* path : {"01\\events.xml", "01/EVENTS.XML", "01/events.xml/more"}) {
        KVeskFile file;
        ASSERT_EQ(vfs.OpenFile(path, file), S_OK) << path;
        // Equal pointers, not just equal text, show that the spellings reach the same stored
        // bytes. In the last path the walk stops at the file and ignores what follows.
        EXPECT_EQ(file.data, first.data) << path;
    }
}

TEST_F(VeskVFSTest, FoldersAndMissingNamesAreNotFound)
{
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::None, kTree)), S_OK);
    // A leading or doubled separator makes an empty component, which matches no entry, and a path
    // that ends on a folder is not a member.
    for (const char* path : {"01", "01/", "/01/events.xml", "01//events.xml", "01/missing.xml", "03/events.xml", "",
                             "01/deep"}) {
        KVeskFile file;
        EXPECT_EQ(vfs.OpenFile(path, file), E_FAIL) << path;
        // Starts at a value other than 0 to prove that a failed lookup resets the size.
        DWORD size = 7;
        EXPECT_EQ(vfs.FindEntry(path, size), nullptr) << path;
        EXPECT_EQ(size, 0u);
    }
}

TEST_F(VeskVFSTest, ComponentsAreComparedOnAtMost34Characters)
{
    const std::string longest(34, 'n');
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::None, {{"d/" + longest, "long"}})), S_OK);
    KVeskFile file;
    EXPECT_EQ(vfs.OpenFile(("d/" + longest).c_str(), file), S_OK);
    KVeskFile longer;
    // Only the first 34 characters of the component count, so the five extra letters are not seen;
    // a name of 33 letters is still a different name.
    EXPECT_EQ(vfs.OpenFile(("d/" + longest + "extra").c_str(), longer), S_OK) << "the walk ends at the file";
    KVeskFile shorter;
    EXPECT_EQ(vfs.OpenFile(("d/" + longest.substr(1)).c_str(), shorter), E_FAIL);
}

TEST_F(VeskVFSTest, DirectoryTailShorterThanAnEntryIsIgnored)
{
    Bytes archive = MakeArchive(ArchiveFilter::None, kTree);
    std::size_t end = Peek<DWORD>(archive, kDirectoryOffsetField) + Peek<DWORD>(archive, kDirectorySizeField);
    // The member data moves back by 20 bytes as well. The members still open because their offsets
    // count from the end of the directory, which the larger size field moves by the same amount.
    archive.insert(archive.begin() + static_cast<std::ptrdiff_t>(end), 20, 0xAB);
    Poke<DWORD>(archive, kDirectorySizeField, Peek<DWORD>(archive, kDirectorySizeField) + 20);
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, archive), S_OK);
    // Entries take 48 bytes and the division drops the rest: n entries and 20 bytes still give n.
    EXPECT_EQ(vfs.Directory().size(), (Peek<DWORD>(archive, kDirectorySizeField) - 20) / 48);
    ExpectTree(vfs, false);
}

TEST_F(VeskVFSTest, BadHeadersFailOpenAndLeaveNoArchive)
{
    const Bytes good = MakeArchive(ArchiveFilter::Xor, kTree);
    struct Case {
        const char* what;
        Bytes bytes;
        HRESULT expected;
    };
    // Each case starts from the same good image or cuts it short, so that the expected code can be
    // traced to a single cause.
    std::vector<Case> cases;
    cases.push_back({"empty file", {}, kEndOfFile});
    cases.push_back({"shorter than the header", Bytes(good.begin(), good.begin() + 23), kEndOfFile});
    cases.push_back({"filter record cut", Bytes(good.begin(), good.begin() + 30), kEndOfFile});
    Bytes magic = good;
    magic[7] = '!';
    cases.push_back({"magic without its NUL", magic, E_INVALIDARG});
    Bytes unknown = good;
    // The filter record starts at byte 24 with the 16-byte identity; this changes its last byte.
    unknown[24 + 15] ^= 1;
    cases.push_back({"unknown filter", unknown, E_FAIL});
    Bytes params = good;
    // Added to a position in 32 bits, this length would wrap to a small number and seem to fit.
    Poke<DWORD>(params, kParamsLengthField, 0xFFFFFFF0u);
    cases.push_back({"parameters past the end", params, kEndOfFile});
    Bytes far = good;
    Poke<DWORD>(far, kDirectoryOffsetField, static_cast<DWORD>(good.size()));
    cases.push_back({"directory behind the end", far, E_INVALIDARG});
    Bytes big = good;
    Poke<DWORD>(big, kDirectorySizeField, static_cast<DWORD>(good.size()));
    cases.push_back({"directory running past the end", big, E_INVALIDARG});
    Bytes wrap = good;
    // In 32 bits 0xFFFFFFF0 + 0x20 gives 0x10, which lies inside the file, so the sum must not be
    // trusted in that width.
    Poke<DWORD>(wrap, kDirectoryOffsetField, 0xFFFFFFF0u);
    Poke<DWORD>(wrap, kDirectorySizeField, 0x20u);
    cases.push_back({"directory range that wraps", wrap, E_INVALIDARG});

    for (const Case& c : cases) {
        KVeskVFS vfs;
        EXPECT_EQ(OpenBytes(vfs, c.bytes), c.expected) << c.what;
        EXPECT_TRUE(vfs.Directory().empty()) << c.what;
        KVeskFile file;
        // A failed Open must leave the object usable, with lookups that simply find nothing.
        EXPECT_EQ(vfs.OpenFile("01/events.xml", file), E_FAIL) << c.what;
    }
}

TEST_F(VeskVFSTest, MembersOutsideTheFileAreRefused)
{
    Bytes archive = MakeArchive(ArchiveFilter::None, kTree);
    std::size_t ice = EntryAt(archive, IndexOf(archive, "ice.png"));
    std::size_t splash = EntryAt(archive, IndexOf(archive, "splash_small.jpg"));
    std::size_t empty = EntryAt(archive, IndexOf(archive, "empty.txt"));
    // In a file's entry the size is at byte 40 and the data offset at byte 44. Open does not check
    // them, so one bad member costs only itself and the range is tested in OpenFile.
    Poke<DWORD>(archive, ice + 44, static_cast<DWORD>(archive.size()));       // offset behind the end
    Poke<DWORD>(archive, splash + 40, static_cast<DWORD>(archive.size()));    // size past the end
    // With a size of 2 the sum wraps to 1, which would pass a 32-bit range check.
    Poke<DWORD>(archive, empty + 44, 0xFFFFFFFFu);                            // offset + size wraps
    Poke<DWORD>(archive, empty + 40, 2);
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, archive), S_OK);
    for (const char* path : {"01/ice.png", "splash_small.jpg", "empty.txt"}) {
        KVeskFile file;
        EXPECT_EQ(vfs.OpenFile(path, file), E_FAIL) << path;
    }
    KVeskFile intact;
    EXPECT_EQ(vfs.OpenFile("02/events.xml", intact), S_OK);
}

TEST_F(VeskVFSTest, DamagedFolderEntriesCannotMisleadTheWalk)
{
    Bytes archive = MakeArchive(ArchiveFilter::None, kTree);
    std::size_t deep = IndexOf(archive, "deep");
    std::size_t second = IndexOf(archive, "02");
    // In a folder's entry byte 44 holds the index of the first child and byte 40 the number of
    // children. A folder that contains itself cannot trap the walk, because every step uses up one
    // component of the path.
    Poke<DWORD>(archive, EntryAt(archive, deep) + 44, static_cast<DWORD>(deep)); // its own child
    Poke<DWORD>(archive, EntryAt(archive, deep) + 40, 1);
    Poke<DWORD>(archive, EntryAt(archive, second) + 44, 1000); // children past the directory
    // Fills the whole 35-byte name field, so reading the name up to a NUL would run on into the
    // fields behind it.
    std::memset(&archive[EntryAt(archive, IndexOf(archive, "splash_small.jpg"))], 'S', 35); // no NUL
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, archive), S_OK);
    for (const char* path : {"01/deep/deep/deep/notes.txt", "02/events.xml", "splash_small.jpg"}) {
        KVeskFile file;
        EXPECT_EQ(vfs.OpenFile(path, file), E_FAIL) << path;
    }
    KVeskFile intact;
    EXPECT_EQ(vfs.OpenFile("01/events.xml", intact), S_OK);
}

TEST_F(VeskVFSTest, XorArchiveDecodesEveryMemberAndTheDirectory)
{
    Bytes archive = MakeArchive(ArchiveFilter::Xor, kTree);
    std::string raw(archive.begin(), archive.end());
    // Looks at the raw image first: if the name were readable here, the archive would not be
    // enciphered and the rest would prove little.
    EXPECT_EQ(raw.find("events.xml"), std::string::npos) << "the directory is enciphered too";
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, archive), S_OK);
    ExpectTree(vfs, true);
}

TEST_F(VeskVFSTest, LzmaArchiveDecodesOnlyMembersWhoseExtensionIsListed)
{
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::Lzma, kTree, {"xml", "txt"})), S_OK);
    for (const auto& [path, text] : kTree) {
        KVeskFile file;
        ASSERT_EQ(vfs.OpenFile(path.c_str(), file), S_OK) << path;
        EXPECT_TRUE(TextOf(file) == text) << path;
        // The png and jpg members are stored as they are, so their records point into the archive
        // and have no decoded buffer.
        bool listed = path.ends_with(".xml") || path.ends_with(".txt");
        EXPECT_EQ(file.decoded != nullptr, listed) << path;
    }
}

TEST_F(VeskVFSTest, LzmaArchiveWithoutListDecodesEveryMember)
{
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::Lzma, kTree)), S_OK);
    ExpectTree(vfs, true);
}

// An LZMA archive of one member, which is then the first thing in the data area.
class LzmaMemberTest : public VeskVFSTest {
protected:
    void SetUp() override
    {
        archive = MakeArchive(ArchiveFilter::Lzma, {{"a/notes.txt", text}});
        // The data area starts where the directory ends, which makes this the position of the
        // member's 13-byte LZMA header.
        member = Peek<DWORD>(archive, kDirectoryOffsetField) + Peek<DWORD>(archive, kDirectorySizeField);
    }
    const std::string text = SampleText(3000);
    Bytes archive;
    std::size_t member = 0;
};

TEST_F(LzmaMemberTest, CorruptStreamFailsAndTheRecordKeepsItsBuffer)
{
    // Starting 20 bytes in leaves the header whole, so the decoded size of 3000 is still read and
    // a buffer made before the stream fails.
    for (std::size_t i = member + 20; i < archive.size(); i += 5)
        archive[i] ^= 0xA5;
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, archive), S_OK);
    KVeskFile file;
    EXPECT_EQ(vfs.OpenFile("a/notes.txt", file), E_FAIL);
    // Data and size are filled in despite the failure, so only the return code says whether the
    // contents can be used.
    EXPECT_NE(file.decoded, nullptr);
    EXPECT_EQ(file.size, text.size());
}

TEST_F(LzmaMemberTest, SizeFieldSetsTheDecodedSize)
{
    // The 64-bit size follows 5 bytes of properties and dictionary size. Claiming 3100 bytes fails
    // because the stream yields only 3000, while the claim of 1000 below succeeds and cuts the
    // text there.
    Poke<std::uint64_t>(archive, member + 5, text.size() + 100);
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, archive), S_OK);
    KVeskFile overstated;
    EXPECT_EQ(vfs.OpenFile("a/notes.txt", overstated), E_FAIL);

    Poke<std::uint64_t>(archive, member + 5, 1000);
    KVeskVFS shorter;
    ASSERT_EQ(OpenBytes(shorter, archive), S_OK);
    KVeskFile file;
    EXPECT_EQ(shorter.OpenFile("a/notes.txt", file), S_OK);
    EXPECT_EQ(TextOf(file), text.substr(0, 1000));
}

TEST_F(LzmaMemberTest, DirectoryThatDoesNotDecodeToItsSizeFailsOpen)
{
    std::size_t directory = Peek<DWORD>(archive, kDirectoryOffsetField);
    // Claims one 48-byte entry more than the stream holds; a directory decoded in part must not be
    // kept.
    Poke<std::uint64_t>(archive, directory + 5, Peek<std::uint64_t>(archive, directory + 5) + 48);
    KVeskVFS vfs;
    EXPECT_EQ(OpenBytes(vfs, archive), E_FAIL);
    EXPECT_TRUE(vfs.Directory().empty());
}

TEST_F(VeskVFSTest, EmptyLooseFileIsAnErrorOfItsOwn)
{
    folder.Write("res/01/events.xml", "");
    KVeskVFS vfs;
    ASSERT_EQ(vfs.Open((folder.path / "res").string().c_str()), S_OK);
    KVeskFile file;
    // Differs from the E_FAIL of a missing file, so a caller can tell that the file was found but
    // has no contents.
    EXPECT_EQ(vfs.OpenFile("01/events.xml", file), kEmptyFileMapping);
}

TEST_F(VeskVFSTest, RecordsOutliveTheirArchiveObjectUnlessTheyPointIntoIt)
{
    folder.Write("res/loose.txt", "loose");
    // Declared outside the block so that both archive objects are destroyed first. The loose
    // file's data and the decoded buffer belong to the records; an undecoded member would point
    // into the archive object and could not be used afterwards.
    KVeskFile loose;
    KVeskFile decoded;
    {
        KVeskVFS folderMode;
        ASSERT_EQ(folderMode.Open((folder.path / "res").string().c_str()), S_OK);
        ASSERT_EQ(folderMode.OpenFile("loose.txt", loose), 1);
        KVeskVFS archive;
        ASSERT_EQ(OpenBytes(archive, MakeArchive(ArchiveFilter::Xor, kTree)), S_OK);
        ASSERT_EQ(archive.OpenFile("02/events.xml", decoded), S_OK);
    }
    EXPECT_EQ(TextOf(loose), "loose");
    EXPECT_EQ(TextOf(decoded), "<events season=\"2\"/>");
}

// In archive mode the loose try starts at the root of the file system.
class RootLooseFileTest : public VeskVFSTest {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart. Without the right to write at the root the
        // test is skipped, and TearDown then finds nothing to remove.
        rootFolder = "/talvera-loose-" + std::to_string(getpid());
        std::error_code failure;
        if (!std::filesystem::create_directory(rootFolder, failure))
            GTEST_SKIP() << "cannot make a folder at the root of the file system";
    }
    void TearDown() override { std::filesystem::remove_all(rootFolder); }
    std::string rootFolder;
};

TEST_F(RootLooseFileTest, LooseFileAtTheRootTakesPrecedenceOverTheMember)
{
    // Drops the leading slash, since an archive lookup fails on an empty first component. The same
    // relative path then names both the member and the loose file.
    std::string name = rootFolder.substr(1);
    KVeskVFS vfs;
    ASSERT_EQ(OpenBytes(vfs, MakeArchive(ArchiveFilter::None, {{name + "/events.xml", "member"},
                                                                {name + "/empty.xml", "member"}})),
              S_OK);
    // The temporary stream closes at the end of the statement, so the text is on file before
    // OpenFile looks for it.
    std::ofstream(rootFolder + "/events.xml") << "loose";
    std::ofstream(rootFolder + "/empty.xml") << "";
    KVeskFile file;
    EXPECT_EQ(vfs.OpenFile((name + "/events.xml").c_str(), file), 1);
    EXPECT_EQ(TextOf(file), "loose");
    KVeskFile empty;
    EXPECT_EQ(vfs.OpenFile((name + "/empty.xml").c_str(), empty), kEmptyFileMapping)
        << "no fallback to the member";
}

TEST_F(VeskVFSTest, TruncatedArchivesFailCleanly)
{
    for (ArchiveFilter filter : {ArchiveFilter::None, ArchiveFilter::Xor, ArchiveFilter::Lzma}) {
        const Bytes whole = MakeArchive(filter, kTree, filter == ArchiveFilter::Lzma ? std::vector<std::string>{"xml"}
                                                                                     : std::vector<std::string>{});
        // Tries every cut from the empty file to one byte short. Open may succeed once the
        // directory is complete, and members in front of the cut may still open.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            KVeskVFS vfs;
            if (OpenBytes(vfs, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))) != S_OK)
                continue;
            for (const auto& [path, text] : kTree) {
                KVeskFile file;
                HRESULT hr = vfs.OpenFile(path.c_str(), file);
                // Failure is allowed at any length; what must not happen is S_OK with text that is
                // short or wrong.
                if (hr == S_OK) {
                    ASSERT_TRUE(TextOf(file) == text) << path << " at length " << length;
                }
            }
        }
    }
}

} // namespace
