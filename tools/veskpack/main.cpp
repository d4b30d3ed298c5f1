// veskpack: writes resource archives from a folder, and reads them back.
#include "ArchiveListing.h"
#include "ArchiveWriter.h"
#include "PackFolder.h"
#include "Split.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: veskpack pack <folder> <archive> [--filter none|xor|lzma] [--ext png,jpg,...]\n"
    "       veskpack --list <archive>\n"
    "       veskpack --extract <archive> <folder>\n";

// Returns 2 for a command line that makes no sense, so that callers can tell it from the 1
// returned when the work itself fails.
int Usage(const std::string& problem)
{
    std::cerr << "veskpack: " << problem << "\n" << kUsage;
    return 2;
}

int Pack(int argc, char** argv)
{
    if (argc < 4)
        return Usage("pack needs a folder and an archive");
    ArchiveFilter filter = ArchiveFilter::None;
    std::vector<std::string> extensions;
    // Options come in pairs after the two paths, so the value is taken with a second step of i. A
    // repeated option replaces the earlier value.
    for (int i = 4; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage(option + " needs a value");
        std::string value = argv[++i];
        if (option == "--filter") {
            if (value == "none")
                filter = ArchiveFilter::None;
            else if (value == "xor")
                filter = ArchiveFilter::Xor;
            else if (value == "lzma")
                filter = ArchiveFilter::Lzma;
            else
                return Usage("unknown filter " + value);
        } else if (option == "--ext") {
            // Empty parts survive the split: "png," gives "png" and "", and Build refuses the
            // empty one.
            extensions = Split(value, ',');
        } else {
            return Usage("unknown option " + option);
        }
    }
    // Whether the list suits the filter is checked by Build, so "--filter xor --ext png" ends with
    // status 1 after the folder has been read, not with the usage text.
    ArchiveWriter writer(filter, extensions);
    std::string error;
    // The second call runs only if the first succeeds, so error holds the message of the one that
    // failed.
    if (!PackFolder(argv[2], writer, error) || !writer.Write(argv[3], error)) {
        std::cerr << "veskpack: " << error << "\n";
        return 1;
    }
    return 0;
}

// Opens an archive file for reading back; a path that is no archive is an error here,
// not a folder.
bool OpenArchive(VeskVFS::KVeskVFS& archive, const char* path)
{
    HRESULT hr = archive.Open(path);
    // An Open that succeeds but leaves no directory entries counts as a failure too; then the code
    // printed is not an error code.
    if (hr < 0 || archive.Directory().empty()) {
        std::cerr << "veskpack: " << path << " is not a readable archive (0x" << std::hex
                  << static_cast<unsigned>(hr) << ")\n";
        return false;
    }
    return true;
}

} // namespace

// Dispatches on the first argument. The reading commands need an exact argument count, and a
// mismatch falls through to the usage text at the end.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage("no command");
    std::string command = argv[1];
    if (command == "pack")
        return Pack(argc, argv);
    if (command == "--list" && argc == 3) {
        VeskVFS::KVeskVFS archive;
        if (!OpenArchive(archive, argv[2]))
            return 1;
        return PrintListing(archive, std::cout, std::cerr) ? 0 : 1;
    }
    if (command == "--extract" && argc == 4) {
        VeskVFS::KVeskVFS archive;
        if (!OpenArchive(archive, argv[2]))
            return 1;
        return ExtractArchive(archive, argv[3], std::cerr) ? 0 : 1;
    }
    return Usage("unknown command " + command);
}
