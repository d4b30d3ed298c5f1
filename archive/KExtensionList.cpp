/*
 * Unscrambles a filter's extension list with a repeating XOR and tests names against it from their
 * last character backwards, which is why the entries are stored reversed.
 */
#include <archive/KExtensionList.h>

#include <archive/VeskFilterSettings.h>

#include <cstring>
#include <new>

namespace VeskVFS {

bool KExtensionList::Matches(const char* name) const
{
    if (length == 0)
        return true;
    if (!name)
        return false;
    std::size_t nameLength = std::strlen(name);
    const char* entries = reinterpret_cast<const char*>(list.get());
    std::size_t position = 0;
    while (position < length) {
        // An entry may run to the end of a damaged list without its NUL.
        std::size_t k = strnlen(entries + position, length - position);
        if (k == 0)
            break;
        // The name needs the dot and at least one character before it: for "gnp" k is 3, so
        // "a.png" (5) is compared with its dot at index 1, while ".png" (4) never matches.
        if (nameLength >= k + 2 && name[nameLength - k - 1] == '.') {
            bool same = true;
            for (std::size_t i = 0; i < k && same; ++i)
                same = name[nameLength - 1 - i] == entries[position + i];
            if (same)
                return true;
        }
        position += k + 1;
    }
    return false;
}

void KExtensionList::Unscramble(const BYTE* blob, DWORD blobLength)
{
    list.reset(new (std::nothrow) BYTE[blobLength]);
    length = list ? blobLength : 0;
    for (DWORD i = 0; i < length; ++i)
        list[i] = blob[i] ^ kExtensionScramble[i % sizeof kExtensionScramble];
}

} // namespace VeskVFS
