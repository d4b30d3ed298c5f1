/*
 * Checks that the cipher filter combines stored bytes with a repeating key that restarts on every
 * call, so that one decoder object can be reused and deciphering is its own inverse. Capacity goes
 * in as the room in the output and comes back as the size needed, with a return of 0 when the room
 * is too small.
 */
#include <archive/KCryptoDecoder.h>

#include <archive/VeskFilterSettings.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KCryptoDecoder;
using VeskVFS::kCryptoKey;

constexpr std::size_t kCycle = sizeof kCryptoKey - 1;

TEST(CryptoDecoder, ZerosDecipherToTheKeyFromItsFirstLetterEveryTime)
{
    KCryptoDecoder decoder;
    // Three whole key cycles plus four bytes: a key position carried over from the first call
    // would put the second one out of step.
    std::vector<BYTE> zeros(3 * kCycle + 4, 0);
    for (int call = 0; call < 2; ++call) {
        std::vector<BYTE> out(zeros.size(), 0xEE);
        DWORD capacity = static_cast<DWORD>(out.size());
        ASSERT_EQ(decoder.Decode(nullptr, zeros.data(), static_cast<DWORD>(zeros.size()), out.data(), &capacity),
                  zeros.size());
        EXPECT_EQ(capacity, zeros.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], static_cast<BYTE>(kCryptoKey[i % kCycle])) << "byte " << i << ", call " << call;
    }
}

TEST(CryptoDecoder, DecipheringTwiceGivesTheBytesBack)
{
    KCryptoDecoder decoder;
    std::string text = "the lake freezes in the eleventh month";
    std::vector<BYTE> once(text.size()), twice(text.size());
    DWORD capacity = static_cast<DWORD>(text.size());
    // Capacity is passed by value as the length and by address as the room, so the second call
    // relies on the first leaving 38 in it.
    decoder.Decode("a.txt", reinterpret_cast<const BYTE*>(text.data()), capacity, once.data(), &capacity);
    decoder.Decode("a.txt", once.data(), capacity, twice.data(), &capacity);
    EXPECT_EQ(std::string(twice.begin(), twice.end()), text);
    // Without this check a decoder that copies its input unchanged would pass.
    EXPECT_NE(std::string(once.begin(), once.end()), text);
}

TEST(CryptoDecoder, SmallCapacityIsASizeQuery)
{
    KCryptoDecoder decoder;
    const BYTE stored[5] = {1, 2, 3, 4, 5};
    BYTE out[5] = {};
    DWORD capacity = 4;
    EXPECT_EQ(decoder.Decode(nullptr, stored, 5, out, &capacity), 0u);
    EXPECT_EQ(capacity, 5u);
    EXPECT_EQ(out[0], 0) << "a size query writes nothing";
}

TEST(CryptoDecoder, EmptyMemberDecodesToNothing)
{
    KCryptoDecoder decoder;
    DWORD capacity = 0;
    EXPECT_EQ(decoder.Decode("empty.txt", nullptr, 0, nullptr, &capacity), 0u);
    EXPECT_EQ(capacity, 0u);
}

TEST(CryptoDecoder, AppliesToEveryNameAndIgnoresParameters)
{
    KCryptoDecoder decoder;
    // The plain form of an extension list for png; a filter that honoured it would refuse a.txt
    // and x below.
    const BYTE blob[] = {'g', 'n', 'p', 0, 0};
    decoder.SetParams(blob, sizeof blob);
    for (const char* name : {static_cast<const char*>(nullptr), "a.png", "a.txt", "x"})
        EXPECT_TRUE(decoder.Accepts(name)) << (name ? name : "(directory)");
    const BYTE stored[16] = {0xD1, 0xC3, 0xD3, 0x21, 0x60, 0x67, 0x46, 0x46,
                             0x83, 0x6C, 0x82, 0xB9, 0x54, 0xD7, 0x54, 0xE8};
    EXPECT_EQ(std::memcmp(decoder.GetID(), stored, 16), 0);
}

} // namespace
