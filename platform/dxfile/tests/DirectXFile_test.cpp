/*
 * Exercises the reader through its public interfaces on small .X texts written in place. A session
 * opens a text and reports the open result; its objects are then enumerated, and the code that
 * ended the enumeration is checked along with them. Header errors must show at opening, while
 * damage in the body shows only after the objects before it have been delivered. Interfaces
 * obtained along the way are counted references, so the tests pair them with releases.
 */
#include "XTestFile.h"

#include <platform/rmxfguid.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the bytes because packed members may be unaligned, such as the FLOAT at offset 6; T must
// be trivially copyable.
template <class T>
T At(const void* block, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(block) + offset, sizeof(T));
    return v;
}

// The value n = 2 sets the length of pairs and the second dimension of grid, so grid takes 2 x 2 =
// 4 values. The integer -2 fills a FLOAT, which shows that whole numbers are accepted there.
constexpr char kPacking[] = R"(xof 0303txt 0032
template Pair { <11111111-2222-3333-4444-555555555555> WORD a; FLOAT b; }
template Sample {
  <AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE>
  DWORD n; array Pair pairs[n]; STRING label; UCHAR flag; DOUBLE wide; array WORD grid[2][n];
}
Sample first { 2; 7; 1.5;, 8; -2;; "hello"; 9; 0.25; 1, 2, 3, 4; }
)";

TEST(DirectXFileData, PacksMembersInTemplateOrderWithPointerSizedStrings)
{
    XSession x(kPacking);
    ASSERT_EQ(x.openResult, DXFILE_OK);
    auto objects = x.All();
    ASSERT_EQ(objects.size(), 1u);
    DWORD size = 0;
    void* block = nullptr;
    ASSERT_EQ(objects[0]->GetData(nullptr, &size, &block), DXFILE_OK);
    // n, two {WORD, FLOAT} pairs, the string pointer, UCHAR, DOUBLE, 2 x 2 WORDs, no padding.
    ASSERT_EQ(size, 4u + 2 * 6 + sizeof(char*) + 1 + 8 + 8);
    EXPECT_EQ(At<DWORD>(block, 0), 2u);
    // Each pair takes 2 + 4 = 6 bytes, so the pairs start at 4 and 10 and the string pointer
    // follows at 16.
    EXPECT_EQ(At<WORD>(block, 4), 7);
    EXPECT_EQ(At<float>(block, 6), 1.5f);
    EXPECT_EQ(At<WORD>(block, 10), 8);
    EXPECT_EQ(At<float>(block, 12), -2.0f);
    EXPECT_STREQ(At<const char*>(block, 16), "hello");
    // With 8-byte pointers p is 24: flag lies at 24, wide at 25 and grid at 33. The four WORDs of
    // grid are at p + 9, 11, 13 and 15, which ends the block at 41 bytes.
    std::size_t p = 16 + sizeof(char*);
    EXPECT_EQ(At<BYTE>(block, p), 9);
    EXPECT_EQ(At<double>(block, p + 1), 0.25);
    EXPECT_EQ(At<WORD>(block, p + 9), 1);
    EXPECT_EQ(At<WORD>(block, p + 15), 4);

    void* label = nullptr;
    // Asking for a member by name gives only that member's bytes, here the one pointer.
    ASSERT_EQ(objects[0]->GetData("label", &size, &label), DXFILE_OK);
    EXPECT_EQ(size, sizeof(char*));
    EXPECT_STREQ(At<const char*>(label, 0), "hello");
    EXPECT_EQ(objects[0]->GetData("missing", &size, &label), DXFILEERR_NOTFOUND);

    const GUID* type = nullptr;
    ASSERT_EQ(objects[0]->GetType(&type), DXFILE_OK);
    EXPECT_EQ(type->Data1, 0xAAAAAAAAu);
    ReleaseAll(objects);
}

// The frame holds a nested frame, a reference that can be resolved and one that cannot. The last
// object refers to the frame nested inside another one. The header declares 64-bit floats,
// although the values are decimal text.
constexpr char kTree[] = R"(xof 0302txt 0064
Material red { 1.0; 0.0; 0.0; 1.0;; 5.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
Frame outer {
  <01020304-0506-0708-090A-0B0C0D0E0F10>
  Frame inner { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;; } }
  { red }
  { nowhere }
}
Animation { { inner } }
)";

