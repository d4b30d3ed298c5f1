// Global memory blocks and the stream over them.
#include <platform/ole.h>
#include <platform/win32.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, LocksCountAndTheLastUnlockReportsIt)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* first = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    // The last of the 16 bytes: the block starts zeroed even though GMEM_ZEROINIT was not asked
    // for.
    EXPECT_EQ(first[15], 0);
    EXPECT_EQ(GlobalLock(block), first);
    // Two locks are held. The first unlock leaves one and returns true; the second reaches zero
    // and returns false, with ERROR_SUCCESS telling that apart from the failure of a third.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // Gone: every call on it fails, and freeing it again gives the handle back.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalFree(block), block);
}

TEST(GlobalMemory, ABlockOfNoBytesIsDiscardedAndOnlyMovableBlocksAreMade)
{
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DISCARDED);
    EXPECT_EQ(GlobalFree(empty), nullptr);
    // Flags of 0 ask for a fixed block, which is refused.
    EXPECT_EQ(GlobalAlloc(0, 16), nullptr);
}

// A block holding the text without its terminating NUL, so "picture" gives a size of 7. The caller
// owns it.
HGLOBAL BlockOf(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text));
    std::memcpy(GlobalLock(block), text, std::strlen(text));
    GlobalUnlock(block);
    return block;
}

TEST(HGlobalStream, ReadsTheBlockFromItsStartToItsEnd)
{
    HGLOBAL block = BlockOf("picture");
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    char buffer[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    // Four bytes remain of the eight asked for: a short read gives S_FALSE and still reports what
    // it copied.
    EXPECT_EQ(stream->Read(buffer + 3, 8, &read), S_FALSE);
    EXPECT_EQ(read, 4u);
    EXPECT_STREQ(buffer, "picture");
    EXPECT_EQ(stream->Release(), 0u);
    // The block was not the stream's to free.
    EXPECT_EQ(GlobalSize(block), 7u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(HGlobalStream, FreesItsBlockWithItsLastReference)
{
    HGLOBAL block = BlockOf("bytes");
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    stream->AddRef();
    stream->Release();
    // One reference is left after the AddRef and Release pair, so the block must still be there.
    EXPECT_EQ(GlobalSize(block), 5u);
    stream->Release();
    // A freed block has size 0, and GlobalFree hands its handle back as a failure.
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(block), block);
}

TEST(HGlobalStream, NeedsABlockAndSomewhereToPutTheStream)
{
    // Starts non-null to show that a failed call clears it.
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_POINTER);
}

} // namespace
