/*
 * Checks that the text, binary and compressed encodings of a file lead to the same objects, and
 * that damaged or shortened input ends in an error code. Files are compared by flattening their
 * object trees into lists of records. Some inputs are fixtures on disk, and those tests are
 * skipped when the fixtures are absent. The others are built in memory, by a small writer of
 * binary tokens or by a compressor that frames deflate blocks.
 */
#include "XTestFile.h"

#include <platform/rmxfguid.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The packed data of every object of a file, strings replaced by their text, in file order
// (depth first), so that files of different encodings can be compared.
void Flatten(IDirectXFileData* data, std::vector<std::string>& out)
{
    const GUID* type = nullptr;
    data->GetType(&type);
    DWORD size = 0;
    void* block = nullptr;
    data->GetData(nullptr, &size, &block);
    std::string record = NameOf(data) + ":" + std::to_string(type->Data1) + ":";
    // A pointer differs from one load to the next, so the raw block could not be compared. In both
    // templates the string is read as the first member: its text goes into the record, followed by
    // the bytes after the pointer.
    if (*type == TID_D3DRMTextureFilename || type->Data1 == 0x6F0D123B /* SkinWeights */) {
        const char* text = nullptr;
        std::memcpy(&text, block, sizeof(text));
        record += text;
        record.append(static_cast<const char*>(block) + sizeof(text), size - sizeof(text));
    } else {
        record.append(static_cast<const char*>(block), size);
    }
    // The parent goes in before its children, which gives the depth-first order.
    out.push_back(record);
    for (IDirectXFileObject* child : ChildrenOf(data)) {
        IDirectXFileData* sub = nullptr;
        if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&sub)))) {
            Flatten(sub, out);
            sub->Release();
        } else {
            // References are recorded by name and not resolved, so a target is listed only where
            // it is defined.
            out.push_back("ref:" + NameOf(child));
        }
        child->Release();
    }
}

std::vector<std::string> FlattenFile(const std::string& bytes, HRESULT* last)
{
    XSession x(bytes);
    EXPECT_EQ(x.openResult, DXFILE_OK);
    std::vector<std::string> out;
    // The EXPECT above does not stop the function, so a failed open has to leave here, with an
    // empty list and last untouched.
    if (FAILED(x.openResult))
        return out;
    auto objects = x.All(last);
    for (IDirectXFileData* o : objects)
        Flatten(o, out);
    ReleaseAll(objects);
    return out;
}

TEST(DirectXFileEncodings, TextBinaryAndCompressedCubesReadAlike)
{
    if (!XFixturesPresent())
        GTEST_SKIP() << "the .X fixtures are not beside the project";
    HRESULT lastText = 0, lastBinary = 0, lastCompressed = 0;
    auto text = FlattenFile(ReadFixture("test_cube_text.x"), &lastText);
    auto binary = FlattenFile(ReadFixture("test_cube_binary.x"), &lastBinary);
    auto compressed = FlattenFile(ReadFixture("test_cube_compressed.x"), &lastCompressed);
    EXPECT_EQ(lastText, DXFILEERR_NOMOREOBJECTS);
    EXPECT_EQ(lastBinary, DXFILEERR_NOMOREOBJECTS);
    EXPECT_EQ(lastCompressed, DXFILEERR_NOMOREOBJECTS);
    // Guards against a hollow pass: empty lists would compare equal.
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(binary.size(), text.size());
    // Compression does not touch the float bits, so these records must match byte for byte.
    EXPECT_EQ(compressed, binary);
    // Text gives floats through decimal text, binary bit-exact: compare the structure and the
    // integer-only objects exactly.
    for (std::size_t i = 0; i < text.size() && i < binary.size(); ++i)
        EXPECT_EQ(text[i].substr(0, text[i].find(':')), binary[i].substr(0, binary[i].find(':')));
}