TEST(DirectXFileData, GivesNamesIdsChildrenAndReferencesAnywhereInTheFile)
{
    XSession x(kTree);
    ASSERT_EQ(x.openResult, DXFILE_OK);
    HRESULT last = 0;
    auto objects = x.All(&last);
    EXPECT_EQ(last, DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(NameOf(objects[0]), "red");
    // The Animation has no name, and this must read as an empty string, not as a failure.
    EXPECT_EQ(NameOf(objects[2]), "");

    GUID id{};
    ASSERT_EQ(objects[1]->GetId(&id), DXFILE_OK);
    EXPECT_EQ(id.Data1, 0x01020304u);
    // The last byte of the id, which shows that the text was read to its end.
    EXPECT_EQ(id.Data4[7], 0x10);
    DWORD needed = 0;
    EXPECT_EQ(objects[1]->GetName(nullptr, &needed), DXFILE_OK);
    // Five letters of "outer" and the terminator; the three bytes offered below are too few, which
    // must be an error and not a shortened name.
    EXPECT_EQ(needed, 6u);
    char tiny[3];
    DWORD tinySize = sizeof(tiny);
    EXPECT_EQ(objects[1]->GetName(tiny, &tinySize), DXFILEERR_BADVALUE);

    auto children = ChildrenOf(objects[1]);
    ASSERT_EQ(children.size(), 3u);
    IDirectXFileData* inner = nullptr;
    ASSERT_EQ(children[0]->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&inner)), S_OK);
    auto innerChildren = ChildrenOf(inner);
    ASSERT_EQ(innerChildren.size(), 1u);
    IDirectXFileData* matrix = nullptr;
    ASSERT_EQ(innerChildren[0]->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&matrix)), S_OK);
    DWORD size = 0;
    void* block = nullptr;
    ASSERT_EQ(matrix->GetData(nullptr, &size, &block), DXFILE_OK);
    EXPECT_EQ(size, 64u); // floats stay 32-bit in a file of 64-bit floats
    // Element 13 is the second value of the fourth row, the 5 in "4,5,6,1".
    EXPECT_EQ(At<float>(block, 13 * 4), 5.0f);
    matrix->Release();
    innerChildren[0]->Release();
    inner->Release();

    IDirectXFileDataReference* ref = nullptr;
    // A reference must not pass for the data it points to; it answers only to its own interface,
    // and the target is reached through Resolve.
    EXPECT_EQ(children[1]->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&inner)), E_NOINTERFACE);
    ASSERT_EQ(children[1]->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref)), S_OK);
    IDirectXFileData* target = nullptr;
    ASSERT_EQ(ref->Resolve(&target), DXFILE_OK);
    const GUID* type = nullptr;
    target->GetType(&type);
    EXPECT_EQ(*type, TID_D3DRMMaterial);
    target->Release();
    ref->Release();

    ASSERT_EQ(children[2]->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref)), S_OK);
    // A reference to a missing name is still delivered as a child. The failure comes only when it
    // is resolved, so the rest of the file stays readable.
    EXPECT_EQ(ref->Resolve(&target), DXFILEERR_BADDATAREFERENCE);
    ref->Release();
    for (auto* c : children)
        c->Release();

    // A reference to a frame nested inside another top-level object.
    auto animChildren = ChildrenOf(objects[2]);
    ASSERT_EQ(animChildren.size(), 1u);
    ASSERT_EQ(animChildren[0]->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref)), S_OK);
    ASSERT_EQ(ref->Resolve(&target), DXFILE_OK);
    EXPECT_EQ(NameOf(target), "inner");
    target->Release();
    ref->Release();
    animChildren[0]->Release();
    ReleaseAll(objects);
}

// An object must keep alive whatever its name and data rest on, because the session goes out of
// scope before they are read.
TEST(DirectXFileData, StaysValidAfterTheEnumeratorAndFileAreReleased)
{
    IDirectXFileData* frame = nullptr;
    {
        XSession x(kTree);
        auto objects = x.All();
        ASSERT_EQ(objects.size(), 3u);
        frame = objects[0];
        // ReleaseAll gives up the reference that came with the list, so the frame needs one of its
        // own to outlive it.
        frame->AddRef();
        ReleaseAll(objects);
    }
    EXPECT_EQ(NameOf(frame), "red");
    DWORD size = 0;
    void* block = nullptr;
    EXPECT_EQ(frame->GetData(nullptr, &size, &block), DXFILE_OK);
    // Material has 4 + 1 + 3 + 3 = 11 floats of 4 bytes.
    EXPECT_EQ(size, 44u);
    frame->Release();
}

struct HeaderCase {
    const char* header;
    HRESULT expected;
};

class DirectXFileHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(DirectXFileHeader, IsCheckedBeforeAnyObject)
{
    // The object after the header is well formed, so in the cases with a text body the result
    // depends on the header alone.
    XSession x(std::string(GetParam().header) + "\nHeader { 1; 0; 1; }\n");
    EXPECT_EQ(x.openResult, GetParam().expected);
}

// The header with "tzip" is itself acceptable, but plain text follows it where compressed data
// should be, hence BADFILE and not BADFILETYPE. "XOF" shows that the signature is case-sensitive,
// unlike template names.
INSTANTIATE_TEST_SUITE_P(Headers, DirectXFileHeader,
                         testing::Values(HeaderCase{"xof 0303txt 0032", DXFILE_OK},
                                         HeaderCase{"xof 0302txt 0064", DXFILE_OK},
                                         HeaderCase{"xof 0303txt 0016", DXFILEERR_BADFILEFLOATSIZE},
                                         HeaderCase{"xof 0201txt 0032", DXFILEERR_BADFILEVERSION},
                                         HeaderCase{"xof 0303zip 0032", DXFILEERR_BADFILETYPE},
                                         HeaderCase{"XOF 0303txt 0032", DXFILEERR_BADFILETYPE},
                                         HeaderCase{"xof", DXFILEERR_BADFILETYPE},
                                         HeaderCase{"xof 0303tzip0032", DXFILEERR_BADFILE}));

// objectsBefore includes the Header that the test puts in front of each body, so it is 1 where the
// body's first object is the damaged one. The name becomes part of the test's name and must be
// unique, with letters and digits only.
struct DamageCase {
    const char* name;
    const char* body;
    std::size_t objectsBefore;
    HRESULT expected;
};

class DirectXFileDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(DirectXFileDamage, DeliversTheObjectsBeforeItThenItsError)
{
    XSession x(std::string("xof 0303txt 0032\nHeader { 1; 0; 1; }\n") + GetParam().body);
    // Opening succeeds in spite of the damage, since the error belongs to the enumeration.
    ASSERT_EQ(x.openResult, DXFILE_OK);
    HRESULT last = 0;
    auto objects = x.All(&last);
    EXPECT_EQ(objects.size(), GetParam().objectsBefore);
    EXPECT_EQ(last, GetParam().expected);
    IDirectXFileData* again = nullptr;
    // The error is lasting: a further call gives the same code and no object, and does not resume
    // after the damage.
    EXPECT_EQ(x.enumObject->GetNextDataObject(&again), GetParam().expected);
    EXPECT_EQ(again, nullptr);
    ReleaseAll(objects);
}

