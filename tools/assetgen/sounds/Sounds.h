// Generates the season loops, the bird calls and the music into an output folder, with the archive's folder layout.
#pragma once

#include <string>

namespace assetgen {

// Writes the files under outDir (created as needed); false, with a line on standard error, when
// a file cannot be written.
bool WriteSounds(const std::string& outDir);

} // namespace assetgen
