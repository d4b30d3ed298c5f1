// Reads an archive back through KVeskVFS: its entries with their paths, and extraction.
#pragma once

#include <archive/KVeskVFS.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

struct ListedEntry {
    std::string path; // "/"-separated, from the root
    const VeskVFS::KVeskEntry* entry;
};

// Every entry reachable from the root, parents before their children. Each entry is listed
// once, children outside the directory are left out, and a damaged directory cannot make
// the walk go round in circles.
std::vector<ListedEntry> ListEntries(const VeskVFS::KVeskVFS& archive);

// Writes one line per entry: decoded size, stored size and path ("/" after a folder's path).
// False when a member does not open.
bool PrintListing(VeskVFS::KVeskVFS& archive, std::ostream& out, std::ostream& errors);

// Writes every folder and member under target, which must not hold the files already.
// False with messages for members that do not open, names that would leave target, and
// files that cannot be written.
bool ExtractArchive(VeskVFS::KVeskVFS& archive, const std::filesystem::path& target, std::ostream& errors);
