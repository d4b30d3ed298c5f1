// Reads a folder from disk into an archive writer.
#pragma once

#include "ArchiveWriter.h"

#include <filesystem>
#include <string>

// Adds every file and folder under folder (not the folder itself) to writer. False with a
// message for something that is neither a regular file nor a folder, a file that cannot be
// read, or a name the archive cannot hold.
bool PackFolder(const std::filesystem::path& folder, ArchiveWriter& writer, std::string& error);
