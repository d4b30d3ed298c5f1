/*
 * Checks that data embedded in the program can be found, sized and locked through the Win32
 * resource calls. Two entries are registered during static initialisation, and the tests look them
 * up by type and by number or string name. The registry of entries is shared by the whole program,
 * so a test that adds to it would affect the others.
 */
#include <platform/win32.h>

#include <gtest/gtest.h>

namespace {

const unsigned char kPicture[] = {'D', 'D', 'S', ' ', 1, 2, 3};
// The registered size is 10 bytes, because sizeof counts the closing zero.
const char kText[] = "some text";

// Registered before main, as a program's embedded data is.
const bool kRegistered = Win32EmbedResource("TEX", MAKEINTRESOURCEA(103), kPicture, sizeof kPicture) &&
                         Win32EmbedResource("NOTE", "readme", kText, sizeof kText);

TEST(ModuleResource, RegisteredDataIsFoundByTypeAndNumber)
{
    ASSERT_TRUE(kRegistered);
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(103), "TEX");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, resource), sizeof kPicture);
    HGLOBAL loaded = LoadResource(nullptr, resource);
    ASSERT_NE(loaded, nullptr);
    // Comparing addresses shows that the data is handed out in place, not copied, so registered
    // arrays must live as long as their entries are used.
    EXPECT_EQ(LockResource(loaded), static_cast<const void*>(kPicture));
}

TEST(ModuleResource, TypesAndStringNamesMatchWithoutRegardToCase)
{
    EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), "tex"),
              FindResourceA(nullptr, MAKEINTRESOURCEA(103), "TEX"));
    HRSRC note = FindResourceA(nullptr, "README", "Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(LockResource(LoadResource(nullptr, note)), static_cast<const void*>(kText));
}

TEST(ModuleResource, MissingResourcesNameWhatIsMissing)
{
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    // The type decides which error is given: 104 under the known type TEX blames the name, while
    // 103 under the unregistered BMP blames the type.
    const Case cases[] = {
        {MAKEINTRESOURCEA(104), "TEX", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"103", "TEX", ERROR_RESOURCE_NAME_NOT_FOUND}, // a number is not its digits
        {MAKEINTRESOURCEA(103), "BMP", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"readme", MAKEINTRESOURCEA(10), ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

TEST(ModuleResource, OtherModulesHoldNoResources)
{
    auto other = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x10000000));
    // This name and type do exist in the program, so the module handle alone causes the failure.
    EXPECT_EQ(FindResourceA(other, MAKEINTRESOURCEA(103), "TEX"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(ModuleResource, ASecondRegistrationOfOneNameKeepsTheFirst)
{
    const char other[] = "other";
    // "tex" counts as the registered "TEX". The rival array has 6 bytes against 7 in kPicture, so
    // the size below tells which one was kept.
    EXPECT_FALSE(Win32EmbedResource("tex", MAKEINTRESOURCEA(103), other, sizeof other));
    EXPECT_EQ(SizeofResource(nullptr, FindResourceA(nullptr, MAKEINTRESOURCEA(103), "TEX")), sizeof kPicture);
}

} // namespace
