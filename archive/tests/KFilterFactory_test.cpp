/*
 * Checks that the factory turns a filter identity into a matching filter object and gives null for
 * an identity it does not know. Filters it creates are handed back through ReleaseFilter, which
 * also accepts null.
 */
#include <archive/KFilterFactory.h>

#include <archive/KAchiverDecoder.h>
#include <archive/KCryptoDecoder.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using VeskVFS::KFilterFactory;

TEST(FilterFactory, MakesTheFilterOfEachIdentity)
{
    KFilterFactory factory;
    for (const GUID* id : {&VeskVFS::kAchiverDecoderId, &VeskVFS::kCryptoDecoderId}) {
        VeskVFS::IDecodeFilter* filter = factory.CreateFilter(id);
        ASSERT_NE(filter, nullptr);
        EXPECT_TRUE(*filter->GetID() == *id);
        factory.ReleaseFilter(filter);
    }
    VeskVFS::IDecodeFilter* lzma = factory.CreateFilter(&VeskVFS::kAchiverDecoderId);
    EXPECT_NE(dynamic_cast<VeskVFS::KAchiverDecoder*>(lzma), nullptr);
    factory.ReleaseFilter(lzma);
}

TEST(FilterFactory, EveryByteOfTheIdentityCounts)
{
    KFilterFactory factory;
    for (std::size_t i = 0; i < sizeof(GUID); ++i) {
        GUID id = VeskVFS::kCryptoDecoderId;
        // Flipping one bit in each of the 16 bytes in turn shows that a comparison of only part of
        // the identity would not do.
        reinterpret_cast<BYTE*>(&id)[i] ^= 1;
        EXPECT_EQ(factory.CreateFilter(&id), nullptr) << "byte " << i;
    }
    EXPECT_EQ(factory.CreateFilter(nullptr), nullptr);
    factory.ReleaseFilter(nullptr);
}

} // namespace