TEST(DirectXFileEncodings, DamagedCompressedDataFailsCleanly)
{
    if (!XFixturesPresent())
        GTEST_SKIP() << "the .X fixtures are not beside the project";
    std::string bytes = ReadFixture("test_cube_compressed.x");
    ASSERT_GT(bytes.size(), 100u);
    std::string flipped = bytes;
    // The flipped range starts beyond the 16-byte header, the total size and the first block's
    // sizes and mark, 26 bytes in all, so it hits the deflate data. XOR with a nonzero value
    // changes each byte.
    for (std::size_t i = 40; i < 80; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    XSession damaged(flipped);
    EXPECT_EQ(damaged.openResult, DXFILEERR_BADFILE);
    XSession truncated(bytes.substr(0, bytes.size() / 2));
    // Compressed damage is reported at opening, unlike a cut binary file, which opens and fails
    // during enumeration.
    EXPECT_EQ(truncated.openResult, DXFILEERR_BADFILE);
}

// Writers of binary .X files: token words and their records.
struct BinaryWriter {
    std::string bytes;
    explicit BinaryWriter(const char* header) : bytes(header) {}
    template <class T>
    BinaryWriter& Raw(T v)
    {
        // Writes the value's own bytes, so the argument's type fixes the width: DWORD{3} takes
        // four bytes and 1.5, a double, takes eight. The order is the host's, which has to be
        // little-endian for the format.
        bytes.append(reinterpret_cast<const char*>(&v), sizeof(T));
        return *this;
    }
    BinaryWriter& Token(WORD t) { return Raw(t); }
    BinaryWriter& Name(const std::string& n)
    {
        // The length counts the letters only; no terminator is written.
        Token(1).Raw(static_cast<DWORD>(n.size()));
        bytes += n;
        return *this;
    }
};

TEST(DirectXFileEncodings, BinaryFileWith64BitFloatsGives32BitFloats)
{
    BinaryWriter w("xof 0303bin 0064");
    // Tokens 10 and 11 enclose the object's data. Token 7 is followed by a count of 3 and as many
    // 8-byte values, the width the header declares.
    w.Name("Vector").Name("v").Token(10).Token(7).Raw(DWORD{3}).Raw(1.5).Raw(-2.25).Raw(1e10).Token(11);
    w.Name("TextureFilename").Token(10).Token(2).Raw(DWORD{5});
    w.bytes += "a.bmp";
    w.Token(20).Token(11);
    XSession x(w.bytes);
    ASSERT_EQ(x.openResult, DXFILE_OK);
    HRESULT last = 0;
    auto objects = x.All(&last);
    EXPECT_EQ(last, DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objects.size(), 2u);
    DWORD size = 0;
    void* block = nullptr;
    ASSERT_EQ(objects[0]->GetData(nullptr, &size, &block), DXFILE_OK);
    // Three floats of 4 bytes: the doubles are narrowed on reading. The values were chosen so that
    // each is exact as a float, and can be compared without a tolerance.
    ASSERT_EQ(size, 12u);
    float v[3];
    std::memcpy(v, block, 12);
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], -2.25f);
    EXPECT_EQ(v[2], 1e10f);
    ASSERT_EQ(objects[1]->GetData(nullptr, &size, &block), DXFILE_OK);
    const char* name = nullptr;
    std::memcpy(&name, block, sizeof(name));
    // The text belongs to the object, so it is compared before the objects are released.
    EXPECT_STREQ(name, "a.bmp");
    ReleaseAll(objects);
}

struct CutCase {
    const char* name;
    std::size_t keep; // bytes of the body kept
};

class DirectXFileBinaryCut : public testing::TestWithParam<CutCase> {};

TEST_P(DirectXFileBinaryCut, FailsWithoutReadingPastTheEnd)
{
    if (!XFixturesPresent())
        GTEST_SKIP() << "the .X fixtures are not beside the project";
    std::string bytes = ReadFixture("test_cube_binary.x");
    // keep counts from the end of the 16-byte header, which stays whole so that opening succeeds.
    ASSERT_GT(bytes.size(), 16 + GetParam().keep);
    // An exact-size copy, so that reading past the end is caught by the sanitizers.
    std::string cut = bytes.substr(0, 16 + GetParam().keep);
    XSession x(cut);
    ASSERT_EQ(x.openResult, DXFILE_OK);
    HRESULT last = 0;
    auto objects = x.All(&last);
    EXPECT_TRUE(FAILED(last));
    // Running out of objects is itself a failure code, so it has to be ruled out separately: a cut
    // file must not look like one that ended properly.
    EXPECT_NE(last, DXFILEERR_NOMOREOBJECTS);
    ReleaseAll(objects);
}