// In the closed-template cases the three members are complete, so the nested object or reference
// is what fails. FloatForDword is the reverse of a whole number in a FLOAT, which is allowed.
// HugeCountShortData declares the largest DWORD as its count with two values behind it, and must
// fail for lack of data. After StrayBrace a good Header follows, which must not be delivered.
INSTANTIATE_TEST_SUITE_P(
    Damage, DirectXFileDamage,
    testing::Values(
        DamageCase{"UnknownTemplate", "Gadget { 1; }", 1, DXFILEERR_NOTEMPLATE},
        DamageCase{"TruncatedObject", "Vector { 1.0; 2.0;", 1, DXFILEERR_PARSEERROR},
        DamageCase{"StringForFloat", "Vector { \"x\"; 2.0; 3.0; }", 1, DXFILEERR_PARSEERROR},
        DamageCase{"FloatForDword", "Header { 1.5; 0; 1; }", 1, DXFILEERR_PARSEERROR},
        DamageCase{"ChildOfClosedTemplate", "Vector { 1; 2; 3; Header { 1; 0; 1; } }", 1, DXFILEERR_BADOBJECT},
        DamageCase{"ReferenceInClosedTemplate", "Vector { 1; 2; 3; { x } }", 1, DXFILEERR_BADOBJECT},
        DamageCase{"ChildOutsideRestriction", "AnimationSet { Frame { } }", 1, DXFILEERR_BADOBJECT},
        DamageCase{"HugeCountShortData", "Mesh { 4294967295; 1.0; 2.0; }", 1, DXFILEERR_PARSEERROR},
        DamageCase{"UnterminatedString", "TextureFilename { \"abc", 1, DXFILEERR_PARSEERROR},
        DamageCase{"BadGuid", "Frame { <1234> }", 1, DXFILEERR_PARSEERROR},
        DamageCase{"StrayBrace", "} Header { 1; 0; 1; }", 1, DXFILEERR_PARSEERROR}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Box admits Vector by name and Header by name and id, while Bag admits anything. The second
// object is the Bag; its inner Box has no children, which shows that a restricted template does
// not require them.
TEST(DirectXFileTemplates, OpenAndRestrictedTemplatesTakeTheirChildren)
{
    XSession x(R"(xof 0303txt 0032
template Box { <00000001-0000-0000-0000-000000000000> DWORD size; [Vector, Header <3D82AB43-62DA-11CF-AB39-0020AF71E433>] }
template Bag { <00000002-0000-0000-0000-000000000000> [...] }
Box { 1; Vector { 1; 2; 3; } Header { 1; 0; 1; } }
Bag { Box { 2; } Frame { } }
)");
    HRESULT last = 0;
    auto objects = x.All(&last);
    EXPECT_EQ(last, DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objects.size(), 2u);
    auto children = ChildrenOf(objects[1]);
    EXPECT_EQ(children.size(), 2u);
    for (auto* c : children)
        c->Release();
    ReleaseAll(objects);
}

// An element of Nothing has no members and uses up no tokens, so running out of data could not
// stop a loop of 4000000000 rounds. The count itself has to be refused, hence BADARRAYSIZE where
// HugeCountShortData gets a parse error.
TEST(DirectXFileTemplates, ArrayOfEmptyTemplateWithHugeCountFailsAtOnce)
{
    XSession x(R"(xof 0303txt 0032
template Nothing { <00000003-0000-0000-0000-000000000000> }
template Many { <00000004-0000-0000-0000-000000000000> DWORD n; array Nothing items[n]; }
Many { 4000000000; }
)");
    HRESULT last = 0;
    auto objects = x.All(&last);
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(last, DXFILEERR_BADARRAYSIZE);
}

TEST(DirectXFileTemplates, NamesMatchWithoutRegardToCase)
{
    XSession x("xof 0303txt 0032\nTextureFileName { \"a.png\"; }\n");
    auto objects = x.All();
    ASSERT_EQ(objects.size(), 1u);
    const GUID* type = nullptr;
    objects[0]->GetType(&type);
    EXPECT_EQ(*type, TID_D3DRMTextureFilename);
    ReleaseAll(objects);
}

// The array in Broken has no bound, which gives BADARRAYSIZE. After both failures the same file
// object must still take the standard templates.
TEST(DirectXFileTemplates, RegisteringDamagedTemplatesFailsAndKeepsTheOldOnes)
{
    IDirectXFile* file = nullptr;
    ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
    char bad[] = "xof 0303txt 0032\ntemplate Broken { <00000005-0000-0000-0000-000000000000> DWORD; array FLOAT x; }";
    // The size leaves out the literal's terminator, which is not part of the file.
    EXPECT_EQ(file->RegisterTemplates(bad, sizeof(bad) - 1), DXFILEERR_BADARRAYSIZE);
    char notX[] = "hello";
    EXPECT_EQ(file->RegisterTemplates(notX, 5), DXFILEERR_BADFILETYPE);
    EXPECT_EQ(file->RegisterTemplates(const_cast<char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES), DXFILE_OK);
    file->Release();
}

TEST(DirectXFileEnum, FindsObjectsByNameAndId)
{
    XSession x(kTree);
    IDirectXFileData* data = nullptr;
    // "inner" is nested in another frame, so the search by name goes below the top level.
    ASSERT_EQ(x.enumObject->GetDataObjectByName("inner", &data), DXFILE_OK);
    EXPECT_EQ(NameOf(data), "inner");
    data->Release();
    // The fourth and fifth groups of the text, 090A and 0B0C0D0E0F10, together fill the last eight
    // bytes.
    GUID id = {0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
    ASSERT_EQ(x.enumObject->GetDataObjectById(id, &data), DXFILE_OK);
    EXPECT_EQ(NameOf(data), "outer");
    data->Release();
    EXPECT_EQ(x.enumObject->GetDataObjectByName("absent", &data), DXFILEERR_NOTFOUND);
}

TEST(DirectXFileEnum, OnlyMemorySourcesAreRead)
{
    IDirectXFile* file = nullptr;
    ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
    IDirectXFileEnumObject* e = nullptr;
    // The name of a file is refused as a source, whether or not such a file exists, and no
    // enumerator is handed out.
    EXPECT_EQ(file->CreateEnumObject(const_cast<char*>("model.x"), DXFILELOAD_FROMFILE, &e), DXFILEERR_BADVALUE);
    EXPECT_EQ(e, nullptr);
    file->Release();
}

} // namespace
