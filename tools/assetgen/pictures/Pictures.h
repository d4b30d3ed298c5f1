// Generates every picture of the three scenes and the common textures, the splash pictures into
// an output folder, with the archive's folder layout; and contact sheets to look at them.
#pragma once

#include <string>

namespace assetgen {

// Writes the files under outDir (created as needed); false, with a line on standard error, when
// a file cannot be written.
bool WritePictures(const std::string& outDir);

// Writes one PNG per scene folder ("scene01.png" ... and "common.png") into dir, every picture of
// it on a checkerboard so that alpha shows.
bool WriteContactSheets(const std::string& dir);

} // namespace assetgen
