// Any bytes as a registry store: reading never fails hard, and what was read writes back
// into a store that reads the same.
#include "../registry_store.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    win32::RegistryHive hive = win32::ParseRegistryHive(text);
    std::string written = win32::FormatRegistryHive(hive);
    if (win32::FormatRegistryHive(win32::ParseRegistryHive(written)) != written)
        std::abort();
    return 0;
}
