// One hive of the registry as a text file: keys by path, each with its values.
#pragma once

#include <platform/win32_registry.h>

#include <map>
#include <string>
#include <vector>

namespace win32 {

struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::string path;
    // By folded name: names compare without regard to case.
    std::map<std::string, RegistryValue> values;
};

// Keys by folded path ("" is the hive's root, which always exists).
using RegistryHive = std::map<std::string, RegistryKey>;

std::string FoldRegistryName(const std::string& name);

// Reads a store's text; a line that cannot be read is passed over.
RegistryHive ParseRegistryHive(const std::string& text);
std::string FormatRegistryHive(const RegistryHive& hive);

} // namespace win32
