/*
 * Picks the filter class by comparing identities; null means a null or unknown identity or a
 * failed allocation, and release relies on the interface's virtual destructor.
 */
#include <archive/KFilterFactory.h>

#include <archive/KAchiverDecoder.h>
#include <archive/KCryptoDecoder.h>

#include <new>

namespace VeskVFS {

IDecodeFilter* KFilterFactory::CreateFilter(const GUID* id) const
{
    if (!id)
        return nullptr;
    if (*id == kAchiverDecoderId)
        return new (std::nothrow) KAchiverDecoder;
    if (*id == kCryptoDecoderId)
        return new (std::nothrow) KCryptoDecoder;
    return nullptr;
}

void KFilterFactory::ReleaseFilter(IFilter* filter) const { delete filter; }

} // namespace VeskVFS
