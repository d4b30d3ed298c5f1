/*
 * Checks how a scrambled list of extensions is unpacked and how member names are matched against
 * it. Most tests build the scrambled form with ListOf and let Unscramble restore it, while the
 * last one fills in the bytes by hand to leave out the list's end.
 */
#include <archive/KExtensionList.h>

#include <archive/VeskFilterSettings.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KExtensionList;

// A list as the archive carries it: each extension backwards with its NUL, an empty one last.
KExtensionList ListOf(const std::vector<std::string>& extensions)
{
    std::vector<BYTE> scrambled;
    for (const std::string& extension : extensions) {
        scrambled.insert(scrambled.end(), extension.rbegin(), extension.rend());
        scrambled.push_back(0);
    }
    scrambled.push_back(0);
    // The table repeats over the whole blob, NULs included, and XOR is its own inverse, so
    // Unscramble gets back the bytes built above.
    for (std::size_t i = 0; i < scrambled.size(); ++i)
        scrambled[i] ^= VeskVFS::kExtensionScramble[i % sizeof VeskVFS::kExtensionScramble];
    KExtensionList list;
    list.Unscramble(scrambled.data(), static_cast<DWORD>(scrambled.size()));
    return list;
}

TEST(ExtensionList, UnscrambleUndoesTheTable)
{
    KExtensionList list = ListOf({"png"});
    // Three letters, their NUL and the empty end entry make 5; the explicit length below keeps
    // both NULs in the comparison.
    ASSERT_EQ(list.length, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.list.get()), 5), std::string("gnp\0\0", 5));
}

TEST(ExtensionList, NamesMatchOnTheirLastDotAndExtension)
{
    KExtensionList list = ListOf({"png", "jpg"});
    struct Case {
        const char* name;
        bool matches;
    };
    // Matching respects case (a.PNG fails) and needs a real dot (a1png fails) with something in
    // front of it (.png fails).
    const Case cases[] = {
        {"a.png", true}, {"A.png", true}, {"a.jpg", true}, {"dir.x.jpg", true},
        {"a.txt", false}, {"a.PNG", false}, {"png", false}, {".png", false},
        {"a1png", false}, {"a", false}, {"", false}, {"a.pngx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.Matches(c.name), c.matches) << c.name;
}

TEST(ExtensionList, AnExtensionThatEndsAnotherDoesNotHideIt)
{
    // For a.xjpg the entry jpg fits the last three letters but finds x where the dot should be;
    // the search must then go on to the next entry.
    KExtensionList list = ListOf({"jpg", "xjpg"});
    EXPECT_TRUE(list.Matches("a.xjpg"));
    EXPECT_TRUE(list.Matches("a.jpg"));
}

TEST(ExtensionList, NoListMatchesEverything)
{
    KExtensionList list;
    EXPECT_TRUE(list.Matches("a.txt"));
    EXPECT_TRUE(list.Matches("x"));
}

TEST(ExtensionList, ListWithoutItsEndStaysInsideItsBytes)
{
    // A damaged blob: "gnp" with neither NUL nor the empty end entry.
    KExtensionList list;
    // Exactly three bytes are allocated, so a search that looks for a closing NUL would leave the
    // buffer.
    list.list = std::make_unique<BYTE[]>(3);
    list.list[0] = 'g';
    list.list[1] = 'n';
    list.list[2] = 'p';
    list.length = 3;
    EXPECT_TRUE(list.Matches("a.png"));
    EXPECT_FALSE(list.Matches("a.jpg"));
}

} // namespace
