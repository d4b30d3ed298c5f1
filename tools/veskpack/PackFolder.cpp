/*
 * Walks a folder on disk and hands each entry to the writer under its path relative to that
 * folder. The first failure ends the walk, and members added before it stay in the writer.
 */
#include "PackFolder.h"

#include <fstream>
#include <iterator>
#include <system_error>

bool PackFolder(const std::filesystem::path& folder, ArchiveWriter& writer, std::string& error)
{
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        error = "not a folder: " + folder.string();
        return false;
    }
    std::filesystem::recursive_directory_iterator it(folder, failure), end;
    // The error_code forms report through failure instead of throwing; it ends the loop and is
    // turned into a message below it.
    for (; !failure && it != end; it.increment(failure)) {
        std::string path = std::filesystem::relative(it->path(), folder).generic_string();
        if (it->is_directory(failure)) {
            // Adding folders explicitly is what keeps empty ones in the archive.
            if (!writer.AddFolder(path, error))
                return false;
        } else if (it->is_regular_file(failure)) {
            std::ifstream in(it->path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that cannot be opened has failbit without eofbit and is caught here; an empty
            // file passes.
            if (!in && !in.eof()) {
                error = "cannot read " + it->path().string();
                return false;
            }
            if (!writer.AddFile(path, std::move(bytes), error))
                return false;
        } else {
            error = "neither a file nor a folder: " + it->path().string();
            return false;
        }
    }
    if (failure) {
        error = "cannot read " + folder.string() + ": " + failure.message();
        return false;
    }
    return true;
}
