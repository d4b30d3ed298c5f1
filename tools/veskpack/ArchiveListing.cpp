/*
 * Turns the archive's flat directory into full paths and works on the result. ListEntries does the
 * walk; PrintListing and ExtractArchive both loop over its list and open each member by its path.
 * A bad member is reported on the error stream and makes the result false, but the loop goes on
 * with the rest. ExtractArchive also vets each name before it touches the disk, relying on folders
 * being listed ahead of their contents.
 */
#include "ArchiveListing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <system_error>

using VeskVFS::KVeskEntry;
using VeskVFS::KVeskFile;

namespace {

std::string NameOf(const KVeskEntry& entry)
{
    // A name that fills the whole field has no terminating zero, so the length is bounded by the
    // field's size.
    return std::string(entry.entryName, strnlen(entry.entryName, sizeof entry.entryName));
}

std::string Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// False, with a line on errors, when the listed file does not open.
bool OpenListed(VeskVFS::KVeskVFS& archive, const std::string& path, KVeskFile& file, std::ostream& errors)
{
    const HRESULT hr = archive.OpenFile(path.c_str(), file);
    if (hr < 0)
        errors << path << ": does not open (" << Hex(hr) << ")\n";
    return hr >= 0;
}

// Whether a name can be a file or folder name under the target folder and nowhere else.
bool SafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace

std::vector<ListedEntry> ListEntries(const VeskVFS::KVeskVFS& archive)
{
    // For a folder, offset is the directory index of its first child and size is the number of
    // children. The walk is breadth first, with folders serving as a queue that grows while it is
    // read. The returned pointers refer into the archive's own directory and are good only as long
    // as that is unchanged.
    const std::vector<KVeskEntry>& directory = archive.Directory();
    std::vector<ListedEntry> listed;
    if (directory.empty())
        return listed;
    std::vector<bool> seen(directory.size(), false);
    // The root is marked at the start, so a folder that claims entry 0 as a child cannot list it
    // again.
    seen[0] = true;
    std::vector<std::pair<std::size_t, std::string>> folders = {{0, std::string()}};
    for (std::size_t next = 0; next < folders.size(); ++next) {
        // Copies the queue element, because emplace_back below may reallocate the vector and leave
        // a reference dangling.
        auto [index, prefix] = folders[next];
        const KVeskEntry& folder = directory[index];
        // Both ends are clamped to the directory without an addition that could overflow: with 10
        // entries, offset 8 and size 5 give the range 8 to 10.
        std::size_t first = std::min<std::size_t>(folder.offset, directory.size());
        std::size_t last = first + std::min<std::size_t>(folder.size, directory.size() - first);
        for (std::size_t i = first; i < last; ++i) {
            if (seen[i])
                continue;
            seen[i] = true;
            std::string path = prefix + NameOf(directory[i]);
            listed.push_back({path, &directory[i]});
            if (directory[i].isDirectory)
                folders.emplace_back(i, path + "/");
        }
    }
    return listed;
}

bool PrintListing(VeskVFS::KVeskVFS& archive, std::ostream& out, std::ostream& errors)
{
    bool good = true;
    for (const ListedEntry& listed : ListEntries(archive)) {
        if (listed.entry->isDirectory) {
            out << std::setw(12) << "-" << std::setw(12) << "-" << "  " << listed.path << "/\n";
            continue;
        }
        KVeskFile file;
        if (!OpenListed(archive, listed.path, file, errors)) {
            good = false;
            continue;
        }
        out << std::setw(12) << file.size << std::setw(12) << listed.entry->size << "  " << listed.path << "\n";
    }
    return good;
}

bool ExtractArchive(VeskVFS::KVeskVFS& archive, const std::filesystem::path& target, std::ostream& errors)
{
    std::error_code failure;
    std::filesystem::create_directories(target, failure);
    if (failure) {
        errors << target.string() << ": " << failure.message() << "\n";
        return false;
    }
    bool good = true;
    // Paths of refused folders, each with a closing slash so that "a/" covers "a/x" but not
    // "ab/x". What lies below them is skipped without a further message; good is already false by
    // then.
    std::vector<std::string> refusedFolders;
    for (const ListedEntry& listed : ListEntries(archive)) {
        std::string name = NameOf(*listed.entry);
        bool underRefused = std::any_of(refusedFolders.begin(), refusedFolders.end(), [&](const std::string& folder) {
            return listed.path.compare(0, folder.size(), folder) == 0;
        });
        if (underRefused)
            continue;
        // The entry's own name is tested, not its path, since the path holds slashes that the walk
        // added.
        if (!SafeName(name)) {
            errors << listed.path << ": name cannot be written\n";
            if (listed.entry->isDirectory)
                refusedFolders.push_back(listed.path + "/");
            good = false;
            continue;
        }
        std::filesystem::path destination = target / listed.path;
        if (listed.entry->isDirectory) {
            // A folder that already exists is no error here, so extraction can go into an existing
            // tree; existing files are refused below.
            std::filesystem::create_directory(destination, failure);
            if (failure) {
                errors << destination.string() << ": " << failure.message() << "\n";
                good = false;
            }
            continue;
        }
        KVeskFile file;
        if (!OpenListed(archive, listed.path, file, errors)) {
            good = false;
            continue;
        }
        // Checked before the stream is opened, because opening it would truncate the file.
        if (std::filesystem::exists(destination, failure)) {
            errors << destination.string() << ": already exists\n";
            good = false;
            continue;
        }
        std::ofstream out(destination, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data), file.size);
        // Flushing brings out errors still held in the buffer, and it also fails when the file
        // could not be opened, so one test covers both.
        if (!out.flush()) {
            errors << destination.string() << ": cannot be written\n";
            good = false;
        }
    }
    return good;
}