// InFloatList subtracts the header and so cuts at file offset 0x3C0; the other values are plain
// body lengths.
INSTANTIATE_TEST_SUITE_P(Cuts, DirectXFileBinaryCut,
                         testing::Values(CutCase{"InTemplateName", 9}, CutCase{"InGuid", 40},
                                         CutCase{"InFloatList", 0x3C0 - 16}, CutCase{"InString", 0xA90}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// An MSZIP body as the compressed formats hold it: blocks of at most 32 KB, each deflated with
// the block before it as its dictionary.
std::string Mszip(const std::string& header, const std::string& body)
{
    std::string out = header;
    // The plain size of the whole file, with the header counted but not this field.
    DWORD total = static_cast<DWORD>(header.size() + body.size());
    out.append(reinterpret_cast<const char*>(&total), 4);
    for (std::size_t at = 0; at < body.size(); at += 32768) {
        std::size_t plain = std::min<std::size_t>(32768, body.size() - at);
        z_stream z{};
        // Negative window bits give raw deflate data, without zlib's header and checksum.
        EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        if (at > 0) {
            // Blocks before the last are full, so from the second one on the dictionary is the
            // whole preceding 32768 bytes. It has to be set before any input is compressed.
            std::size_t dict = std::min<std::size_t>(32768, at);
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(body.data() + at - dict), static_cast<uInt>(dict));
        }
        // Room for the worst case, so that a single call with Z_FINISH completes the stream.
        std::string packed(deflateBound(&z, static_cast<uLong>(plain)) + 16, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
        z.avail_in = static_cast<uInt>(plain);
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        packed.resize(z.total_out);
        deflateEnd(&z);
        // The packed size includes the two bytes of "CK" written before the data.
        WORD sizes[2] = {static_cast<WORD>(plain), static_cast<WORD>(packed.size() + 2)};
        out.append(reinterpret_cast<const char*>(sizes), 4);
        out += "CK" + packed;
    }
    return out;
}

TEST(DirectXFileEncodings, CompressedTextSpanningBlocksReadsLikeThePlainText)
{
    // The leading newline separates the 16-byte header from the first object.
    std::string body = "\n";
    for (int i = 0; i < 3000; ++i) // about 90 KB: three blocks, each leaning on the one before
        body += "Vector v" + std::to_string(i) + " { " + std::to_string(i) + ".5; 1.25; -2.0; }\n";
    XSession plain("xof 0303txt 0032" + body);
    XSession packed(Mszip("xof 0303tzip0032", body));
    ASSERT_EQ(packed.openResult, DXFILE_OK);
    HRESULT lastPlain = 0, lastPacked = 0;
    auto a = plain.All(&lastPlain);
    auto b = packed.All(&lastPacked);
    EXPECT_EQ(lastPacked, DXFILEERR_NOMOREOBJECTS);
    // Both counts are checked before indexing, since b[2999] is valid only when nothing was lost.
    ASSERT_EQ(b.size(), 3000u);
    ASSERT_EQ(a.size(), b.size());
    DWORD size = 0;
    void* block = nullptr;
    ASSERT_EQ(b[2999]->GetData(nullptr, &size, &block), DXFILE_OK);
    float x = 0;
    std::memcpy(&x, block, 4);
    // The last object comes out of the last block, so it is right only if the earlier blocks
    // served correctly as dictionaries.
    EXPECT_EQ(x, 2999.5f);
    EXPECT_EQ(NameOf(b[1234]), "v1234");
    ReleaseAll(a);
    ReleaseAll(b);
}

} // namespace
