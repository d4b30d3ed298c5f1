// Writes a generated file's bytes in one go; every generator's files end here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// False when the file cannot be created or written whole.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace assetgen
